#pragma once

// Serial device servers on the loopback for the tests: linnet-sim listening as
// one (raw TCP or RFC 2217), and ser2net, a serial server of the distribution,
// put in front of a pseudo-terminal (the strict controller's or the
// simulator's) so that the tool's network ports meet a server we did not write.

#include "TempAppFolder.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QThread>

// A TCP port on the loopback that nothing listens on (just now).
inline quint16 freeLoopbackPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Waits until something accepts connections on the loopback port.
inline bool acceptsConnections(quint16 port, int ms = 5000)
{
    QDeadlineTimer deadline(ms);
    while (!deadline.hasExpired()) {
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, port);
        if (socket.waitForConnected(200)) {
            socket.disconnectFromHost();
            return true;
        }
        QThread::msleep(50);
    }
    return false;
}

// linnet-sim --listen 127.0.0.1:0 [--rfc2217] ARGS...
class NetworkSim {
public:
    explicit NetworkSim(bool rfc2217, const QStringList &args = {})
    {
        QStringList all{QStringLiteral("--listen"), QStringLiteral("127.0.0.1:0")};
        if (rfc2217)
            all << QStringLiteral("--rfc2217");
        m_process.start(TempAppFolder::binDir() + QStringLiteral("/linnet-sim"), all + args);
        if (m_process.waitForStarted(5000) && m_process.waitForReadyRead(5000)) {
            const QString line = QString::fromLatin1(m_process.readLine()).trimmed();
            if (line.startsWith(QLatin1String("LISTEN ")))
                m_address = line.mid(7);
        }
        m_device = (rfc2217 ? QStringLiteral("rfc2217://") : QStringLiteral("tcp://")) + m_address;
    }
    ~NetworkSim() { stop(); }
    NetworkSim(const NetworkSim &) = delete;
    NetworkSim &operator=(const NetworkSim &) = delete;

    bool isRunning() const { return !m_address.isEmpty(); }
    // tcp://127.0.0.1:PORT or rfc2217://127.0.0.1:PORT
    QString device() const { return m_device; }
    QString address() const { return m_address; }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(3000);
    }
    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            kill();
    }

private:
    QProcess m_process;
    QString m_address;
    QString m_device;
};

// ser2net serving a serial device (a pseudo-terminal) on a loopback port,
// raw or with RFC 2217; its line starts at startSpeed ("19200n81"), so that a
// client that does not set the line would talk at the wrong speed.
class Ser2net {
public:
    Ser2net(const QString &serialDevice, bool rfc2217, const QString &startSpeed = QStringLiteral("9600n81"))
    {
        m_program = QStandardPaths::findExecutable(QStringLiteral("ser2net"),
                                                   {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin")});
        if (m_program.isEmpty())
            return;
        m_port = freeLoopbackPort();
        QFile config(m_dir.filePath(QStringLiteral("ser2net.yaml")));
        config.open(QIODevice::WriteOnly);
        config.write(QStringLiteral("connection: &con\n"
                                    "  accepter: %1tcp,127.0.0.1,%2\n"
                                    "  connector: serialdev,%3,%4,local\n"
                                    "  options:\n"
                                    "    kickolduser: true\n")
                         .arg(rfc2217 ? QStringLiteral("telnet(rfc2217),") : QString())
                         .arg(m_port)
                         .arg(serialDevice, startSpeed)
                         .toUtf8());
        config.close();
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.start(m_program, {QStringLiteral("-n"), QStringLiteral("-c"), config.fileName(), QStringLiteral("-P"),
                                    m_dir.filePath(QStringLiteral("ser2net.pid"))});
        m_running = m_process.waitForStarted(5000) && acceptsConnections(m_port);
        m_device = QStringLiteral("%1://127.0.0.1:%2")
                       .arg(rfc2217 ? QStringLiteral("rfc2217") : QStringLiteral("tcp"))
                       .arg(m_port);
    }
    ~Ser2net()
    {
        m_process.terminate();
        if (!m_process.waitForFinished(3000))
            m_process.kill();
        m_process.waitForFinished(3000);
    }
    Ser2net(const Ser2net &) = delete;
    Ser2net &operator=(const Ser2net &) = delete;

    bool installed() const { return !m_program.isEmpty(); }
    bool isRunning() const { return m_running; }
    QString device() const { return m_device; }
    QString output() { return QString::fromUtf8(m_process.readAll()); }

private:
    QTemporaryDir m_dir;
    QProcess m_process;
    QString m_program;
    quint16 m_port = 0;
    bool m_running = false;
    QString m_device;
};
