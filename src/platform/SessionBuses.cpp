/*
 * Returns a D-Bus connection to the address held in an environment variable, read again at every
 * call; an empty or unset variable gives Qt's default bus instead.
 */
#include "platform/SessionBuses.h"

#include <QMutex>

namespace {
// A private connection per address, made again when its bus went away.
QDBusConnection connectTo(const char *variable, const QString &prefix, QDBusConnection (*fallback)())
{
    const QString address = qEnvironmentVariable(variable);
    if (address.isEmpty())
        return fallback();
    static QMutex mutex;
    const QMutexLocker lock(&mutex);
    const QString name = prefix + address;
    QDBusConnection bus = QDBusConnection::connectToBus(address, name);
    // connectToBus hands back the connection already registered under that name even when it has
    // died, so a dead one is dropped and made anew.
    if (!bus.isConnected()) {
        QDBusConnection::disconnectFromBus(name);
        bus = QDBusConnection::connectToBus(address, name);
    }
    return bus;
}
} // namespace

QDBusConnection SessionBuses::system()
{
    return connectTo("DBUS_SYSTEM_BUS_ADDRESS", QStringLiteral("linnet-system:"), &QDBusConnection::systemBus);
}

QDBusConnection SessionBuses::session()
{
    return connectTo("DBUS_SESSION_BUS_ADDRESS", QStringLiteral("linnet-session:"), &QDBusConnection::sessionBus);
}
