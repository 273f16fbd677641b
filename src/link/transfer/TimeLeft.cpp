#include "link/transfer/TimeLeft.h"

#include <algorithm>
#include <cmath>

namespace {
// Weight of the newest end-time estimate against the smoothed one. The pace is
// measured over a twentieth of the transfer, so each message moves the raw
// estimate little; the smoothing takes out what is left of the jitter (a
// reply held by an adapter, a message retried after a NAK, a short message
// among long ones).
constexpr double kNewWeight = 0.2;
} // namespace

void TimeLeft::update(qint64 bytes, qint64 elapsedMs)
{
    m_done = bytes;
    m_elapsed = elapsedMs;
    if (m_total <= 0 || bytes <= 0 || elapsedMs <= 0 || double(bytes) < kFirstShare * double(m_total)) {
        m_end.reset();
        if (m_total <= 0 || bytes <= 0)
            m_samples.clear();
        else
            m_samples.emplace_back(bytes, elapsedMs); // the pace is measured from the start
        return;
    }
    // The pace over the latest stretch of the transfer (a twentieth of it):
    // a slow start (the controller preparing its first record, a modem
    // settling) does not weigh on the rest, and a change of pace shows soon.
    m_samples.emplace_back(bytes, elapsedMs);
    const double window = kPaceShare * double(m_total);
    while (m_samples.size() > 2 && double(bytes - m_samples[1].first) >= window)
        m_samples.pop_front();
    const auto &[fromBytes, fromMs] = m_samples.front();
    const bool windowed = bytes > fromBytes && elapsedMs > fromMs;
    const double msPerByte =
        windowed ? double(elapsedMs - fromMs) / double(bytes - fromBytes) : double(elapsedMs) / double(bytes);
    const double left = double(std::max<qint64>(0, m_total - bytes));
    const double end = double(elapsedMs) + left * msPerByte;
    // The first estimate stands alone; the rest are blended into it.
    m_end = m_end ? kNewWeight * end + (1 - kNewWeight) * *m_end : end;
}

std::optional<qint64> TimeLeft::remainingMs() const
{
    if (!m_end)
        return std::nullopt;
    // Nothing left to exchange: nothing left to wait for.
    if (m_done >= m_total)
        return 0;
    return std::max<qint64>(0, qint64(std::llround(*m_end)) - m_elapsed);
}

std::optional<int> TimeLeft::seconds() const
{
    const auto ms = remainingMs();
    if (!ms)
        return std::nullopt;
    return int((*ms + 999) / 1000);
}

QString TimeLeft::text(int seconds)
{
    if (seconds < 60)
        return QStringLiteral("About %1 s left").arg(std::max(1, seconds));
    // Above a minute, tens of seconds are as close as the pace allows.
    const int tens = (seconds + 5) / 10;
    const int minutes = tens / 6;
    const int rest = (tens % 6) * 10;
    if (rest == 0 || minutes >= 10)
        return QStringLiteral("About %1 min left").arg(rest >= 30 && minutes >= 10 ? minutes + 1 : minutes);
    return QStringLiteral("About %1 min %2 s left").arg(minutes).arg(rest);
}
