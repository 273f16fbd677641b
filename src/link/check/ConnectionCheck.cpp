/*
 * Runs the connection check. run() closes the link's port first. For a network device it gives one
 * address finding and asks the controller only if the address parses. For a local device it checks
 * that the device exists and, only if it does, its permissions, whether it is in use and its
 * latency timer; then it looks for brltty and ModemManager and finally asks the controller for its
 * revisions through ModComm. Every fact about the system comes through the System functions, which
 * real() binds to SerialDeviceFacts; the port is closed again before run() returns.
 */
#include "link/check/ConnectionCheck.h"

#include "link/ModComm.h"
#include "platform/serial/NetworkSerialPort.h"
#include "platform/serial/PortMap.h"

#include <QFileInfo>

using Result = ConnectionFinding::Result;
namespace Facts = SerialDeviceFacts;

namespace {
// A latency timer up to this adds little to a transfer.
constexpr int kLatencyTimerAtMostMs = 2;
// The messages a Send of a controller with every board exchanges, each waiting
// for the controller's reply.
constexpr int kMessagesOfAFullSend = 370;
// Only named in the latency advice as the place to save the rule; nothing here writes it.
constexpr const char *kLatencyRuleFile = "/etc/udev/rules.d/99-usb-serial-low-latency.rules";

// Ends the action of both device problems: no device configured, and device file missing.
const QString kPortDevices =
    QStringLiteral("map the port number to the right device in settings.ini (section \"Port Devices\")");

// Each holder becomes "command (pid N)", with "?" for an unnamed command, e.g. "cat (pid 4120), ?
// (pid 88)".
QString holderList(const QList<Facts::Holder> &holders)
{
    QStringList names;
    for (const Facts::Holder &h : holders)
        names << QStringLiteral("%1 (pid %2)").arg(h.command.isEmpty() ? QStringLiteral("?") : h.command).arg(h.pid);
    return names.join(QStringLiteral(", "));
}

// The udev rule that sets the latency timer of the driver's adapters to 1 ms
// whenever one is plugged in (every USB-serial adapter when the driver is unknown).
QString latencyRule(const QString &driver)
{
    // Driver name D gives: ACTION=="add", SUBSYSTEM=="usb-serial", DRIVER=="D",
    // ATTR{latency_timer}="1"; an empty driver drops the DRIVER match, so the rule applies to
    // every usb-serial device.
    QString rule = QStringLiteral("ACTION==\"add\", SUBSYSTEM==\"usb-serial\", ");
    if (!driver.isEmpty())
        rule += QStringLiteral("DRIVER==\"%1\", ").arg(driver);
    return rule + QStringLiteral("ATTR{latency_timer}=\"1\"");
}

// Joins the pids with ", " for the running-program text, e.g. "12, 340".
QString pidList(const QList<qint64> &pids)
{
    QStringList ids;
    for (const qint64 pid : pids)
        ids << QString::number(pid);
    return ids.join(QStringLiteral(", "));
}
} // namespace

// Binds each question to the SerialDeviceFacts call of the same purpose; a test builds a System
// from its own functions instead.
ConnectionCheck::System ConnectionCheck::System::real()
{
    System s;
    s.access = [](const QString &device) { return Facts::access(device); };
    s.probeOpen = [](const QString &device) { return Facts::probeExclusiveOpen(device); };
    s.holders = [](const QString &device) { return Facts::processesHolding(device); };
    s.byIdName = [](const QString &device) { return Facts::byIdName(device); };
    s.description = [](const QString &device) { return Facts::description(device); };
    s.byIdEntries = [] { return Facts::byIdEntries(); };
    s.running = [](const QString &command) { return Facts::processesNamed(command); };
    s.installed = [](const QString &package) { return Facts::packageInstalled(package); };
    s.udevRules = [](const QString &pattern) { return Facts::udevRules(pattern); };
    s.latencyTimer = [](const QString &device) { return Facts::latencyTimerMs(device); };
    s.driver = [](const QString &device) { return Facts::driverName(device); };
    return s;
}

