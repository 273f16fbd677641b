/*
 * Checks the clock configuration window against the ClockDef row and the Clocks catalogue, plus
 * the ClockCatalogue helper that maps a stored position to a list entry. ClockA and ClockB store
 * 1-based catalogue positions, so 2 selects the second entry (index 1). A 0 selects nothing, and a
 * position past the catalogue is kept as an extra entry after it with no correction text.
 * Direction and BCD_Type are option groups. Only OK writes the row and marks the configuration;
 * Cancel, Escape and closing leave it and show the stored row again, and a refused write keeps the
 * window open with its edits.
 */
#include "OptionWindowFixture.h"

#include "editors/clocks/ClockCatalogue.h"
#include "editors/clocks/frmClock.h"

#include <QApplication>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>

using namespace Qt::StringLiterals;

class ClockWindow : public OptionWindowFixture {
protected:
    // Replaces the catalogue with three entries so that each label check identifies exactly one
    // entry; the doubled quote is the SQL escape that yields Smith's Code.
    void SetUp() override
    {
        OptionWindowFixture::SetUp();
        // A catalogue whose correction texts all differ, and a name with a quote.
        exec(u"DELETE FROM Clocks"_s);
        exec(u"INSERT INTO Clocks (CIndex, CCorrected) VALUES ('Impulse 24V', 'Every hour'), "
             "('Impulse 12V', 'Every minute'), ('Smith''s Code', 'Every second')"_s);
    }

    frmClock *openClock() { return open<frmClock>(u"frmClock"_s); }
    QVariant clockDef(const QString &column) { return stored(u"ClockDef"_s, column); }
    static QComboBox *list(QWidget *w, const QString &name) { return control<QComboBox>(w, name); }
    static QString label(QWidget *w, const QString &name) { return control<QLabel>(w, name)->text(); }
};

TEST_F(ClockWindow, OpeningShowsTheStoredTypesWithTheirCorrections)
{
    // ClockA 2 and ClockB 3 pick entries 1 and 2; Direction 1 and BCD_Type 2 pick optDirection1
    // and optBCDType2.
    exec(u"UPDATE ClockDef SET ClockA = 2, ClockB = 3, Direction = 1, BCD_Type = 2"_s);
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"Modify Clock Configurations"_s);
    auto *sss = control<QTabWidget>(w, u"sss"_s);
    EXPECT_EQ(sss->tabText(0), u"Di&gital"_s);
    EXPECT_EQ(sss->tabText(1), u"Clock &A"_s);
    EXPECT_EQ(sss->tabText(2), u"Clock &B"_s);
    EXPECT_EQ(control<QGroupBox>(w, u"fraBCDType"_s)->title(), u"Digital Type"_s);
    EXPECT_EQ(list(w, u"cbClockA"_s)->count(), 3);
    EXPECT_EQ(list(w, u"cbClockA"_s)->currentText(), u"Impulse 12V"_s);
    EXPECT_EQ(label(w, u"lblCorrection"_s), u"Every minute"_s);
    EXPECT_EQ(list(w, u"cbClockB"_s)->currentText(), u"Smith's Code"_s);
    EXPECT_EQ(label(w, u"lblCorrectionB"_s), u"Every second"_s);
    EXPECT_TRUE(checked(w, u"optDirection1"_s));
    EXPECT_TRUE(checked(w, u"optBCDType2"_s));
    EXPECT_FALSE(w->UncommittedChanges());
    // Save stays disabled until the window holds an edit.
    EXPECT_FALSE(host.saveEnabled());

    // OK without an edit marks nothing and leaves ClockA at 2.
    click(w, u"cmdOk"_s);
    EXPECT_FALSE(w->isVisible());
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 2);
}

