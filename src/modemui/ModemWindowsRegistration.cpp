#include "modemui/ModemWindowsRegistration.h"

void registerModemWindows(WindowRegistry &registry)
{
    (void)registry;
}
