// Stands in for logind (org.freedesktop.login1.Manager.Inhibit) and the
// desktop's notification service (org.freedesktop.Notifications.Notify) on a
// private bus. Every call is printed on a line of its own:
//   INHIBIT n what|who|why|mode   a lock handed out; its descriptor is the write
//                                 end of a pipe, as logind's is
//   RELEASED n                    the caller's end of lock n was closed
//                                 (the read end reached end of file)
//   NOTIFY summary|body           body's line breaks written \n
// READY once both names are owned.
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusError>
#include <QDBusUnixFileDescriptor>
#include <QSocketNotifier>
#include <QVariantMap>

#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {
void say(const QString &line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    std::fflush(stdout);
}
} // namespace

class Login1 : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.login1.Manager")
public slots:
    QDBusUnixFileDescriptor Inhibit(const QString &what, const QString &who, const QString &why, const QString &mode)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return {};
        const int n = ++m_locks;
        auto *watch = new QSocketNotifier(fds[0], QSocketNotifier::Read, this);
        connect(watch, &QSocketNotifier::activated, this, [watch, n, fd = fds[0]] {
            char byte;
            if (::read(fd, &byte, 1) > 0)
                return;
            say(QStringLiteral("RELEASED %1").arg(n));
            watch->setEnabled(false);
            ::close(fd);
            watch->deleteLater();
        });
        say(QStringLiteral("INHIBIT %1 %2|%3|%4|%5").arg(n).arg(what, who, why, mode));
        const QDBusUnixFileDescriptor handed(fds[1]); // a copy of its own
        ::close(fds[1]);
        return handed;
    }

private:
    int m_locks = 0;
};

class Notifications : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public slots:
    uint Notify(const QString &app, uint replaces, const QString &icon, const QString &summary, const QString &body,
                const QStringList &actions, const QVariantMap &hints, int timeout)
    {
        Q_UNUSED(app)
        Q_UNUSED(replaces)
        Q_UNUSED(icon)
        Q_UNUSED(actions)
        Q_UNUSED(hints)
        Q_UNUSED(timeout)
        QString oneLine = body;
        oneLine.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        say(QStringLiteral("NOTIFY %1|%2").arg(summary, oneLine));
        return ++m_count;
    }

private:
    uint m_count = 0;
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qsizetype at = args.indexOf(QStringLiteral("--address"));
    if (at < 0 || at + 1 >= args.size()) {
        std::fputs("usage: linnet-bus-standin --address BUS [--no-login1] [--no-notifications]\n", stderr);
        return 2;
    }
    QDBusConnection bus = QDBusConnection::connectToBus(args.at(at + 1), QStringLiteral("standin"));
    if (!bus.isConnected()) {
        std::fprintf(stderr, "cannot connect: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    Login1 login1;
    Notifications notifications;
    const auto exportAs = [&bus](QObject *object, const char *service, const char *path) {
        return bus.registerObject(QString::fromLatin1(path), object, QDBusConnection::ExportAllSlots) &&
               bus.registerService(QString::fromLatin1(service));
    };
    if ((!args.contains(QStringLiteral("--no-login1")) &&
         !exportAs(&login1, "org.freedesktop.login1", "/org/freedesktop/login1")) ||
        (!args.contains(QStringLiteral("--no-notifications")) &&
         !exportAs(&notifications, "org.freedesktop.Notifications", "/org/freedesktop/Notifications"))) {
        std::fprintf(stderr, "cannot export: %s\n", qPrintable(bus.lastError().message()));
        return 1;
    }
    say(QStringLiteral("READY"));
    return app.exec();
}

#include "BusStandIn.moc"
