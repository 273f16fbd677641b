/*
 * Checks RemoteModemSetup, and the frmRemoteModem window built on it, against scripted hooks in
 * place of a real port window and modem. ScriptedSetup owns an AppState and returns hooks that
 * note each call in done. Every test therefore ends by comparing the exact order of port windows,
 * tests, commands and releases. The first two tests drive the setup directly. The window test
 * points the port hook at the application context instead, because the window reads that state
 * rather than the script's own.
 */
#include "TempAppFolder.h"
#include "WindowControls.h"

#include "core/AppContext.h"
#include "modem/remote/RemoteModemSetup.h"
#include "modemui/remote/frmRemoteModem.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
// The remote-modem setup with scripted hooks: the port window's answer and the
// port it leaves selected, the modem's answer, and a record of what was done.
struct ScriptedSetup {
    // The state the setup under test reads; the port hook writes the chosen port into its settings
    // the way the port window would.
    AppState state;
    bool portOk = true;
    // The port the scripted port window selects; 3 by default, which is why the first test's port
    // moves from 1 to 3.
    int portChosen = 3;
    bool modemAnswers = true;
    // Each hook appends one entry here in call order, so a test can check both what ran and how
    // often.
    QStringList done;

    // The hooks capture this, so the ScriptedSetup must outlive every setup or window that uses
    // them.
    RemoteModemSetup::Hooks hooks()
    {
        RemoteModemSetup::Hooks h;
        h.choosePort = [this] {
            done << u"port window"_s;
            // Only an accepted port window changes CommPort, so a cancelled one leaves the earlier
            // port in place.
            if (portOk)
                state.settings.CommPort = qint16(portChosen);
            return portOk;
        };
        h.test = [this](int port) {
            done << u"test %1"_s.arg(port);
            return modemAnswers;
        };
        h.sendCommands = [this] { done << u"commands"_s; };
        h.releasePort = [this] { done << u"release"_s; };
        return h;
    }
};
} // namespace

TEST(RemoteModemSetup, CommandsGoOutOnlyAfterATestThatPassedOnTheChosenPort)
{
    ScriptedSetup s;
    // Trace of done: selectPort gives "port window", the failed and the passed test each give
    // "test 3", sendCommands after the pass gives "commands", and leaving the block gives the
    // single "release". The untested sendCommands records nothing.
    s.state.settings.CommPort = 1;
    {
        RemoteModemSetup setup(s.state, s.hooks());
        EXPECT_EQ(setup.remotePort(), 1);
        setup.sendCommands(); // not tested: nothing to send to
        EXPECT_TRUE(setup.selectPort());
        EXPECT_EQ(setup.remotePort(), 3);
        // A failing test keeps commands blocked and names the port in its advice text.
        s.modemAnswers = false;
        EXPECT_FALSE(setup.testModem());
        EXPECT_FALSE(setup.canSendCommands());
        EXPECT_EQ(
            setup.testText(),
            u"No modem answered on Com3.  Check that it is connected to this port and turned on, then test again."_s);
        s.modemAnswers = true;
        EXPECT_TRUE(setup.testModem());
        setup.sendCommands();
        // Sending the commands sets no result text by itself; only noteCommand does.
        EXPECT_EQ(setup.commandText(), QString());
        // The padded command shows trimmed and a failed answer asks for a resend; a later success
        // on the same command replaces that text.
        setup.noteCommand(u" AT&W "_s, false);
        EXPECT_EQ(setup.commandText(), u"The modem did not answer OK to AT&W.  Check the command and send it again."_s);
        setup.noteCommand(u"AT&W"_s, true);
        EXPECT_EQ(setup.commandText(), u"The modem answered OK to AT&W."_s);
    }
    // Leaving without Finish still releases the port, once.
    EXPECT_EQ(s.done, (QStringList{u"port window"_s, u"test 3"_s, u"test 3"_s, u"commands"_s, u"release"_s}));
}

