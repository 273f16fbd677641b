#pragma once

#include "platform/serial/SerialPort.h"
#include "platform/serial/TelnetComPort.h"

#include <QTcpSocket>

#include <memory>

// A serial port on a serial device server on the network, named
// tcp://HOST:PORT (raw TCP: the server passes bytes to its serial line as
// they are, set up on the server) or rfc2217://HOST:PORT (Telnet Com Port
// Control: this side sets 9600 8N1 and the flow control on the server's line,
// and the data is Telnet-escaped). The link uses it as any other port: the
// framing, the time-outs and the exchanges are the same.
//
// The QTcpSocket is made by open(), on the link thread, and waited on there
// without an event loop. A connection the server or the network ends closes
// the port, which the link reports as a lost device (naming the server).
class NetworkSerialPort : public SerialPort {
public:
    // How long a server may take to accept the connection, and to agree to
    // the line settings.
    static constexpr int kConnectMs = 5000;
    static constexpr int kNegotiationMs = 3000;

    struct Address {
        bool rfc2217 = false;
        QString host;
        quint16 port = 0;
        bool valid() const { return !host.isEmpty() && port != 0; }
        // The device name parse() reads back: SCHEME://HOST:PORT, an IPv6
        // address in brackets.
        QString text() const;
    };
    // tcp://HOST:PORT or rfc2217://HOST:PORT (HOST a name, an IPv4 address or
    // an IPv6 address in brackets); invalid for anything else.
    static Address parse(const QString &device);
    // True for a device named with one of the two schemes, valid or not.
    static bool isNetworkDevice(const QString &device);

    NetworkSerialPort();
    ~NetworkSerialPort() override;

    bool open(const QString &device, int handshaking) override;
    void close() override;
    bool isOpen() const override;
    QString openFailure() const override { return m_failure; }
    QString device() const override { return m_device; }

    bool write(const QByteArray &data) override;
    qint64 bytesWaiting() override;
    std::optional<char> readByte(Clock::TimePoint deadline) override;
    void awaitBytes(qint64 count, Clock::TimePoint deadline) override;
    void clearInput() override;
    void drainOutput() override;
    bool setDtr(bool on) override;
    void setNulDiscard(bool on) override { m_nulDiscard = on; }

private:
    bool connectTo(const Address &address);
    bool negotiate(int handshaking);
    // Reads what the socket holds, waiting up to ms for something to arrive;
    // false when nothing came. Marks the port lost when the connection ended.
    bool takeReceived(int ms);
    void appendReceived(const QByteArray &data);
    bool sendRaw(const QByteArray &bytes);
    QString where() const;

    std::unique_ptr<QTcpSocket> m_socket;
    Address m_address;
    TelnetComPort m_telnet;
    QByteArray m_input;
    qsizetype m_readPos = 0;
    bool m_nulDiscard = false;
    bool m_lost = false;
    QString m_failure;
    QString m_device;
};
