// The connection check against a missing device, the simulator on a
// pseudo-terminal, and a port another program holds; and the permission and
// adapter-grabbing findings over a scripted system.
#include "NetworkServers.h"
#include "Programs.h"
#include "TempAppFolder.h"

#include "link/ModComm.h"
#include "link/check/ConnectionCheck.h"
#include "platform/serial/DevicePort.h"
#include "platform/serial/PortMap.h"

#include <QSerialPort>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {
using Result = ConnectionFinding::Result;

// The link on one device, as the tool and the command line set it up.
struct Link {
    // The override points the port map at this device, so both the comm and the check use it in
    // place of any configured port.
    explicit Link(const QString &device) { ports.setOverride(device); }
    // System::real() asks the machine itself; the tests below pass scripted systems to choose each
    // answer.
    QList<ConnectionFinding> run(ConnectionCheck::System system = ConnectionCheck::System::real())
    {
        // A new check on each run, built on the same comm and settings; the controller's revision
        // is copied out so a test can read it after the check is gone.
        ConnectionCheck check(comm, LinkSettings::of(app.context().state), std::move(system));
        const QList<ConnectionFinding> findings = check.run();
        revision = check.controllerRevision();
        return findings;
    }

    // Members are built in declaration order, and comm's initializer uses app and the two ports,
    // so these must stay above it.
    TempAppFolder app;
    PortMap ports;
    DevicePort port;
    ModComm comm{port,
                 ports,
                 LinkSettings::of(app.context().state),
                 app.context().log,
                 app.context().paths,
                 app.context().clock};
    // Unset until run() and left unset when no controller answered.
    std::optional<QString> revision;
};

// Returns a pointer into the given list, valid only while that list lives; null when no finding
// has the key.
const ConnectionFinding *find(const QList<ConnectionFinding> &findings, const QString &key)
{
    for (const ConnectionFinding &f : findings)
        if (f.key == key)
            return &f;
    return nullptr;
}

// Keeps the findings' order, so comparing keys also checks the order of the findings.
QStringList keys(const QList<ConnectionFinding> &findings)
{
    QStringList k;
    for (const ConnectionFinding &f : findings)
        k << f.key;
    return k;
}
} // namespace

TEST(ConnectionCheck, MissingDeviceSaysSoAndWhatToDo)
{
    TempAppFolder folder;
    Link link(folder.file(QStringLiteral("ttyUSB-gone")));
    const QList<ConnectionFinding> findings = link.run();

    // Who may open it and who holds it mean nothing for a device that is not there.
    EXPECT_EQ(keys(findings), (QStringList{"device", "brltty", "modemmanager", "controller"}));
    // The device finding comes first, as the keys compared above show.
    const ConnectionFinding &device = findings.first();
    EXPECT_EQ(device.result, Result::Problem);
    // The text starts with the path exactly as the port map resolves it, followed by " does not
    // exist.".
    EXPECT_TRUE(device.text.startsWith(link.ports.overrideDevice() + QStringLiteral(" does not exist.")))
        << device.text.toStdString();
    EXPECT_TRUE(device.action.startsWith(QStringLiteral("Plug in the adapter"))) << device.action.toStdString();
    const ConnectionFinding *controller = find(findings, QStringLiteral("controller"));
    EXPECT_EQ(controller->result, Result::Problem);
    EXPECT_TRUE(controller->text.contains(QStringLiteral("does not exist"))) << controller->text.toStdString();
    // No controller was asked, so no revision is stored.
    EXPECT_FALSE(link.revision);
}

TEST(ConnectionCheck, SimulatorOnPseudoTerminalAnswersWithItsRevisions)
{
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    Link link(sim.path());
    // The tool's own open port must not count as another program holding it.
    ASSERT_TRUE(link.comm.Init_Comm(SerialPort::HandshakeNone));

    // Runs while the tool itself still has the port open from Init_Comm above.
    const QList<ConnectionFinding> findings = link.run();
    EXPECT_EQ(keys(findings), (QStringList{"device", "access", "busy", "brltty", "modemmanager", "controller"}));
    EXPECT_EQ(findings[0].result, Result::Ok);
    EXPECT_EQ(findings[1].result, Result::Ok);
    // The simulator keeps its own descriptor on the pseudo-terminal: found and
    // named, but the port still opens, so it is only a warning.
    const ConnectionFinding *busy = find(findings, QStringLiteral("busy"));
    EXPECT_EQ(busy->result, Result::Warning);
    EXPECT_TRUE(busy->text.contains(QStringLiteral("linnet-sim (pid "))) << busy->text.toStdString();
    // The test process's own pid must not be named, since that descriptor is the tool's.
    EXPECT_FALSE(busy->text.contains(QStringLiteral("pid %1)").arg(::getpid()))) << busy->text.toStdString();

    const ConnectionFinding *controller = find(findings, QStringLiteral("controller"));
    EXPECT_EQ(controller->result, Result::Ok);
    EXPECT_EQ(controller->text,
              QStringLiteral("A controller answered on %1: Main CPU: Rev 2.00, Second CPU: Rev 2.00.").arg(sim.path()));
    // The same revision the simulator reports for both CPUs in the text above.
    EXPECT_EQ(link.revision, QStringLiteral("2.00"));
    // The check leaves the port closed for whoever uses it next.
    EXPECT_FALSE(link.port.isOpen());
}

