/*
 * Runs a modem state machine in front of the wrapped device. receive forwards data-mode bytes to
 * the device or gathers command lines. command and dial move between the Command, Dialling and
 * Data modes. takeDue first fires a dial result that has fallen due, then releases the queued
 * results and, in data mode only, the device's bytes. Results wait in m_out with their due time,
 * framed by CR LF. nextDue is the earliest of the device's time, the pending dial's time and the
 * first queued result's time.
 */
#include "SimModem.h"

#include <QRegularExpression>

namespace {
constexpr char kCr = '\r';
constexpr char kLf = '\n';
const QByteArray kEscape("+++");
} // namespace

bool SimModem::validAnswer(const QString &answer)
{
    static const QRegularExpression speed(QStringLiteral("^(CONNECT|CARRIER) \\d+$"));
    return answer == QLatin1String("BUSY") || answer == QLatin1String("NO DIAL TONE") ||
           answer == QLatin1String("NO CARRIER") || answer == QLatin1String(kSilent) || speed.match(answer).hasMatch();
}

void SimModem::result(const QByteArray &text, TimePoint at)
{
    m_out.emplace_back(at, "\r\n" + text + "\r\n");
}

void SimModem::receive(const char *data, std::size_t size, TimePoint now)
{
    const QByteArray bytes(data, qsizetype(size));
    if (m_mode == Mode::Data) {
        // The escape arrives on its own: the tool writes it alone and waits.
        if (bytes == kEscape) {
            m_mode = Mode::Command;
            m_line.clear();
            result("OK", now);
            return;
        }
        m_device.receive(data, size, now);
        return;
    }
    // CR ends a command line and LF is dropped. Past 256 bytes, further characters are ignored
    // until the next CR.
    for (const char c : bytes) {
        if (c == kCr) {
            command(m_line.trimmed().toUpper(), now);
            m_line.clear();
        } else if (c != kLf && m_line.size() < 256) {
            m_line += c;
        }
    }
}

void SimModem::command(const QByteArray &line, TimePoint now)
{
    // Any command cancels a dial still waiting for its answer.
    if (m_mode == Mode::Dialling) {
        m_mode = Mode::Command;
        m_connectAt.reset();
    }
    // A line without AT gets no result at all, though it has already cancelled any pending dial.
    if (!line.startsWith("AT"))
        return;
    // The number is the rest of the trimmed, uppercased line, looked up as is: ATDT555 looks up
    // "555".
    if (line.startsWith("ATDT") || line.startsWith("ATDP")) {
        dial(QString::fromLatin1(line.mid(4)), now);
    } else if (line == "ATX1D" || line == "ATD") {
        dial(QString(), now);
    } else if (line.startsWith("ATH")) {
        m_callUp = false;
        result("OK", now);
    } else if (line == "ATO" && m_callUp) {
        m_mode = Mode::Data;
        result("CONNECT 9600", now);
    } else {
        result("OK", now);
    }
}

void SimModem::dial(const QString &number, TimePoint now)
{
    const QString answer = m_answers.value(number, QStringLiteral("CONNECT 9600"));
    m_mode = Mode::Dialling;
    m_connectAt = now + m_connectDelay;
    // SILENT becomes an empty result; takeDue then ends the dial in command mode without sending
    // any text.
    m_connectResult = answer == QLatin1String(kSilent) ? QByteArray() : answer.toLatin1();
}

QByteArray SimModem::takeDue(TimePoint now)
{
    if (m_connectAt && *m_connectAt <= now) {
        if (!m_connectResult.isEmpty()) {
            // The result is stamped with the dial's due time, which is not after now, so the loop
            // below releases it in this same call.
            result(m_connectResult, *m_connectAt);
            const bool connected = m_connectResult.startsWith("CONNECT") || m_connectResult.startsWith("CARRIER");
            m_mode = connected ? Mode::Data : Mode::Command;
            m_callUp = connected;
        } else {
            m_mode = Mode::Command;
        }
        m_connectAt.reset();
    }
    QByteArray out;
    while (!m_out.empty() && m_out.front().first <= now) {
        out += m_out.front().second;
        m_out.pop_front();
    }
    // The controller's bytes reach the tool only over a call on line.
    const QByteArray fromDevice = m_device.takeDue(now);
    if (m_mode == Mode::Data)
        out += fromDevice;
    return out;
}

std::optional<SimDevice::TimePoint> SimModem::nextDue() const
{
    std::optional<TimePoint> due = m_device.nextDue();
    auto earlier = [&due](TimePoint t) {
        if (!due || t < *due)
            due = t;
    };
    if (m_connectAt)
        earlier(*m_connectAt);
    if (!m_out.empty())
        earlier(m_out.front().first);
    return due;
}
