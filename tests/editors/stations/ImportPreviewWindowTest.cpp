// The window that shows what an import of stations will change, and every
// problem of the file, before anything is written.
#include "DarkPalette.h"
#include "StationWindowFixture.h"
#include "WindowControls.h"

#include "config/stations/StationsCsv.h"
#include "editors/stations/StationsCsvCommands.h"
#include "editors/stations/frmImportPreview.h"
#include "ui/Contrast.h"

#include <QApplication>

#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The fixture adds no setup. The control lookups, clicks and enabled checks come from
// WindowControls.
class ImportPreviewWindow : public ::testing::Test, protected WindowControls {};

// The plan holds only the given changes, with its problems, notes and conflicts left empty.
StationsImportPlan planOf(QList<StationChange> changes)
{
    StationsImportPlan plan;
    plan.changes = std::move(changes);
    return plan;
}
} // namespace

TEST_F(ImportPreviewWindow, ListsTheChangesAndAsksBeforeImportingMarkedOnes)
{
    const QString zeros = u"the leading zeros are gone"_s;
    // The first change carries a reason, so it is marked; the second has none and is an ordinary
    // change.
    const StationsImportPlan plan = planOf({{5, 6, u"arch number"_s, u"0035"_s, u"35"_s, zeros, {}},
                                            {5, 6, u"caller ID"_s, u"Desk"_s, u"Office"_s, {}, {}}});
    frmImportPreview window(u"/tmp/site stations.csv"_s, plan);
    // The summary names only the file, not its folder, and counts 2 changed values, 1 of them
    // marked.
    EXPECT_EQ(window.windowTitle(), u"Import Stations"_s);
    EXPECT_EQ(control<QLabel>(&window, u"lblSummary"_s)->text(),
              u"Importing site stations.csv changes 2 value(s) of the stations:\n1 of them look like a "
              u"spreadsheet's doing (marked); check them before importing."_s);
    auto *list = control<QTreeWidget>(&window, u"lstChanges"_s);
    ASSERT_EQ(list->topLevelItemCount(), 2);
    EXPECT_EQ(list->topLevelItem(0)->text(0), u"Station 5: arch number \"0035\" \u2192 \"35\""_s);
    EXPECT_EQ(list->topLevelItem(0)->text(1), zeros);
    EXPECT_FALSE(list->topLevelItem(0)->icon(0).isNull());
    EXPECT_TRUE(list->topLevelItem(1)->text(1).isEmpty());

    auto *import = control<QPushButton>(&window, u"cmdImport"_s);
    // A marked change keeps Import disabled until chkAcceptChanges is checked.
    EXPECT_FALSE(import->isEnabled());
    control<QCheckBox>(&window, u"chkAcceptChanges"_s)->setChecked(true);
    EXPECT_TRUE(import->isEnabled());
    click(&window, u"cmdImport"_s);
    EXPECT_EQ(window.result(), QDialog::Accepted);

    // Without marked changes Import is ready at once and there is nothing to accept.
    frmImportPreview plain(u"a.csv"_s, planOf({{5, 6, u"caller ID"_s, u"Desk"_s, u"Office"_s, {}, {}}}));
    // With nothing marked, Import is enabled from the start and the accept box stays hidden.
    EXPECT_TRUE(control<QPushButton>(&plain, u"cmdImport"_s)->isEnabled());
    EXPECT_TRUE(control<QCheckBox>(&plain, u"chkAcceptChanges"_s)->isHidden());
    click(&plain, u"cmdCancel"_s);
    EXPECT_EQ(plain.result(), QDialog::Rejected);
}

namespace {
// The contrast of a line's text as the list paints it: its own colours, or
// the palette's where it has none.
double contrastOf(const QTreeWidget *list, const QTreeWidgetItem *item, int column)
{
    // An item's own foreground or background role wins, and the palette's Text or Base stands in
    // where a role is unset. This matches how the tree paints the line, so the ratio checks the
    // colours the user sees.
    const QVariant fg = item->data(column, Qt::ForegroundRole);
    const QVariant bg = item->data(column, Qt::BackgroundRole);
    return Contrast::ratio(fg.isValid() ? fg.value<QBrush>().color() : list->palette().color(QPalette::Text),
                           bg.isValid() ? bg.value<QBrush>().color() : list->palette().color(QPalette::Base));
}
} // namespace

