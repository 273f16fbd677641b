#pragma once

#include <QDBusConnection>

// The D-Bus buses the tool talks to. Each is looked up by its standard
// environment variable (DBUS_SYSTEM_BUS_ADDRESS, DBUS_SESSION_BUS_ADDRESS) when
// it is needed, not once per process, so a test can point the tool at a bus of
// its own; without the variable the default bus is used.
namespace SessionBuses {
QDBusConnection system();
QDBusConnection session();
} // namespace SessionBuses
