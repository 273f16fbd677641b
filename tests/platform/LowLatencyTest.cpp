// Low latency on real serial devices: the kernel's own serial driver (a
// /dev/ttyS* of the test machine takes TIOCSSERIAL without hardware behind
// it), a pseudo-terminal that refuses, and the latency timer a USB adapter
// shows in sysfs.
#include "platform/serial/LowLatency.h"
#include "platform/serial/QtSerialPort.h"
#include "platform/serial/SerialDeviceFacts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/serial.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace {
// The port flags the kernel shows for a tty in sysfs (hexadecimal), none when
// it shows none.
std::optional<int> sysfsFlags(const QString &name)
{
    QFile file(QStringLiteral("/sys/class/tty/%1/flags").arg(name));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    bool ok = false;
    const int flags = QString::fromLatin1(file.readAll()).trimmed().toInt(&ok, 16);
    return ok ? std::optional<int>(flags) : std::nullopt;
}

// The first /dev/ttyS* this process may open whose driver answers TIOCGSERIAL
// and that no other program holds (a tool running on this machine keeps its
// port, /dev/ttyS0 by default, open for its whole run).
QString kernelSerialDevice()
{
    for (const QString &name : QDir(QStringLiteral("/dev")).entryList({QStringLiteral("ttyS*")}, QDir::System)) {
        const QString path = QStringLiteral("/dev/") + name;
        const int fd = ::open(path.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
        if (fd < 0)
            continue;
        serial_struct serial{};
        const bool answers = ::ioctl(fd, TIOCGSERIAL, &serial) == 0 && sysfsFlags(name).has_value();
        ::close(fd);
        if (!answers)
            continue;
        QtSerialPort free;
        if (free.open(path, SerialPort::HandshakeNone)) {
            free.close();
            return path;
        }
    }
    return {};
}

void setLowLatencyFlag(const QString &device, bool on)
{
    const int fd = ::open(device.toLocal8Bit().constData(), O_RDWR | O_NOCTTY | O_NONBLOCK);
    ASSERT_GE(fd, 0);
    serial_struct serial{};
    ASSERT_EQ(::ioctl(fd, TIOCGSERIAL, &serial), 0);
    serial.flags = on ? (serial.flags | ASYNC_LOW_LATENCY) : (serial.flags & ~ASYNC_LOW_LATENCY);
    ASSERT_EQ(::ioctl(fd, TIOCSSERIAL, &serial), 0);
    ::close(fd);
}
} // namespace

TEST(LowLatency, TheLinkPortAsksAKernelSerialDriverAndGivesItsFlagsBackOnClose)
{
    const QString device = kernelSerialDevice();
    if (device.isEmpty())
        GTEST_SKIP() << "this machine has no /dev/ttyS* device this user may open";
    const QString name = device.mid(5);
    const int before = *sysfsFlags(name);

    // Off before the open: set while open, given back on close. On before the
    // open (an administrator set it): left on.
    for (const bool setBefore : {false, true}) {
        setLowLatencyFlag(device, setBefore);
        const int flagsBefore = *sysfsFlags(name);
        {
            QtSerialPort port;
            ASSERT_TRUE(port.open(device, SerialPort::HandshakeNone)) << port.openFailure().toStdString();
            EXPECT_TRUE(*sysfsFlags(name) & ASYNC_LOW_LATENCY) << "set before: " << setBefore;
            port.close();
        }
        EXPECT_EQ(*sysfsFlags(name), flagsBefore) << "set before: " << setBefore;
    }
    setLowLatencyFlag(device, before & ASYNC_LOW_LATENCY);
}

TEST(LowLatency, APseudoTerminalRefusesAndThePortOpensAllTheSame)
{
    int master = -1;
    int slave = -1;
    ASSERT_EQ(::openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    const QString path = QString::fromLocal8Bit(::ttyname(slave));

    LowLatency asked = LowLatency::ask(slave);
    EXPECT_EQ(asked.outcome(), LowLatency::Outcome::Refused);
    EXPECT_FALSE(asked.refusal().isEmpty());
    EXPECT_TRUE(asked.describe().startsWith(QStringLiteral("low latency refused by the driver (")))
        << asked.describe().toStdString();
    asked.giveBack(slave); // nothing to give back; must not fail

    QtSerialPort port;
    EXPECT_TRUE(port.open(path, SerialPort::HandshakeNone)) << port.openFailure().toStdString();
    EXPECT_TRUE(port.write("X"));
    port.close();
    ::close(slave);
    ::close(master);
}

TEST(SerialDeviceFacts, TheLatencyTimerAndDriverOfAUsbAdapterAreReadFromSysfs)
{
    QTemporaryDir sys;
    ASSERT_TRUE(sys.isValid());
    QDir root(sys.path());
    // /sys/class/tty/ttyUSB0/device is the adapter's port; its driver a link.
    ASSERT_TRUE(root.mkpath(QStringLiteral("ttyUSB0/device")));
    ASSERT_TRUE(root.mkpath(QStringLiteral("drivers/ftdi_sio")));
    ASSERT_TRUE(QFile::link(root.filePath(QStringLiteral("drivers/ftdi_sio")),
                            root.filePath(QStringLiteral("ttyUSB0/device/driver"))));
    QFile timer(root.filePath(QStringLiteral("ttyUSB0/device/latency_timer")));
    ASSERT_TRUE(timer.open(QIODevice::WriteOnly));
    timer.write("16\n");
    timer.close();
    ASSERT_TRUE(root.mkpath(QStringLiteral("ttyS0/device")));

    EXPECT_EQ(SerialDeviceFacts::latencyTimerMs(QStringLiteral("/dev/ttyUSB0"), sys.path()), 16);
    EXPECT_EQ(SerialDeviceFacts::driverName(QStringLiteral("/dev/ttyUSB0"), sys.path()), QStringLiteral("ftdi_sio"));
    // A built-in port, an unknown device: nothing to say.
    EXPECT_EQ(SerialDeviceFacts::latencyTimerMs(QStringLiteral("/dev/ttyS0"), sys.path()), std::nullopt);
    EXPECT_EQ(SerialDeviceFacts::driverName(QStringLiteral("/dev/ttyS0"), sys.path()), QString());
    EXPECT_EQ(SerialDeviceFacts::latencyTimerMs(QStringLiteral("/dev/ttyACM7"), sys.path()), std::nullopt);
}