TEST(ConnectionCheck, BusyPortNamesTheProgramHoldingIt)
{
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    // This process opens the pseudo-terminal itself, so its own pid is the holder the finding must
    // name.
    QSerialPort holder;
    holder.setPortName(sim.path());
    ASSERT_TRUE(holder.open(QIODevice::ReadWrite)) << holder.errorString().toStdString();
    Link link(sim.path());

    const QList<ConnectionFinding> findings = link.run();
    const ConnectionFinding *busy = find(findings, QStringLiteral("busy"));
    ASSERT_NE(busy, nullptr);
    EXPECT_EQ(busy->result, Result::Problem) << busy->text.toStdString();
    EXPECT_TRUE(busy->text.contains(QStringLiteral("pid %1)").arg(::getpid()))) << busy->text.toStdString();
    // The action gives a kill command with that pid.
    EXPECT_TRUE(busy->action.contains(QStringLiteral("kill ")) && busy->action.contains(QString::number(::getpid())))
        << busy->action.toStdString();
    // With the port held, the controller cannot be asked, so no revision either.
    EXPECT_EQ(find(findings, QStringLiteral("controller"))->result, Result::Problem);
    EXPECT_FALSE(link.revision);
}

namespace {
// A device that is there and free, on a system whose answers the test sets.
ConnectionCheck::System scripted(SerialDeviceFacts::Access access)
{
    // Each hook gives a fixed answer: the device opens, nobody holds it, a fixed by-id name and
    // description, no program running or installed, no udev rules, no latency timer and no driver;
    // tests replace single hooks.
    ConnectionCheck::System s;
    s.access = [access](const QString &) { return access; };
    s.probeOpen = [](const QString &) {
        return SerialDeviceFacts::OpenProbe{SerialDeviceFacts::OpenResult::Opened, {}};
    };
    s.holders = [](const QString &) { return QList<SerialDeviceFacts::Holder>{}; };
    s.byIdName = [](const QString &) { return QStringLiteral("usb-FTDI_FT232R_USB_UART_A10K-if00-port0"); };
    s.description = [](const QString &) { return QStringLiteral("FT232R USB UART, FTDI, USB 0403:6001"); };
    s.byIdEntries = [] { return QStringList{}; };
    s.running = [](const QString &) { return QList<qint64>{}; };
    s.installed = [](const QString &) { return false; };
    s.udevRules = [](const QString &) { return QStringList{}; };
    // An empty timer means no latency finding at all, as the latency test's first case shows.
    s.latencyTimer = [](const QString &) { return std::optional<int>{}; };
    s.driver = [](const QString &) { return QString(); };
    return s;
}

// The device exists and belongs to the group dialout; only read-write access, the session's group
// and the group listing vary.
SerialDeviceFacts::Access access(bool readWrite, bool processInGroup, bool listed)
{
    SerialDeviceFacts::Access a;
    a.exists = true;
    a.readWrite = readWrite;
    a.group = QStringLiteral("dialout");
    a.processInGroup = processInGroup;
    a.userListedInGroup = listed;
    a.user = QStringLiteral("ann");
    return a;
}
} // namespace

