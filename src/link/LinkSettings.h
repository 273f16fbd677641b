#pragma once

#include "core/AppState.h"
#include "link/LinkResults.h"
#include "platform/serial/PortMap.h"

#include <algorithm>

// The part of the application state the link needs for a job, copied on the
// user-interface thread when the job is handed over: the link thread never
// reads or writes AppState.
struct LinkSettings {
    int commPort = PortMap::kFirstPort;
    bool debugTrace = false;         // trace lines go to the error log
    bool dateTimeInProgress = false; // the date and time exchange keeps its messages out of the receive trace
    bool atCommandTrace = false;     // the modem's connection details go to the error log
    QString networkPort;             // a serial server used instead of commPort's device; "" for none

    static LinkSettings of(const AppState &state)
    {
        return {state.settings.CommPort, state.DebugTrace, state.DateTimeInProgress(), state.ATCommandTrace,
                state.settings.NetworkPort};
    }
    // The device the link opens, decided here for every caller: a device given
    // on the command line, else the network port, else the port number's
    // device (a number below the first counts as the first).
    QString device(const PortMap &ports) const
    {
        if (ports.overrideDevice().isEmpty() && !networkPort.isEmpty())
            return networkPort;
        return ports.devicePath(std::max(commPort, PortMap::kFirstPort));
    }
    // Back on the user-interface thread: a port number below the first was
    // opened as the first, and the settings keep that.
    static void keepOpenedPort(const OpenResult &opened, AppState &state)
    {
        if (opened.opened && state.settings.CommPort < PortMap::kFirstPort)
            state.settings.CommPort = qint16(opened.port);
    }
};
