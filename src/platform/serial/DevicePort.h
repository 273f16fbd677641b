#pragma once

#include "platform/serial/NetworkSerialPort.h"
#include "platform/serial/QtSerialPort.h"

// The port the link opens: a local serial device (/dev/tty…) or a serial
// device server on the network (tcp://HOST:PORT, rfc2217://HOST:PORT), chosen
// by the device name at each open. Everything above it is the same code for
// both.
class DevicePort : public SerialPort {
public:
    DevicePort();

    bool open(const QString &device, int handshaking) override;
    void close() override { m_active->close(); }
    bool isOpen() const override { return m_active->isOpen(); }
    QString openFailure() const override { return m_active->openFailure(); }
    QString device() const override { return m_active->device(); }

    bool write(const QByteArray &data) override { return m_active->write(data); }
    qint64 bytesWaiting() override { return m_active->bytesWaiting(); }
    std::optional<char> readByte(Clock::TimePoint deadline) override { return m_active->readByte(deadline); }
    void awaitBytes(qint64 count, Clock::TimePoint deadline) override { m_active->awaitBytes(count, deadline); }
    void clearInput() override { m_active->clearInput(); }
    void drainOutput() override { m_active->drainOutput(); }
    bool setDtr(bool on) override { return m_active->setDtr(on); }
    void setNulDiscard(bool on) override;

private:
    QtSerialPort m_local;
    NetworkSerialPort m_network;
    SerialPort *m_active = &m_local;
    bool m_nulDiscard = false;
};