TEST_F(ClockWindow, ChoosingTheThirdTypeForClockBStoresThree)
{
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    control<QTabWidget>(w, u"sss"_s)->setCurrentIndex(2);
    QComboBox *cb = list(w, u"cbClockB"_s);
    // Merely opening the drop-down list already counts as an edit and enables save.
    cb->showPopup();
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_TRUE(host.saveEnabled());
    // Entry index 2 is stored as position 3, while ClockA keeps the 1 of the untouched row.
    cb->setCurrentIndex(2);
    cb->hidePopup();
    EXPECT_EQ(label(w, u"lblCorrectionB"_s), u"Every second"_s);
    click(w, u"cmdOk"_s);
    EXPECT_EQ(clockDef(u"ClockB"_s).toInt(), 3);
    EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 1);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
}

TEST_F(ClockWindow, TypeChosenFromTheKeyboardIsStoredAndMarksTheConfiguration)
{
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    control<QTabWidget>(w, u"sss"_s)->setCurrentIndex(1);
    QComboBox *cb = list(w, u"cbClockA"_s);
    cb->setFocus();
    // Down moves the list from entry 0 to entry 1, which refreshes the correction label and counts
    // as an edit, just as a mouse choice does.
    QTest::keyClick(cb, Qt::Key_Down);
    EXPECT_EQ(cb->currentIndex(), 1);
    EXPECT_EQ(label(w, u"lblCorrection"_s), u"Every minute"_s);
    EXPECT_TRUE(w->UncommittedChanges());
    click(w, u"cmdOk"_s);
    EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 2);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
}

TEST_F(ClockWindow, OutputIsStoredOnlyByOk)
{
    // Direction 1 and BCD type 3 reach the row only through OK; Cancel leaves both at 0.
    const struct {
        const char *button;
        int direction;
        bool unsaved;
    } cases[] = {{"cmdOk", 1, true}, {"cmdCancel", 0, false}};
    for (const auto &c : cases) {
        exec(u"UPDATE ClockDef SET Direction = 0, BCD_Type = 0"_s);
        ctx().state.UnsavedChanges = false;
        frmClock *w = openClock();
        ASSERT_TRUE(w);
        click(w, u"optDirection1"_s);
        click(w, u"optBCDType3"_s);
        EXPECT_TRUE(w->UncommittedChanges());
        click(w, QString::fromLatin1(c.button));
        EXPECT_FALSE(w->isVisible()) << c.button;
        EXPECT_EQ(clockDef(u"Direction"_s).toInt(), c.direction) << c.button;
        EXPECT_EQ(clockDef(u"BCD_Type"_s).toInt(), c.direction == 1 ? 3 : 0) << c.button;
        EXPECT_EQ(bool(ctx().state.UnsavedChanges), c.unsaved) << c.button;
        EXPECT_FALSE(w->UncommittedChanges());
    }
    // updateFileSaveOpt runs once per closing, for OK and Cancel alike.
    EXPECT_EQ(host.updateFileSaveOptCalls, 2);
}

TEST_F(ClockWindow, EscapeAndTheFrameCancelAndShowTheStoredRowAgain)
{
    for (const bool escape : {false, true}) {
        frmClock *w = openClock();
        ASSERT_TRUE(w);
        click(w, u"optDirection1"_s);
        list(w, u"cbClockA"_s)->setCurrentIndex(2);
        // After leaving, the hidden window's controls already show the stored row again: direction
        // 0 and the first catalogue entry.
        escapeOrClose(w, escape, u"optDirection1"_s);
        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(clockDef(u"Direction"_s).toInt(), 0);
        EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 1);
        EXPECT_TRUE(checked(w, u"optDirection0"_s));
        EXPECT_EQ(list(w, u"cbClockA"_s)->currentIndex(), 0);
        EXPECT_FALSE(ctx().state.UnsavedChanges);
    }
}

// The window names no default button: Enter in a box presses none.
TEST_F(ClockWindow, EnterInABoxPressesNoButton)
{
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    // The option is ticked in the window, yet Return on either option must not press OK, so
    // Direction stays 0 in the row.
    click(w, u"optDirection1"_s);
    for (const QString &name : {u"optDirection1"_s, u"optDirection0"_s}) {
        QWidget *c = control(w, name);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Return);
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(clockDef(u"Direction"_s).toInt(), 0);
}

