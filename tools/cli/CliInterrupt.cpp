#include "CliInterrupt.h"

#include <QFile>

#include <array>
#include <csignal>
#include <cstring>

#include <unistd.h>

namespace {
constexpr std::size_t kPathSize = 4096;
constexpr std::array kSignals{SIGINT, SIGTERM, SIGHUP};
// The working copy and the journal files SQLite may keep beside it.
constexpr std::array kSuffixes{"", "-journal", "-wal", "-shm"};
std::array<std::array<char, kPathSize>, kSuffixes.size()> g_files{};
std::array<char, kPathSize> g_marker{};
volatile std::sig_atomic_t g_armed = 0;

void onSignal(int signalNumber)
{
    if (g_armed && ::access(g_marker.data(), F_OK) != 0)
        for (const auto &file : g_files)
            ::unlink(file.data());
    // The handler was reset to the default on entry (SA_RESETHAND): the
    // signal, raised again, ends the process once this handler returns.
    ::raise(signalNumber);
}

bool copyPath(std::array<char, kPathSize> &to, const QByteArray &path)
{
    if (path.size() >= qsizetype(kPathSize))
        return false;
    std::memcpy(to.data(), path.constData(), std::size_t(path.size()) + 1);
    return true;
}
} // namespace

namespace CliInterrupt {
void install()
{
    for (const int signalNumber : kSignals) {
        struct sigaction action {};
        action.sa_handler = &onSignal;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESETHAND;
        ::sigaction(signalNumber, &action, nullptr);
    }
}

void arm(const QString &workingCopy, const QString &marker)
{
    g_armed = 0;
    const QByteArray base = QFile::encodeName(workingCopy);
    for (std::size_t i = 0; i < kSuffixes.size(); ++i)
        if (!copyPath(g_files[i], base + kSuffixes[i]))
            return;
    if (copyPath(g_marker, QFile::encodeName(marker)))
        g_armed = 1;
}
} // namespace CliInterrupt
