/*
 * Connects the simulated controller to a real descriptor: it opens a serial device raw, or listens
 * on TCP and accepts one client at a time, and run then moves bytes between that descriptor and a
 * SimDevice. run sleeps in ppoll for the shorter of 100 ms and the time until the device's next
 * byte is due. It feeds whatever arrives to receive, stamped with the time it was read, then
 * writes everything takeDue hands back. Apart from end of input or a failing descriptor, the stop
 * flag is what ends the loop, so every wait is capped in order to notice it.
 */
#include "SimRunner.h"

#include "SimCore.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Longest sleep in any ppoll, so a stop flag that has been set is seen within this time.
constexpr auto kStopCheck = std::chrono::milliseconds(100);

// Logs traffic to stderr with printable ASCII as it is and every other byte as its decimal value
// in angle brackets; a carriage return, for example, becomes <13>.
void show(const char *direction, const QByteArray &bytes)
{
    QByteArray text;
    for (const char c : bytes) {
        if (c >= 32 && c < 127)
            text += c;
        else
            text += '<' + QByteArray::number(static_cast<unsigned char>(c)) + '>';
    }
    std::fprintf(stderr, "%s %s\n", direction, text.constData());
}
} // namespace

int SimRunner::openDevice(const QString &path, QString *error)
{
    // O_NOCTTY keeps the device from becoming the process's controlling terminal, and tcgetattr
    // doubles as the check that the path is a terminal at all.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (fd < 0 || ::tcgetattr(fd, &tio) != 0) {
        if (error)
            *error = QStringLiteral("cannot open ") + path + QStringLiteral(": ") +
                     QString::fromLocal8Bit(std::strerror(errno));
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    // cfmakeraw gives 8 data bits, no parity, and no echo or line editing; CLOCAL ignores the
    // modem control lines and CREAD turns the receiver on; the flush then drops bytes left from
    // before, so the controller starts on an empty line.
    tio.c_cflag |= CLOCAL | CREAD;
    ::tcsetattr(fd, TCSANOW, &tio);
    ::tcflush(fd, TCIOFLUSH);
    return fd;
}

int SimRunner::listenOn(const QString &hostPort, quint16 *boundPort, QString *error)
{
    const auto fail = [error, &hostPort](const QString &why, int fd) {
        if (error)
            *error = QStringLiteral("cannot listen on ") + hostPort + QStringLiteral(": ") + why;
        if (fd >= 0)
            ::close(fd);
        return -1;
    };
    // The last colon splits host from port, so "[::1]:4000" gives host ::1 once the brackets are
    // removed; a leading colon leaves no host and fails.
    const qsizetype colon = hostPort.lastIndexOf(QLatin1Char(':'));
    bool ok = false;
    const int port = colon > 0 ? hostPort.mid(colon + 1).toInt(&ok) : -1;
    QString host = colon > 0 ? hostPort.left(colon) : QString();
    if (host.startsWith(QLatin1Char('[')) && host.endsWith(QLatin1Char(']')))
        host = host.mid(1, host.size() - 2);
    if (!ok || port < 0 || port > 65535 || host.isEmpty())
        return fail(QStringLiteral("give HOST:PORT"), -1);
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    // The port is passed as a number; only the first address getaddrinfo returns is used.
    hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.toLocal8Bit().constData(), QByteArray::number(port).constData(), &hints, &found) != 0 ||
        !found)
        return fail(QStringLiteral("unknown host"), -1);
    const int fd = ::socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    const int on = 1;
    // SO_REUSEADDR lets a restarted simulator bind the same port while old connections linger in
    // TIME_WAIT.
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    const bool bound = fd >= 0 && ::bind(fd, found->ai_addr, found->ai_addrlen) == 0 && ::listen(fd, 4) == 0;
    ::freeaddrinfo(found);
    if (!bound)
        return fail(QString::fromLocal8Bit(std::strerror(errno)), fd);
    // With port 0 the kernel chose the port; getsockname reads it back, from sin6_port or sin_port
    // according to the address family.
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr *>(&address), &length);
    if (boundPort)
        *boundPort = ntohs(address.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port
                                                         : reinterpret_cast<sockaddr_in *>(&address)->sin_port);
    return fd;
}

int SimRunner::acceptClient(int listenFd, const std::atomic<bool> &stop)
{
    // Each poll waits at most 100 ms so that stop is seen; a failed accept simply waits again.
    while (!stop.load()) {
        pollfd pfd{listenFd, POLLIN, 0};
        const timespec timeout{0, 100'000'000};
        if (::ppoll(&pfd, 1, &timeout, nullptr) <= 0)
            continue;
        const int client = ::accept4(listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        if (client < 0)
            continue;
        // Each ACK and reply leaves at once, as from a serial server.
        const int on = 1;
        ::setsockopt(client, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        return client;
    }
    return -1;
}

int SimRunner::run(const std::atomic<bool> &stop, bool verbose)
{
    using namespace std::chrono;
    char buffer[4096];
    while (!stop.load()) {
        auto now = SimCore::Clock::now();
        nanoseconds wait = kStopCheck;
        // For example, a next byte due in 30 ms gives a 30 ms timeout, one already overdue gives
        // 0, and no pending output or output due later than 100 ms gives 100 ms.
        if (const auto due = m_core.nextDue())
            wait = std::clamp(duration_cast<nanoseconds>(*due - now), nanoseconds(0), nanoseconds(kStopCheck));
        // The wait is split into seconds and nanoseconds: 30 ms becomes {0, 30000000}.
        const timespec timeout{time_t(wait.count() / 1'000'000'000), long(wait.count() % 1'000'000'000)};
        pollfd pfd{m_fd, POLLIN, 0};
        const int ready = ::ppoll(&pfd, 1, &timeout, nullptr);
        // EINTR, as from SIGINT, falls through, so the stop flag is checked on the next turn.
        if (ready < 0 && errno != EINTR)
            return 1;
        // The time is taken again after the wait, so received bytes are stamped with when they
        // were read, not with when the sleep began.
        now = SimCore::Clock::now();
        if (ready > 0 && (pfd.revents & POLLIN)) {
            const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
            if (n < 0 && errno != EINTR && errno != EAGAIN)
                return 1;
            if (n == 0)
                return 0; // a network client closed its connection
            if (n > 0) {
                if (verbose)
                    show("<-", QByteArray(buffer, n));
                m_core.receive(buffer, std::size_t(n), now);
            }
        } else if (ready > 0 && (pfd.revents & (POLLHUP | POLLERR | POLLNVAL))) {
            return 1;
        }
        // Output is collected on every turn, whether the wake came from input, from the timeout or
        // from a signal.
        const QByteArray out = m_core.takeDue(SimCore::Clock::now());
        if (!out.isEmpty()) {
            if (verbose)
                show("->", out);
            qsizetype written = 0;
            // Writes until the whole output is out; a write interrupted by a signal counts as zero
            // bytes and is tried again.
            while (written < out.size()) {
                const ssize_t n = ::write(m_fd, out.constData() + written, std::size_t(out.size() - written));
                if (n < 0 && errno != EINTR)
                    return 1;
                written += std::max<ssize_t>(n, 0);
            }
        }
    }
    return 0;
}
