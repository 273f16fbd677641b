#pragma once

#include <QString>

#include <atomic>

class SimDevice;

// Moves bytes between a descriptor (a pseudo-terminal master or a serial
// device) and the simulator core (or the modem in front of it): reads what arrives, writes each output byte
// when it falls due. Sleeps in ppoll until the next byte is due or input
// arrives, so an idle simulator uses no CPU.
class SimRunner {
public:
    SimRunner(SimDevice &core, int fd) : m_core(core), m_fd(fd) {}

    // Opens a serial device raw at 9600,n,8,1; -1 with the reason on failure.
    static int openDevice(const QString &path, QString *error);

    // A listening TCP socket on HOST:PORT (port 0: any free port); -1 with the
    // reason on failure. boundPort tells the port it got.
    static int listenOn(const QString &hostPort, quint16 *boundPort, QString *error);
    // The next connection to the listening socket, or -1 once stop is set.
    static int acceptClient(int listenFd, const std::atomic<bool> &stop);

    // Runs until stop is set (checked at least every 100 ms) or the descriptor
    // fails; 0 when stopped or the other end closed a network connection, 1 on
    // failure.
    int run(const std::atomic<bool> &stop, bool verbose = false);

private:
    SimDevice &m_core;
    int m_fd;
};
