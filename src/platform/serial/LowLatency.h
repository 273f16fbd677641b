#pragma once

#include <QString>

// Asks a serial driver to hand every received byte on at once (ASYNC_LOW_LATENCY
// through TIOCGSERIAL/TIOCSSERIAL) and gives the driver's flags back afterwards.
//
// A USB-serial adapter otherwise holds a short reply until its latency timer
// runs out (16 ms on FTDI adapters since Linux 4.9.13), and the link's
// stop-and-wait exchange pays that for every message. An ordinary user may set
// the flag on a port he has open. Drivers without these requests (a
// pseudo-terminal, a network port, some USB drivers) refuse, and the link goes
// on without: nothing depends on the flag but speed.
class LowLatency {
public:
    enum class Outcome {
        Set,        // the flag was off and is now on
        AlreadySet, // the flag was on already; nothing to give back
        Refused,    // the driver has no such request or refused it
    };

    // Asks the driver of the open descriptor fd for low latency.
    static LowLatency ask(int fd);

    Outcome outcome() const { return m_outcome; }
    // The system's words when the driver refused ("" otherwise).
    const QString &refusal() const { return m_refusal; }
    // For the log: "low latency set", "low latency was set already",
    // "low latency refused by the driver (...)".
    QString describe() const;

    // Puts the driver's flags back as they were before ask(), when ask() changed
    // them; call before closing fd. Idempotent.
    void giveBack(int fd);

private:
    Outcome m_outcome = Outcome::Refused;
    QString m_refusal;
    int m_flagsBefore = 0;
};
