#pragma once

#include "link/LinkExecutor.h"
#include "modem/ports/PortSearch.h"

#include <functional>

class ModComm;
class WindowRegistry;

// What the port window needs of the serial link. The link belongs to the link
// thread: the window reaches it only through the executor, which runs a job
// there and returns when it is done while the window keeps repainting.
struct PortLink {
    ModComm *comm = nullptr;
    LinkExecutor link;
    // The modem probe of the modem search; runs on the link thread with the
    // port open. Without it no modem is ever found.
    PortSearch::ModemCheck checkForModem;
    // Whether a port's device is there to be tried; empty: the path exists.
    std::function<bool(const QString &device)> deviceExists;

    bool usable() const { return comm != nullptr; }
};

// Registers "frmComPort". Without a usable link the window still picks a port
// by hand, but cannot search. Calling it again (with the tool's link) replaces
// the window's factory; the wizard's remembered connection type is kept by the
// factory, so it lasts between openings of the window.
void registerPortWindows(WindowRegistry &registry, PortLink link = {});
