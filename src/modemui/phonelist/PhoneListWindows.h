#pragma once

class WindowRegistry;

// Registers "frmPhoneList" (argument 0: set up for dialling, 1: for modem
// commands; the opener gives its hooks with setHooks before showing it) and
// "frmPhoneUpdate" (the entry editor of the list window given as parent).
void registerPhoneListWindows(WindowRegistry &registry);
