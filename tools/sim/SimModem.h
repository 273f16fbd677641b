#pragma once

#include "SimDevice.h"

#include <QHash>
#include <QString>

#include <deque>

// A Hayes modem in front of a device (the controller core). In command mode it
// answers AT command lines (echo off, verbose results); a dial is answered
// after the connect delay with the result configured for the number
// ("CONNECT 9600" unless told otherwise) and a CONNECT or CARRIER result
// enters data mode, where bytes pass to and from the device. In data mode
// "+++" arriving on its own returns to command mode with OK; ATH hangs up,
// ATO goes back on line.
class SimModem : public SimDevice {
public:
    // The result a number gets; "SILENT" answers nothing.
    static constexpr const char *kSilent = "SILENT";

    SimModem(SimDevice &device, std::chrono::milliseconds connectDelay, QHash<QString, QString> answers)
        : m_device(device), m_connectDelay(connectDelay), m_answers(std::move(answers))
    {
    }

    // True for a result a number may be given: BUSY, NO DIAL TONE, NO CARRIER,
    // SILENT, CONNECT <speed>, CARRIER <speed>.
    static bool validAnswer(const QString &answer);

    void receive(const char *data, std::size_t size, TimePoint now) override;
    QByteArray takeDue(TimePoint now) override;
    std::optional<TimePoint> nextDue() const override;

    bool online() const { return m_mode == Mode::Data; }

private:
    enum class Mode { Command, Dialling, Data };

    void command(const QByteArray &line, TimePoint now);
    void dial(const QString &number, TimePoint now);
    void result(const QByteArray &text, TimePoint at);

    SimDevice &m_device;
    std::chrono::milliseconds m_connectDelay;
    QHash<QString, QString> m_answers;
    Mode m_mode = Mode::Command;
    bool m_callUp = false; // a call is up (on line, or escaped to command mode)
    QByteArray m_line;
    std::optional<TimePoint> m_connectAt;
    QByteArray m_connectResult;
    std::deque<std::pair<TimePoint, QByteArray>> m_out;
};
