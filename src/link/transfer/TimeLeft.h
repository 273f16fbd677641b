#pragma once

#include <QString>

#include <deque>
#include <optional>
#include <utility>

// Estimates how long a transfer has left from the bytes it still has to
// exchange and the pace measured so far. Fed the transfer's total (which a
// receive may revise as records come), the bytes exchanged and the time since
// the transfer began; the estimate is smoothed so the display does not jump
// with each message. No estimate before a tenth of the transfer is done,
// before any time has passed, or while nothing is known of the total.
class TimeLeft {
public:
    // The share of the transfer that must be done before the pace is trusted.
    static constexpr double kFirstShare = 0.10;
    // The stretch of the transfer the pace is measured over, the latest.
    static constexpr double kPaceShare = 0.05;

    void setTotal(qint64 bytes) { m_total = bytes; }
    qint64 total() const { return m_total; }
    // bytes: exchanged so far; elapsedMs: since the transfer began.
    void update(qint64 bytes, qint64 elapsedMs);
    // Milliseconds left, or nothing while there is no estimate.
    std::optional<qint64> remainingMs() const;
    // Whole seconds left (rounded up), or nothing.
    std::optional<int> seconds() const;

    // What the user reads: "About 12 s left", "About 2 min 30 s left".
    static QString text(int seconds);

private:
    qint64 m_total = 0;
    qint64 m_done = 0;
    qint64 m_elapsed = 0;
    // The expected end of the transfer (ms since its start), smoothed.
    std::optional<double> m_end;
    // (bytes, ms) of the latest updates, the oldest a pace stretch back.
    std::deque<std::pair<qint64, qint64>> m_samples;
};
