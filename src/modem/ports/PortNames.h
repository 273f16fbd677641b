#pragma once

#include <QList>
#include <QString>

class PortMap;

// What the tool knows about the device behind one port number.
struct PortDevice {
    int port = 0;
    QString device;       // the path the link opens ("" for a number outside 1-16)
    bool exists = false;  // the path names something (a pseudo-terminal counts)
    QString byIdName;     // the stable name under /dev/serial/by-id pointing at it, "" when none
    QString description;  // the device's own description, "" when unknown
    QString manufacturer; // its maker, "" when unknown

    // One line for the user: the path, then the stable name and the
    // description where they exist; a missing device says so.
    QString summary() const;
};

// The devices behind the port numbers 1-16, for the port window and the search.
class PortNames {
public:
    static constexpr const char *kByIdFolder = "/dev/serial/by-id";

    explicit PortNames(const PortMap &ports, QString byIdFolder = QString::fromLatin1(kByIdFolder));

    // Every port number 1-16 with its device. Looks the system's serial ports
    // up once for all sixteen.
    QList<PortDevice> all() const;
    PortDevice device(int port) const;

    static bool deviceExists(const QString &path);

private:
    struct Known {
        QList<std::pair<QString, QString>> byId;      // (stable name, device it points at)
        QList<std::pair<QString, QString>> described; // (device, description)
        QList<std::pair<QString, QString>> makers;    // (device, manufacturer)
    };
    Known lookUp() const;
    PortDevice describe(int port, const Known &known) const;

    const PortMap &m_ports;
    QString m_byIdFolder;
};
