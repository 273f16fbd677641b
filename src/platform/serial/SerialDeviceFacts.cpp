/*
 * Answers questions about a serial device by reading the system: sysfs for an adapter's latency
 * timer and driver, the by-id links, /proc for processes holding a descriptor, stat and the user
 * and group databases for access, plus a trial exclusive open, dpkg-query and the udev rule
 * folders. Device names pass through resolved() first, so a link and the node it points to compare
 * equal. The folder arguments default to the system's folders and can point elsewhere. A file that
 * is missing or cannot be read gives an empty or absent answer, not an error.
 */
#include "platform/serial/SerialDeviceFacts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QSerialPortInfo>

#include <chrono>
#include <cstring>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace SerialDeviceFacts {
namespace {
// How long dpkg-query may run; past it packageInstalled answers false.
constexpr auto kDpkgWait = std::chrono::milliseconds(5000);

// The path a device name finally resolves to, for comparing links with it.
QString resolved(const QString &path)
{
    // canonicalFilePath() is empty for a path that does not exist, so the name is kept as given
    // and can still be compared.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

QString processName(const QString &procDir, const QString &pid)
{
    QFile comm(procDir + QLatin1Char('/') + pid + QStringLiteral("/comm"));
    if (!comm.open(QIODevice::ReadOnly))
        return {};
    // The trim drops comm's trailing newline; an unreadable comm gives "".
    return QString::fromLocal8Bit(comm.readAll()).trimmed();
}

QStringList processIds(const QString &procDir)
{
    QStringList ids;
    for (const QString &name : QDir(procDir).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool number = false;
        // Names that are not numbers fail the conversion and are skipped, so only process folders
        // are returned.
        name.toLongLong(&number);
        if (number)
            ids << name;
    }
    return ids;
}
// The sysfs folder of the device's port: /sys/class/tty/ttyUSB0/device for
// /dev/ttyUSB0 or a link to it.
QString portSysDir(const QString &device, const QString &sysTtyDir)
{
    // The file name of the resolved node, so a by-id link to /dev/ttyUSB0 gives ttyUSB0 and the
    // folder sysTtyDir/ttyUSB0/device.
    const QString name = QFileInfo(resolved(device)).fileName();
    return name.isEmpty() ? QString() : sysTtyDir + QLatin1Char('/') + name + QStringLiteral("/device");
}
} // namespace

std::optional<int> latencyTimerMs(const QString &device, const QString &sysTtyDir)
{
    const QString dir = portSysDir(device, sysTtyDir);
    if (dir.isEmpty())
        return std::nullopt;
    QFile file(dir + QStringLiteral("/latency_timer"));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool number = false;
    const int ms = QString::fromLatin1(file.readAll()).trimmed().toInt(&number);
    // A file holding "16\n" trims to 16; text that is not a number, or a negative value, gives
    // none.
    return number && ms >= 0 ? std::optional<int>(ms) : std::nullopt;
}

QString driverName(const QString &device, const QString &sysTtyDir)
{
    const QString dir = portSysDir(device, sysTtyDir);
    if (dir.isEmpty())
        return {};
    // The driver entry is a link into the driver's folder; its last component is the driver's
    // name.
    const QString target = QFileInfo(dir + QStringLiteral("/driver")).symLinkTarget();
    return target.isEmpty() ? QString() : QFileInfo(target).fileName();
}

QString byIdName(const QString &device, const QString &byIdDir)
{
    const QString target = resolved(device);
    const QDir dir(byIdDir);
    // The links' targets are character devices, which QDir lists only with QDir::System; sorting
    // by name makes the first match the same on every run when several links lead to one device.
    for (const QString &name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name)) {
        if (resolved(dir.filePath(name)) == target)
            return name;
    }
    return {};
}

QStringList byIdEntries(const QString &byIdDir)
{
    QStringList entries;
    const QDir dir(byIdDir);
    for (const QString &name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot, QDir::Name))
        entries << name + QStringLiteral(" -> ") + resolved(dir.filePath(name));
    return entries;
}

QString description(const QString &device)
{
    const QString target = resolved(device);
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        // Comparing resolved paths lets a by-id name find the port the list reports under its /dev
        // name.
        if (resolved(info.systemLocation()) != target)
            continue;
        QStringList parts;
        if (!info.description().isEmpty())
            parts << info.description();
        if (!info.manufacturer().isEmpty() && info.manufacturer() != info.description())
            parts << info.manufacturer();
        // USB ids as four hex digits each: vendor 1027 and product 24577 give "USB 0403:6001".
        if (info.hasVendorIdentifier() && info.hasProductIdentifier())
            parts << QStringLiteral("USB %1:%2")
                         .arg(info.vendorIdentifier(), 4, 16, QLatin1Char('0'))
                         .arg(info.productIdentifier(), 4, 16, QLatin1Char('0'));
        return parts.join(QStringLiteral(", "));
    }
    return {};
}

