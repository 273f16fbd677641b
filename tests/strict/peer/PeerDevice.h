#pragma once

#include <QByteArray>
#include <QByteArrayView>

#include <chrono>
#include <functional>

// One device on the peer's side of the line (the controller, or a modem in
// front of it). The peer's thread feeds it what the tool wrote and calls tick
// every few milliseconds for its timers; it writes through its output.
class PeerDevice {
public:
    using Clock = std::chrono::steady_clock;
    using Output = std::function<void(const QByteArray &)>;

    virtual ~PeerDevice() = default;

    void setOutput(Output output) { m_output = std::move(output); }

    virtual void receive(QByteArrayView bytes, Clock::time_point now) = 0;
    // The tool threw away what it had written and the peer had not read yet.
    virtual void toolDiscardedOutput(Clock::time_point) {}
    virtual void tick(Clock::time_point now) = 0;
    // Something is still to come from this side (a scheduled write, a repeat).
    virtual bool busy() const = 0;
    // The call that carried this device's line dropped: what was under way
    // with the tool is over, and nothing of it reaches the tool any more.
    virtual void lineDropped(Clock::time_point) {}
    // The session is over: records what was left undone.
    virtual void finish(Clock::time_point now) = 0;

protected:
    void send(const QByteArray &bytes) const
    {
        if (m_output)
            m_output(bytes);
    }

private:
    Output m_output;
};