TEST_F(ClockWindow, EmptyCatalogueStillOpensAndKeepsTheStoredTypes)
{
    exec(u"DELETE FROM Clocks"_s);
    exec(u"UPDATE ClockDef SET ClockA = 2, ClockB = 0"_s);
    const int errorsBefore = loggedErrors();
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    // Position 2 is beyond an empty catalogue and shown as such; 0 is no type.
    EXPECT_EQ(list(w, u"cbClockA"_s)->count(), 1);
    // The one entry stands for position 2 and keeps it through OK.
    EXPECT_EQ(list(w, u"cbClockA"_s)->currentText(), u"Type 2 (not in this tool's list)"_s);
    EXPECT_EQ(list(w, u"cbClockB"_s)->count(), 0);
    // ClockB 0 on an empty catalogue leaves an empty list with nothing selected.
    EXPECT_EQ(list(w, u"cbClockB"_s)->currentIndex(), -1);
    // Position 2 is logged (the catalogue does not list it); 0 is not.
    EXPECT_EQ(loggedErrors(), errorsBefore + 1);
    // The direction click makes OK write, so the kept values 2 and 0 come from a real write.
    click(w, u"optDirection1"_s);
    click(w, u"cmdOk"_s);
    EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 2);
    EXPECT_EQ(clockDef(u"ClockB"_s).toInt(), 0);
    EXPECT_EQ(clockDef(u"Direction"_s).toInt(), 1);
}

// With no type (0) nothing is selected and "Corrected:" is empty, not the
// first type's text.
TEST_F(ClockWindow, NoTypeShowsNoCorrection)
{
    exec(u"UPDATE ClockDef SET ClockA = 0, ClockB = 0"_s);
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    for (const auto &[listName, labelName] :
         {std::pair{u"cbClockA"_s, u"lblCorrection"_s}, std::pair{u"cbClockB"_s, u"lblCorrectionB"_s}}) {
        // Position 0 selects nothing and adds no entry, so both lists keep exactly the three
        // catalogue entries.
        EXPECT_EQ(list(w, listName)->currentIndex(), -1) << listName.toStdString();
        EXPECT_EQ(list(w, listName)->count(), 3) << listName.toStdString();
        EXPECT_EQ(label(w, labelName), QString()) << labelName.toStdString();
    }
    click(w, u"cmdOk"_s);
    EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 0);
    EXPECT_EQ(clockDef(u"ClockB"_s).toInt(), 0);
}

