// Ports on serial device servers: the Telnet Com Port Control bytes, the names
// of network ports, and linnet-cli's Send, Receive, Date/Time and revisions
// over the loopback, against linnet-sim listening as a server and against
// ser2net in front of the simulator's pseudo-terminal, with the failures a
// network adds (refused, unknown host, the connection dropped mid-transfer).
#include "NetworkServers.h"
#include "Programs.h"
#include "TempAppFolder.h"
#include "platform/serial/NetworkSerialPort.h"
#include "platform/serial/TelnetComPort.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray out;
    for (const int c : list)
        out.append(char(c));
    return out;
}

QByteArray contents(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

TEST(TelnetComPort, SetsTheServersLineAndAnswersItsNegotiation)
{
    // 9600 = 0x00002580; 8 data bits, no parity (1), one stop bit (1), no flow control (1).
    EXPECT_EQ(TelnetComPort::lineSettings(9600, false),
              bytes({255, 250, 44, 1,   0,   0,   0x25, 0x80, 255, 240, 255, 250, 44,  2,   8,  255, 240, 255, 250,
                     44,  3,   1,  255, 240, 255, 250,  44,   4,   1,   255, 240, 255, 250, 44, 5,   1,   255, 240}));
    EXPECT_TRUE(TelnetComPort::lineSettings(9600, true).contains(bytes({255, 250, 44, 5, 3, 255, 240})));
    EXPECT_EQ(TelnetComPort::escape(bytes({'A', 255, 'B'})), bytes({'A', 255, 255, 'B'}));

    TelnetComPort telnet;
    // A server as ser2net opens: WILL SGA, DO SGA, WILL ECHO, DO BINARY, DO COM-PORT,
    // then data with a doubled 255, split anywhere.
    const QByteArray server = bytes({255, 251, 3,   255, 253, 3,   255, 251, 1, 255, 253,  0,    255, 253, 44,
                                     'X', 255, 255, 'Y', 255, 250, 44,  101, 0, 0,   0x25, 0x80, 255, 240, 'Z'});
    QByteArray data;
    for (qsizetype i = 0; i < server.size(); i += 3)
        data += telnet.decode(server.mid(i, 3));
    EXPECT_EQ(data, bytes({'X', 255, 'Y', 'Z'}));
    EXPECT_TRUE(telnet.comPortAccepted());
    EXPECT_EQ(telnet.serverBaudRate(), 9600u);
    // DO SGA and WILL SGA agreed, the server's echo refused; DO BINARY and DO
    // COM-PORT were the greeting's own offers and need no answer.
    EXPECT_EQ(telnet.takeReplies(), bytes({255, 253, 3, 255, 251, 3, 255, 254, 1}));
    // A repeated request is not answered again (no negotiation loop).
    telnet.decode(bytes({255, 251, 3, 255, 251, 1}));
    EXPECT_EQ(telnet.takeReplies(), QByteArray());

    TelnetComPort refusing;
    refusing.decode(bytes({255, 254, 44}));
    EXPECT_TRUE(refusing.comPortRefused());
}

TEST(NetworkSerialPort, ReadsTheNamesOfNetworkPorts)
{
    struct Case {
        const char *device;
        bool network, valid, rfc2217;
        const char *host;
        int port;
    };
    const Case cases[] = {
        {"tcp://192.168.1.20:4001", true, true, false, "192.168.1.20", 4001},
        {"rfc2217://serial-7.site.example:2001", true, true, true, "serial-7.site.example", 2001},
        {"TCP://[fe80::1]:23", true, true, false, "fe80::1", 23},
        {"tcp://192.168.1.20", true, false, false, "", 0},
        {"tcp://192.168.1.20:0", true, false, false, "", 0},
        {"tcp://192.168.1.20:70000", true, false, false, "", 0},
        {"tcp://:4001", true, false, false, "", 0},
        {"tcp://host:4001/path", true, false, false, "", 0},
        {"/dev/ttyUSB0", false, false, false, "", 0},
        {"telnet://host:23", false, false, false, "", 0},
    };
    for (const Case &c : cases) {
        const QString device = QString::fromLatin1(c.device);
        EXPECT_EQ(NetworkSerialPort::isNetworkDevice(device), c.network) << c.device;
        const NetworkSerialPort::Address a = NetworkSerialPort::parse(device);
        EXPECT_EQ(a.valid(), c.valid) << c.device;
        if (c.valid) {
            EXPECT_EQ(a.rfc2217, c.rfc2217) << c.device;
            EXPECT_EQ(a.host, QString::fromLatin1(c.host)) << c.device;
            EXPECT_EQ(a.port, c.port) << c.device;
        }
    }
    NetworkSerialPort port;
    EXPECT_FALSE(port.open(u"tcp://192.168.1.20"_s, SerialPort::HandshakeNone));
    EXPECT_EQ(port.openFailure(), u"Cannot open tcp://192.168.1.20: a network port is written tcp://HOST:PORT or "
                                  "rfc2217://HOST:PORT, with a port number from 1 to 65535."_s);
}

namespace {
struct Scheme {
    const char *name;
    bool rfc2217;
    friend void PrintTo(const Scheme &s, std::ostream *os) { *os << s.name; }
};
const Scheme kSchemes[] = {{"RawTcp", false}, {"Rfc2217", true}};

CliRun cli(const TempAppFolder &app, const QString &device, const QStringList &args)
{
    return runCli(QStringList{u"--app-dir"_s, app.file(u"cli"_s), u"--device"_s, device, u"--no-pause"_s} + args);
}
} // namespace

class NetworkCli : public ::testing::TestWithParam<Scheme> {};

// What the simulator receives from a Send it gives back to a Receive, and its
// clock is set and read, all through the network port.
TEST_P(NetworkCli, SendReceiveAndDateTimeOverTheLoopback)
{
    TempAppFolder app;
    NetworkSim sim(GetParam().rfc2217);
    ASSERT_TRUE(sim.isRunning());
    const QString site = app.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(u"QSQLITE"_s, u"net-site"_s);
        db.setDatabaseName(site);
        ASSERT_TRUE(db.open());
        QSqlQuery(db).exec(u"UPDATE Clid SET archnum = '4567', clid_string = 'Room 4567 East ' "
                           "WHERE clid_station = 12"_s);
        db.close();
    }
    QSqlDatabase::removeDatabase(u"net-site"_s);

    const CliRun send = cli(app, sim.device(), {u"send"_s, u"--yes"_s, site});
    EXPECT_EQ(send.status, 0) << send.err.toStdString();
    const QString received = app.file(u"received.mdb"_s);
    const CliRun receive = cli(app, sim.device(), {u"receive"_s, received});
    EXPECT_EQ(receive.status, 0) << receive.err.toStdString();
    const CliRun diff = runCli({u"--app-dir"_s, app.file(u"cli"_s), u"diff"_s, site, received});
    EXPECT_EQ(diff.status, 0) << diff.out.toStdString();

    const CliRun set = cli(app, sim.device(), {u"datetime"_s, u"--set-now"_s});
    EXPECT_EQ(set.status, 0) << set.err.toStdString();
    const CliRun read = cli(app, sim.device(), {u"datetime"_s});
    EXPECT_EQ(read.status, 0) << read.err.toStdString();
    EXPECT_TRUE(read.out.contains(u"Date and time: "_s + QDate::currentDate().toString(u"MM/dd/yy"_s)))
        << read.out.toStdString();
}