QList<Holder> processesHolding(const QString &device, const QString &procDir)
{
    const QString target = resolved(device);
    QList<Holder> holders;
    for (const QString &pid : processIds(procDir)) {
        const QDir fds(procDir + QLatin1Char('/') + pid + QStringLiteral("/fd"));
        // Unreadable for another user's processes: they stay unseen.
        for (const QString &fd : fds.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
            const QString link = QFile::symLinkTarget(fds.filePath(fd));
            // Compared with both the resolved path and the name as given; the break counts a
            // process once however many descriptors it holds on the device.
            if (link == target || link == device) {
                holders.append({pid.toLongLong(), processName(procDir, pid)});
                break;
            }
        }
    }
    return holders;
}

QList<qint64> processesNamed(const QString &command, const QString &procDir)
{
    QList<qint64> pids;
    for (const QString &pid : processIds(procDir)) {
        if (processName(procDir, pid) == command)
            pids << pid.toLongLong();
    }
    return pids;
}

OpenProbe probeExclusiveOpen(const QString &device)
{
    if (!QFileInfo::exists(device))
        return {OpenResult::Missing, QStringLiteral("No such file or directory")};
    QSerialPort port;
    port.setPortName(device);
    // QSerialPort opens exclusively (lock file and TIOCEXCL), as the link's port does.
    if (port.open(QIODevice::ReadWrite)) {
        port.close();
        return {OpenResult::Opened, {}};
    }
    const QString text = port.errorString();
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError: return {OpenResult::Missing, text};
    // QSerialPort reports a device in use as a permission error too; if this process may read and
    // write the node, the refusal came from another holder (Busy), otherwise it is Denied.
    case QSerialPort::PermissionError: {
        const QByteArray path = QFile::encodeName(device);
        const bool allowed = ::access(path.constData(), R_OK | W_OK) == 0;
        return {allowed ? OpenResult::Busy : OpenResult::Denied, text};
    }
    default: return {OpenResult::Failed, text};
    }
}

Access access(const QString &device)
{
    Access a;
    const QByteArray path = QFile::encodeName(device);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return a;
    a.exists = true;
    a.readWrite = ::access(path.constData(), R_OK | W_OK) == 0;

    const gid_t gid = st.st_gid;
    const passwd *pw = ::getpwuid(::geteuid());
    if (pw)
        a.user = QString::fromLocal8Bit(pw->pw_name);
    // The primary group in the user database counts as membership, since the group's member list
    // names only supplementary members.
    a.userListedInGroup = pw && pw->pw_gid == gid;
    if (const group *gr = ::getgrgid(gid)) {
        a.group = QString::fromLocal8Bit(gr->gr_name);
        for (char **member = gr->gr_mem; member && *member && !a.userListedInGroup; ++member)
            a.userListedInGroup = pw && std::strcmp(*member, pw->pw_name) == 0;
    }

    // The groups this process carries, effective and supplementary; unlike userListedInGroup,
    // these do not include a group the user joined after this process started.
    a.processInGroup = ::getegid() == gid;
    // getgroups(0, nullptr) returns only the count; the second call may return fewer, so the loop
    // stops at got.
    const int count = ::getgroups(0, nullptr);
    if (count > 0) {
        QList<gid_t> groups(count);
        const int got = ::getgroups(count, groups.data());
        for (int i = 0; i < got && !a.processInGroup; ++i)
            a.processInGroup = groups[i] == gid;
    }
    return a;
}

bool packageInstalled(const QString &package)
{
    QProcess dpkg;
    dpkg.start(QStringLiteral("dpkg-query"), {QStringLiteral("-W"), QStringLiteral("-f=${Status}"), package});
    // A time-out, a crash or a non-zero exit (dpkg-query knows no such package) all count as not
    // installed.
    if (!dpkg.waitForFinished(int(kDpkgWait.count())) || dpkg.exitStatus() != QProcess::NormalExit ||
        dpkg.exitCode() != 0)
        return false;
    // "install ok installed"; a removed package keeps "deinstall ok config-files".
    return QString::fromLatin1(dpkg.readAllStandardOutput()).trimmed().endsWith(QLatin1String(" installed"));
}

QStringList udevRules(const QString &pattern)
{
    QStringList found;
    QStringList seen;
    // One file may be reachable from several folders through links; seen holds resolved paths, so
    // each file is listed once, under the first folder that shows it, /etc first.
    for (const char *folder : {"/etc/udev/rules.d", "/usr/lib/udev/rules.d", "/lib/udev/rules.d"}) {
        const QDir dir(QString::fromLatin1(folder));
        for (const QString &name : dir.entryList({pattern}, QDir::Files | QDir::System)) {
            const QString path = resolved(dir.filePath(name));
            if (!seen.contains(path)) {
                seen << path;
                found << dir.filePath(name);
            }
        }
    }
    return found;
}

} // namespace SerialDeviceFacts
