#pragma once

#include "link/LinkResults.h"

#include <QString>

#include <optional>

class ErrorLog;
class PortMap;
class SerialPort;

// The serial port as the link holds it: opened by its number with a
// handshaking mode, kept open across exchanges, and watched for a device that
// goes away while it is open. The port's line events go to the error log.
class LinkPort {
public:
    LinkPort(SerialPort &port, const PortMap &ports, ErrorLog &log);

    // Opens the device the settings decided for a port number (the first
    // port for a number below it); an open port is used as it is.
    // newlyOpened: this call opened it.
    OpenResult open(int portNumber, const QString &device, int handshaking, bool *newlyOpened);
    void close();
    // What the last open returned.
    const OpenResult &lastOpen() const { return m_lastOpen; }
    // The handshaking mode of the last open.
    int handshaking() const { return m_handshaking; }
    // Opened for a modem (RTS/CTS handshaking) and not closed since.
    bool overModem() const;
    // The device, when the port closed itself since open() opened it: the
    // device went away under the link. Nothing while it is open or after close().
    std::optional<QString> lostDevice() const;

    // Logs a line event of the port.
    void MSCom_OnComm(int event);

private:
    SerialPort &m_port;
    const PortMap &m_ports;
    ErrorLog &m_log;
    OpenResult m_lastOpen;
    // open() opened the port and close() has not closed it since.
    bool m_opened = false;
    int m_handshaking = 0;
};
