/*
 * Picks out the modem's NO CARRIER result line from the controller's traffic. The two static
 * checks only look at text they are given. takeWaiting and nextLine read through the ReadLine
 * callback passed at construction, so ModComm's own line reader and time-out also apply here.
 * takeWaiting always ends by clearing the port's input.
 */
#include "link/ModemLines.h"

#include "link/LinkFrame.h"
#include "platform/Clock.h"
#include "platform/serial/SerialPort.h"

#include <QList>

#include <algorithm>

namespace {
constexpr char kLf = '\n';
constexpr char kNoCarrier[] = "NO CARRIER";
} // namespace

ModemLines::ModemLines(SerialPort &port, const Clock &clock, ReadLine readLine)
    : m_port(port), m_clock(clock), m_readLine(std::move(readLine))
{
}

bool ModemLines::holdsNoCarrier(const QByteArray &text)
{
    QByteArray lines = text;
    // CR becomes LF so that CR, LF and CR LF all end a line; comparing trimmed whole lines stops
    // record text that merely contains NO CARRIER from counting.
    lines.replace(LinkFrame::kCr, kLf);
    const QList<QByteArray> split = lines.split(kLf);
    return std::any_of(split.begin(), split.end(), [](const QByteArray &line) { return line.trimmed() == kNoCarrier; });
}

bool ModemLines::mayBeginNoCarrier(const QByteArray &answer)
{
    // The line starts with CR LF; the first of them may have been discarded.
    const char first = answer.isEmpty() ? 0 : answer.front();
    return first == LinkFrame::kCr || first == kLf || first == kNoCarrier[0];
}

QByteArray ModemLines::takeWaiting()
{
    QByteArray text;
    // readByte with a deadline of now takes only bytes already arrived, capped at the input
    // buffer's size.
    while (text.size() < SerialPort::kInputBufferSize && m_port.bytesWaiting() > 0) {
        const std::optional<char> c = m_port.readByte(m_clock.now());
        if (!c)
            break;
        text += *c;
    }
    // The modem's line may still be on its way.
    const qsizetype lineStart = std::max(text.lastIndexOf(LinkFrame::kCr), text.lastIndexOf(kLf)) + 1;
    const QByteArray begun = text.mid(lineStart);
    if (!begun.isEmpty() && QByteArray(kNoCarrier).startsWith(begun))
        text += m_readLine(nullptr);
    m_port.clearInput();
    return text;
}

QByteArray ModemLines::nextLine()
{
    bool endedByCr = false;
    QByteArray line = m_readLine(&endedByCr);
    const auto bare = [](QByteArray text) { return text.replace(kLf, QByteArray()); };
    // A time-out ends the skipping, so silence is never passed over as a line break.
    for (int skipped = 0; skipped < kLineBreaks && endedByCr && bare(line).isEmpty(); ++skipped)
        line = m_readLine(&endedByCr);
    // The LF after the CR that ended the line before.
    while (line.startsWith(kLf))
        line.remove(0, 1);
    return line;
}
