#include "PtyMaster.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyMaster::PtyMaster()
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | O_NONBLOCK);
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_error = QStringLiteral("cannot open a pseudo-terminal: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    char name[128] = {};
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QStringLiteral("cannot name the pseudo-terminal");
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    m_slave = ::open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios tio{};
    if (m_slave < 0 || ::tcgetattr(m_slave, &tio) != 0) {
        m_error = QStringLiteral("cannot open ") + m_slavePath;
        return;
    }
    ::cfmakeraw(&tio);
    ::cfsetspeed(&tio, B9600);
    ::tcsetattr(m_slave, TCSANOW, &tio);
    int on = 1;
    if (::ioctl(m_master, TIOCPKT, &on) != 0)
        m_error = QStringLiteral("cannot put the pseudo-terminal in packet mode");
}

PtyMaster::~PtyMaster()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}

PtyMaster::Chunk PtyMaster::read(int timeoutMs)
{
    Chunk chunk;
    pollfd pfd{m_master, POLLIN | POLLPRI, 0};
    if (::poll(&pfd, 1, timeoutMs) <= 0)
        return chunk;
    char buffer[4096];
    const ssize_t n = ::read(m_master, buffer, sizeof buffer);
    if (n <= 0)
        return chunk;
    // Packet mode: a leading zero byte marks data; otherwise the byte is a set
    // of status bits and nothing follows it.
    if (buffer[0] == TIOCPKT_DATA) {
        chunk.data = QByteArray(buffer + 1, n - 1);
    } else {
        chunk.outputDiscarded = (buffer[0] & TIOCPKT_FLUSHWRITE) != 0;
        chunk.inputDiscarded = (buffer[0] & TIOCPKT_FLUSHREAD) != 0;
    }
    return chunk;
}

bool PtyMaster::write(const QByteArray &bytes)
{
    qsizetype done = 0;
    int stalls = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN && ++stalls < 200) {
            pollfd pfd{m_master, POLLOUT, 0};
            ::poll(&pfd, 1, 10);
            continue;
        }
        return false;
    }
    return true;
}
