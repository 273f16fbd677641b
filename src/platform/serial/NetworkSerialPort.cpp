#include "platform/serial/NetworkSerialPort.h"

#include <QLoggingCategory>
#include <QUrl>

#include <chrono>

namespace {
Q_LOGGING_CATEGORY(lcNetworkPort, "linnet.serial.network")

constexpr quint32 kBaudRate = 9600;
// Time to hand a frame to the network; the server's line paces it afterwards.
constexpr int kWriteMs = 5000;

// Rounds up, so 0.2 ms left gives a 1 ms wait rather than a zero poll; a deadline already past
// gives 0.
int msUntil(Clock::TimePoint deadline)
{
    using namespace std::chrono;
    const auto left = ceil<milliseconds>(deadline - steady_clock::now()).count();
    return left > 0 ? int(left) : 0;
}
} // namespace

NetworkSerialPort::Address NetworkSerialPort::parse(const QString &device)
{
    Address address;
    const QUrl url(device, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != QLatin1String("tcp") && scheme != QLatin1String("rfc2217")) ||
        !url.path().isEmpty() || !url.userInfo().isEmpty() || url.port() <= 0)
        return address;
    address.rfc2217 = scheme == QLatin1String("rfc2217");
    address.host = url.host();
    address.port = quint16(url.port());
    return address;
}

QString NetworkSerialPort::Address::text() const
{
    const QString shownHost = host.contains(QLatin1Char(':')) ? QLatin1Char('[') + host + QLatin1Char(']') : host;
    return (rfc2217 ? QStringLiteral("rfc2217://") : QStringLiteral("tcp://")) + shownHost + QLatin1Char(':') +
           QString::number(port);
}

bool NetworkSerialPort::isNetworkDevice(const QString &device)
{
    return device.startsWith(QLatin1String("tcp://"), Qt::CaseInsensitive) ||
           device.startsWith(QLatin1String("rfc2217://"), Qt::CaseInsensitive);
}

NetworkSerialPort::NetworkSerialPort() = default;

NetworkSerialPort::~NetworkSerialPort()
{
    close();
}

QString NetworkSerialPort::where() const
{
    return QStringLiteral("%1:%2").arg(m_address.host).arg(m_address.port);
}

bool NetworkSerialPort::open(const QString &device, int handshaking)
{
    close();
    m_failure.clear();
    m_device = device;
    m_address = parse(device);
    // A fresh Telnet state for each connection, so nothing agreed with an earlier server carries
    // over.
    m_telnet = TelnetComPort();
    if (!m_address.valid()) {
        m_failure = QStringLiteral("Cannot open %1: a network port is written tcp://HOST:PORT or "
                                   "rfc2217://HOST:PORT, with a port number from 1 to 65535.")
                        .arg(device);
        return false;
    }
    // connectTo() writes its own failure text.
    if (!connectTo(m_address))
        return false;
    if (m_address.rfc2217 && !negotiate(handshaking)) {
        close();
        return false;
    }
    // Data the server sent during negotiation was appended to the buffer; it is dropped here so
    // reading starts empty.
    m_input.clear();
    m_readPos = 0;
    m_lost = false;
    return true;
}

bool NetworkSerialPort::connectTo(const Address &address)
{
    // The socket becomes the member only once it is connected, so a failed attempt leaves m_socket
    // empty and isOpen() false.
    auto socket = std::make_unique<QTcpSocket>();
    socket->connectToHost(address.host, address.port);
    if (!socket->waitForConnected(kConnectMs)) {
        const QString head = QStringLiteral("Cannot open %1: ").arg(m_device);
        switch (socket->error()) {
        case QAbstractSocket::ConnectionRefusedError:
            m_failure = head + QStringLiteral("the serial server %1 refused the connection (is the port number "
                                              "right, and is the server's port free?).")
                                   .arg(where());
            break;
        case QAbstractSocket::HostNotFoundError:
            m_failure = head + QStringLiteral("the host name %1 is not known (check its spelling, or give the "
                                              "server's address).")
                                   .arg(address.host);
            break;
        case QAbstractSocket::SocketTimeoutError:
            m_failure = head + QStringLiteral("the serial server %1 did not answer within %2 s (is it switched on "
                                              "and on this network?).")
                                   .arg(where())
                                   .arg(kConnectMs / 1000);
            break;
        default:
            m_failure =
                head + QStringLiteral("no connection to the serial server %1: %2").arg(where(), socket->errorString());
            break;
        }
        return false;
    }
    // Each frame and each ACK goes out at once, not held back to fill a packet.
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Keep-alive lets the system notice a server that vanished without closing the connection.
    socket->setSocketOption(QAbstractSocket::KeepAliveOption, 1);
    m_socket = std::move(socket);
    return true;
}

