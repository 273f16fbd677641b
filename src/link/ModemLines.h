#pragma once

#include <QByteArray>

#include <functional>

class Clock;
class SerialPort;

// The modem's own lines among the controller's frames: over a modem a call
// that drops comes as a NO CARRIER line (CR LF, text, CR LF), and from then on
// the modem is in its command mode. This class tells that line from a frame,
// and passes over the line breaks around a modem's result line, so that the
// framing (ModComm) knows when there is no one left to answer.
class ModemLines {
public:
    // Reads a line up to CR (not kept); endedByCr tells a CR from a time-out.
    using ReadLine = std::function<QByteArray(bool *endedByCr)>;
    // A receive passes over this many empty lines before it takes one as a message.
    static constexpr int kLineBreaks = 2;

    ModemLines(SerialPort &port, const Clock &clock, ReadLine readLine);

    // A line of the text is NO CARRIER (a line of its own: a station's text in
    // a record may read NO CARRIER too).
    static bool holdsNoCarrier(const QByteArray &text);
    // An answer that is no ACK or NAK can begin the modem's NO CARRIER line.
    static bool mayBeginNoCarrier(const QByteArray &answer);

    // What came before a frame or an answer is written, read and then
    // discarded; with the rest of a line it stops in when that line can be
    // NO CARRIER.
    QByteArray takeWaiting();
    // The next line a receive takes: the empty lines around a modem's result
    // line and the LF after a CR are passed over.
    QByteArray nextLine();

private:
    SerialPort &m_port;
    const Clock &m_clock;
    ReadLine m_readLine;
};