TEST_F(ImportPreviewWindow, AMarkedLineIsReadableOnLightAndDarkPalettesAndItsReasonIsShownWhole)
{
    const QString reason = u"\"Z\u00C3\u00BCrich\" is \"Z\u00FCrich\" read in the wrong encoding, as when a "
                           u"spreadsheet opens a UTF-8 file as Windows-1252 or Latin-1"_s;
    const StationsImportPlan plan =
        planOf({{5, 6, u"caller ID"_s, u"Desk"_s, u"Office"_s, {}, {}},
                {6, 7, u"caller ID"_s, u"Z\u00FCrich"_s, u"Z\u00C3\u00BCrich"_s, reason, {}}});
    const QPalette dark = darkPalette();
    QPalette light;
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    // The application palette is saved here and set back at the end, so later tests do not inherit
    // the dark palette.
    const QPalette before = QApplication::palette();
    for (const auto &[name, palette] : {std::pair{"light", light}, {"dark", dark}}) {
        SCOPED_TRACE(name);
        // The palette is set before each window is built, so every window starts from that
        // palette.
        QApplication::setPalette(palette);
        frmImportPreview window(u"a.csv"_s, plan);
        auto *list = control<QTreeWidget>(&window, u"lstChanges"_s);
        const QTreeWidgetItem *marked = list->topLevelItem(1);
        for (int column = 0; column < 2; ++column)
            EXPECT_GE(contrastOf(list, marked, column), Contrast::kNormalText);
        // Besides being readable, the marked line's background must differ from Base.
        EXPECT_NE(marked->background(0).color(), list->palette().color(QPalette::Base)) << "the line stands out";

        // The whole reason, wrapped within the window.
        window.show();
        auto *why = control<QLabel>(&window, u"lblReason"_s);
        EXPECT_TRUE(why->isVisible());
        // With no selection made, the label already holds the marked line's text followed by its
        // reason.
        EXPECT_EQ(why->text(), marked->text(0) + u": "_s + reason);
        EXPECT_LE(why->width(), window.width());
        // The label must be at least as tall as its wrapped text needs at its own width.
        EXPECT_GE(why->height(), why->heightForWidth(why->width())) << "no line of it is cut off";
        list->setCurrentItem(list->topLevelItem(0));
        // Selecting the unmarked line empties the label, and selecting the marked line again
        // restores it.
        EXPECT_TRUE(why->text().isEmpty()) << "an unmarked line has no reason";
        list->setCurrentItem(list->topLevelItem(1));
        EXPECT_EQ(why->text(), marked->text(0) + u": "_s + reason);
    }
    // A desktop that turns dark while the window is open.
    QApplication::setPalette(light);
    frmImportPreview window(u"a.csv"_s, plan);
    // The window is built under the light palette and given the dark one afterwards. The marked
    // line must still reach the contrast threshold, so its colours have to follow a palette change
    // made after construction.
    window.setPalette(dark);
    auto *list = control<QTreeWidget>(&window, u"lstChanges"_s);
    EXPECT_GE(contrastOf(list, list->topLevelItem(1), 0), Contrast::kNormalText);
    QApplication::setPalette(before);
}

namespace {
// A named plan together with what the window is expected to show for it.
struct PreviewCase {
    const char *name;
    StationsImportPlan plan;
    QStringList problems; // lstProblems, in order
    QString summaryEnd;   // how lblSummary ends
    QStringList choices;  // the check boxes shown, each needed before Import
};

// Collects the given column of every top-level item, in list order.
QStringList lines(const QTreeWidget *list, int column = 0)
{
    QStringList result;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        result << list->topLevelItem(i)->text(column);
    return result;
}
} // namespace

