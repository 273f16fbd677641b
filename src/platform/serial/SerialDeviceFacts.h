#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// What the system knows about a serial device, for a connection check: its
// stable /dev/serial/by-id name and description, who may open it, which
// processes hold it, and the programs known to take USB serial adapters.
// Linux only; every answer is "unknown" rather than an error when a file
// cannot be read.
namespace SerialDeviceFacts {

inline constexpr const char *kByIdDir = "/dev/serial/by-id";
inline constexpr const char *kProcDir = "/proc";
inline constexpr const char *kSysTtyDir = "/sys/class/tty";

// The name in byIdDir whose link resolves to the device; "" when none does.
QString byIdName(const QString &device, const QString &byIdDir = QString::fromLatin1(kByIdDir));
// Every name in byIdDir with the device it links to ("name -> /dev/ttyUSB0").
QStringList byIdEntries(const QString &byIdDir = QString::fromLatin1(kByIdDir));
// Description, manufacturer and USB ids as the serial-port list reports them;
// "" when the device is not listed or has none.
QString description(const QString &device);

// The latency timer of a USB-serial adapter, in milliseconds: how long the
// adapter holds a short read before it passes it on (the latency_timer of its
// port in sysfs). None for a device without one (a built-in port, a
// pseudo-terminal) or when it cannot be read.
std::optional<int> latencyTimerMs(const QString &device, const QString &sysTtyDir = QString::fromLatin1(kSysTtyDir));
// The kernel driver of the device's port ("ftdi_sio"); "" when unknown.
QString driverName(const QString &device, const QString &sysTtyDir = QString::fromLatin1(kSysTtyDir));

struct Holder {
    qint64 pid = 0;
    QString command; // the process's name (/proc/PID/comm)
};
// The processes with a descriptor on the device, found from the /proc/PID/fd
// links this user may read (another user's processes stay unseen).
QList<Holder> processesHolding(const QString &device, const QString &procDir = QString::fromLatin1(kProcDir));
// The ids of running processes of that name.
QList<qint64> processesNamed(const QString &command, const QString &procDir = QString::fromLatin1(kProcDir));

enum class OpenResult { Opened, Missing, Denied, Busy, Failed };
struct OpenProbe {
    OpenResult result = OpenResult::Failed;
    QString systemText; // the system's words for a failure
};
// Opens the device exclusively as the link does, and closes it again.
OpenProbe probeExclusiveOpen(const QString &device);

struct Access {
    bool exists = false;
    bool readWrite = false;         // this process may open it for reading and writing
    QString group;                  // the device's group ("dialout"); "" when unknown
    bool processInGroup = false;    // the group is among this process's groups
    bool userListedInGroup = false; // the user is a member of the group (group database or primary group)
    QString user;                   // the user's login name
};
Access access(const QString &device);

// The package's state from dpkg: true when it is installed.
bool packageInstalled(const QString &package);
// Udev rule files in the system's rule folders whose names match the pattern ("*brltty*").
QStringList udevRules(const QString &pattern);

} // namespace SerialDeviceFacts
