#pragma once

#include <QFlags>

struct AppState;

// What the tool is busy with: the exchanges with the controller or the modem
// under way, as one value of the application state. The commands that start
// one mark it for their duration (BusyScope); the commands that must wait
// read it through BusyRules. Several can hold at once: a Date/Time exchange
// shows the progress window, for example.
enum class BusyWith : unsigned {
    // A Send, Receive, read-back or revisions exchange is running on the link.
    LinkExchange = 1u << 0,
    // The progress window (frmMsgWait) is shown.
    ProgressWindow = 1u << 1,
    // A Date/Time exchange is under way (from its first question to its end).
    DateTime = 1u << 2,
    // The phone list is open for dialling a modem ("Dialing Modem"), until
    // the modem connects or the list is closed.
    ModemDialling = 1u << 3,
    // The modem line is being released.
    ModemRelease = 1u << 4,
};
Q_DECLARE_FLAGS(BusyState, BusyWith)
Q_DECLARE_OPERATORS_FOR_FLAGS(BusyState)

// Marks the state busy with one thing for the lifetime of the scope. A scope
// entered while that thing is already marked leaves the mark to its owner.
class BusyScope {
public:
    BusyScope(AppState &state, BusyWith what);
    ~BusyScope();
    BusyScope(const BusyScope &) = delete;
    BusyScope &operator=(const BusyScope &) = delete;

private:
    AppState &m_state;
    BusyWith m_what;
    bool m_owner = false;
};