ConnectionCheck::ConnectionCheck(ModComm &comm, LinkSettings settings, System system)
    : m_comm(comm), m_settings(settings), m_system(std::move(system))
{
}

QString ConnectionCheck::device() const
{
    // As the link opens it.
    return m_settings.device(m_comm.ports());
}

QList<ConnectionFinding> ConnectionCheck::run()
{
    // The link keeps its port open between exchanges; closed, the tool itself
    // is not mistaken for another program holding the device.
    m_comm.Exit_Comm();
    const QString dev = device();
    if (NetworkSerialPort::isNetworkDevice(dev)) {
        // No device file, permissions or local programs matter for a serial
        // server; whether it answers and sets its line shows in the controller step.
        QList<ConnectionFinding> findings{networkFinding(dev)};
        // The controller is asked only if the address parsed; otherwise the check ends with the
        // one Problem finding.
        if (findings.first().result == Result::Ok)
            findings << controllerFinding(dev);
        // Closed again, as on the local path, so the check leaves no connection open.
        m_comm.Exit_Comm();
        return findings;
    }
    // With no device configured the system is not asked; deviceFinding reports the empty name
    // before it looks at exists.
    const Facts::Access access = dev.isEmpty() ? Facts::Access{} : m_system.access(dev);
    QList<ConnectionFinding> findings{deviceFinding(dev, access.exists)};
    // Permission, busy and latency need a device file; the program and controller steps below run
    // either way.
    if (access.exists) {
        findings << accessFinding(dev, access);
        findings << busyFinding(dev);
        if (const std::optional<ConnectionFinding> latency = latencyFinding(dev))
            findings << *latency;
    }
    // Run even when the device is missing, since these programs can make an adapter disappear or
    // stay busy.
    findings << grabberFinding(QStringLiteral("brltty"), QStringLiteral("brltty"), QStringLiteral("brltty"),
                               QStringLiteral("*brltty*"),
                               QStringLiteral("If no Braille display is used: sudo systemctl stop brltty-udev.service "
                                              "brltty.service, then sudo apt remove brltty; plug the adapter in "
                                              "again."));
    findings << grabberFinding(QStringLiteral("modemmanager"), QStringLiteral("ModemManager"),
                               QStringLiteral("modemmanager"), QStringLiteral("*-mm-*.rules"),
                               QStringLiteral("If no mobile-broadband modem is used: sudo systemctl stop ModemManager "
                                              "and sudo systemctl disable ModemManager, or sudo apt remove "
                                              "modemmanager."));
    // Asked even after earlier problems; controllerFinding then reports ModComm's open failure as
    // the cause rather than a silent controller.
    findings << controllerFinding(dev);
    m_comm.Exit_Comm();
    return findings;
}

ConnectionFinding ConnectionCheck::networkFinding(const QString &dev) const
{
    ConnectionFinding f{QStringLiteral("device"), QStringLiteral("Device"), Result::Ok, {}, {}};
    // An address that does not parse is a Problem whose action shows the two accepted forms.
    const NetworkSerialPort::Address server = NetworkSerialPort::parse(dev);
    if (!server.valid()) {
        f.result = Result::Problem;
        f.text = QStringLiteral("%1 is not a network port the tool can use.").arg(dev);
        f.action = QStringLiteral("Write it tcp://HOST:PORT (raw TCP) or rfc2217://HOST:PORT (Telnet Com Port "
                                  "Control), with the serial server's address and port number.");
        return f;
    }
    // With RFC 2217 the tool sets the line itself; with raw TCP the server must already be set to
    // 9600 8N1, so the text says where to set it.
    f.text = server.rfc2217 ? QStringLiteral("%1 is the serial server %2:%3, with Telnet Com Port Control (RFC 2217): "
                                             "the tool sets its line to 9600 8N1.")
                                  .arg(dev, server.host)
                                  .arg(server.port)
                            : QStringLiteral("%1 is the serial server %2:%3, raw TCP: its line must be set to 9600 "
                                             "8N1 on the server.")
                                  .arg(dev, server.host)
                                  .arg(server.port);
    return f;
}

