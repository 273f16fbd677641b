/*
 * Drives the custom page group window through its named controls on a seeded database. Each of the
 * four PageGroup rows becomes one tab of sixteen boxes: tab g holds chkPageGroup16g to 16g+15, and
 * the tests report them as box numbers 1 to 16. Only boxes of boards that exist are enabled, four
 * with no expansion board and eight with one. The tests seed rows with setGroups, open the window
 * for a board count, act on it and read the rows back with storedGroups. They check that only OK
 * writes, that it writes all four rows after any box click, and that a refused write is rolled
 * back.
 */
#include "AreaWindowFixture.h"

#include "editors/pagegroups/frmPage.h"

#include <QPushButton>
#include <QTabWidget>

using namespace Qt::StringLiterals;

class PageGroupWindow : public AreaWindowFixture {
protected:
    // Opens frmPage for a controller with expansionBoards expansion boards; the count decides
    // which boxes each tab enables.
    frmPage *openPage(int expansionBoards) { return openWithBoards<frmPage>(u"frmPage"_s, expansionBoards); }
    // The boxes of tab g (dial code 50 + g) are chkPageGroup(16 g + k).
    static QList<int> checkedOnTab(frmPage *w, int g) { return checkedBoxes(w, u"chkPageGroup"_s, 16 * g); }
    // Changes tab the way the tab strip would; the include and remove buttons and the focus follow
    // the current tab.
    static void selectTab(frmPage *w, int g) { control<QTabWidget>(w, u"tabPageGroup"_s)->setCurrentIndex(g); }
};

TEST_F(PageGroupWindow, ShowsTheFourRowsWithTheBoxesOfExistingBoardsEnabled)
{
    setGroups(u"PageGroup"_s, 0, {1, 8});
    setGroups(u"PageGroup"_s, 3, {4, 16});
    frmPage *w = openPage(1);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Custom Page Groups"_s);
    auto *tabs = control<QTabWidget>(w, u"tabPageGroup"_s);
    // The & makes the group digit a mnemonic, so the tabs read 50 and 53.
    EXPECT_EQ((QStringList{tabs->tabText(0), tabs->tabText(3)}), (QStringList{u"5&0"_s, u"5&3"_s}));
    EXPECT_EQ(checkedOnTab(w, 0), (QList<int>{1, 8}));
    EXPECT_EQ(checkedOnTab(w, 3), (QList<int>{4, 16})); // a missing board's group shows too
    for (int g = 0; g < 4; ++g)
        EXPECT_EQ(enabledBoxes(w, u"chkPageGroup"_s, 16 * g), (QList<int>{1, 2, 3, 4, 5, 6, 7, 8})) << g;
    // chkPageGroup63 is 16 * 3 + 15, the last box of tab 3, and its caption is padded with a
    // space.
    EXPECT_EQ(control<QCheckBox>(w, u"chkPageGroup63"_s)->text(), u" 16"_s);

    // Only the shown tab's buttons are enabled, and the focus moves to its first box.
    EXPECT_TRUE(control(w, u"cmdInclude0"_s)->isEnabled());
    EXPECT_FALSE(control(w, u"cmdRemove1"_s)->isEnabled());
    selectTab(w, 1);
    EXPECT_FALSE(control(w, u"cmdInclude0"_s)->isEnabled());
    EXPECT_FALSE(control(w, u"cmdRemove0"_s)->isEnabled());
    EXPECT_TRUE(control(w, u"cmdInclude1"_s)->isEnabled());
    EXPECT_TRUE(control(w, u"cmdRemove1"_s)->isEnabled());
    // chkPageGroup16 is 16 * 1 + 0, the first box of tab 1.
    EXPECT_EQ(QApplication::focusWidget(), control(w, u"chkPageGroup16"_s));
    // Loading the stored rows does not count as an edit.
    EXPECT_FALSE(w->UncommittedChanges());
    EXPECT_EQ(loggedErrors(), 0);
}

TEST_F(PageGroupWindow, IncludeAllAddsOnlyExistingGroupsAndOkKeepsAStoredGroupOfAMissingBoard)
{
    setGroups(u"PageGroup"_s, 2, {9});
    setGroups(u"PageGroup"_s, 1, {2});
    // With no expansion board, only boxes 1 to 4 are enabled.
    frmPage *w = openPage(0);
    selectTab(w, 2);
    EXPECT_EQ(checkedOnTab(w, 2), (QList<int>{9}));
    // Box 9 of tab 2 (index 32 + 8) stays checked although its board is missing.
    EXPECT_FALSE(box(w, u"chkPageGroup"_s, 32 + 8)->isEnabled());
    click(w, u"cmdInclude2"_s);
    // Include ticks the four enabled boxes and keeps the disabled box 9.
    EXPECT_EQ(checkedOnTab(w, 2), (QList<int>{1, 2, 3, 4, 9}));
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_TRUE(host.saveEnabled());

    click(w, u"cmdOK"_s);
    EXPECT_FALSE(w->isVisible());
    // OK writes every row: tab 2 gets the new set, tab 1 keeps its box 2 and tab 0 stays empty.
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 2, 1), (QList<int>{1, 2, 3, 4, 9}));
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 1, 1), (QList<int>{2}));
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 0, 1), QList<int>{});
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_FALSE(w->UncommittedChanges());
    EXPECT_EQ(host.updateFileSaveOptCalls, 1);
}

