// The Tools menu's station CSV commands: the file asked through the main
// window, the outcome through the prompter, and the import refused while the
// station window could write its own copy back.
#include "FakeHost.h"
#include "StationsCsvFixture.h"

#include "editors/stations/StationsCsvCommands.h"

using namespace Qt::StringLiterals;

namespace {
class ChoosingHost : public FakeHost {
public:
    std::optional<QString> chooseOpenFile(const QString &) override { return chosen; }
    std::optional<QString> chooseSaveFile(const QString &, const QString &proposed) override
    {
        proposedName = proposed;
        return chosen;
    }
    int loadedWindowCount() const override { return static_cast<int>(windows.size()); }
    QString loadedWindowName(int index) const override { return windows.value(index); }

    std::optional<QString> chosen;
    QString proposedName;
    QStringList windows{u"frmMenu"_s};
};

class StationsCsvMenu : public StationsCsvFixture {
protected:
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

TEST_F(StationsCsvMenu, ImportReportsTheOutcomeAndRefreshesTheSaveCommand)
{
    host.chosen = writeFile(u"in.csv"_s, stationsCsv());
    StationsCsvCommands::importStations(ctx(), nullptr);
    EXPECT_EQ(prompter().texts(), QStringList{u"The stations were imported from "_s + *host.chosen + u'.'});
    EXPECT_EQ(prompter().asked().first().icon, Prompter::Information);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(host.updateFileSaveOptCalls, 1);
    EXPECT_EQ(table().at(0), u"1|1001|Room 1         "_s);
}

TEST_F(StationsCsvMenu, ARefusedImportListsTwentyProblemsThenCountsTheRest)
{
    QMap<int, QByteArray> bad;
    for (int s = 1; s <= 25; ++s)
        bad[s + 1] = QByteArray::number(s) + ',' + QByteArray::number((s - 1) / 24) + ",\"x\",\"\"";
    host.chosen = writeFile(u"in.csv"_s, stationsCsv(bad));
    const QStringList before = table();
    StationsCsvCommands::importStations(ctx(), nullptr);
    ASSERT_EQ(prompter().asked().size(), 1);
    const QStringList lines = prompter().texts().first().split(u"\r\n"_s);
    ASSERT_EQ(lines.size(), 2 + 20 + 1);
    EXPECT_EQ(lines.first(), u"The stations of "_s + *host.chosen + u" were not imported:"_s);
    EXPECT_EQ(lines.at(2), u"line 2: the arch number \"x\" may hold only the digits 0-9"_s);
    EXPECT_EQ(lines.last(), u"and 5 more"_s);
    EXPECT_EQ(prompter().asked().first().icon, Prompter::Exclamation);
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

TEST_F(StationsCsvMenu, ImportIsRefusedWhileTheStationWindowIsOpen)
{
    host.windows << u"frmClid"_s;
    host.chosen = writeFile(u"in.csv"_s, stationsCsv());
    const QStringList before = table();
    StationsCsvCommands::importStations(ctx(), nullptr);
    EXPECT_EQ(prompter().texts(),
              QStringList{u"Close the Architectural Number and CLID Programming window before importing stations."_s});
    EXPECT_EQ(table(), before);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

TEST_F(StationsCsvMenu, ExportProposesANameAndReplacesAFileOnlyWhenTheUserAgrees)
{
    host.chosen = folder.file(u"out"_s); // no extension: ".csv" is added
    StationsCsvCommands::exportStations(ctx(), nullptr);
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
