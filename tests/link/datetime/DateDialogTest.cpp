// The date and time dialog: filled from the controller, its field handling
// through real key and focus events, and what Update sends.
#include "TempAppFolder.h"
#include "editors/datetime/frmDate.h"
#include "link/datetime/DateTimeSession.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {
// Each test gets a controller session whose reply shows as 12/31/05 23:59:59. Its two send
// callbacks append to the one `sent` list instead of writing to a port, so a test can check both
// what was sent and in what order.
class DateDialogTest : public ::testing::Test {
protected:
    DateDialogTest()
    {
        app.context().state.variant.ProductTitle = QStringLiteral("Linnet Programming Tool");
        // After the T the body is hours, minutes, seconds, month, day, year, two digits each, so
        // "T235959123105" fills the fields as 12, 31, 05 and 23, 59, 59.
        session.reply = "T235959123105";
        // Daylight saving is supported but off, which is why the checkbox starts enabled and
        // unchecked; {false, false} disables it.
        session.daylight = {true, false};
        // "U11" stands for switching daylight saving on and "U01" for off, which is what
        // UpdateSendsDaylightThenDateAndTime expects after ticking the box.
        session.sendDaylight = [this](bool on) {
            sent << (on ? QStringLiteral("U11") : QStringLiteral("U01"));
            return true;
        };
        session.sendDateTime = [this](const QByteArray &body) {
            sent << QString::fromLatin1(body);
            // The dialog sees this return value as the controller's answer, so setting `accepted`
            // to false makes the time setting fail.
            return accepted;
        };
    }

    // Load has to run before show so the fields hold the session's values when the dialog first
    // gets focus. The wait for activation lets the focus and key events later in the test reach
    // the dialog. A failed ASSERT here ends only this helper, not the calling test.
    void open()
    {
        dialog = std::make_unique<frmDate>(app.context());
        dialog->Load(session);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    }
    // Fields are found by object name, such as "txtDate(0)". findChild gives null when no child
    // has that name, and the callers dereference the result without checking.
    template <typename W = QLineEdit> W *find(const char *name)
    {
        return dialog->findChild<W *>(QString::fromLatin1(name));
    }
    QLineEdit *focused() { return qobject_cast<QLineEdit *>(QApplication::focusWidget()); }
    // The field is cleared with Ctrl+A and Backspace, not setText, so the field's own key handling
    // runs for the clearing as well as for each typed character.
    void type(const char *name, const char *text)
    {
        QLineEdit *e = find(name);
        e->setFocus();
        QTest::keyClick(e, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, QString::fromLatin1(text));
    }

    TempAppFolder app;
    DateTimeSession session;
    QStringList sent;
    // Set to false before open() to make sendDateTime report that the controller refused the
    // setting.
    bool accepted = true;
    std::unique_ptr<frmDate> dialog;
};
} // namespace

TEST_F(DateDialogTest, ShowsTheControllersValues)
{
    open();
    // The order is month, day, year, hour, minute, second.
    const char *names[] = {"txtDate(0)", "txtDate(1)", "txtDate(2)", "txtTime(0)", "txtTime(1)", "txtTime(2)"};
    QStringList values;
    for (const char *n : names)
        values << find(n)->text();
    EXPECT_EQ(values, (QStringList{"12", "31", "05", "23", "59", "59"}));
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Set System Date and Time"));
    EXPECT_EQ(focused(), find("txtDate(0)"));
    EXPECT_TRUE(find<QCheckBox>("daylight")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("daylight")->isChecked());
    // The group's one bar runs over the focused field's range, negated: months 1 to 12 give -12 to
    // -1, and month 12 sits at -12.
    QScrollBar *bar = find<QScrollBar>("scrollDate");
    EXPECT_EQ(bar->minimum(), -12);
    EXPECT_EQ(bar->maximum(), -1);
    EXPECT_EQ(bar->value(), -12);
    // With neither button a default, Return in a field presses nothing (see
    // EnterPressesNothingAndEscapeCancels).
    for (const char *b : {"cmdOK", "cmdCancel"}) {
        EXPECT_FALSE(find<QPushButton>(b)->autoDefault());
        EXPECT_FALSE(find<QPushButton>(b)->isDefault());
    }
}

