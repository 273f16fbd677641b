/*
 * Reads and writes the master side of the pseudo-terminal. read waits with poll and splits each
 * packet-mode read into data or a flush notice; write loops until every byte has gone through the
 * non-blocking descriptor, or gives up.
 */
#include "PtyMaster.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

PtyMaster::Chunk PtyMaster::read(int timeoutMs)
{
    Chunk chunk;
    pollfd pfd{m_pty.masterFd(), POLLIN | POLLPRI, 0};
    // A timeout and a poll error both give an empty chunk; callers cannot tell them apart.
    if (::poll(&pfd, 1, timeoutMs) <= 0)
        return chunk;
    char buffer[4096];
    const ssize_t n = ::read(m_pty.masterFd(), buffer, sizeof buffer);
    if (n <= 0)
        return chunk;
    // Packet mode: a leading zero byte marks data; otherwise the byte is a set
    // of status bits and nothing follows it.
    if (buffer[0] == TIOCPKT_DATA) {
        // Drops the packet-mode header byte and keeps the rest.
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
        const ssize_t n = ::write(m_pty.masterFd(), bytes.constData() + done, size_t(bytes.size() - done));
        if (n > 0) {
            done += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // When the buffer is full, waits up to 10 ms for room, at most 199 times (about two
        // seconds), then fails.
        if (n < 0 && errno == EAGAIN && ++stalls < 200) {
            pollfd pfd{m_pty.masterFd(), POLLOUT, 0};
            ::poll(&pfd, 1, 10);
            continue;
        }
        // A zero-byte write or any other error fails, and part of the bytes may already be
        // written.
        return false;
    }
    return true;
}