bool NetworkSerialPort::negotiate(int handshaking)
{
    using namespace std::chrono;
    const QString head = QStringLiteral("Cannot open %1: ").arg(m_device);
    // One deadline covers the whole negotiation, both waits together.
    const auto deadline = steady_clock::now() + milliseconds(kNegotiationMs);
    if (!sendRaw(TelnetComPort::greeting())) {
        m_failure = head + QStringLiteral("the connection to %1 failed while it was set up.").arg(where());
        return false;
    }
    // The settings follow the server's agreement to be controlled.
    while (!m_telnet.comPortAccepted() && !m_telnet.comPortRefused() && !m_lost && msUntil(deadline) > 0)
        takeReceived(msUntil(deadline));
    // If the server refused or never answered, no settings are sent, and the check below reports
    // the missing support.
    if (m_telnet.comPortAccepted()) {
        // Only RTS/CTS handshaking is passed on as true, every other value as false; the next wait
        // is for the server to report the baud rate it set.
        sendRaw(TelnetComPort::lineSettings(kBaudRate, handshaking == HandshakeRtsCts));
        while (!m_telnet.serverBaudRate() && !m_lost && msUntil(deadline) > 0)
            takeReceived(msUntil(deadline));
    }
    // A closed connection is reported before missing support, since a server busy with another
    // client may hang up instead of refusing.
    if (m_lost) {
        m_failure = head + QStringLiteral("the serial server %1 closed the connection while it was set up (is "
                                          "its port in use by another client?).")
                               .arg(where());
        return false;
    }
    if (!m_telnet.comPortAccepted() || !m_telnet.serverBaudRate()) {
        m_failure = head + QStringLiteral("the server %1 does not take Telnet Com Port Control (RFC 2217). If it "
                                          "passes raw bytes, use tcp://%1 and set its port to 9600 8N1 there.")
                               .arg(where());
        return false;
    }
    // A server may take the request and still set another rate, e.g. 19200; the link runs only at
    // kBaudRate, so that is a failure.
    if (*m_telnet.serverBaudRate() != kBaudRate) {
        m_failure = head + QStringLiteral("the serial server %1 set its line to %2 baud instead of 9600.")
                               .arg(where())
                               .arg(*m_telnet.serverBaudRate());
        return false;
    }
    // Whatever the server's line received before the settings is stale.
    sendRaw(TelnetComPort::command(TelnetComPort::PurgeData, TelnetComPort::PurgeReceive));
    return true;
}

void NetworkSerialPort::close()
{
    if (!m_socket)
        return;
    // Pending output is sent first so the last frame is not cut off, and the wait for the
    // disconnection is bounded at one second.
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        drainOutput();
        m_socket->disconnectFromHost();
        if (m_socket->state() != QAbstractSocket::UnconnectedState)
            m_socket->waitForDisconnected(1000);
    }
    // abort() then drops whatever is left, whatever state the socket is in.
    m_socket->abort();
    m_socket.reset();
    m_input.clear();
    m_readPos = 0;
}