TEST(ConnectionCheck, PermissionSaysWhetherToJoinTheGroupOrLogInAgain)
{
    struct Case {
        SerialDeviceFacts::Access access;
        Result result;
        const char *text;
        const char *action;
    };
    // Read-write access is Ok; no access with the user listed but the session lacking the group
    // asks to log in again; not listed asks to join the group; session in the group but no
    // read-write points at the udev rules.
    const Case cases[] = {
        {access(true, true, true), Result::Ok, "You may open /dev/ttyUSB0 (group dialout).", ""},
        {access(false, false, true), Result::Problem,
         "You (ann) are a member of the group dialout, but this session started before you were added, so it does "
         "not have the group yet.",
         "Log out and in again (or restart the computer), then check again."},
        {access(false, false, false), Result::Problem,
         "You (ann) are not in the group dialout that may open /dev/ttyUSB0.",
         "Run: sudo usermod -aG dialout ann - then log out and in again."},
        {access(false, true, true), Result::Problem,
         "This session has the group dialout of /dev/ttyUSB0, but the device's permissions do not allow reading and "
         "writing.",
         "Ask the administrator to check the permissions the system gives the device (its udev rules)."},
    };
    for (const Case &c : cases) {
        // A new Link for each case, so nothing from one case carries into the next.
        Link link(QStringLiteral("/dev/ttyUSB0"));
        const QList<ConnectionFinding> findings = link.run(scripted(c.access));
        // The device text joins the path, its /dev/serial/by-id name and the description from the
        // scripted hooks, ending with a period.
        EXPECT_EQ(findings[0].text, QStringLiteral("/dev/ttyUSB0 exists (/dev/serial/by-id/usb-FTDI_FT232R_USB_UART_"
                                                   "A10K-if00-port0): FT232R USB UART, FTDI, USB 0403:6001."));
        const ConnectionFinding *f = find(findings, QStringLiteral("access"));
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->result, c.result) << c.text;
        EXPECT_EQ(f->text, QString::fromUtf8(c.text));
        EXPECT_EQ(f->action, QString::fromUtf8(c.action));
    }
}

TEST(ConnectionCheck, AdapterGrabbingProgramsRunningOrInstalledAreWarnings)
{
    Link link(QStringLiteral("/dev/ttyUSB0"));
    ConnectionCheck::System s = scripted(access(true, true, true));
    s.running = [](const QString &command) {
        return command == QLatin1String("brltty") ? QList<qint64>{412} : QList<qint64>{};
    };
    s.installed = [](const QString &package) { return package == QLatin1String("modemmanager"); };
    // Gives a rules file only when the pattern contains "mm", so the ModemManager finding has one
    // to name.
    s.udevRules = [](const QString &pattern) {
        return pattern.contains(QLatin1String("mm"))
                   ? QStringList{"/usr/lib/udev/rules.d/77-mm-usb-device-blacklist.rules"}
                   : QStringList{};
    };
    // The running check is a warning even though the device is free, and an installed but stopped
    // ModemManager is one too.
    const QList<ConnectionFinding> findings = link.run(s);
    const ConnectionFinding *brltty = find(findings, QStringLiteral("brltty"));
    EXPECT_EQ(brltty->result, Result::Warning);
    EXPECT_TRUE(brltty->text.startsWith(QStringLiteral("brltty is running (pid 412)."))) << brltty->text.toStdString();
    EXPECT_TRUE(brltty->action.contains(QStringLiteral("apt remove brltty")));
    const ConnectionFinding *mm = find(findings, QStringLiteral("modemmanager"));
    EXPECT_EQ(mm->result, Result::Warning);
    EXPECT_TRUE(mm->text.startsWith(QStringLiteral(
        "ModemManager is installed (udev rules: /usr/lib/udev/rules.d/77-mm-usb-device-blacklist.rules), though not "
        "running now.")))
        << mm->text.toStdString();
    EXPECT_TRUE(mm->action.contains(QStringLiteral("systemctl disable ModemManager")));
}