TEST_F(PageGroupWindow, RemoveAllClearsDisabledBoxesAndOkStoresThemCleared)
{
    setGroups(u"PageGroup"_s, 0, {2, 5, 12, 16});
    // With one board, boxes 12 and 16 are disabled, yet Remove clears them too.
    frmPage *w = openPage(1);
    click(w, u"cmdRemove0"_s);
    EXPECT_EQ(checkedOnTab(w, 0), QList<int>{});
    click(w, u"cmdOK"_s);
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 0, 1), QList<int>{});
    // The dial codes are not written.
    EXPECT_EQ(db->rows(u"SELECT DialCode FROM PageGroup ORDER BY rowid"_s).value(),
              (QList<QVariantList>{{0}, {1}, {2}, {3}}));
}

TEST_F(PageGroupWindow, OkWritesAllFourRowsOnlyAfterABoxWasClickedEvenBackAgain)
{
    watchWrites(u"PageGroup"_s);
    // OK on an untouched window writes no row and leaves the configuration unmarked.
    frmPage *untouched = openPage(3);
    click(untouched, u"cmdOK"_s);
    EXPECT_EQ(writes(u"PageGroup"_s), 0);
    EXPECT_FALSE(ctx().state.UnsavedChanges);

    frmPage *w = openPage(3);
    // Two clicks on box 6 of tab 0 end where they began but still count as an edit, so OK writes
    // all four rows.
    click(w, u"chkPageGroup5"_s);
    click(w, u"chkPageGroup5"_s);
    EXPECT_TRUE(w->UncommittedChanges());
    click(w, u"cmdOK"_s);
    EXPECT_EQ(writes(u"PageGroup"_s), 4);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 0, 1), QList<int>{});
}

TEST_F(PageGroupWindow, CancelAndEscapeWriteNothing)
{
    setGroups(u"PageGroup"_s, 1, {3});
    // Writes are counted from here on, after the seed row is in place.
    watchWrites(u"PageGroup"_s);
    for (const bool escape : {false, true}) {
        frmPage *w = openPage(2);
        selectTab(w, 1);
        click(w, u"cmdInclude1"_s);
        // chkPageGroup19 is box 4 of tab 1.
        click(w, u"chkPageGroup19"_s);
        ASSERT_TRUE(w->UncommittedChanges());
        cancel(w, escape);
        EXPECT_FALSE(w->isVisible()) << escape;
        EXPECT_FALSE(w->UncommittedChanges());
    }
    EXPECT_EQ(writes(u"PageGroup"_s), 0);
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 1, 1), (QList<int>{3}));
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    // Each of the two closings calls updateFileSaveOpt once, though nothing was stored.
    EXPECT_EQ(host.updateFileSaveOptCalls, 2);
}

// The window names no default button: Enter in a box presses none (Enter on
// a focused button presses that button, as everywhere).
TEST_F(PageGroupWindow, EnterInABoxPressesNoButton)
{
    frmPage *w = openPage(0);
    // The click ticks box 1 of tab 0; neither Return nor Enter may toggle it again or close the
    // window.
    click(w, u"chkPageGroup0"_s);
    QWidget *box = control(w, u"chkPageGroup0"_s);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    QTest::keyClick(box, Qt::Key_Enter);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(checkedOnTab(w, 0), (QList<int>{1}));
    EXPECT_EQ(writes(u"PageGroup"_s), 0);
}

TEST_F(PageGroupWindow, AFailedWriteChangesNoRowSaysSoAndKeepsTheEdits)
{
    // The trigger refuses only the row with dial code 3, so earlier rows are written before the
    // failure.
    refuseWrites(u"PageGroup"_s, u"OLD.DialCode = 3"_s); // the last of the four rows
    frmPage *w = openPage(0);
    click(w, u"chkPageGroup0"_s);
    click(w, u"cmdOK"_s);
    ASSERT_EQ(prompter().asked().size(), 1);
    EXPECT_TRUE(prompter().asked()[0].text.startsWith(u"The custom page groups could not be stored:"_s));
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_EQ(checkedOnTab(w, 0), (QList<int>{1}));
    EXPECT_EQ(storedGroups(u"PageGroup"_s, 0, 1), QList<int>{}); // the first row was rolled back
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    // One logged error, and the window keeps the ticked box for another try.
    EXPECT_EQ(loggedErrors(), 1);
}
