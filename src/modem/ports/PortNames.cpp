/*
 * Describes the device behind each port number. PortMap gives the path, and lookUp gathers in one
 * pass what the system reports: the stable names in the by-id folder and the serial ports'
 * descriptions and makers, all keyed by resolved paths. describe resolves the port's own path the
 * same way and matches it against those lists, so a link and the device it points at meet. summary
 * turns the result into one line.
 */
#include "modem/ports/PortNames.h"

#include "platform/serial/PortMap.h"

#include <QDir>
#include <QFileInfo>
#include <QSerialPortInfo>

namespace {
QString canonical(const QString &path)
{
    // QFileInfo gives an empty canonical path when the file is not there; the path is then used as
    // given.
    const QString resolved = QFileInfo(path).canonicalFilePath();
    return resolved.isEmpty() ? path : resolved;
}
} // namespace

QString PortDevice::summary() const
{
    if (device.isEmpty())
        return {};
    if (!exists)
        return device + QStringLiteral(" (not present)");
    QStringList parts{device};
    if (!byIdName.isEmpty())
        parts << byIdName;
    QString about = description;
    // Example: description "USB Serial" and maker "M" give "/dev/ttyUSB0 - <stable name> - USB
    // Serial (M)"; a maker already inside the description is not added again.
    if (!manufacturer.isEmpty() && !about.contains(manufacturer))
        about = about.isEmpty() ? manufacturer : about + QStringLiteral(" (") + manufacturer + QLatin1Char(')');
    if (!about.isEmpty())
        parts << about;
    return parts.join(QStringLiteral(" - "));
}

PortNames::PortNames(const PortMap &ports, QString byIdFolder) : m_ports(ports), m_byIdFolder(std::move(byIdFolder))
{
}

bool PortNames::deviceExists(const QString &path)
{
    return !path.isEmpty() && QFileInfo::exists(path);
}

PortNames::Known PortNames::lookUp() const
{
    Known known;
    // The folder exists only while a USB serial device is plugged in.
    const QDir folder(m_byIdFolder);
    for (const QFileInfo &link : folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
        known.byId.append({link.fileName(), canonical(link.absoluteFilePath())});
    // The system's list never holds pseudo-terminals: they have no description.
    for (const QSerialPortInfo &info : QSerialPortInfo::availablePorts()) {
        const QString device = canonical(info.systemLocation());
        known.described.append({device, info.description()});
        known.makers.append({device, info.manufacturer()});
    }
    return known;
}

PortDevice PortNames::describe(int port, const Known &known) const
{
    PortDevice d;
    d.port = port;
    d.device = m_ports.devicePath(port);
    d.exists = deviceExists(d.device);
    if (!d.exists)
        return d;
    const QString target = canonical(d.device);
    // keyFirst tells which side of each pair is the device. The by-id pairs hold it second and
    // give back the name; the others hold it first and give back the text. The first match wins,
    // and the result is "" when none matches.
    const auto find = [&target](const QList<std::pair<QString, QString>> &list, bool keyFirst) {
        for (const auto &[a, b] : list)
            if ((keyFirst ? a : b) == target)
                return keyFirst ? b : a;
        return QString();
    };
    d.byIdName = find(known.byId, false);
    d.description = find(known.described, true);
    d.manufacturer = find(known.makers, true);
    return d;
}

QList<PortDevice> PortNames::all() const
{
    const Known known = lookUp();
    QList<PortDevice> devices;
    for (int port = PortMap::kFirstPort; port <= PortMap::kLastPort; ++port)
        devices.append(describe(port, known));
    return devices;
}

PortDevice PortNames::device(int port) const
{
    // Looks the system up again on each call, while all() shares one look-up across every port.
    return describe(port, lookUp());
}
