// The modem connection commands: what they show, the menus' link state and
// what reaches the modem, against the scripted modem on the in-memory port.
#include "ModemFixture.h"

#include "core/WindowlessHost.h"
#include "modem/commands/ModemCommands.h"
#include "modem/commands/ModemScreen.h"

namespace {
// The product title the fixture sets; the dial's messages and its progress captions carry it as
// their title.
const QString kTitle = QStringLiteral("Linnet Programming Tool");
const QString kSystemConfiguration = QStringLiteral("System Configuration");
// The question asked after a failed release; the echo callbacks below match this exact text to
// wake the scripted modem just before the retry.
const QString kTryAgain = QStringLiteral("Modem Release Unsuccessful. Do you want to try again?");

// A main window whose loaded windows (name, caption) a test sets.
class WindowsHost : public WindowlessHost {
public:
    // Starts with only the menu window loaded, and tests may append (name, caption) pairs. value()
    // yields an empty string for an index or column out of range, so a short entry never fails.
    QList<QStringList> windows{{"frmMenu", "Linnet Programming Tool"}};
    int loadedWindowCount() const override { return int(windows.size()); }
    QString loadedWindowCaption(int i) const override { return windows.value(i).value(1); }
    QString loadedWindowName(int i) const override { return windows.value(i).value(0); }
};

// Records what the commands show, in order, as short lines.
class RecordingScreen : public ModemScreen, public ModemMenus {
public:
    // Each screen call becomes one string in events, so a test can compare the whole sequence,
    // including when the main window is disabled and re-enabled and when the progress window
    // closes.
    void showProgress(const QString &caption, const QString &line) override
    {
        events << caption + QStringLiteral(" | ") + line;
    }
    void showRelease(const QString &line) override { events << QStringLiteral("release | ") + line; }
    void closeProgress() override { events << QStringLiteral("close"); }
    void setBusyCursor(bool busy) override { events << (busy ? "hourglass" : "pointer"); }
    void setMainWindowEnabled(bool enabled) override
    {
        mainEnabled = enabled;
        events << (enabled ? "enabled" : "disabled");
    }
    // Stands in for the menus' link state; tests set it directly to pose as an existing call
    // before a release or cancel.
    void setLinked(bool on) override { m_linked = on; }
    bool linked() const override { return m_linked; }

    QStringList events;
    bool mainEnabled = true;

private:
    bool m_linked = false;
};

class ModemCommandsTest : public ModemFixture {
protected:
    // commands is declared after host and screen, so both exist when it is built; screen is passed
    // twice, as the ModemScreen and as the ModemMenus. The hook lambda captures this and only
    // touches manualWindows when it is called later, after construction.
    ModemCommandsTest() : commands(app.context(), modem, screen, screen, hooks()) {}

    ModemCommands::Hooks hooks()
    {
        ModemCommands::Hooks h;
        h.host = &host;
        // Counts requests for the manual-connect window in place of opening one.
        h.showManualConnect = [this] { ++manualWindows; };
        return h;
    }
    QStringList texts() { return app.prompter().texts(); }
    // True if the exact text, terminator included, was written since the port was last reset.
    bool wrote(const QByteArray &text) const { return port.writes().contains(text); }

    WindowsHost host;
    RecordingScreen screen;
    ModemCommands commands;
    int manualWindows = 0;
};

struct DialCase {
    const char *name;
    QByteArray answer;
    QString message;
    bool linked;
    // Expected true for the answers after which the line may be up (wrong speed, NO CARRIER) and
    // false for BUSY and NO DIAL TONE, where no call exists.
    bool hungUp; // a call that may be up is released at once
};
} // namespace