TEST_F(ImportPreviewWindow, ListsEveryProblemOfTheFileAndImportsOnlyWhatTheUserAccepted)
{
    const QString zeros = u"the leading zeros are gone"_s;
    // The change with a reason is marked. The deletion's last field is the text that column 1
    // shows for a cleared number. Station 50's new "0351" starts with station 35's "035", which is
    // the conflict.
    const StationChange flaggedChange{1, 2, u"arch number"_s, u"0012"_s, u"12"_s, zeros, {}};
    const StationChange deletion{35, 51, u"arch number"_s, u"035"_s, u""_s, {}, u"deleted: it conflicts"_s};
    const StationChange newNumber{50, 51, u"arch number"_s, u"0350"_s, u"0351"_s, {}, {}};
    const StationConflict conflict{50, 51, u"0351"_s, {{35, u"035 "_s}}};
    const QString conflictLine =
        u"Station 50: arch number \"0351\" conflicts with existing Arch Numbers: station 35 \"035\""_s;
    // Stations 35 and 50 already conflict in the configuration ("035" begins "0350"). The window
    // reports this as a note, not a problem.
    const QString note = u"Station 35: arch number \"035\" already conflicts with existing Arch Numbers: station 50 "
                         u"\"0350\"; the import leaves them as they are"_s;
    const QString badLine = u"line 3: the arch number \"2x\" may hold only the digits 0-9"_s;

    // Problems make the plan refused; the window lists them first and its note after them.
    StationsImportPlan refused = planOf({flaggedChange});
    refused.problems = {badLine, u"line 4: station 3 is on board 0, not \"9\""_s};
    refused.notes = {note};
    StationsImportPlan conflicting = planOf({deletion, newNumber});
    conflicting.conflicts = {conflict};
    StationsImportPlan both = planOf({flaggedChange, deletion, newNumber});
    both.conflicts = {conflict};
    StationsImportPlan noted = planOf({flaggedChange});
    // Without the reason the change is unmarked, so only the note remains and no box has to be
    // checked.
    noted.changes.first().flag.clear();
    noted.notes = {note};

    const QList<PreviewCase> cases = {
        {"refused lines",
         refused,
         {refused.problems.at(0), refused.problems.at(1), note},
         u"a.csv cannot be imported: it has 2 problem(s), listed first. Correct the file and import it again.\nIts "
         u"other lines would change 1 value(s) of the stations:"_s,
         {}},
        {"a conflict the file brings",
         conflicting,
         {conflictLine},
         u"\n1 of the file's Arch Numbers conflict with existing Arch Numbers (listed first); importing deletes the "
         u"Arch Numbers of the conflicting stations (marked)."_s,
         {u"chkClearConflicts"_s}},
        {"a conflict and a spreadsheet's change",
         both,
         {conflictLine},
         u"(marked)."_s,
         {u"chkAcceptChanges"_s, u"chkClearConflicts"_s}},
        {"conflicts the configuration held", noted, {note}, u"1 value(s) of the stations:"_s, {}},
    };
    for (const PreviewCase &c : cases) {
        SCOPED_TRACE(c.name);
        frmImportPreview window(u"/tmp/a.csv"_s, c.plan);
        EXPECT_EQ(lines(control<QTreeWidget>(&window, u"lstProblems"_s)), c.problems);
        // Only the ending of the summary is compared, and the whole text is printed when it
        // differs.
        EXPECT_TRUE(control<QLabel>(&window, u"lblSummary"_s)->text().endsWith(c.summaryEnd))
            << control<QLabel>(&window, u"lblSummary"_s)->text().toStdString();
        auto *changes = control<QTreeWidget>(&window, u"lstChanges"_s);
        EXPECT_EQ(lines(changes), c.plan.lines()) << "the changes are listed also when the file is refused";
        EXPECT_EQ(lines(changes, 1).contains(u"deleted: it conflicts"_s), !c.plan.conflicts.isEmpty());

        QStringList shown;
        // isVisibleTo is used because the window is never shown; it tells which boxes would be
        // visible.
        for (const QString &box : {u"chkAcceptChanges"_s, u"chkClearConflicts"_s})
            if (control<QCheckBox>(&window, box)->isVisibleTo(&window))
                shown << box;
        EXPECT_EQ(shown, c.choices);
        const bool importable = !c.plan.refused();
        // Import starts enabled only for a plan that is not refused and needs no choice.
        EXPECT_EQ(enabled(&window, u"cmdImport"_s), importable && c.choices.isEmpty());
        // Each choice is needed: Import waits for the last one.
        for (const QString &box : c.choices) {
            EXPECT_FALSE(enabled(&window, u"cmdImport"_s)) << box.toStdString();
            control<QCheckBox>(&window, box)->setChecked(true);
        }
        EXPECT_EQ(enabled(&window, u"cmdImport"_s), importable);
    }
}

namespace {
// Both file choosers return chosen whatever their arguments, so importStations gets the path
// without a real dialog.
class ChoosingHost : public FakeHost {
public:
    std::optional<QString> chooseOpenFile(const QString &, const QString & = {}) override { return chosen; }
    std::optional<QString> chooseSaveFile(const QString &, const QString &, const QString & = {}) override
    {
        return chosen;
    }
    std::optional<QString> chosen;
};

// The Tools menu's import on the working copy, its preview answered as a
// user would.
class ImportWithConflict : public StationWindowFixture {
protected:
    void SetUp() override
    {
        StationWindowFixture::SetUp();
        ctx().state.CurrentFileName = folder.file(u"site.mdb"_s);
        // Three expansion boards allow all 96 stations. Station 50 falls on board 2 (49-72), which
        // is why the exported line reads "50,2,".
        ctx().state.ExpansionBoards = 3;
        ctx().host = &chooser;
        chooser.state = &ctx().state;
        // "035" begins "0350", so the working copy already holds a conflict before any import.
        store(35, u"035"_s, u"Lobby"_s);
        store(50, u"0350"_s, u"Hall"_s);
    }

