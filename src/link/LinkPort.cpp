/*
 * Opens, closes and watches the link's serial port. open records the port number and whether the
 * opening worked in m_lastOpen, and while the port is open it returns that record again without
 * reopening. m_opened and m_handshaking remember a successful opening so overModem and lostDevice
 * can answer later. Port events that have a text are written to the error log.
 */
#include "link/LinkPort.h"

#include "core/ErrorLog.h"
#include "platform/serial/PortMap.h"
#include "platform/serial/SerialPort.h"

#include <algorithm>

LinkPort::LinkPort(SerialPort &port, const PortMap &ports, ErrorLog &log) : m_port(port), m_ports(ports), m_log(log)
{
    m_port.setEventHandler([this](int event) { MSCom_OnComm(event); });
}

OpenResult LinkPort::open(int portNumber, const QString &device, int handshaking, bool *newlyOpened)
{
    *newlyOpened = false;
    if (m_port.isOpen())
        return m_lastOpen;
    m_opened = false;
    // The port number is raised to at least PortMap::kFirstPort.
    m_lastOpen = {false, std::max(portNumber, PortMap::kFirstPort)};
    m_port.setNulDiscard(true);
    if (!m_port.open(device, handshaking))
        return m_lastOpen;
    // Bytes already waiting on the port are dropped before the first exchange.
    m_port.clearInput();
    m_opened = true;
    m_handshaking = handshaking;
    m_lastOpen.opened = true;
    *newlyOpened = true;
    return m_lastOpen;
}

void LinkPort::close()
{
    m_opened = false;
    if (m_port.isOpen())
        m_port.close();
}

bool LinkPort::overModem() const
{
    return m_opened && m_handshaking == SerialPort::HandshakeRtsCts;
}

std::optional<QString> LinkPort::lostDevice() const
{
    // A device counts as lost only when this class opened it and the port has closed since.
    if (!m_opened || m_port.isOpen())
        return std::nullopt;
    return m_port.device();
}

void LinkPort::MSCom_OnComm(int event)
{
    const QString text = SerialPort::eventText(event);
    // Events without a text are not logged.
    if (!text.isEmpty())
        m_log.LogError(event, text, QStringLiteral("frmMenu"), QStringLiteral("frmMenu"), QStringLiteral("OnComm"));
}
