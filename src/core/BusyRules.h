#pragma once

#include <QString>

class MainWindowHost;
struct AppState;

// Commands that must not run while an exchange with the controller or the
// modem is under way. They read the one busy value of the application state
// (AppState::Busy): the progress window shown, the phone list open for
// dialling, a Date/Time exchange running.
namespace BusyRules {
inline const QString kProgressWindow = QStringLiteral("frmMsgWait");

// Schedules, all schedules, arch number, class of service, page groups, system,
// audio; Help Contents and About: while the progress window is shown or a
// modem is being dialled.
bool editorsBusy(const AppState &state);
bool helpBusy(const AppState &state);
// Close, Save, Save As; New, Open, Close All: while a modem is being dialled.
bool saveBusy(const AppState &state);
bool newOpenBusy(const AppState &state);
// Date/Time: as the editors, and while another Date/Time exchange runs.
bool dateTimeBusy(const AppState &state);
// Send and Receive skip the revisions exchange while a modem is being dialled.
bool modemDialling(const AppState &state);
// The progress window to bring to the front when the frame is double-clicked
// or resized: its index among the loaded windows, or -1.
int progressWindowIndex(const MainWindowHost &host);
} // namespace BusyRules