    ChoosingHost chooser;
};
} // namespace

TEST_F(ImportWithConflict, TheConflictIsShownWithTheEditorsChoiceAndTheUsersAnswerDecides)
{
    struct Case {
        const char *name;
        bool choose;    // the editor's choice: save the file's numbers, delete the conflicting ones
        QString button; // then pressed
        QString station35;
        QString station50;
        QStringList told;
    };
    const QString csv = folder.file(u"in.csv"_s);
    const QList<Case> cases = {
        {"cancelled", false, u"cmdCancel"_s, u"035 "_s, u"0350"_s, {}},
        {"Import without the choice", false, u"cmdImport"_s, u"035 "_s, u"0350"_s, {}},
        {"the conflicting number deleted",
         true,
         u"cmdImport"_s,
         u"    "_s,
         u"0351"_s,
         {u"2 change(s) to the stations were imported from "_s + csv + u'.'}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        store(35, u"035"_s, u"Lobby"_s);
        store(50, u"0350"_s, u"Hall"_s);
        prompter().clear();
        // Each round exports the restored stations and rewrites only station 50's number to
        // "0351". The file's one change then brings a new conflict with station 35's "035".
        ASSERT_TRUE(StationsCsv(ctx()).exportTo(csv).applied);
        QFile file(csv);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        QByteArray text = file.readAll();
        text.replace("\n50,2,\"0350\"", "\n50,2,\"0351\"");
        file.resize(0);
        file.write(text);
        file.close();
        chooser.chosen = csv;

        QStringList problems;
        bool importAtFirst = true;
        // The preview records its problems and whether Import was enabled at first. It then sets
        // the conflict box as the case says and presses the button.
        onModal<frmImportPreview>([&](frmImportPreview *preview) {
            problems = lines(control<QTreeWidget>(preview, u"lstProblems"_s));
            importAtFirst = enabled(preview, u"cmdImport"_s);
            control<QCheckBox>(preview, u"chkClearConflicts"_s)->setChecked(c.choose);
            click(preview, c.button);
            if (preview->isVisible()) // a disabled Import does nothing: the user gives up
                click(preview, u"cmdCancel"_s);
        });
        StationsCsvCommands::importStations(ctx(), nullptr);
        EXPECT_EQ(problems, QStringList{u"Station 50: arch number \"0351\" conflicts with existing Arch Numbers: "
                                        u"station 35 \"035\""_s});
        // The new conflict needs chkClearConflicts, so Import is disabled when the preview opens.
        EXPECT_FALSE(importAtFirst);
        EXPECT_EQ(archnum(35), c.station35);
        EXPECT_EQ(archnum(50), c.station50);
        EXPECT_EQ(clid(35), u"Lobby          "_s);
        // Only the accepted import reports 2 changes, station 50's new number and station 35's
        // deletion, and only it leaves unsaved changes.
        EXPECT_EQ(prompter().texts(), c.told);
        EXPECT_EQ(ctx().state.UnsavedChanges, !c.told.isEmpty());
    }
}

TEST_F(ImportWithConflict, AFieldOfAMillionCharactersIsRefusedAtOnceAndQuotedShort)
{
    const QString csv = folder.file(u"huge.csv"_s);
    QFile file(csv);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Station,Board,ArchNumber,CallerID\r\n1,0,\"" + QByteArray(999'999, '7') + "x\",\"\"\r\n");
    file.close();
    chooser.chosen = csv;
    QStringList problems;
    onModal<frmImportPreview>([&](frmImportPreview *preview) {
        problems = lines(control<QTreeWidget>(preview, u"lstProblems"_s));
        click(preview, u"cmdCancel"_s);
    });
    QElapsedTimer timer;
    timer.start();
    StationsCsvCommands::importStations(ctx(), nullptr);
    // The import has to finish within ten seconds.
    EXPECT_LT(timer.elapsed(), 10'000) << "minutes before, with the whole value in the list";
    // The refused line, then the note of the conflict the fixture's stations hold.
    ASSERT_EQ(problems.size(), 2);
    // The message quotes only the first 40 characters of the value followed by an ellipsis.
    EXPECT_EQ(problems.first(),
              u"line 2: the arch number \""_s + QString(40, u'7') + u"\u2026\" may hold only the digits 0-9"_s);
    // Station 1 stays blank because the preview was cancelled.
    EXPECT_EQ(archnum(1), u"    "_s);
}
