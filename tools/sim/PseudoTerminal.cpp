/*
 * Opens a pseudo-terminal pair and keeps both descriptors. The constructor stops at the first
 * failing step and records why in m_error; the destructor closes whichever descriptors were
 * opened.
 */
#include "PseudoTerminal.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal(Options options)
{
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC | (options.nonBlocking ? O_NONBLOCK : 0));
    if (m_master < 0 || ::grantpt(m_master) != 0 || ::unlockpt(m_master) != 0) {
        m_error = QStringLiteral("cannot open a pseudo-terminal: ") + QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    char name[128] = {};
    // ptsname_r writes the slave's name into our own buffer rather than a shared static one.
    if (::ptsname_r(m_master, name, sizeof name) != 0) {
        m_error = QStringLiteral("cannot name the pseudo-terminal");
        return;
    }
    m_slavePath = QString::fromLocal8Bit(name);
    // Failing to open the slave or read its attributes leaves m_slave or m_error set, so isValid
    // reports false.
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
    // A packet-mode failure only sets m_error: both descriptors stay open until destruction, but
    // isValid is false.
    if (options.packetMode && ::ioctl(m_master, TIOCPKT, &on) != 0)
        m_error = QStringLiteral("cannot put the pseudo-terminal in packet mode");
}

PseudoTerminal::~PseudoTerminal()
{
    if (m_slave >= 0)
        ::close(m_slave);
    if (m_master >= 0)
        ::close(m_master);
}
