#include "modemui/ModemWindowsRegistration.h"

#include "modemui/ports/PortWindows.h"

void registerModemWindows(WindowRegistry &registry)
{
    registerPortWindows(registry);
}
