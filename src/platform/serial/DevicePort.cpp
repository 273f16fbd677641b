/*
 * Holds a local and a network port and forwards each call to whichever one the last open() chose
 * by device name. The NUL setting and event forwarding are applied to both, so a switch loses
 * neither.
 */
#include "platform/serial/DevicePort.h"

DevicePort::DevicePort()
{
    // Line events of either port reach whoever listens to this one.
    const auto forward = [this](int code) { raiseEvent(code); };
    m_local.setEventHandler(forward);
    m_network.setEventHandler(forward);
}

bool DevicePort::open(const QString &device, int handshaking)
{
    SerialPort *next = NetworkSerialPort::isNetworkDevice(device) ? static_cast<SerialPort *>(&m_network)
                                                                  : static_cast<SerialPort *>(&m_local);
    // The previous port is closed before switching, so the two are not left open together.
    if (next != m_active) {
        m_active->close();
        m_active = next;
    }
    m_active->setNulDiscard(m_nulDiscard);
    return m_active->open(device, handshaking);
}

void DevicePort::setNulDiscard(bool on)
{
    m_nulDiscard = on;
    m_local.setNulDiscard(on);
    m_network.setNulDiscard(on);
}