// A type the controller knows beyond this tool's catalogue (position 12 of 3)
// is shown as such after the catalogue, with no correction, and kept through
// OK unless another type is chosen; choosing it again after another keeps it
// too, and Cancel shows it again.
TEST_F(ClockWindow, PositionBeyondTheCatalogueIsShownAndKept)
{
    const QString unlisted = u"Type 12 (not in this tool's list)"_s;
    const struct {
        const char *name;
        QList<int> choices; // entries of cbClockB chosen in turn
        int stored;
        QString correction;
    } cases[] = {
        {"Untouched", {}, 12, {}},
        {"AnotherType", {0}, 1, u"Every hour"_s},
        {"AnotherThenBack", {1, 3}, 12, {}},
    };
    // Untouched keeps 12. AnotherType picks entry 0, stored as 1 with its correction.
    // AnotherThenBack picks entry 1 and then entry 3, the appended unlisted one, which stores 12
    // again with no correction.
    for (const auto &c : cases) {
        exec(u"UPDATE ClockDef SET ClockA = 1, ClockB = 12, Direction = 0"_s);
        frmClock *w = openClock();
        ASSERT_TRUE(w) << c.name;
        QComboBox *cb = list(w, u"cbClockB"_s);
        // Three catalogue entries plus the appended one for position 12.
        ASSERT_EQ(cb->count(), 4) << c.name;
        EXPECT_EQ(cb->currentText(), unlisted) << c.name;
        EXPECT_EQ(label(w, u"lblCorrectionB"_s), QString()) << c.name;
        for (const int entry : c.choices)
            cb->setCurrentIndex(entry);
        EXPECT_EQ(label(w, u"lblCorrectionB"_s), c.correction) << c.name;
        // Ticking a direction makes every case an edit, so OK writes the row even when ClockB is
        // untouched, as the Direction check shows.
        click(w, u"optDirection1"_s);
        click(w, u"cmdOk"_s);
        EXPECT_FALSE(w->isVisible()) << c.name;
        EXPECT_EQ(clockDef(u"ClockB"_s).toInt(), c.stored) << c.name;
        EXPECT_EQ(clockDef(u"ClockA"_s).toInt(), 1) << c.name;
        EXPECT_EQ(clockDef(u"Direction"_s).toInt(), 1) << c.name;
    }

    exec(u"UPDATE ClockDef SET ClockB = 12"_s);
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    // Entry 2 is chosen and then dropped by Cancel, which restores the unlisted entry and its
    // empty label.
    list(w, u"cbClockB"_s)->setCurrentIndex(2);
    click(w, u"cmdCancel"_s);
    EXPECT_EQ(clockDef(u"ClockB"_s).toInt(), 12);
    EXPECT_EQ(list(w, u"cbClockB"_s)->currentText(), unlisted);
    EXPECT_EQ(label(w, u"lblCorrectionB"_s), QString());
}

TEST_F(ClockWindow, FailedWriteKeepsTheWindowAndItsChanges)
{
    // A trigger aborts every update of ClockDef, so OK fails.
    refuseWrites(u"ClockDef"_s);
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    click(w, u"optDirection1"_s);
    click(w, u"cmdOk"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_TRUE(checked(w, u"optDirection1"_s));
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    ASSERT_EQ(folder.prompter().asked().size(), 1);
    EXPECT_TRUE(folder.prompter().asked()[0].text.startsWith(u"The clock configuration could not be saved:"_s));
}

// position is 1-based and count is the catalogue size. 1 of 3 gives index 0 and 3 of 3 gives 2.
// Position 0 means no type and gives -1 without a fault, even on an empty catalogue. Position 4 of
// 3, a negative position, or position 1 of an empty catalogue give -1 and set fault.
TEST(ClockCatalogue, StoredPositionSelectsAnEntryOrNone)
{
    const struct {
        int position, count, index;
        bool fault;
    } cases[] = {{1, 3, 0, false},  {3, 3, 2, false}, {0, 3, -1, false}, {4, 3, -1, true},
                 {-1, 3, -1, true}, {1, 0, -1, true}, {0, 0, -1, false}};
    for (const auto &c : cases) {
        bool fault = false;
        EXPECT_EQ(ClockCatalogue::entryIndex(c.position, c.count, &fault), c.index) << c.position << "/" << c.count;
        EXPECT_EQ(fault, c.fault) << c.position << "/" << c.count;
    }
}

TEST_F(ClockWindow, TabGoesThroughThePageThenToTheButtons)
{
    frmClock *w = openClock();
    ASSERT_TRUE(w);
    // The tab strip takes the focus for its tab widget.
    const auto focused = [] {
        QWidget *f = QApplication::focusWidget();
        return qobject_cast<QTabWidget *>(f->parentWidget()) ? f->parentWidget()->objectName() : f->objectName();
    };
    control(w, u"sss"_s)->setFocus();
    QStringList order{focused()};
    // Five Tabs visit the shown page's two option groups and the two buttons, then wrap back to
    // the tab strip.
    for (int i = 0; i < 5; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << focused();
    }
    EXPECT_EQ(order,
              (QStringList{u"sss"_s, u"optDirection0"_s, u"optBCDType0"_s, u"cmdOk"_s, u"cmdCancel"_s, u"sss"_s}));
}
