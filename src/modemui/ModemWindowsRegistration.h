#pragma once

class WindowRegistry;

// Adds the windows of modem and port setup to the registry under their names.
void registerModemWindows(WindowRegistry &registry);
