#pragma once

#include "SimDevice.h"

#include <QByteArray>
#include <QList>

// The server's side of Telnet Com Port Control (RFC 2217) in front of a
// device, as a serial device server speaks it: it agrees to be controlled and
// to 8-bit data, answers each Com Port Control command with its own code plus
// 100 (the value it set), strips the Telnet commands from what the tool sends
// and doubles the byte 255 in what the device sends.
class SimTelnet : public SimDevice {
public:
    explicit SimTelnet(SimDevice &inner) : m_inner(inner) {}

    void receive(const char *data, std::size_t size, TimePoint now) override;
    QByteArray takeDue(TimePoint now) override;
    std::optional<TimePoint> nextDue() const override;

    // Every Com Port Control command received: its code and value bytes.
    const QList<QByteArray> &commands() const { return m_commands; }
    // The line as last set: "9600 8N1", or "" before the tool set it.
    QString lineSettings() const;

private:
    void negotiate(unsigned char verb, unsigned char option);
    void command(const QByteArray &body);

    enum class State { Data, Iac, Verb, Sub, SubIac };
    SimDevice &m_inner;
    State m_state = State::Data;
    unsigned char m_verb = 0;
    QByteArray m_sub;
    QByteArray m_replies; // Telnet answers, due at once
    QList<QByteArray> m_commands;
    quint32 m_baud = 0;
    int m_dataBits = 0, m_parity = 0, m_stopBits = 0;
};