ConnectionFinding ConnectionCheck::deviceFinding(const QString &dev, bool exists) const
{
    ConnectionFinding f{QStringLiteral("device"), QStringLiteral("Device"), Result::Ok, {}, {}};
    // Tested first, so an unconfigured port never reports a missing device file.
    if (dev.isEmpty()) {
        f.result = Result::Problem;
        f.text = QStringLiteral("No device is configured for port %1.").arg(m_settings.commPort);
        f.action = QStringLiteral("Choose a port in ComPort Selection, or ") + kPortDevices + QLatin1Char('.');
        return f;
    }
    if (!exists) {
        f.result = Result::Problem;
        // The by-id entries show which adapters are present, so the user can pick one of them for
        // the port.
        const QStringList present = m_system.byIdEntries();
        f.text = dev + QStringLiteral(" does not exist.") +
                 (present.isEmpty() ? QStringLiteral(" No USB serial adapter is listed in /dev/serial/by-id.")
                                    : QStringLiteral(" Serial adapters present: ") +
                                          present.join(QStringLiteral("; ")) + QLatin1Char('.'));
        f.action = QStringLiteral("Plug in the adapter and check again. If it is plugged in, choose the port of a "
                                  "device listed, or ") +
                   kPortDevices + QLatin1Char('.');
        return f;
    }
    // Gives e.g. "/dev/ttyUSB0 exists (/dev/serial/by-id/N): D.", the bracket and the description
    // appearing only when the system supplied them.
    f.text = dev + QStringLiteral(" exists");
    if (const QString byId = m_system.byIdName(dev); !byId.isEmpty())
        f.text += QStringLiteral(" (/dev/serial/by-id/") + byId + QLatin1Char(')');
    if (const QString description = m_system.description(dev); !description.isEmpty())
        f.text += QStringLiteral(": ") + description;
    f.text += QLatin1Char('.');
    return f;
}

ConnectionFinding ConnectionCheck::accessFinding(const QString &dev, const Facts::Access &a) const
{
    ConnectionFinding f{QStringLiteral("access"), QStringLiteral("Permission"), Result::Ok, {}, {}};
    // "?" is shown when the group is unknown; the branches below still test the raw a.group.
    const QString group = a.group.isEmpty() ? QStringLiteral("?") : a.group;
    // Read-write access is the only Ok outcome; every other case is a Problem.
    if (a.readWrite) {
        f.text = QStringLiteral("You may open %1 (group %2).").arg(dev, group);
        return f;
    }
    f.result = Result::Problem;
    // Branch order matters: a session already in the group needs the device's rules changed, a
    // user listed but not yet in this session needs a fresh login, and only a user outside a known
    // group is told to join it.
    if (a.processInGroup) {
        f.text = QStringLiteral("This session has the group %1 of %2, but the device's permissions do not allow "
                                "reading and writing.")
                     .arg(group, dev);
        f.action = QStringLiteral("Ask the administrator to check the permissions the system gives the device "
                                  "(its udev rules).");
    } else if (a.userListedInGroup) {
        f.text = QStringLiteral("You (%1) are a member of the group %2, but this session started before you were "
                                "added, so it does not have the group yet.")
                     .arg(a.user, group);
        f.action = QStringLiteral("Log out and in again (or restart the computer), then check again.");
    } else if (a.group.isEmpty()) {
        f.text = QStringLiteral("You (%1) may not open %2.").arg(a.user, dev);
        f.action = QStringLiteral("Ask the administrator for access to the device.");
    } else {
        f.text = QStringLiteral("You (%1) are not in the group %2 that may open %3.").arg(a.user, group, dev);
        f.action = QStringLiteral("Run: sudo usermod -aG %1 %2 - then log out and in again.").arg(group, a.user);
    }
    return f;
}

