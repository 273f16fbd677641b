/*
 * Drives the system options window and its modal switch picture on the DipSwitch row. Opening
 * selects the stored options, reading -1 as true, without counting as an edit. OK writes only
 * after an edit, so an untouched OK leaves even a -1 in place. Cancel, Escape and closing store
 * nothing, and the window shows the stored row again when reopened. The switch picture is computed
 * from the controls as they stand rather than from the row, and a refused write keeps the window
 * and its edits.
 */
#include "OptionWindowFixture.h"

#include "editors/options/frmDip.h"
#include "editors/options/frmDipSw.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>

using namespace Qt::StringLiterals;

namespace {
// Returns the fill colour a mark paints with, or an invalid colour when the mark is missing, so
// comparisons fail rather than crash.
QColor fillOf(QWidget *mark)
{
    return mark ? mark->palette().color(QPalette::Window) : QColor();
}
} // namespace

class SystemOptionsWindow : public OptionWindowFixture {
protected:
    frmDip *openDip() { return open<frmDip>(u"frmDip"_s); }
    QVariant dip(const QString &column) { return stored(u"DipSwitch"_s, column); }
    // Every column of the single DipSwitch row in table order, or an empty list when the query
    // yields no row.
    QVariantList dipRow() { return db->rows(u"SELECT * FROM DipSwitch"_s).value().value(0); }
};

TEST_F(SystemOptionsWindow, OpeningSelectsTheStoredOptionsWithoutCountingAsAChange)
{
    // -1 is how a yes/no column says true in files of the older engine.
    exec(u"UPDATE DipSwitch SET ExtToneSource = 1, PriorityGlobal = 1, RingPattern = 2, LowStn21 = -1"_s);
    const QVariantList before = dipRow();
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    EXPECT_EQ(w->windowTitle(), u"System Options"_s);
    EXPECT_TRUE(checked(w, u"optToneSource1"_s));
    EXPECT_TRUE(checked(w, u"optPriority1"_s));
    EXPECT_TRUE(checked(w, u"optRingPattern2"_s));
    // lblRingPattern shows the selected pattern's number: 2 here, and 1 after choosing Dutch
    // below.
    EXPECT_EQ(control<QLabel>(w, u"lblRingPattern"_s)->text(), u"2"_s);
    EXPECT_TRUE(checked(w, u"chkLowStation0"_s));
    EXPECT_FALSE(w->UncommittedChanges());
    EXPECT_FALSE(host.saveEnabled());

    // OK without touching anything writes nothing, not even a -1 as 1.
    click(w, u"cmdOK"_s);
    EXPECT_FALSE(w->isVisible());
    // The whole row is compared, so LowStn21 must still read -1.
    EXPECT_EQ(dipRow(), before);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    EXPECT_EQ(host.updateFileSaveOptCalls, 1);
}

TEST_F(SystemOptionsWindow, ExternalThenCancelStoresNothing)
{
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    click(w, u"optToneSource1"_s);
    // Choosing the external option also ticks the chkExtToneSource box.
    EXPECT_TRUE(checked(w, u"chkExtToneSource"_s));
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_TRUE(host.saveEnabled());
    click(w, u"cmdCancel"_s);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(dip(u"ExtToneSource"_s).toInt(), 0);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    EXPECT_FALSE(w->UncommittedChanges());
    EXPECT_EQ(host.updateFileSaveOptCalls, 1);
    // Shown again, the window starts from what is stored.
    w->show();
    EXPECT_TRUE(checked(w, u"optToneSource0"_s));
}

TEST_F(SystemOptionsWindow, DutchThenOkStoresThePatternAndMarksTheConfiguration)
{
    const QVariantList before = dipRow();
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    click(w, u"optRingPattern1"_s);
    EXPECT_EQ(control<QLabel>(w, u"lblRingPattern"_s)->text(), u"1"_s);
    EXPECT_TRUE(w->UncommittedChanges());
    click(w, u"chkPrivacyTone"_s);
    click(w, u"optPriority1"_s);
    click(w, u"cmdOK"_s);
    EXPECT_FALSE(w->isVisible());
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    // Only these three columns, by index in table order, may differ from the row read before.
    QVariantList expected = before;
    expected[10] = 0; // PrivacyTone, on in DEFAULT
    expected[11] = 1; // PriorityGlobal
    expected[13] = 1; // RingPattern Dutch
    EXPECT_EQ(dipRow(), expected);
}

TEST_F(SystemOptionsWindow, ClosingTheFrameOrPressingEscapeWritesNothing)
{
    for (const bool escape : {false, true}) {
        ctx().state.UnsavedChanges = false;
        frmDip *w = openDip();
        ASSERT_TRUE(w);
        click(w, u"chkLowStation3"_s);
        click(w, u"optRingPattern2"_s);
        escapeOrClose(w, escape, u"optRingPattern2"_s);
        EXPECT_FALSE(w->isVisible()) << "escape " << escape;
        // chkLowStation3 is LowStn24; neither it nor the ring pattern reaches the row.
        EXPECT_EQ(dip(u"LowStn24"_s).toInt(), 0);
        EXPECT_EQ(dip(u"RingPattern"_s).toInt(), 0);
        EXPECT_FALSE(ctx().state.UnsavedChanges);
    }
}