// ser2net, a serial server we did not write, in front of the simulator's
// pseudo-terminal. Its line starts at 19200 baud: over RFC 2217 the tool puts
// it at 9600 8N1 itself, over raw TCP it cannot (the pseudo-terminal keeps the
// last speed set, which shows who set it).
TEST_P(NetworkCli, ASerialServerOfTheDistributionCarriesTheExchanges)
{
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    const bool rfc2217 = GetParam().rfc2217;
    Ser2net server(sim.path(), rfc2217, u"19200n81"_s);
    if (!server.installed())
        GTEST_SKIP() << "ser2net is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(server.isRunning()) << server.output().toStdString();

    TempAppFolder app;
    const CliRun revs = cli(app, server.device(), {u"revs"_s});
    EXPECT_EQ(revs.status, 0) << revs.err.toStdString() << server.output().toStdString();
    EXPECT_TRUE(revs.out.contains(u"Transfer revision: 2.00"_s)) << revs.out.toStdString();
    const QString received = app.file(u"received.mdb"_s);
    const CliRun receive = cli(app, server.device(), {u"receive"_s, received});
    EXPECT_EQ(receive.status, 0) << receive.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(received));

    // The server's line while a client is connected (the server may put the
    // line back when the client leaves): set to 2400 before, so that neither
    // its start speed nor ours can be there by chance. Over RFC 2217 the tool
    // sets 9600 8N1; over raw TCP the server's own 19200 stays.
    const auto line = [&sim] {
        termios settings{};
        const int fd = ::open(sim.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd >= 0) {
            ::tcgetattr(fd, &settings);
            ::close(fd);
        }
        return settings;
    };
    {
        termios slow = line();
        ::cfsetspeed(&slow, B2400);
        const int fd = ::open(sim.path().toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::tcsetattr(fd, TCSANOW, &slow), 0);
        ::close(fd);
    }
    NetworkSerialPort port;
    ASSERT_TRUE(port.open(server.device(), SerialPort::HandshakeNone)) << port.openFailure().toStdString();
    const speed_t want = rfc2217 ? speed_t(B9600) : speed_t(B19200);
    QDeadlineTimer deadline(3000);
    termios seen = line();
    while (::cfgetospeed(&seen) != want && !deadline.hasExpired()) {
        QThread::msleep(20);
        seen = line();
    }
    EXPECT_EQ(::cfgetospeed(&seen), want);
    EXPECT_EQ(seen.c_cflag & (CSIZE | PARENB | CSTOPB), tcflag_t(CS8));
    port.close();
}

