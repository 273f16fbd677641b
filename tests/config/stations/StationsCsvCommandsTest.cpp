// The Tools menu's station CSV commands: the file asked through the main
// window, the outcome through the prompter, and the import refused while the
// station window could write its own copy back.
#include "FakeHost.h"
#include "StationsCsvFixture.h"

#include "config/stations/StationsCsv.h"
#include "editors/stations/StationsCsvCommands.h"

using namespace Qt::StringLiterals;

namespace {
// FakeHost whose file dialogs return the preset chosen path, recording each dialog title and the
// proposed save name. SaveOpenForms answers with keepOpenForms, and the windows list stands for
// the loaded windows.
class ChoosingHost : public FakeHost {
public:
    std::optional<QString> chooseOpenFile(const QString &, const QString &title = {}) override
    {
        titles << title;
        return chosen;
    }
    std::optional<QString> chooseSaveFile(const QString &, const QString &proposed, const QString &title = {}) override
    {
        titles << title;
        proposedName = proposed;
        return chosen;
    }
    // Returning false acts as the user cancelling when asked to save the open windows, and that
    // stops the export before any file is asked for.
    bool SaveOpenForms(const QString &title, OpenFormChanges = OpenFormChanges::Ask) override
    {
        saveOpenForms << title;
        return keepOpenForms;
    }
    int loadedWindowCount() const override { return static_cast<int>(windows.size()); }
    QString loadedWindowName(int index) const override { return windows.value(index); }

    std::optional<QString> chosen;
    QString proposedName;
    QStringList titles;
    QStringList saveOpenForms;
    bool keepOpenForms = true;
    // Only frmMenu is loaded by default. Adding frmClid makes the station window count as open.
    QStringList windows{u"frmMenu"_s};
};

class StationsCsvMenu : public StationsCsvFixture {
protected:
    // Each test works on a fresh working copy with two expansion boards and sends the context's
    // host calls to this ChoosingHost.
    void SetUp() override
    {
        freshWorkingCopy(2);
        ctx().state.variant.ProductTitle = u"Linnet"_s;
        ctx().host = &host;
    }
    ScriptedPrompter &prompter() { return folder.prompter(); }

    ChoosingHost host;
};
} // namespace

TEST_F(StationsCsvMenu, ImportShowsItsChangesFirstAndAppliesThemOnlyWhenAccepted)
{
    host.chosen = writeFile(u"in.csv"_s, "Station,Board,ArchNumber,CallerID\r\n1,0,\"1001\",\"Room 1\"\r\n");
    const QStringList before = table();
    QStringList shown;
    bool accept = false;
    // The callback gets the chosen file and the plan, records the plan's lines and returns accept.
    // With accept false, the preview is shown but nothing is written, prompted or marked unsaved.
    const auto confirm = [&](const QString &file, const StationsImportPlan &plan) {
        EXPECT_EQ(file, *host.chosen);
        shown = plan.lines();
        return accept;
    };
    StationsCsvCommands::importStations(ctx(), nullptr, confirm);
    EXPECT_EQ(host.titles, QStringList{u"Import Stations"_s});
    EXPECT_EQ(shown, (QStringList{u"Station 1: arch number \"\" \u2192 \"1001\""_s,
                                  u"Station 1: caller ID \"\" \u2192 \"Room 1\""_s}));
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(ctx().state.UnsavedChanges);

    accept = true;
    StationsCsvCommands::importStations(ctx(), nullptr, confirm);
    // After acceptance a single information message counts the changes, the state is marked
    // unsaved, and the host's updateFileSaveOpt counter reaches 1.
    EXPECT_EQ(prompter().texts(),
              QStringList{u"2 change(s) to the stations were imported from "_s + *host.chosen + u'.'});
    EXPECT_EQ(prompter().asked().first().icon, Prompter::Information);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(host.updateFileSaveOptCalls, 1);
    EXPECT_EQ(table().at(0), u"1|1001|Room 1         "_s);
    EXPECT_EQ(table().mid(1), before.mid(1));

    // Nothing left to change: said, and nothing is asked.
    prompter().clear();
    shown.clear();
    // The third run finds nothing to change, so the callback is never called and a message says so
    // instead.
    StationsCsvCommands::importStations(ctx(), nullptr, confirm);
    EXPECT_TRUE(shown.isEmpty());
    EXPECT_EQ(prompter().texts(), QStringList{u"The stations of "_s + *host.chosen +
                                              u" are those of the configuration; nothing was changed."_s});
}

