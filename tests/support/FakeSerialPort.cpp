/*
 * Plays the far end of a serial line on a manual clock. write() records the data and schedules any
 * reply as a timed arrival. deliverUntil() moves arrivals that are due into the input buffer, and
 * readers jump the clock forward instead of waiting.
 */
#include "FakeSerialPort.h"

#include <algorithm>

bool FakeSerialPort::open(const QString &device, int handshaking)
{
    m_device = device;
    m_handshaking = handshaking;
    // A queued failure applies to one open only, and the port stays closed.
    if (!m_failOpen.isEmpty()) {
        m_failure = m_failOpen;
        m_failOpen.clear();
        return false;
    }
    m_failure.clear();
    ++m_openCount;
    m_open = true;
    m_input.clear();
    return true;
}

bool FakeSerialPort::write(const QByteArray &data)
{
    if (!m_open)
        return false;
    m_writes.append(data);
    // A queued reply is used even when it is empty, and then the responder is not asked.
    if (!m_replies.empty()) {
        const Reply reply = m_replies.front();
        m_replies.pop_front();
        if (!reply.bytes.isEmpty())
            arrive(m_clock.now() + reply.after, reply.bytes);
    } else if (m_responder) {
        const QByteArray answer = m_responder(data);
        if (!answer.isEmpty())
            arrive(m_clock.now(), answer);
    }
    return true;
}

void FakeSerialPort::arrive(Clock::TimePoint t, const QByteArray &bytes)
{
    // upper_bound places the new arrival after any with the same time, so arrivals due at once
    // keep their order.
    const auto later = std::upper_bound(m_arrivals.begin(), m_arrivals.end(), t,
                                        [](Clock::TimePoint at, const Arrival &a) { return at < a.at; });
    m_arrivals.insert(later, {t, bytes});
}

void FakeSerialPort::deliverUntil(Clock::TimePoint t)
{
    while (!m_arrivals.empty() && m_arrivals.front().at <= t) {
        for (const char c : m_arrivals.front().bytes) {
            if (c == '\0' && m_nulDiscard)
                continue;
            // Discarded NULs never reach the buffer, and bytes beyond kInputBufferSize are
            // dropped.
            if (m_input.size() < kInputBufferSize)
                m_input.append(c);
        }
        m_arrivals.pop_front();
    }
}

qint64 FakeSerialPort::bytesWaiting()
{
    if (!m_open)
        return 0;
    deliverUntil(m_clock.now());
    return m_input.size();
}

std::optional<char> FakeSerialPort::readByte(Clock::TimePoint deadline)
{
    if (!m_open)
        return std::nullopt;
    deliverUntil(m_clock.now());
    // Jumps the clock to each arrival in turn, since one may bring only discarded NULs. A read
    // that times out leaves the clock at the deadline.
    while (m_input.isEmpty() && !m_arrivals.empty() && m_arrivals.front().at <= deadline) {
        m_clock.advanceTo(m_arrivals.front().at);
        deliverUntil(m_clock.now());
    }
    if (m_input.isEmpty()) {
        m_clock.advanceTo(deadline);
        return std::nullopt;
    }
    const char c = m_input.front();
    m_input.remove(0, 1);
    return c;
}

void FakeSerialPort::clearInput()
{
    // Bytes already due are delivered first so they are cleared too; later arrivals stay queued.
    deliverUntil(m_clock.now());
    m_input.clear();
}