TEST_F(ModemCommandsTest, DialShowsTheResultOfTheCallAndLinksOnlyWhenConnected)
{
    const DialCase cases[] = {
        {"Connected", "CONNECT 9600", QStringLiteral("Modem connected successfully."), true, false},
        {"CarrierLine", "CARRIER 9600", QStringLiteral("Modem connected successfully."), true, false},
        {"WrongSpeed", "CONNECT 2400", QStringLiteral("Modem connect error."), false, true},
        {"NoCarrier", "NO CARRIER", QStringLiteral("Modem connection failed."), false, true},
        {"Busy", "BUSY", QStringLiteral("Number dialed busy."), false, false},
        {"NoDialTone", "NO DIAL TONE", QStringLiteral("No dial tone."), false, false},
    };
    for (const DialCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a closed port with empty writes, prompts and events and unlinked
        // menus, so dialNumber must open the port itself; the handshaking check below shows it
        // opens with RTS/CTS.
        comm.Exit_Comm();
        port.reset();
        app.prompter().clear();
        screen.events.clear();
        screen.setLinked(false);
        far.dialAnswer = c.answer;

        EXPECT_EQ(commands.dialNumber(QStringLiteral("5551234")), c.linked);
        EXPECT_EQ(port.lastHandshaking(), SerialPort::HandshakeRtsCts);
        EXPECT_EQ(texts(), QStringList{c.message});
        EXPECT_EQ(app.prompter().asked().at(0).title, kTitle);
        EXPECT_EQ(screen.linked(), c.linked);
        EXPECT_TRUE(wrote("ATDT5551234\r"));
        // When a hang-up is expected it must be the very last write, after the dial.
        EXPECT_EQ(wrote("ATH\r"), c.hungUp);
        if (c.hungUp) {
            EXPECT_EQ(port.writes().last(), QByteArray("ATH\r"));
        }
        // The same sequence holds for every answer: the main window is re-enabled before the
        // progress window closes, and the cursor is restored last.
        EXPECT_EQ(screen.events, (QStringList{"hourglass", "disabled", kTitle + " | Status: Initializing...",
                                              kTitle + " | Status: Dialing...", "enabled", "close", "pointer"}));
    }
}

TEST_F(ModemCommandsTest, DialThatIsNeverAnsweredHangsUp)
{
    far.dialAnswer.clear();
    mark();
    EXPECT_FALSE(commands.dialNumber(QStringLiteral("5551234")));
    // With no answer to the dial, the connection wait runs its full 30 seconds on the manual clock
    // before it gives up.
    EXPECT_GE(elapsedSeconds(), 30.0);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Modem connection failed.")});
    EXPECT_EQ(port.writes().last(), QByteArray("ATH\r"));
    EXPECT_FALSE(screen.linked());
}

TEST_F(ModemCommandsTest, DialStopsWhenTheModemCannotBeInitialisedOrWoken)
{
    // A fully silent modem already fails at initialisation, so the dial never reaches the
    // attention step with its escape.
    far.silence();
    EXPECT_FALSE(commands.dialNumber(QStringLiteral("5551234")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Modem could not be initialized.")});
    EXPECT_FALSE(wrote("+++")); // never woken for a dial

    // Initialised, but deaf to the attention commands.
    far.answersOthers = true;
    app.prompter().clear();
    EXPECT_FALSE(commands.dialNumber(QStringLiteral("5551234")));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Modem not responding")});
    EXPECT_FALSE(wrote("ATDT5551234\r"));
    // After the failure the main window ends enabled and the cursor is back to the pointer.
    EXPECT_TRUE(screen.mainEnabled);
    EXPECT_EQ(screen.events.last(), QStringLiteral("pointer"));

    // A port that cannot be opened: the cause follows the failure.
    app.prompter().clear();
    // Closing the port first makes dialNumber open it again and meet the scripted failure.
    comm.Exit_Comm();
    port.failNextOpen(QStringLiteral("Cannot open /dev/ttyUSB0: permission denied."));
    EXPECT_FALSE(commands.dialNumber(QStringLiteral("5551234")));
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Modem could not be initialized."),
                                    QStringLiteral("Cannot open /dev/ttyUSB0: permission denied.")}));
}

TEST_F(ModemCommandsTest, DialWithoutANumberSendsNothing)
{
    EXPECT_FALSE(commands.dialNumber(QString()));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Please enter the number to dial.")});
    // The refusal happens before the port is opened and before any cursor or progress change.
    EXPECT_EQ(port.openCount(), 0);
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_TRUE(screen.events.isEmpty());
}

TEST_F(ModemCommandsTest, ReleaseHangsUpAndUnlinksKeepingThePortOpen)
{
    openPort();
    screen.setLinked(true);
    commands.mnuModemRelease_Click();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_FALSE(screen.linked());
    EXPECT_EQ(port.writes().last(), QByteArray("ATH\r"));
    EXPECT_TRUE(port.isOpen());
    // Unlike the dial, release restores the cursor before it closes the progress window.
    EXPECT_EQ(screen.events, (QStringList{"hourglass", "disabled", "release | Status: Releasing Modem Connection ...",
                                          "enabled", "pointer", "close"}));
    // The releasing flag is cleared once the release finishes.
    EXPECT_FALSE(app.context().state.ModemReleasing());
}