// The window names no default button: Enter in a box presses none.
TEST_F(SystemOptionsWindow, EnterInABoxPressesNoButton)
{
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    click(w, u"chkDialTone"_s);
    for (const QString &name : {u"chkDialTone"_s, u"chkQueueTone"_s}) {
        QWidget *c = control(w, name);
        c->setFocus();
        QTest::keyClick(c, Qt::Key_Return);
        QTest::keyClick(c, Qt::Key_Enter);
    }
    EXPECT_TRUE(w->isVisible());
    // The stored row has DialTone on and the click turned the box off, so the 1 still stored shows
    // that Enter pressed no OK.
    EXPECT_EQ(dip(u"DialTone"_s).toInt(), 1);
}

TEST_F(SystemOptionsWindow, SwitchPictureShowsTheControlsAsTheyStandBeforeOk)
{
    exec(u"UPDATE DipSwitch SET QueueTone = 0, RingPattern = 2"_s);
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    // QueueTone goes from a stored 0 to ticked and the tone source to external, neither of them
    // saved; the stored ring pattern 2 is British.
    click(w, u"chkQueueTone"_s);
    click(w, u"optToneSource1"_s);
    click(w, u"cmdDipswitch"_s);
    frmDipSw *picture = w->dipSwitchWindow();
    ASSERT_TRUE(picture);
    EXPECT_TRUE(picture->isModal());
    EXPECT_EQ(picture->windowTitle(), u"Dipswitch Equivalents (Main Board)"_s);
    // Marks and labels are indexed from 0, one below the switch number.
    const auto text = [picture](int index) { return control<QLabel>(picture, u"lblSwitch%1"_s.arg(index))->text(); };
    const auto on = [picture](int index) { return fillOf(control(picture, u"shpOn%1"_s.arg(index))); };
    const auto off = [picture](int index) { return fillOf(control(picture, u"shpOff%1"_s.arg(index))); };

    EXPECT_EQ(text(5), u"ON"_s); // switch 6, the unsaved queue tone
    // An ON switch paints its on mark white and its off mark black; an OFF switch is the reverse.
    EXPECT_EQ(on(5), QColor(Qt::white));
    EXPECT_EQ(off(5), QColor(Qt::black));
    EXPECT_EQ(text(15), u"ON"_s); // switch 16, external tone source
    EXPECT_EQ(text(0), u"OFF"_s);
    EXPECT_EQ(on(0), QColor(Qt::black));
    EXPECT_EQ(off(0), QColor(Qt::white));
    EXPECT_EQ(text(13), u"ON"_s); // British: 14 ON, 15 OFF
    EXPECT_EQ(text(14), u"OFF"_s);
    // Switch 5 keeps its grey marks and no text.
    EXPECT_EQ(text(4), QString());
    EXPECT_EQ(on(4), frmDipSw::kUnsetColor);
    EXPECT_EQ(off(4), frmDipSw::kUnsetColor);
    // Opening the picture stores nothing.
    EXPECT_EQ(dip(u"QueueTone"_s).toInt(), 0);

    click(picture, u"cmdClose"_s);
    EXPECT_FALSE(picture->isVisible());
    EXPECT_TRUE(w->isVisible());
}

TEST_F(SystemOptionsWindow, FailedWriteKeepsTheWindowAndItsChanges)
{
    // A trigger aborts every update of DipSwitch.
    refuseWrites(u"DipSwitch"_s);
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    click(w, u"optRingPattern1"_s);
    const int errorsBefore = loggedErrors();
    click(w, u"cmdOK"_s);
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->UncommittedChanges());
    EXPECT_TRUE(checked(w, u"optRingPattern1"_s));
    EXPECT_FALSE(ctx().state.UnsavedChanges);
    ASSERT_EQ(folder.prompter().asked().size(), 1);
    EXPECT_TRUE(folder.prompter().asked()[0].text.startsWith(u"The system options could not be saved:"_s));
    EXPECT_EQ(folder.prompter().asked()[0].icon, Prompter::Exclamation);
    // One message with an exclamation icon and one logged error for the failed OK.
    EXPECT_EQ(loggedErrors(), errorsBefore + 1);
}

TEST_F(SystemOptionsWindow, TabGoesFrameByFrameThenToTheButtons)
{
    frmDip *w = openDip();
    ASSERT_TRUE(w);
    control(w, u"chkDialTone"_s)->setFocus();
    QStringList order{QApplication::focusWidget()->objectName()};
    // Sixteen Tabs from chkDialTone reach cmdCancel, the seventeenth name.
    for (int i = 0; i < 16; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    // An option group takes the focus once, on its selected option.
    EXPECT_EQ(order, (QStringList{u"chkDialTone"_s, u"chkQueueTone"_s, u"chkHfAlertTone"_s, u"chkPageAlertTone"_s,
                                  u"chkRingbackTone"_s, u"chkPrivacyTone"_s, u"optToneSource0"_s, u"chkLowStation0"_s,
                                  u"chkLowStation1"_s, u"chkLowStation2"_s, u"chkLowStation3"_s, u"optRingPattern0"_s,
                                  u"optPriority0"_s, u"chkOverride"_s, u"cmdDipswitch"_s, u"cmdOK"_s, u"cmdCancel"_s}));
}
