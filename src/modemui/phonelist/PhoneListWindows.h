#pragma once

class WindowRegistry;

// Registers "frmPhoneList" (argument 1: the modem-command list, any other: the
// phone list for dialling; the opener gives its hooks with setHooks before
// showing it) and "frmPhoneUpdate" (the entry editor of the list window given
// as parent).
void registerPhoneListWindows(WindowRegistry &registry);