bool NetworkSerialPort::isOpen() const
{
    return m_socket && !m_lost && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool NetworkSerialPort::takeReceived(int ms)
{
    if (!m_socket)
        return false;
    // A wait of 0 ms only polls. A timeout while still connected just means nothing came; any
    // other state marks the connection lost, with a warning the first time only.
    if (m_socket->bytesAvailable() == 0 && !m_socket->waitForReadyRead(ms)) {
        if (m_socket->state() != QAbstractSocket::ConnectedState) {
            if (!m_lost)
                qCWarning(lcNetworkPort).noquote()
                    << "the connection to" << where() << "ended:" << m_socket->errorString();
            m_lost = true;
        }
        return false;
    }
    const QByteArray raw = m_socket->readAll();
    if (!m_address.rfc2217) {
        appendReceived(raw);
        return !raw.isEmpty();
    }
    // decode() keeps the answers to Telnet commands, and they go back to the server at once. The
    // result counts only data bytes, so a packet holding nothing but commands counts as nothing
    // received.
    const QByteArray data = m_telnet.decode(raw);
    if (const QByteArray replies = m_telnet.takeReplies(); !replies.isEmpty())
        sendRaw(replies);
    appendReceived(data);
    return !data.isEmpty();
}

void NetworkSerialPort::appendReceived(const QByteArray &data)
{
    // The consumed front is cut off only here, when new data comes, so each read is just an index
    // step.
    if (m_readPos > 0) {
        m_input.remove(0, m_readPos);
        m_readPos = 0;
    }
    bool overflow = false;
    for (const char c : data) {
        if (c == '\0' && m_nulDiscard)
            continue;
        // Once the buffer holds kInputBufferSize bytes the rest of the packet is dropped, and one
        // EventRxOverflow is raised for that packet.
        if (m_input.size() >= kInputBufferSize) {
            overflow = true;
            break;
        }
        m_input.append(c);
    }
    if (overflow)
        raiseEvent(EventRxOverflow);
}

bool NetworkSerialPort::sendRaw(const QByteArray &bytes)
{
    if (!m_socket || m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    // A short write counts as failure; after it, the loop blocks until the socket has handed every
    // byte on, failing on the first kWriteMs without progress.
    if (m_socket->write(bytes) != bytes.size())
        return false;
    while (m_socket->bytesToWrite() > 0) {
        if (!m_socket->waitForBytesWritten(kWriteMs))
            return false;
    }
    return true;
}

bool NetworkSerialPort::write(const QByteArray &data)
{
    if (!isOpen())
        return false;
    return sendRaw(m_address.rfc2217 ? TelnetComPort::escape(data) : data);
}

qint64 NetworkSerialPort::bytesWaiting()
{
    if (!isOpen())
        return 0;
    // A zero wait pulls in what the socket already holds before the unread bytes are counted.
    takeReceived(0);
    return m_input.size() - m_readPos;
}

std::optional<char> NetworkSerialPort::readByte(Clock::TimePoint deadline)
{
    for (;;) {
        // Buffered bytes are served first, even after the connection is lost.
        if (m_readPos < m_input.size())
            return m_input.at(m_readPos++);
        if (!isOpen())
            return std::nullopt;
        const int ms = msUntil(deadline);
        // With time left, a call that brought no data loops and waits again; only when no time is
        // left does the read give up, so a packet of only Telnet commands does not end it early.
        if (!takeReceived(ms) && ms == 0)
            return std::nullopt;
    }
}

void NetworkSerialPort::awaitBytes(qint64 count, Clock::TimePoint deadline)
{
    // The server delivers in packets: wait for the bytes themselves.
    while (isOpen() && m_input.size() - m_readPos < count && msUntil(deadline) > 0)
        takeReceived(msUntil(deadline));
}

void NetworkSerialPort::clearInput()
{
    // Bytes the socket already holds are pulled in before clearing, so they are discarded too
    // instead of read later.
    if (isOpen())
        takeReceived(0);
    m_input.clear();
    m_readPos = 0;
}

void NetworkSerialPort::drainOutput()
{
    // Unlike sendRaw(), a timeout here just stops the wait; bytes still queued are left to the
    // socket.
    if (m_socket && m_socket->state() == QAbstractSocket::ConnectedState)
        while (m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(kWriteMs)) {
        }
}

bool NetworkSerialPort::setDtr(bool on)
{
    // A raw TCP server has no way to be told; an RFC 2217 server sets its line.
    if (!isOpen() || !m_address.rfc2217)
        return false;
    // True means the command was sent, not that the server confirmed the line change.
    return sendRaw(TelnetComPort::command(TelnetComPort::SetControl,
                                          on ? TelnetComPort::ControlDtrOn : TelnetComPort::ControlDtrOff));
}