TEST_F(StationsCsvMenu, ARefusedImportShowsEveryProblemWithTheOtherLinesChangesAndAppliesNothing)
{
    QMap<int, QByteArray> bad;
    for (int s = 1; s <= 25; ++s)
        bad[s + 1] = QByteArray::number(s) + ',' + QByteArray::number((s - 1) / 24) + ",\"x\",\"\"";
    host.chosen = writeFile(u"in.csv"_s, stationsCsv(bad));
    const QStringList before = table();
    StationsImportPlan shown;
    StationsCsvCommands::importStations(ctx(), nullptr, [&](const QString &, const StationsImportPlan &plan) {
        shown = plan;
        return true; // even a user who agrees imports nothing from a refused file
    });
    ASSERT_EQ(shown.problems.size(), 25);
    EXPECT_EQ(shown.problems.first(), u"line 2: the arch number \"x\" may hold only the digits 0-9"_s);
    EXPECT_EQ(shown.problems.last(), u"line 26: the arch number \"x\" may hold only the digits 0-9"_s);
    // The 47 good lines, stations 26 to 72, each differ from the table in both fields, so 94
    // changes are planned even though the file is refused.
    EXPECT_EQ(shown.changes.size(), 2 * (72 - 25)) << "the changes of the good lines are shown too";
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

TEST_F(StationsCsvMenu, AFileThatChangesNothingIsSaidSoWithTheConflictsTheConfigurationHolds)
{
    {
        // Writes a conflicting pair, 035 and 0350, straight into the working database.
        Database db(ctx().paths.TempDbPath());
        ASSERT_TRUE(ClidTable(db).write(35, u"035"_s, u"Lobby"_s));
        ASSERT_TRUE(ClidTable(db).write(50, u"0350"_s, u"Hall"_s));
    }
    host.chosen = folder.file(u"same.csv"_s);
    // Exports the current stations, so the file matches the configuration exactly.
    ASSERT_TRUE(StationsCsv(ctx()).exportTo(*host.chosen).applied);
    bool previewed = false;
    StationsCsvCommands::importStations(ctx(), nullptr, [&](const QString &, const StationsImportPlan &) {
        previewed = true;
        return true;
    });
    // When nothing changes the callback is skipped. The note about the existing conflict is added
    // to the message after two CRLFs.
    EXPECT_FALSE(previewed);
    EXPECT_EQ(prompter().texts(),
              QStringList{u"The stations of "_s + *host.chosen +
                          u" are those of the configuration; nothing was changed.\r\n\r\nStation 35: arch number "
                          u"\"035\" already conflicts with existing Arch Numbers: station 50 \"0350\"; the import "
                          u"leaves them as they are"_s});
    EXPECT_EQ(prompter().asked().first().icon, Prompter::Information);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

TEST_F(StationsCsvMenu, ImportIsRefusedWhileTheStationWindowIsOpen)
{
    // With frmClid listed as loaded, the import is refused with a message, and the table and the
    // unsaved state stay as they were.
    host.windows << u"frmClid"_s;
    host.chosen = writeFile(u"in.csv"_s, stationsCsv());
    const QStringList before = table();
    StationsCsvCommands::importStations(ctx(), nullptr);
    EXPECT_EQ(prompter().texts(),
              QStringList{u"Close the Architectural Number and CLID Programming window before importing stations."_s});
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

TEST_F(StationsCsvMenu, ExportAsksTheOpenWindowsFirstAndStopsWhenCancelled)
{
    host.chosen = folder.file(u"out.csv"_s);
    host.keepOpenForms = false;
    StationsCsvCommands::exportStations(ctx(), nullptr);
    EXPECT_EQ(host.saveOpenForms, QStringList{u"Export Stations"_s});
    EXPECT_TRUE(host.titles.isEmpty()) << "no file is asked for";
    EXPECT_FALSE(QFile::exists(*host.chosen));

    host.keepOpenForms = true;
    StationsCsvCommands::exportStations(ctx(), nullptr);
    EXPECT_EQ(host.titles, QStringList{u"Export Stations"_s});
    EXPECT_TRUE(QFile::exists(*host.chosen));
}

TEST_F(StationsCsvMenu, ExportProposesANameAndReplacesAFileOnlyWhenTheUserAgrees)
{
    host.chosen = folder.file(u"out"_s); // no extension: ".csv" is added
    StationsCsvCommands::exportStations(ctx(), nullptr);
    // The proposed name comes from the current file name site.mdb: "site stations.csv" in the same
    // folder.
    EXPECT_EQ(host.proposedName, folder.file(u"site stations.csv"_s));
    const QString written = folder.file(u"out.csv"_s);
    EXPECT_EQ(prompter().texts(), QStringList{u"The stations were exported to "_s + written + u'.'});
    EXPECT_TRUE(readFile(written).startsWith("Station,Board,ArchNumber,CallerID\r\n1,0,\"\",\"\"\r\n"));

    QFile::remove(written);
    writeFile(u"out.csv"_s, "keep");
    prompter().clear();
    StationsCsvCommands::exportStations(ctx(), nullptr); // the cautious answer: No
    EXPECT_EQ(prompter().texts(), QStringList{written + u" already exists.\r\nDo you want to replace it?"_s});
    EXPECT_EQ(readFile(written), "keep");

    prompter().clear();
    prompter().answer(Prompter::AnswerYes);
    StationsCsvCommands::exportStations(ctx(), nullptr);
    EXPECT_TRUE(readFile(written).startsWith("Station,"));
}