TEST_F(ModemCommandsTest, ReleaseOfASilentModemAsksToTryAgain)
{
    openPort();
    screen.setLinked(true);
    far.silence();
    // Records the releasing flag at each prompt; both entries true show it stays set while the
    // questions are on screen.
    QList<bool> releasingWhenAsked;
    app.prompter().setEcho([&](const ScriptedPrompter::Prompt &prompt, Prompter::Answer) {
        releasingWhenAsked << app.context().state.ModemReleasing();
        // The modem wakes up before the second try.
        if (prompt.text == kTryAgain)
            far.answersAt = true;
    });
    // Answers are used in order: OK for "Modem does not respond." and Yes for the retry question.
    app.prompter().answer(Prompter::AnswerOk);
    app.prompter().answer(Prompter::AnswerYes);
    commands.mnuModemRelease_Click();

    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Modem does not respond."), kTryAgain}));
    const auto &question = app.prompter().asked().at(1);
    EXPECT_EQ(question.title, kSystemConfiguration);
    EXPECT_EQ(question.buttons, Prompter::YesNo);
    EXPECT_EQ(question.icon, Prompter::Exclamation);
    EXPECT_EQ(releasingWhenAsked, (QList<bool>{true, true}));
    EXPECT_FALSE(app.context().state.ModemReleasing());
    EXPECT_FALSE(screen.linked());
    EXPECT_TRUE(screen.mainEnabled);
    // The release status shows once per attempt: the first, silent try and the retry after Yes.
    EXPECT_EQ(screen.events.count(QStringLiteral("release | Status: Releasing Modem Connection ...")), 2);

    // Answered No: one question, still linked, the main window usable.
    app.prompter().clear();
    // Without the echo nothing wakes the modem at the retry question, so it stays silent
    // throughout.
    app.prompter().setEcho({});
    screen.setLinked(true);
    far.silence();
    commands.mnuModemRelease_Click();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Modem does not respond."), kTryAgain}));
    EXPECT_TRUE(screen.linked());
    EXPECT_TRUE(screen.mainEnabled);
}

TEST_F(ModemCommandsTest, ManualConnectRetriesAnUninitialisedPortAndThenOpensTheWindow)
{
    // A silent modem leaves the port uninitialised; Yes retries once and No stops, so the question
    // appears twice and the manual window never opens.
    far.silence();
    app.prompter().answer(Prompter::AnswerYes);
    app.prompter().answer(Prompter::AnswerNo);
    commands.mnuManualConnect_Click();
    const QString question = QStringLiteral("Port not initialized properly. Do you want to try again?");
    EXPECT_EQ(texts(), (QStringList{question, question}));
    EXPECT_EQ(app.prompter().asked().at(0).title, kSystemConfiguration);
    EXPECT_EQ(manualWindows, 0);
    // Unlike the dial, no disabled or enabled events appear among these first four; the cursor is
    // restored and the progress closed before the question.
    EXPECT_EQ(screen.events.mid(0, 4),
              (QStringList{"hourglass", "Manual Modem Connect | Status: Initializing ...", "pointer", "close"}));

    // A port that cannot be opened is asked about the same way, after the
    // cause the port gave.
    app.prompter().clear();
    comm.Exit_Comm();
    port.failNextOpen(QStringLiteral("busy"));
    commands.mnuManualConnect_Click();
    // The port's own failure text comes first, then the same retry question.
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("busy"), question}));

    // With only the other AT commands answered the port initialises, and the manual-connect window
    // opens without any question.
    far.answersOthers = true;
    app.prompter().clear();
    commands.mnuManualConnect_Click();
    EXPECT_TRUE(texts().isEmpty());
    EXPECT_EQ(manualWindows, 1);
    EXPECT_EQ(port.lastHandshaking(), SerialPort::HandshakeRtsCts);

    // Not while the progress window is open.
    const BusyScope progress(app.context().state, BusyWith::ProgressWindow);
    port.reset();
    commands.mnuManualConnect_Click();
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_EQ(manualWindows, 1);
}

