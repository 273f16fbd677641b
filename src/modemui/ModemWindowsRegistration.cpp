/*
 * Registers the phone-list, port and remote-modem windows into one registry by calling each
 * group's registration in turn.
 */
#include "modemui/ModemWindowsRegistration.h"

#include "modemui/phonelist/PhoneListWindows.h"
#include "modemui/ports/PortWindows.h"
#include "modemui/remote/RemoteModemWindows.h"

void registerModemWindows(WindowRegistry &registry)
{
    registerPhoneListWindows(registry);
    registerPortWindows(registry);
    registerRemoteModemWindows(registry);
}
