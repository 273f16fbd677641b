#pragma once

#include <QString>

#include <functional>

struct AppState;

// The steps of preparing the modem that will sit at the controller, without
// windows: the modem is attached to a port of this PC, its port is chosen in
// the port window, it is tested, the settings it needs are sent to it from the
// modem-command list, and the port is released when the setup ends. Each step
// that talks to the modem or shows another window is a hook; this class keeps
// what the user has done so far and what may be done next.
class RemoteModemSetup {
public:
    struct Hooks {
        // Shows the port window modally; true when it was closed with OK.
        std::function<bool()> choosePort;
        // Tests a modem on the given port (and leaves that port open); true
        // when it answered.
        std::function<bool(int port)> test;
        // Shows the modem-command list and returns when it has closed.
        std::function<void()> sendCommands;
        // Closes the remote port.
        std::function<void()> releasePort;
    };

    RemoteModemSetup(AppState &state, Hooks hooks);
    ~RemoteModemSetup(); // releases the port if finish() was not called

    RemoteModemSetup(const RemoteModemSetup &) = delete;
    RemoteModemSetup &operator=(const RemoteModemSetup &) = delete;

    // The hooks may be given after construction (they may need the window
    // that owns this setup).
    void setHooks(Hooks hooks) { m_hooks = std::move(hooks); }

    // Step 1. The chosen port becomes the remote port; a new port needs a
    // new test. False when the port window was cancelled.
    bool selectPort();
    // Step 2. False when no modem answered.
    bool testModem();
    // Step 3: only after a test that passed, since the commands go out on the
    // port the test opened.
    bool canSendCommands() const { return m_tested && m_answered; }
    void sendCommands();
    // A command the list sent to the modem, and whether the modem answered OK.
    void noteCommand(const QString &command, bool answered);
    // The end, however the setup is left: the remote port is released.
    void finish();

    // The port the modem is on: the port chosen in step 1 (the selected port
    // until then).
    int remotePort() const { return m_port; }
    QString portText() const;
    QString testText() const;
    // What the last command sent got from the modem ("" before any).
    QString commandText() const;

private:
    AppState &m_state;
    Hooks m_hooks;
    bool m_tested = false;
    bool m_answered = false;
    bool m_finished = false;
    int m_port = 1;
    QString m_command;
    bool m_commandAnswered = false;
};
