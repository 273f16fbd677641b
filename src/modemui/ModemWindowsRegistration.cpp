#include "modemui/ModemWindowsRegistration.h"

#include "modemui/phonelist/PhoneListWindows.h"

void registerModemWindows(WindowRegistry &registry)
{
    registerPhoneListWindows(registry);
}