ConnectionFinding ConnectionCheck::busyFinding(const QString &dev) const
{
    ConnectionFinding f{QStringLiteral("busy"), QStringLiteral("Port in use"), Result::Ok, {}, {}};
    // The probe tries to open the device; its result picks one of five outcomes.
    const Facts::OpenProbe probe = m_system.probeOpen(dev);
    switch (probe.result) {
    // Opened, yet other processes may still have the device open: they share it, so that is a
    // Warning rather than a Problem.
    case Facts::OpenResult::Opened: {
        const QList<Facts::Holder> holders = m_system.holders(dev);
        if (holders.isEmpty()) {
            f.text = dev + QStringLiteral(" is free: no other program has it open.");
            return f;
        }
        f.result = Result::Warning;
        f.text = dev + QStringLiteral(" is also open in: ") + holderList(holders) +
                 QStringLiteral(". That program may read the controller's replies.");
        f.action = QStringLiteral("Close that program if it is not meant to talk to the controller.");
        return f;
    }
    // The open was refused: a Problem, with kill advice naming every holder's pid, or fuser to
    // find a holder that could not be named.
    case Facts::OpenResult::Busy: {
        const QList<Facts::Holder> holders = m_system.holders(dev);
        f.result = Result::Problem;
        if (holders.isEmpty()) {
            f.text = dev + QStringLiteral(" is in use by another program, which could not be named (it may belong "
                                          "to another user).");
            f.action = QStringLiteral("Close the program that uses the port (sudo fuser -v %1 names it), then check "
                                      "again.")
                           .arg(dev);
        } else {
            f.text = dev + QStringLiteral(" is in use by ") + holderList(holders) + QLatin1Char('.');
            QStringList pids;
            for (const Facts::Holder &h : holders)
                pids << QString::number(h.pid);
            f.action = QStringLiteral("Close that program (or end it: kill %1), then check again.")
                           .arg(pids.join(QLatin1Char(' ')));
        }
        return f;
    }
    // Left to the Permission finding, so only a Warning here.
    case Facts::OpenResult::Denied:
        f.result = Result::Warning;
        f.text = QStringLiteral("Not checked: this session may not open ") + dev + QLatin1Char('.');
        f.action = QStringLiteral("See Permission.");
        return f;
    case Facts::OpenResult::Missing:
        f.result = Result::Problem;
        f.text = dev + QStringLiteral(" went away while it was checked.");
        f.action = QStringLiteral("Plug the adapter in again and check again.");
        return f;
    // Failed falls through to the general Problem below, which carries the system's own error
    // text.
    case Facts::OpenResult::Failed: break;
    }
    f.result = Result::Problem;
    f.text = dev + QStringLiteral(" could not be opened: ") + probe.systemText;
    f.action = QStringLiteral("Check the adapter and its driver (the system's log, dmesg, says more).");
    return f;
}

std::optional<ConnectionFinding> ConnectionCheck::latencyFinding(const QString &dev) const
{
    // Only a USB-serial adapter has a latency timer; a built-in port or a
    // pseudo-terminal passes every byte on at once.
    const std::optional<int> timer = m_system.latencyTimer(dev);
    // The step then adds no finding at all.
    if (!timer)
        return std::nullopt;
    ConnectionFinding f{QStringLiteral("latency"), QStringLiteral("Adapter latency"), Result::Ok, {}, {}};
    // A timer of at most kLatencyTimerAtMostMs (2 ms) is Ok.
    if (*timer <= kLatencyTimerAtMostMs) {
        f.text = QStringLiteral("The adapter passes each reply on within %1 ms (its latency timer).").arg(*timer);
        return f;
    }
    // Every message of a transfer waits for the controller's short reply, which
    // the adapter holds for up to the whole timer.
    const double extraSeconds = kMessagesOfAFullSend * *timer / 1000.0;
    // Example: a 16 ms timer gives 370 × 16 / 1000 = 5.92, shown as "about 6 s" by the
    // zero-decimal format.
    f.result = Result::Warning;
    f.text = QStringLiteral("The adapter holds each short reply for up to %1 ms (its latency timer). The tool asks "
                            "the driver for low latency while it has the port open; where the driver does not take "
                            "that request, every message waits up to %1 ms longer for the controller's reply: about "
                            "%2 s more for a Send of a full controller (about %3 messages).")
                 .arg(*timer)
                 .arg(extraSeconds, 0, 'f', 0)
                 .arg(kMessagesOfAFullSend);
    // The driver narrows the udev rule; the port name comes from the canonical path, so a by-id
    // link yields its tty name for the sysfs path, and a path that does not resolve falls back to
    // its own file name.
    const QString driver = m_system.driver(dev);
    const QString port =
        QFileInfo(QFileInfo(dev).canonicalFilePath().isEmpty() ? dev : QFileInfo(dev).canonicalFilePath()).fileName();
    f.action = QStringLiteral("Set the timer to 1 ms for good: save this line as %1, then plug the adapter in again:\n"
                              "%2\nUntil then: echo 1 | sudo tee /sys/class/tty/%3/device/latency_timer")
                   .arg(QString::fromLatin1(kLatencyRuleFile), latencyRule(driver), port);
    return f;
}

