// The Date/Time command: connection, daylight-saving and date queries, the
// mend of an impossible controller clock, and the busy rule.
#include "DateTimeFixture.h"

namespace {
// The two lines are joined by "\n\r"; the connection cases below append "\r\n" and a further line,
// except when Q is refused.
const QString kNotConnected =
    QStringLiteral("Cannot perform 'Set System Date and Time'.\n\rCommunications not established.");
}

// Z is the daylight-saving query and Q the date and time query. The reply is the controller
// clock's starting time of 12:00:00 on 01/01/06. The in-progress flag is set while the dialog hook
// runs and cleared afterwards, and the root menus are disabled once and enabled again once.
TEST_F(DateTimeFixture, ReadsTheControllerAndShowsTheDialog)
{
    run();
    ASSERT_EQ(dialogs, 1);
    EXPECT_TRUE(inProgressDuringDialog);
    EXPECT_FALSE(app.context().state.DateTimeInProgress());
    EXPECT_EQ(command->lastSession().reply, "T120000010106");
    EXPECT_EQ(command->lastSession().daylight, (DateTimeMessages::Daylight{true, true}));
    EXPECT_EQ(received(), (QStringList{"Z", "Q"}));
    EXPECT_EQ(screen.shown,
              QStringList{QStringLiteral("Preparing to Communicate | Preparing to communicate with Linnet system...")});
    EXPECT_FALSE(screen.open);
    EXPECT_EQ(host.disabled, 1);
    EXPECT_EQ(host.enabled, 1);
    EXPECT_TRUE(app.prompter().asked().isEmpty());
}

TEST_F(DateTimeFixture, ZNotAcknowledgedClearsBothFlagsSilently)
{
    // Z is refused on five attempts. The command treats that as "unsupported and off", with no
    // message, and still shows the dialog.
    sim.faults().naks['Z'] = 5;
    run();
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(command->lastSession().daylight, (DateTimeMessages::Daylight{false, false}));
    EXPECT_TRUE(app.prompter().asked().isEmpty());
}

TEST_F(DateTimeFixture, ImpossibleControllerDateIsSetFromThePcFirst)
{
    // With the clock lost, the command first writes the PC's fixed time, 09:04:07 on 03/05/07, and
    // then asks Z and Q again before showing the dialog.
    controllerClock.setClockLost(true);
    run();
    ASSERT_EQ(dialogs, 1);
    EXPECT_EQ(received(), (QStringList{"Z", "Q", "T090407030507", "Z", "Q"}));
    // The dialog shows what the controller reports once corrected.
    EXPECT_EQ(command->lastSession().reply, "T090407030507");
}

TEST_F(DateTimeFixture, AClockThatStaysImpossibleEndsAfterThreeSettings)
{
    controllerClock.setClockLost(true);
    // The simulator accepts each T body but keeps its lost clock, so every re-read still finds the
    // date impossible.
    sim.registerHandler('T', [](SimCore &, const QByteArray &) {}); // takes the setting, keeps its clock
    run();
    EXPECT_EQ(dialogs, 0);
    // Each setting sends the same PC time, so the count of that body equals the number of tries.
    // After the last try the command gives the not-connected message and shows no dialog.
    EXPECT_EQ(received().count(QStringLiteral("T090407030507")), DateTimeCommand::kSetFromPcTries);
    EXPECT_EQ(app.prompter().texts(), QStringList{kNotConnected});
    EXPECT_FALSE(app.context().state.DateTimeInProgress());
    EXPECT_EQ(host.enabled, 1);
}

TEST_F(DateTimeFixture, ConnectionFailuresGiveTheMessageAndNoDialog)
{
    struct Case {
        const char *name;
        std::function<void()> arrange;
        // The added line is empty when Q is refused: the message is then kNotConnected alone.
        QString nextLine; // what the message adds: the port's problem, or where to look
    };
    const Case cases[] = {
        {"port cannot open", [this] { port.failNextOpen(QStringLiteral("Cannot open ttyX: busy")); },
         QStringLiteral("\r\nCannot open ttyX: busy")},
        {"silent controller", [this] { sim.faults().silent = true; },
         QStringLiteral("\r\n") + ConnectionAdvice::inTheTool()},
        {"Q refused", [this] { sim.faults().naks['Q'] = 5; }, QString()},
    };
    // Each case starts from a cleared prompter, a call to Exit_Comm and no faults, so nothing from
    // the previous case's run carries into the next.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter().clear();
        comm.Exit_Comm();
        sim.faults() = {};
        c.arrange();
        dialogs = 0;
        run();
        EXPECT_EQ(dialogs, 0);
        ASSERT_EQ(app.prompter().asked().size(), 1);
        EXPECT_EQ(app.prompter().asked().first().text, kNotConnected + c.nextLine);
        EXPECT_EQ(app.prompter().asked().first().title, QStringLiteral("Linnet Programming Tool"));
        EXPECT_EQ(app.prompter().asked().first().icon, Prompter::Exclamation);
        // Every failure shows exactly one message, with the product title and the Exclamation
        // icon. The in-progress flag and the progress screen are both cleared afterwards.
        EXPECT_EQ(command->lastResult(), DateTimeCommand::Result::NotConnected);
        EXPECT_FALSE(app.context().state.DateTimeInProgress());
        EXPECT_FALSE(screen.open);
    }
}

TEST_F(DateTimeFixture, DoesNothingWhileBusy)
{
    struct Case {
        const char *name;
        BusyWith busy;
    };
    const Case cases[] = {
        {"progress window", BusyWith::ProgressWindow},
        {"dialling", BusyWith::ModemDialling},
        {"already running", BusyWith::DateTime},
    };
    AppState &state = app.context().state;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The scope holds the busy reason for one iteration only, so the next case starts idle.
        const BusyScope busy(state, c.busy);
        run();
        EXPECT_EQ(command->lastResult(), DateTimeCommand::Result::Busy);
        // A busy command refuses before touching the port.
        EXPECT_TRUE(port.writes().isEmpty());
        EXPECT_EQ(dialogs, 0);
        // Only the DateTime reason sets the in-progress flag, and the refused run must leave it as
        // the scope set it.
        EXPECT_EQ(state.DateTimeInProgress(), c.busy == BusyWith::DateTime);
    }
    // An editor alone is no reason to refuse.
    const QString title = QStringLiteral("Linnet Programming Tool");
    // The main menu plus an open schedule editor, with no busy reason set, must still let the
    // command run.
    host.windows = {{QStringLiteral("frmMenu"), title}, {QStringLiteral("frmSched"), QStringLiteral("Schedule 1")}};
    ASSERT_EQ(state.Busy.value(), BusyState());
    run();
    EXPECT_EQ(dialogs, 1);
}

TEST_F(DateTimeFixture, UpdateSendsThroughTheLink)
{
    run([](DateTimeSession &s) {
        EXPECT_TRUE(s.sendDaylight(false));
        EXPECT_TRUE(s.sendDateTime("T101112020306"));
    });
    // mid(2) skips the Z and Q sent while reading. The simulated clock then shows daylight saving
    // off and reports the set time back as its reply.
    EXPECT_EQ(received().mid(2), (QStringList{"U01", "T101112020306"}));
    EXPECT_FALSE(controllerClock.daylightEnabled());
    EXPECT_EQ(controllerClock.dateTimeReply(), "T101112020306");
}
