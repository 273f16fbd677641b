/*
 * Holds the wrapped device's output and releases it in batches. Held bytes leave all at once when
 * the latency timer has run out, or 62 at a time while it is still running. nextDue reports the
 * earlier of the inner device's next byte and the release time.
 */
#include "AdapterHold.h"

#include <algorithm>

QByteArray AdapterHold::takeDue(TimePoint now)
{
    const QByteArray fresh = m_inner.takeDue(now);
    if (!fresh.isEmpty()) {
        // The timer starts with the first byte the adapter holds.
        if (m_held.isEmpty())
            m_releaseAt = now + m_latency;
        m_held += fresh;
    }
    if (m_held.isEmpty() || (now < m_releaseAt && m_held.size() < kPacketPayload))
        return {};
    // With the timer still running, only a full packet leaves. For example, 70 held bytes give 62
    // now, and the other 8 wait a fresh timer.
    const qsizetype count = now < m_releaseAt ? kPacketPayload : m_held.size();
    const QByteArray out = m_held.left(count);
    m_held.remove(0, count);
    if (!m_held.isEmpty())
        m_releaseAt = now + m_latency;
    return out;
}

std::optional<SimDevice::TimePoint> AdapterHold::nextDue() const
{
    const std::optional<TimePoint> inner = m_inner.nextDue();
    if (m_held.isEmpty())
        return inner;
    return inner ? std::min(*inner, m_releaseAt) : m_releaseAt;
}
