#pragma once

#include <QDateTime>

#include <chrono>
#include <thread>

// Time source for time-outs (steady) and for dates written to logs (wall clock).
// Tests inject a fake so retry loops run without sleeping.
class Clock {
public:
    using TimePoint = std::chrono::steady_clock::time_point;
    virtual ~Clock() = default;
    virtual TimePoint now() const = 0;
    virtual QDateTime wallNow() const = 0;
    // Waits that long (the modem's DTR and settling pauses). A test clock
    // moves itself instead, so a wait of seconds costs no real time.
    virtual void sleepFor(std::chrono::milliseconds duration) { std::this_thread::sleep_for(duration); }
};

class SystemClock : public Clock {
public:
    TimePoint now() const override { return std::chrono::steady_clock::now(); }
    QDateTime wallNow() const override { return QDateTime::currentDateTime(); }
    static SystemClock &instance()
    {
        static SystemClock clock;
        return clock;
    }
};