TEST_F(DateDialogTest, FieldRulesThroughTheKeyboard)
{
    open();
    // Letters never reach a field.
    QTest::keyClicks(find("txtDate(0)"), QStringLiteral("x/"));
    EXPECT_EQ(find("txtDate(0)")->text(), QStringLiteral("12"));
    // Month 13 is refused on leaving and the month shown before comes back.
    type("txtDate(0)", "13");
    QTest::keyClick(focused(), Qt::Key_Tab);
    // Lets the events queued by the focus change run, so the refusal has been shown before the
    // prompter is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(app.prompter().texts(), QStringList{QStringLiteral("Invalid date entry")});
    EXPECT_EQ(app.prompter().asked().first().title, QStringLiteral("Set System Date and Time"));
    EXPECT_EQ(find("txtDate(0)")->text(), QStringLiteral("12"));
    EXPECT_EQ(focused(), find("txtDate(0)"));
    // 7 becomes 07; 07 typed moves on at once.
    type("txtTime(0)", "7");
    QTest::keyClick(focused(), Qt::Key_Tab);
    EXPECT_EQ(find("txtTime(0)")->text(), QStringLiteral("07"));
    // Two valid digits move focus to the next field straight away, with no Tab.
    type("txtTime(0)", "08");
    EXPECT_EQ(focused(), find("txtTime(1)"));
    // The year field's bar runs 0 to 99.
    find("txtDate(2)")->setFocus();
    EXPECT_EQ(find<QScrollBar>("scrollDate")->minimum(), -99);
    EXPECT_EQ(find<QScrollBar>("scrollDate")->maximum(), 0);
    // Up on the bar increases the attached field.
    QTest::keyClick(find<QScrollBar>("scrollDate"), Qt::Key_Up);
    EXPECT_EQ(find("txtDate(2)")->text(), QStringLiteral("06"));
}

// Up and Down in a field step its number within its range, as the group's
// scroll bar does for the field with the focus.
TEST_F(DateDialogTest, UpAndDownStepTheFieldWithTheFocus)
{
    open();
    // Each step starts from the loaded values. Month 12 Up stays 12 because 12 is the top of its
    // range, and Down gives 11. Day 31 Down gives 30, year 05 Up gives 06, hour 23 Up stays 23,
    // and seconds 59 Down gives 58.
    const struct {
        const char *field;
        Qt::Key key;
        const char *to;
    } steps[] = {{"txtDate(0)", Qt::Key_Up, "12"},   {"txtDate(0)", Qt::Key_Down, "11"},
                 {"txtDate(1)", Qt::Key_Down, "30"}, {"txtDate(2)", Qt::Key_Up, "06"},
                 {"txtTime(0)", Qt::Key_Up, "23"},   {"txtTime(2)", Qt::Key_Down, "58"}};
    for (const auto &s : steps) {
        QLineEdit *field = find(s.field);
        field->setFocus();
        QTest::keyClick(field, s.key);
        EXPECT_EQ(field->text(), QString::fromLatin1(s.to)) << s.field;
        EXPECT_EQ(focused(), field) << s.field;
    }
    // The values stepped to are the ones sent.
    QTest::mouseClick(find<QPushButton>("cmdOK"), Qt::LeftButton);
    // The fields are read back into the body as T, time, then date: 23:59:58 on 11/30/06 gives
    // "T235958113006".
    EXPECT_EQ(sent.last(), QStringLiteral("T235958113006"));
    EXPECT_TRUE(app.prompter().asked().isEmpty());
}

TEST_F(DateDialogTest, UpdateSendsDaylightThenDateAndTime)
{
    open();
    // Ticking the box makes Update send the daylight body "U11" before the unchanged date and time
    // body.
    find<QCheckBox>("daylight")->setChecked(true);
    find<QPushButton>("cmdOK")->click();
    EXPECT_EQ(sent, (QStringList{"U11", "T235959123105"}));
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_TRUE(app.prompter().asked().isEmpty());
}

TEST_F(DateDialogTest, WithoutDaylightSupportOnlyTheTimeIsSent)
{
    // Daylight saving unsupported: the checkbox is disabled, and no U body goes out. `accepted`
    // false makes the date and time send fail.
    session.daylight = {false, false};
    accepted = false;
    open();
    EXPECT_FALSE(find<QCheckBox>("daylight")->isEnabled());
    EXPECT_FALSE(find<QCheckBox>("daylight")->isChecked());
    find<QPushButton>("cmdOK")->click();
    EXPECT_EQ(sent, QStringList{"T235959123105"});
    // A refusal is reported and the dialog still closes.
    EXPECT_EQ(
        app.prompter().texts(),
        QStringList{QStringLiteral("A Communication Problem occurred. Time could not be updated. Please try  again.")});
    // The failure message carries no icon, unlike the connection message, which uses Exclamation.
    EXPECT_EQ(app.prompter().asked().first().icon, Prompter::NoIcon);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(DateDialogTest, AnImpossibleCalendarDateIsRefusedAndTheDialogStays)
{
    // Day 31 is within the day field's 1 to 31, so only the check of the whole date at Update
    // catches February 31.
    session.reply = "T120000023106"; // 02/31 passes every field check
    open();
    find<QPushButton>("cmdOK")->click();
    // Nothing at all is sent, not even the daylight body, so the whole date is checked before any
    // send.
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_EQ(app.prompter().texts(), QStringList{QStringLiteral("Invalid date entry")});
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(focused(), find("txtDate(0)"));
}

TEST_F(DateDialogTest, EnterPressesNothingAndEscapeCancels)
{
    open();
    // Return must leave the dialog open because no button is the default.
    QTest::keyClick(find("txtDate(0)"), Qt::Key_Return);
    EXPECT_TRUE(dialog->isVisible());
    QTest::keyClick(find("txtDate(0)"), Qt::Key_Escape);
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(sent.isEmpty());
}