// Each failure names the server, comes within the link's own time-outs, and
// leaves the files as they were.
TEST_P(NetworkCli, FailuresNameTheServerAndLeaveTheFilesAsTheyWere)
{
    const QString scheme = GetParam().rfc2217 ? u"rfc2217"_s : u"tcp"_s;
    TempAppFolder app;
    const QString received = app.file(u"received.mdb"_s);
    QFile existing(received);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("the user's own file");
    existing.close();

    const quint16 closed = freeLoopbackPort();
    struct Case {
        QString device;
        QString says;
    };
    const Case cases[] = {
        {u"%1://127.0.0.1:%2"_s.arg(scheme).arg(closed),
         u"Cannot open %1://127.0.0.1:%2: the serial server 127.0.0.1:%2 refused the connection"_s.arg(scheme).arg(
             closed)},
        {u"%1://no-such-server.invalid:4001"_s.arg(scheme), u"the host name no-such-server.invalid is not known"_s},
    };
    for (const Case &c : cases) {
        QElapsedTimer timer;
        timer.start();
        const CliRun run = cli(app, c.device, {u"receive"_s, received});
        EXPECT_NE(run.status, 0);
        EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        EXPECT_LT(timer.elapsed(), 10000);
        EXPECT_EQ(contents(received), "the user's own file");
    }

    // The server goes away in the middle of a receive (paced, so it takes seconds).
    NetworkSim sim(GetParam().rfc2217, {u"--pace"_s, u"9600"_s});
    ASSERT_TRUE(sim.isRunning());
    QTimer::singleShot(2500, [&sim] { sim.kill(); });
    QProcess receive;
    receive.start(TempAppFolder::binDir() + u"/linnet-cli"_s, {u"--app-dir"_s, app.file(u"cli"_s), u"--device"_s,
                                                               sim.device(), u"--no-pause"_s, u"receive"_s, received});
    QElapsedTimer timer;
    timer.start();
    while (receive.state() != QProcess::NotRunning && timer.elapsed() < 60000) {
        QCoreApplication::processEvents();
        receive.waitForFinished(50);
    }
    const QString err =
        QString::fromUtf8(receive.readAllStandardError()) + QString::fromUtf8(receive.readAllStandardOutput());
    EXPECT_NE(receive.exitCode(), 0);
    EXPECT_TRUE(err.contains(u"The connection to the serial server %1 was lost"_s.arg(sim.address())))
        << err.toStdString();
    EXPECT_EQ(contents(received), "the user's own file");
}

// The network port kept in settings.ini is what linnet-cli opens when neither
// --device nor --port is given; either of them wins over it.
TEST_P(NetworkCli, TheNetworkPortOfTheSettingsIsUsedUnlessDeviceOrPortIsGiven)
{
    NetworkSim sim(GetParam().rfc2217);
    ASSERT_TRUE(sim.isRunning());
    TempAppFolder app;
    const QString appDir = app.file(u"cli"_s);
    ASSERT_TRUE(QDir().mkpath(appDir));
    QFile ini(appDir + u"/settings.ini"_s);
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[System]\r\nCom Port=2\r\n[Port Devices]\r\nCOM2=/nonexistent/com2\r\n"
              "COM3=/nonexistent/com3\r\n[Linnet Tools]\r\nNetworkPort=" +
              sim.device().toLatin1() + "\r\n");
    ini.close();

    const CliRun revs = runCli({u"--app-dir"_s, appDir, u"--no-pause"_s, u"revs"_s});
    EXPECT_EQ(revs.status, 0) << revs.err.toStdString();
    EXPECT_TRUE(revs.out.contains(u"Transfer revision: 2.00"_s)) << revs.out.toStdString();
    // The Connection Check looks at the same port.
    const CliRun check = runCli({u"--app-dir"_s, appDir, u"check-port"_s});
    EXPECT_EQ(check.status, 0) << check.out.toStdString() << check.err.toStdString();
    EXPECT_TRUE(check.out.contains(u"%1 is the serial server %2"_s.arg(sim.device(), sim.address())))
        << check.out.toStdString();

    const struct {
        QStringList args;
        QString opened;
    } winners[] = {{{u"--port"_s, u"3"_s}, u"/nonexistent/com3"_s},
                   {{u"--device"_s, u"/nonexistent/pts"_s}, u"/nonexistent/pts"_s}};
    for (const auto &w : winners) {
        const CliRun run =
            runCli(QStringList{u"--app-dir"_s, appDir, u"--no-pause"_s} + w.args + QStringList{u"revs"_s});
        EXPECT_NE(run.status, 0) << w.args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(w.opened)) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(sim.address())) << run.err.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Schemes, NetworkCli, ::testing::ValuesIn(kSchemes),
                         [](const auto &info) { return std::string(info.param.name); });