TEST_F(ModemCommandsTest, ManualConnectTakesTheLine)
{
    openPort();
    // FakeModem answers ATX1D with dialAnswer, so the default CONNECT 9600 gives 0 and links the
    // menus.
    EXPECT_EQ(commands.manualConnect(), 0);
    EXPECT_EQ(port.writes().last(), QByteArray("ATX1D\r"));
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Modem connected succesfully")});
    EXPECT_TRUE(screen.linked());
    // A Send or Receive now opens the port as it always does (no handshaking):
    // the open port of the modem link is used as it is, not reopened.
    const int opens = port.openCount();
    // Init_Comm still reports success, and the RTS/CTS handshaking of the modem link stays in
    // force.
    EXPECT_TRUE(comm.Init_Comm(SerialPort::HandshakeNone));
    EXPECT_EQ(port.openCount(), opens);
    EXPECT_EQ(comm.handshaking(), int(SerialPort::HandshakeRtsCts));

    screen.setLinked(false);
    app.prompter().clear();
    far.dialAnswer = "BUSY";
    // BUSY gives -4, as in the modem layer; no hang-up is sent because no call is up.
    EXPECT_EQ(commands.manualConnect(), -4);
    EXPECT_EQ(texts(), QStringList{QStringLiteral("Number dialed busy.")});
    EXPECT_FALSE(screen.linked());
    EXPECT_NE(port.writes().last(), QByteArray("ATH\r"));

    // A call that may be up is released after its message, not left for a
    // redial to send its initialisation into.
    for (const QByteArray &answer : {QByteArray("NO CARRIER"), QByteArray("CONNECT 2400")}) {
        SCOPED_TRACE(answer.toStdString());
        app.prompter().clear();
        far.dialAnswer = answer;
        // Both answers give a negative code, leave the menus unlinked and end with ATH.
        EXPECT_LT(commands.manualConnect(), 0);
        EXPECT_FALSE(screen.linked());
        EXPECT_EQ(port.writes().last(), QByteArray("ATH\r"));
    }
}

TEST_F(ModemCommandsTest, ManualCancelOffersTheReleaseCommandWhenTheModemIsSilent)
{
    openPort();
    screen.setLinked(true);
    far.silence();
    app.prompter().answer(Prompter::AnswerOk);
    app.prompter().answer(Prompter::AnswerNo);
    // With the modem silent, cancel reports it and asks to try again; No leaves the link in place.
    commands.manualCancel();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Modem does not respond."), kTryAgain}));
    EXPECT_TRUE(screen.mainEnabled); // not left disabled after No
    EXPECT_TRUE(screen.linked());

    // Yes runs the release command, which finds the modem awake.
    app.prompter().clear();
    app.prompter().setEcho([&](const ScriptedPrompter::Prompt &prompt, Prompter::Answer) {
        if (prompt.text == kTryAgain)
            far.answersAt = true;
    });
    app.prompter().answer(Prompter::AnswerOk);
    app.prompter().answer(Prompter::AnswerYes);
    commands.manualCancel();
    EXPECT_EQ(texts(), (QStringList{QStringLiteral("Modem does not respond."), kTryAgain}));
    EXPECT_FALSE(screen.linked());
    // The release run after Yes hangs up, so ATH is the last write and the menus are unlinked.
    EXPECT_EQ(port.writes().last(), QByteArray("ATH\r"));
    EXPECT_TRUE(screen.events.contains(QStringLiteral("release | Status: Releasing Modem Connection ...")));
}

TEST_F(ModemCommandsTest, ConnectionTestOfTheRemoteModem)
{
    // The remote port is opened at device path 2 rather than the link's port, and a modem that
    // answers AT needs only that one write.
    commands.setRemotePort(2);
    EXPECT_TRUE(commands.TestConnections());
    EXPECT_EQ(port.device(), ports.devicePath(2));
    EXPECT_EQ(port.writes(), QList<QByteArray>{"AT\r"});
    EXPECT_EQ(screen.events, (QStringList{"hourglass", "Test Connection | Status: Initializing Port...",
                                          "Test Connection | Status: Testing Connection...", "pointer", "close"}));

    // Deaf to AT but answering the factory reset.
    port.reset();
    far.answersAt = false;
    EXPECT_TRUE(commands.TestConnections());
    // When AT goes unanswered, a lone carriage return and AT&F follow, and the OK to AT&F counts
    // as success.
    EXPECT_EQ(port.writes(), (QList<QByteArray>{"AT\r", "\r", "AT&F\r"}));

    far.silence();
    EXPECT_FALSE(commands.TestConnections());
    app.prompter().clear();
    // When the open fails nothing is written, and the port's error text is the only message.
    port.failNextOpen(QStringLiteral("gone"));
    port.reset();
    EXPECT_FALSE(commands.TestConnections());
    EXPECT_TRUE(port.writes().isEmpty());
    EXPECT_EQ(texts(), QStringList{QStringLiteral("gone")});
}
