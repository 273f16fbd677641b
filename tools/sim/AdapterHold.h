#pragma once

#include "SimDevice.h"

#include <chrono>

// A USB-serial adapter's receive side in front of a device: the adapter does
// not pass each byte from the line on to the computer at once, but collects
// them and sends them when its latency timer runs out after the first byte
// of a batch, or when a USB packet is full. A short reply (an ACK) thus
// reaches the tool a whole timer late; a long one in timer-sized pieces.
// Bytes from the tool pass straight through, as an adapter's transmit side does.
class AdapterHold : public SimDevice {
public:
    // Payload bytes of one USB packet of the common adapters (64 less 2 of status).
    static constexpr qsizetype kPacketPayload = 62;

    AdapterHold(SimDevice &inner, std::chrono::milliseconds latency) : m_inner(inner), m_latency(latency) {}

    void receive(const char *data, std::size_t size, TimePoint now) override { m_inner.receive(data, size, now); }
    QByteArray takeDue(TimePoint now) override;
    std::optional<TimePoint> nextDue() const override;

private:
    SimDevice &m_inner;
    std::chrono::milliseconds m_latency;
    QByteArray m_held;
    TimePoint m_releaseAt{};
};