ConnectionFinding ConnectionCheck::grabberFinding(const QString &key, const QString &program, const QString &package,
                                                  const QString &rulePattern, const QString &stop) const
{
    ConnectionFinding f{key, program, Result::Ok, {}, {}};
    const QString risk = QStringLiteral("It is known to take USB serial adapters (the device then disappears or "
                                        "is busy).");
    // A running program is reported alone; the package and the udev rules are looked at only when
    // none runs.
    if (const QList<qint64> pids = m_system.running(program); !pids.isEmpty()) {
        f.result = Result::Warning;
        f.text = QStringLiteral("%1 is running (pid %2). ").arg(program, pidList(pids)) + risk;
        f.action = stop;
        return f;
    }
    const QStringList rules = m_system.udevRules(rulePattern);
    // Either an installed package or a matching rule alone gives a Warning; any rules found are
    // named in the text.
    if (m_system.installed(package) || !rules.isEmpty()) {
        f.result = Result::Warning;
        f.text = program + QStringLiteral(" is installed");
        if (!rules.isEmpty())
            f.text += QStringLiteral(" (udev rules: ") + rules.join(QStringLiteral(", ")) + QLatin1Char(')');
        f.text += QStringLiteral(", though not running now. ") + risk;
        f.action = stop;
        return f;
    }
    // Ok only when the program is not running, its package is not installed and no rule matches.
    f.text = program + QStringLiteral(" is not installed.");
    return f;
}

ConnectionFinding ConnectionCheck::controllerFinding(const QString &dev)
{
    ConnectionFinding f{QStringLiteral("controller"), QStringLiteral("Controller"), Result::Ok, {}, {}};
    // The check's own settings are applied before GetRevs, so the request goes to the device that
    // was checked.
    m_comm.useSettings(m_settings);
    m_comm.GetRevs();
    // Both are kept for controllerRevision() and revisions() after run().
    m_revisions = m_comm.revisions();
    m_revision = m_comm.controllerRevision();
    // No revision: openFailure tells a port that could not be opened, so nothing was asked, from
    // one that opened but got no reply.
    if (!m_revision) {
        f.result = Result::Problem;
        const QString cause = m_comm.openFailure();
        if (!cause.isEmpty()) {
            f.text = QStringLiteral("Not asked: ") + cause;
            f.action = QStringLiteral("Resolve the problems above, then check again.");
        } else {
            f.text = QStringLiteral("No controller answered on ") + dev + QLatin1Char('.');
            f.action = QStringLiteral("Check that the controller is powered and that its cable is connected to "
                                      "this port, then check again.");
        }
        return f;
    }
    // After the NAK limit ControllerRevision gives "0.00", so a revision exists, but the answer is
    // only a Warning.
    if (m_comm.revisionRequest().nakLimit) {
        f.result = Result::Warning;
        f.text = QStringLiteral("A controller answered on %1 but refused the revision request.").arg(dev);
        f.action = QStringLiteral("Check the cable and the controller, then check again.");
        return f;
    }
    QStringList lines;
    // Tabs become spaces and runs of white space collapse to one, e.g. "A\tB  C" becomes "A B C".
    for (QString line : m_revisions.lines())
        lines << line.replace(QLatin1Char('\t'), QLatin1Char(' ')).simplified();
    f.text = QStringLiteral("A controller answered on %1: %2.").arg(dev, lines.join(QStringLiteral(", ")));
    return f;
}
