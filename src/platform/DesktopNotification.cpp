#include "platform/DesktopNotification.h"

#include "platform/SessionBuses.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QVariantMap>

bool DesktopNotification::show(const QString &summary, const QString &body)
{
    QDBusConnection bus = SessionBuses::session();
    if (!bus.isConnected())
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
    call << QCoreApplication::applicationName() << quint32(0) << QString() << summary << body << QStringList()
         << QVariantMap() << qint32(-1);
    return bus.send(call);
}
