#pragma once

// A D-Bus bus of the test's own (dbus-daemon in a temporary folder) and
// linnet-bus-standin on it, in place of logind and the desktop's notification
// service. Both are stopped when the objects go, also when a test fails.

#include "TempAppFolder.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTemporaryDir>

// Ends a process of the test's: asked first, then killed.
inline void stopProcess(QProcess &process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(3000))
        process.kill();
    process.waitForFinished(3000);
}

class PrivateBus {
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty() || !m_dir.isValid())
            return;
        QFile config(m_dir.filePath(QStringLiteral("bus.conf")));
        if (!config.open(QIODevice::WriteOnly))
            return;
        config.write(
            QStringLiteral("<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
                           " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                           "<busconfig><type>session</type><listen>unix:dir=%1</listen><auth>EXTERNAL</auth>\n"
                           "<policy context=\"default\"><allow send_destination=\"*\" eavesdrop=\"true\"/>"
                           "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy></busconfig>\n")
                .arg(m_dir.path())
                .toUtf8());
        config.close();
        m_daemon.start(daemon, {QStringLiteral("--config-file=") + config.fileName(), QStringLiteral("--nofork"),
                                QStringLiteral("--nopidfile"), QStringLiteral("--print-address")});
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            m_address = QString::fromLatin1(m_daemon.readLine()).trimmed();
    }
    ~PrivateBus() { stopProcess(m_daemon); }
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    static bool installed() { return !QStandardPaths::findExecutable(QStringLiteral("dbus-daemon")).isEmpty(); }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_daemon;
    QString m_address;
};

// linnet-bus-standin on a bus: the lines it printed so far (INHIBIT, RELEASED,
// NOTIFY; see tests/support/busstandin).
class BusStandIn {
public:
    explicit BusStandIn(const QString &address, const QStringList &options = {})
    {
        m_process.start(TempAppFolder::binDir() + QStringLiteral("/linnet-bus-standin"),
                        QStringList{QStringLiteral("--address"), address} + options);
        m_ready = waitFor([this] { return m_lines.contains(QStringLiteral("READY")); }, 5000);
    }
    ~BusStandIn() { stopProcess(m_process); }
    BusStandIn(const BusStandIn &) = delete;
    BusStandIn &operator=(const BusStandIn &) = delete;

    bool ready() const { return m_ready; }
    // The lines starting with prefix.
    QStringList lines(const QString &prefix)
    {
        read();
        QStringList found;
        for (const QString &line : std::as_const(m_lines))
            if (line.startsWith(prefix))
                found << line;
        return found;
    }
    // Locks handed out and not given back.
    qsizetype locksHeld()
    {
        return lines(QStringLiteral("INHIBIT ")).size() - lines(QStringLiteral("RELEASED ")).size();
    }
    // Waits (running this thread's events) until condition holds.
    template <typename Condition> bool waitFor(Condition condition, int ms)
    {
        const QDeadlineTimer deadline(ms);
        while (true) {
            read();
            if (condition())
                return true;
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            m_process.waitForReadyRead(20);
        }
    }

private:
    void read()
    {
        while (m_process.canReadLine())
            m_lines << QString::fromUtf8(m_process.readLine()).trimmed();
    }

    QProcess m_process;
    QStringList m_lines;
    bool m_ready = false;
};
