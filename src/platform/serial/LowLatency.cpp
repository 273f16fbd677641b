/*
 * Turns on the low-latency bit in a serial driver's flags through the get and set serial ioctls,
 * and records whether this call was the one that turned it on. Only in that case does giveBack()
 * clear the bit again, and only once.
 */
#include "platform/serial/LowLatency.h"

#include <cerrno>
#include <cstring>

#include <linux/serial.h>
#include <sys/ioctl.h>

LowLatency LowLatency::ask(int fd)
{
    LowLatency result;
    serial_struct serial{};
    // The system's text for errno is kept as the refusal, and the outcome stays Refused.
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0) {
        result.m_refusal = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    if (serial.flags & ASYNC_LOW_LATENCY) {
        result.m_outcome = Outcome::AlreadySet;
        return result;
    }
    // The flags from before the change are kept; only their low-latency bit is used later.
    result.m_flagsBefore = serial.flags;
    serial.flags |= ASYNC_LOW_LATENCY;
    // A driver that can report its flags may still refuse to set them, which is again Refused.
    if (::ioctl(fd, TIOCSSERIAL, &serial) != 0) {
        result.m_refusal = QString::fromLocal8Bit(std::strerror(errno));
        return result;
    }
    result.m_outcome = Outcome::Set;
    return result;
}

QString LowLatency::describe() const
{
    switch (m_outcome) {
    case Outcome::Set: return QStringLiteral("low latency set");
    case Outcome::AlreadySet: return QStringLiteral("low latency was set already");
    case Outcome::Refused: break;
    }
    return QStringLiteral("low latency refused by the driver (%1)").arg(m_refusal);
}

void LowLatency::giveBack(int fd)
{
    if (m_outcome != Outcome::Set)
        return;
    m_outcome = Outcome::AlreadySet; // once only
    serial_struct serial{};
    // If the flags cannot be read now, nothing is written back and the bit stays on.
    if (::ioctl(fd, TIOCGSERIAL, &serial) != 0)
        return;
    // Only our bit: another setting changed meanwhile stays as it is now.
    serial.flags = (serial.flags & ~ASYNC_LOW_LATENCY) | (m_flagsBefore & ASYNC_LOW_LATENCY);
    ::ioctl(fd, TIOCSSERIAL, &serial);
}
