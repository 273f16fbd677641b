/*
 * Runs the strict controller, or a strict modem in front of it, against the tool over a
 * pseudo-terminal on a thread of its own. That thread polls the master side and passes each chunk
 * and a tick to the front device under m_mutex. The devices' output callbacks write back to the
 * pty with that lock already held. m_lastTraffic records the last byte in either direction, so
 * stop() can wait for a quiet line before it ends the thread and asks each device to finish.
 */
#include "StrictPeer.h"

#include <QFile>

using namespace std::chrono;

namespace {
// The line counts as quiet after this long without a byte either way.
constexpr milliseconds kQuiet{300};
// stop() waits at most this long for the line to fall quiet.
constexpr milliseconds kSettleLimit{8000};
// The wait given to each pty read in run(); the front device is ticked once per read, data or not.
constexpr int kPollMs = 5;
} // namespace

StrictPeer::StrictPeer(ControllerOptions controller, std::optional<ModemOptions> modem)
    : m_lastTraffic(PeerDevice::Clock::now())
{
    // With no pty nothing is built and m_front stays null, so stop() returns at once and
    // controller() and modem() give empty results.
    if (!m_pty.isValid()) {
        m_log.violation(QStringLiteral("no pseudo-terminal: ") + m_pty.error());
        return;
    }
    if (modem)
        controller.behindModem = true;
    m_controller = std::make_unique<StrictController>(std::move(controller), m_log);
    // The controller is built first because the modem holds a reference to it; the controller's
    // output then feeds the modem, and only the modem writes to the pty.
    if (modem) {
        m_modem = std::make_unique<StrictModem>(std::move(*modem), *m_controller, m_log);
        m_controller->setOutput([this](const QByteArray &bytes) { m_modem->fromDevice(bytes); });
        m_modem->setOutput([this](const QByteArray &bytes) { write(QStringLiteral("modem"), bytes); });
        m_front = m_modem.get();
    } else {
        m_controller->setOutput([this](const QByteArray &bytes) { write(QStringLiteral("controller"), bytes); });
        m_front = m_controller.get();
    }
    // Started last, once m_front and every output callback are set, because run() uses them
    // straight away.
    m_thread = std::jthread([this](std::stop_token stop) { run(stop); });
}

StrictPeer::~StrictPeer()
{
    stop();
}

void StrictPeer::run(std::stop_token stop)
{
    while (!stop.stop_requested()) {
        // The read happens outside the lock, so settled() and the result getters are not held up
        // by its wait; all device work below runs under m_mutex.
        const PtyMaster::Chunk chunk = m_pty.read(kPollMs);
        QMutexLocker lock(&m_mutex);
        const auto now = PeerDevice::Clock::now();
        if (chunk.outputDiscarded) {
            m_log.note(QStringLiteral("the tool discarded its unsent output"));
            m_front->toolDiscardedOutput(now);
        }
        if (!chunk.data.isEmpty()) {
            m_lastTraffic = now;
            m_log.wire(QStringLiteral("tool"), chunk.data);
            m_front->receive(chunk.data, now);
        }
        // Ticks on every pass, with or without data, so the devices can act on time-outs.
        m_front->tick(now);
    }
}

void StrictPeer::write(const QString &who, const QByteArray &bytes)
{
    // Called on the peer's thread with the lock held.
    m_lastTraffic = PeerDevice::Clock::now();
    m_log.wire(who, bytes);
    if (!m_pty.write(bytes))
        m_log.note(QStringLiteral("write to the pseudo-terminal failed"));
}

bool StrictPeer::settled() const
{
    QMutexLocker lock(&m_mutex);
    return PeerDevice::Clock::now() - m_lastTraffic >= kQuiet && !m_front->busy();
}

void StrictPeer::stop()
{
    if (m_stopped || !m_front)
        return;
    m_stopped = true;
    // Polls every 20 ms for at most kSettleLimit, then stops anyway, so a device still busy is
    // finished in that state.
    const auto limit = PeerDevice::Clock::now() + kSettleLimit;
    while (!settled() && PeerDevice::Clock::now() < limit)
        std::this_thread::sleep_for(milliseconds(20));
    m_thread.request_stop();
    m_thread.join();
    // Called after the join, when no other thread touches the devices.
    m_front->finish(PeerDevice::Clock::now());
    // STRICT_PEER_TRANSCRIPT=FILE appends every session's whole transcript to FILE.
    const QString dump = qEnvironmentVariable("STRICT_PEER_TRANSCRIPT");
    QFile file(dump);
    // An unset variable gives an empty name, and then no file is opened.
    if (!dump.isEmpty() && file.open(QIODevice::Append | QIODevice::Text))
        file.write((m_log.transcript().join(u'\n') + QStringLiteral("\n----\n")).toUtf8());
}

ControllerResults StrictPeer::controller() const
{
    QMutexLocker lock(&m_mutex);
    return m_controller ? m_controller->results() : ControllerResults{};
}

ModemResults StrictPeer::modem() const
{
    QMutexLocker lock(&m_mutex);
    return m_modem ? m_modem->results() : ModemResults{};
}