TEST(RemoteModemSetup, AnotherPortNeedsANewTestAndACancelledPortWindowChangesNothing)
{
    ScriptedSetup s;
    RemoteModemSetup setup(s.state, s.hooks());
    ASSERT_TRUE(setup.selectPort());
    ASSERT_TRUE(setup.testModem());
    // A cancelled port window leaves the earlier pass in force, so commands may still go out on
    // port 3.
    s.portOk = false;
    EXPECT_FALSE(setup.selectPort());
    EXPECT_TRUE(setup.canSendCommands());
    s.portOk = true;
    s.portChosen = 5;
    // Choosing port 5 drops the pass: commands are blocked and the test text starts over.
    EXPECT_TRUE(setup.selectPort());
    EXPECT_FALSE(setup.canSendCommands());
    EXPECT_EQ(setup.testText(), u"Not tested yet."_s);
    // In the recorded order, the release for the new choice follows its port window, and calling
    // finish twice records a single release.
    setup.finish();
    setup.finish();
    // The tested port is released before another is chosen, and at the end.
    EXPECT_EQ(s.done, (QStringList{u"port window"_s, u"test 3"_s, u"port window"_s, u"port window"_s, u"release"_s,
                                   u"release"_s}));
}

// Holds a temporary application folder for the window's context alongside the script; the window
// reads the folder's state, not s.state.
class RemoteModemWindow : public ::testing::Test, public WindowControls {
protected:
    TempAppFolder folder;
    ScriptedSetup s;
};

TEST_F(RemoteModemWindow, EnablesTheCommandsAfterAPassedTestAndReleasesThePortWhenClosed)
{
    // Both states start on port 2 so the label and the script agree.
    folder.context().state.settings.CommPort = 2;
    s.state.settings.CommPort = 2;
    // Built without hooks; setHooks below replaces them before anything is clicked.
    auto *w = new frmRemoteModem(folder.context(), {});
    // The window's setup works on the application's state: point the script at it.
    RemoteModemSetup::Hooks hooks = s.hooks();
    // s.hooks() would write the script's own state, which the window never reads, so this port
    // hook sets the context's CommPort to 4 instead.
    hooks.choosePort = [this] {
        s.done << u"port window"_s;
        folder.context().state.settings.CommPort = 4;
        return true;
    };
    w->setHooks(hooks);
    w->show();
    auto *commands = control<QPushButton>(w, u"cmdCommands"_s);
    EXPECT_FALSE(commands->isEnabled());
    EXPECT_EQ(control<QLabel>(w, u"lblPort"_s)->text(), u"The modem is on Com2."_s);
    control<QPushButton>(w, u"cmdPort"_s)->click();
    EXPECT_EQ(control<QLabel>(w, u"lblPort"_s)->text(), u"The modem is on Com4."_s);
    // The test reports the port now selected, 4, so the test follows the chosen port and not the
    // starting one.
    control<QPushButton>(w, u"cmdTest"_s)->click();
    EXPECT_EQ(control<QLabel>(w, u"lblTest"_s)->text(), u"The modem on Com4 answered.  Send it its settings next."_s);
    EXPECT_TRUE(commands->isEnabled());
    commands->click();
    w->noteCommand(u"AT&FE0Q0V1S0=1&W"_s, true);
    control<QPushButton>(w, u"cmdTest"_s)->click();
    // The longer texts wrap; every step keeps the lines it needs.
    QCoreApplication::processEvents();
    for (const QString &name : {u"lblPort"_s, u"lblTest"_s, u"lblCommands"_s, u"lblFinish"_s}) {
        const QLabel *text = control<QLabel>(w, name);
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << name.toStdString();
    }
    // Rejecting the window releases the port; the test after the command shows up as a second
    // "test 4".
    w->reject(); // Escape or the close box
    EXPECT_EQ(s.done, (QStringList{u"port window"_s, u"test 4"_s, u"commands"_s, u"test 4"_s, u"release"_s}));
    delete w;
    // Deleting the window after reject records no second release.
    EXPECT_EQ(s.done.count(u"release"_s), 1);
}
