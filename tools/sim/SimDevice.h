#pragma once

#include <QByteArray>

#include <chrono>
#include <optional>

// The far end of the simulator's line without any I/O: bytes from the tool go
// in with the time they were read, bytes to the tool come out when due. The
// controller core is one; the modem in front of it another.
class SimDevice {
public:
    using TimePoint = std::chrono::steady_clock::time_point;

    virtual ~SimDevice() = default;
    virtual void receive(const char *data, std::size_t size, TimePoint now) = 0;
    // Bytes due at or before now, in order.
    virtual QByteArray takeDue(TimePoint now) = 0;
    virtual std::optional<TimePoint> nextDue() const = 0;
};
