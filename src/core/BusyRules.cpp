/*
 * Busy rules read the flags of AppState::Busy. Help and Date/Time build on editorsBusy, and Save
 * and New/Open on modemDialling.
 */
#include "core/BusyRules.h"

#include "core/AppState.h"
#include "core/MainWindowHost.h"

namespace BusyRules {

bool editorsBusy(const AppState &state)
{
    return state.busyWith(BusyWith::ProgressWindow) || state.busyWith(BusyWith::ModemDialling);
}

bool helpBusy(const AppState &state)
{
    return editorsBusy(state);
}

bool saveBusy(const AppState &state)
{
    return modemDialling(state);
}

bool newOpenBusy(const AppState &state)
{
    return modemDialling(state);
}

bool dateTimeBusy(const AppState &state)
{
    return editorsBusy(state) || state.DateTimeInProgress();
}

bool modemDialling(const AppState &state)
{
    return state.busyWith(BusyWith::ModemDialling);
}

int progressWindowIndex(const MainWindowHost &host)
{
    const auto isProgressWindow = [&host](int index) {
        return host.loadedWindowName(index).compare(kProgressWindow, Qt::CaseInsensitive) == 0;
    };
    // The progress window counts only as the last of two or three loaded windows, matched
    // case-insensitively. For example, three windows with "frmMsgWait" at index 2 give 2, and any
    // other count gives -1.
    const int count = host.loadedWindowCount();
    if (count == 3 && isProgressWindow(2))
        return 2;
    if (count == 2 && isProgressWindow(1))
        return 1;
    return -1;
}
} // namespace BusyRules