TEST(ConnectionCheck, AnAdapterThatHoldsRepliesSaysWhatItCostsAndHowToSetItForGood)
{
    struct Case {
        std::optional<int> timer;
        QString driver;
        std::optional<Result> result; // none: no latency finding at all
        const char *text;
        const char *rule;
    };
    // From these cases: no timer gives no finding; 1 or 2 ms is Ok; 3 or 16 ms warns. At 16 ms,
    // about 370 messages times up to 16 ms is about 5.9 s, the "about 6 s" of the text. Without a
    // driver the rule has no DRIVER match.
    const Case cases[] = {
        {std::nullopt, {}, std::nullopt, "", ""},
        {1, QStringLiteral("ftdi_sio"), Result::Ok, "The adapter passes each reply on within 1 ms (its latency timer).",
         ""},
        {2, QStringLiteral("ftdi_sio"), Result::Ok, "The adapter passes each reply on within 2 ms (its latency timer).",
         ""},
        {16, QStringLiteral("ftdi_sio"), Result::Warning,
         "The adapter holds each short reply for up to 16 ms (its latency timer). The tool asks the driver for low "
         "latency while it has the port open; where the driver does not take that request, every message waits up "
         "to 16 ms longer for the controller's reply: about 6 s more for a Send of a full controller (about 370 "
         "messages).",
         R"(ACTION=="add", SUBSYSTEM=="usb-serial", DRIVER=="ftdi_sio", ATTR{latency_timer}="1")"},
        {3, QString(), Result::Warning, nullptr, R"(ACTION=="add", SUBSYSTEM=="usb-serial", ATTR{latency_timer}="1")"},
    };
    for (const Case &c : cases) {
        Link link(QStringLiteral("/dev/ttyUSB0"));
        ConnectionCheck::System s = scripted(access(true, true, true));
        // Capturing c by reference holds because the check runs inside this iteration.
        s.latencyTimer = [&c](const QString &) { return c.timer; };
        s.driver = [&c](const QString &) { return c.driver; };
        const QList<ConnectionFinding> findings = link.run(s);
        const ConnectionFinding *f = find(findings, QStringLiteral("latency"));
        if (!c.result) {
            EXPECT_EQ(f, nullptr);
            continue;
        }
        // Only cases with a result reach here, and each of them sets a timer, so dereferencing it
        // is sound.
        ASSERT_NE(f, nullptr) << *c.timer;
        // After who holds the port, before the programs that take adapters.
        EXPECT_EQ(keys(findings),
                  (QStringList{"device", "access", "busy", "latency", "brltty", "modemmanager", "controller"}));
        EXPECT_EQ(f->result, *c.result) << *c.timer;
        // The last case has no text to compare; only its result and rule are checked.
        if (c.text)
            EXPECT_EQ(f->text, QString::fromUtf8(c.text));
        if (*c.result == Result::Ok) {
            EXPECT_TRUE(f->action.isEmpty());
            continue;
        }
        // The rule stands on a line of its own, ready to copy.
        const QStringList lines = f->action.split(QLatin1Char('\n'));
        // The instruction line, the rule itself, and a command that sets the timer until the next
        // plug-in.
        ASSERT_EQ(lines.size(), 3) << f->action.toStdString();
        EXPECT_EQ(lines[0], QStringLiteral("Set the timer to 1 ms for good: save this line as "
                                           "/etc/udev/rules.d/99-usb-serial-low-latency.rules, then plug the adapter "
                                           "in again:"));
        EXPECT_EQ(lines[1], QString::fromUtf8(c.rule));
        // The sysfs path is built from the device's name, ttyUSB0.
        EXPECT_EQ(lines[2],
                  QStringLiteral("Until then: echo 1 | sudo tee /sys/class/tty/ttyUSB0/device/latency_timer"));
    }
}

// A serial server on the network: no device file, permission or local program
// to check; the controller is asked through the server.
TEST(ConnectionCheck, ANetworkPortIsCheckedThroughItsServer)
{
    NetworkSim sim(true);
    ASSERT_TRUE(sim.isRunning());
    Link link(sim.device());
    const QList<ConnectionFinding> findings = link.run();
    // Only the device and controller findings; the local ones do not apply to a network port.
    EXPECT_EQ(keys(findings), (QStringList{"device", "controller"}));
    // The device finding names the server's address and the line settings the tool sets over it.
    EXPECT_EQ(findings[0].text, QStringLiteral("%1 is the serial server %2, with Telnet Com Port Control (RFC 2217): "
                                               "the tool sets its line to 9600 8N1.")
                                    .arg(sim.device(), sim.address()));
    EXPECT_EQ(findings[1].result, Result::Ok) << findings[1].text.toStdString();

    // Nothing is expected to listen on this port, so the connection is refused and the controller
    // finding is a Problem.
    const quint16 closed = freeLoopbackPort();
    Link refused(QStringLiteral("tcp://127.0.0.1:%1").arg(closed));
    const QList<ConnectionFinding> failed = refused.run();
    ASSERT_EQ(failed.size(), 2);
    EXPECT_EQ(failed[1].result, Result::Problem);
    EXPECT_TRUE(failed[1].text.contains(QStringLiteral("refused the connection"))) << failed[1].text.toStdString();

    // A tcp address without a port: only the device finding, a Problem, and no controller is
    // asked.
    Link malformed(QStringLiteral("tcp://127.0.0.1"));
    const QList<ConnectionFinding> bad = malformed.run();
    EXPECT_EQ(keys(bad), QStringList{"device"});
    EXPECT_EQ(bad[0].result, Result::Problem);
}
