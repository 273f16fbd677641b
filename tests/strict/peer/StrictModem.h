#pragma once

#include "PeerDevice.h"

#include <QByteArray>
#include <QHash>
#include <QList>

class PeerLog;

// What a dial leads to.
enum class DialOutcome { Connect9600, Connect2400, NoCarrier, Busy, NoDialTone, Silence };

struct ModemOptions {
    // The outcome of ATDT<number> per number; other numbers get otherNumbers,
    // and ATX1D (the user dialled on the telephone) gets manualDial.
    QHash<QByteArray, DialOutcome> numbers;
    DialOutcome otherNumbers = DialOutcome::NoCarrier;
    DialOutcome manualDial = DialOutcome::Connect9600;
    int connectDelayMs = 300;
    // Silence needed before and after "+++" for it to escape to command mode.
    int guardMs = 1000;
    // A call still up when the session ends is a violation.
    bool callMustEnd = true;
    // Once a call is up the modem never goes back to command mode ("+++" is
    // passed on as data): a modem that cannot be hung up from the line.
    bool deafInCall = false;
    // The line drops in the middle of the call at the first frame through it
    // whose text starts with this: a frame of the tool's at its CR (the
    // controller never gets it whole), one of the controller's before any of
    // it reaches the tool. The modem reports NO CARRIER and is back in command
    // mode. Empty: the line holds.
    QByteArray dropAt;
};

struct ModemResults {
    bool callUp = false;
    int calls = 0;
    int hangUps = 0;
    int escapes = 0;
    QList<QByteArray> commands;  // every AT command line, as received
    QList<QByteArray> dialled;   // the numbers of the dial commands
    int drops = 0;               // calls that dropped (dropAt)
    QList<QByteArray> afterDrop; // every line the tool wrote after a drop, as received
};

// A Hayes modem between the tool and a device (the controller). In command
// mode it answers AT commands with verbose result codes and echoes what it is
// sent; a dial ends in the configured result; once connected it passes bytes
// both ways until "+++" between two guard times brings it to online command
// mode, where ATH hangs up and ATO goes back on line.
//
// Records as violations: protocol frames, ACK or NAK sent to it in command
// mode; AT&F or a dial sent into a live call (in online command mode, or as
// data to the far end); bytes written while it dials; "+++" without its guard
// times; a frame written after the line dropped; and (unless told otherwise)
// a call left up at the end. In data mode only the commands of the wake-up
// sequence, AT and ATV1Q0, may pass: a tool that is not sure whether its modem
// is on line tries them before "+++".
class StrictModem : public PeerDevice {
public:
    StrictModem(ModemOptions options, PeerDevice &device, PeerLog &log);

    void receive(QByteArrayView bytes, Clock::time_point now) override;
    void toolDiscardedOutput(Clock::time_point now) override;
    void tick(Clock::time_point now) override;
    bool busy() const override;
    void finish(Clock::time_point now) override;

    // What the device behind the modem writes.
    void fromDevice(const QByteArray &bytes);

    const ModemResults &results() const { return m_results; }

private:
    enum class Mode { Command, Dialling, Data, OnlineCommand };

    void commandByte(char c, Clock::time_point now);
    void commandLine(const QByteArray &line, Clock::time_point now);
    void execute(const QByteArray &command, Clock::time_point now);
    void dataByte(char c, Clock::time_point now);
    void dial(const QByteArray &number, Clock::time_point now);
    void result(const QByteArray &text);
    void hangUp();
    // The line drops under the call (dropAt).
    void dropLine(Clock::time_point now);
    bool dropsAt(const QByteArray &text) const;
    QString modeName() const;

    ModemOptions m_options;
    PeerDevice &m_device;
    PeerLog &m_log;
    ModemResults m_results;

    Mode m_mode = Mode::Command;
    bool m_echo = true;
    QByteArray m_line;
    Clock::time_point m_lastToolByte;
    bool m_wroteWhileDialling = false;
    DialOutcome m_dialOutcome = DialOutcome::NoCarrier;
    Clock::time_point m_dialDone;
    bool m_slowCall = false; // connected below 9600
    // The line passing through in data mode, to spot AT commands in it.
    QByteArray m_dataLine;
    // Escape: the plus signs held back from the device, and when the last came.
    QByteArray m_plus;
    Clock::time_point m_lastPlus;
    int m_unguardedPluses = 0; // pluses in a row passed on as data
    bool m_dropped = false;    // the line dropped (once a session)
};
