/*
 * Stands in for a Hayes modem between the tool and a peer device, tracking one mode that decides
 * what each byte from the tool means. In command mode, bytes build a line that is parsed as AT
 * commands. In data mode, bytes pass to the device while "+++" is held back to check its guard
 * times. A dial is resolved later by tick(), which also completes an escape before ticking the
 * device. Device output comes in through fromDevice and reaches the tool only in data mode; dropAt
 * can cut the call once, and later lines are recorded against the drop.
 */
#include "StrictModem.h"

#include "PeerLog.h"
#include "WireFrame.h"

using namespace std::chrono;
using WireFrame::printable;

namespace {
// Caps both the command line and the data-mode line; characters beyond it are not kept, so a long
// line is judged by its first 80.
constexpr qsizetype kLongestCommand = 80;

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}
} // namespace

// m_lastToolByte is also reset at each connect in tick, so the guard before a first "+++" counts
// from the CONNECT.
StrictModem::StrictModem(ModemOptions options, PeerDevice &device, PeerLog &log)
    : m_options(std::move(options)), m_device(device), m_log(log), m_lastToolByte(Clock::now())
{
}

// The mode is checked per byte because a byte can change it partway through a buffer, for example
// a CR ending a dial command. Bytes in one write share the same now, so there is no silence
// between them for the escape guard.
void StrictModem::receive(QByteArrayView bytes, Clock::time_point now)
{
    for (const char c : bytes) {
        switch (m_mode) {
        case Mode::Dialling:
            if (!m_wroteWhileDialling)
                m_log.violation(QStringLiteral("the tool wrote %1 while the modem was dialling").arg(printable(bytes)));
            m_wroteWhileDialling = true;
            // Any character aborts a dial.
            m_mode = Mode::Command;
            // The aborting byte is then treated as the first byte of a command line.
            result("NO CARRIER");
            commandByte(c, now);
            break;
        case Mode::Data: dataByte(c, now); break;
        case Mode::Command:
        case Mode::OnlineCommand: commandByte(c, now); break;
        }
        m_lastToolByte = now;
    }
}

// Forwarded only while the call passes data through to the device.
void StrictModem::toolDiscardedOutput(Clock::time_point now)
{
    if (m_mode == Mode::Data)
        m_device.toolDiscardedOutput(now);
}

// With echo on, every byte, CR included, goes back to the tool. Backspace removes the last kept
// character and does nothing on an empty line. ACK and NAK are logged and never join the line.
void StrictModem::commandByte(char c, Clock::time_point now)
{
    if (m_echo)
        send(QByteArray(1, c));
    switch (c) {
    case WireFrame::Cr: commandLine(std::exchange(m_line, {}), now); return;
    case '\n':
    case WireFrame::Nul: return;
    case 0x08: m_line.chop(1); return;
    case WireFrame::Ack:
    case WireFrame::Nak:
        m_log.violation(QStringLiteral("%1 sent to the modem in %2").arg(printable(QByteArray(1, c)), modeName()));
        return;
    default:
        if (m_line.size() < kLongestCommand)
            m_line += c;
    }
}

// "AT" is found case-insensitively anywhere in the line, so "xxATH" still runs H. A well-formed
// frame after a drop is refused before that search even if its body holds "AT". Among lines
// without AT, pluses are ignored, so a lone "+++" or an empty line passes silently.
void StrictModem::commandLine(const QByteArray &line, Clock::time_point now)
{
    if (m_dropped && !line.isEmpty())
        m_results.afterDrop << line;
    const qsizetype at = line.toUpper().indexOf("AT");
    if (WireFrame::wellFormed(line) && m_dropped && m_mode == Mode::Command) {
        // A body holding "AT" is a command here: the frame can do harm.
        m_log.violation(QStringLiteral("protocol frame %1 sent to the modem after the line dropped (NO CARRIER), "
                                       "in %2")
                            .arg(printable(line), modeName()));
        return;
    }
    if (at < 0) {
        QByteArray rest = line;
        rest.replace('+', QByteArray());
        if (WireFrame::wellFormed(line))
            m_log.violation(
                QStringLiteral("protocol frame %1 sent to the modem in %2").arg(printable(line), modeName()));
        else if (!rest.trimmed().isEmpty())
            m_log.violation(
                QStringLiteral("%1, which is no AT command, sent to the modem in %2").arg(printable(line), modeName()));
        return;
    }
    // The log keeps the original case from "AT" on; execute gets the upper-cased text after it.
    m_results.commands << line.mid(at);
    execute(line.mid(at + 2).toUpper(), now);
}

// Commands run left to right, each letter taking an optional number. An unknown letter answers
// ERROR and stops, though earlier commands keep their effect: "E0K" turns echo off, then ERROR. A
// bare "AT" answers OK. O and D end the line, so anything after them is ignored.
void StrictModem::execute(const QByteArray &command, Clock::time_point now)
{
    const bool live = m_mode == Mode::OnlineCommand;
    qsizetype i = 0;
    // Reads the digits at i and advances past them; with no digits it gives 0, so a lone "E" turns
    // echo off.
    const auto number = [&] {
        int n = 0;
        while (i < command.size() && isDigit(command[i]))
            n = n * 10 + (command[i++] - '0');
        return n;
    };
    while (i < command.size()) {
        const char c = command[i++];
        switch (c) {
        case ' ': break;
        case 'E': m_echo = number() != 0; break;
        case 'V':
        case 'Q':
        case 'X':
        case 'L':
        case 'M': number(); break;
        case '&':
            if (i < command.size() && command[i] == 'F') {
                ++i;
                if (live)
                    m_log.violation(QStringLiteral("AT&F sent into a live call"));
                m_echo = true;
            } else {
                result("ERROR");
                return;
            }
            break;
        case 'Z':
            if (live)
                m_log.violation(QStringLiteral("ATZ sent into a live call"));
            m_echo = true;
            break;
        case 'H':
            number();
            hangUp();
            break;
        // After ATH or a drop callUp is false, so ATO answers NO CARRIER.
        case 'O':
            if (m_results.callUp) {
                m_mode = Mode::Data;
                m_dataLine.clear();
                result(m_slowCall ? "CONNECT 2400" : "CONNECT 9600");
            } else {
                result("NO CARRIER");
            }
            return;
        case 'D': {
            if (live) {
                m_log.violation(QStringLiteral("dial command AT%1 sent into a live call").arg(printable(command)));
                result("ERROR");
                return;
            }
            // The rest of the line is the number, with a leading T or P removed and then trimmed:
            // "ATDT 555" dials "555". "ATX1D" reaches here with an empty number, since X consumes
            // its digit.
            QByteArray digits = command.mid(i);
            if (digits.startsWith('T') || digits.startsWith('P'))
                digits.remove(0, 1);
            dial(digits.trimmed(), now);
            return;
        }
        // Register access (Sn, Sn=v, Sn?) is parsed and ignored, with only digits accepted as
        // values.
        case 'S':
            number();
            if (i < command.size() && (command[i] == '=' || command[i] == '?')) {
                ++i;
                number();
            }
            break;
        default: result("ERROR"); return;
        }
    }
    result("OK");
}

void StrictModem::dial(const QByteArray &number, Clock::time_point now)
{
    m_results.dialled << number;
    // The outcome is fixed now and reported by tick after connectDelayMs: an empty number uses
    // manualDial, and an unlisted one uses otherNumbers.
    m_dialOutcome = number.isEmpty() ? m_options.manualDial : m_options.numbers.value(number, m_options.otherNumbers);
    m_mode = Mode::Dialling;
    m_wroteWhileDialling = false;
    m_dialDone = now + milliseconds(m_options.connectDelayMs);
}

void StrictModem::dataByte(char c, Clock::time_point now)
{
    // "+++" escapes when a guard time of silence comes before the first plus
    // and after the last, with the three close together. The pluses are held
    // back until it is clear whether they escape.
    const bool guardBefore = now - m_lastToolByte >= milliseconds(m_options.guardMs);
    // A plus is held if it is the first and silence of guardMs came before it, or if it is the
    // second or third and came within guardMs. Unless deafInCall is set: with a 1000 ms guard, 1.2
    // s of silence followed by three pluses 100 ms apart holds all three.
    if (!m_options.deafInCall && c == '+' && (m_plus.isEmpty() ? guardBefore : m_plus.size() < 3 && !guardBefore)) {
        m_plus += c;
        m_lastPlus = now;
        return;
    }
    if (m_plus.size() == 3)
        m_log.violation(QStringLiteral("the tool wrote %1 within the guard time after \"+++\": no escape, the "
                                       "modem stays in data mode")
                            .arg(printable(QByteArray(1, c))));
    // Held pluses reach the device before the current byte, so the order of the data is kept.
    if (!m_plus.isEmpty())
        m_device.receive(std::exchange(m_plus, {}), now);
    // Pluses that failed the guard before them pass as data; three in a row, as in "+++" written
    // straight after other data, are logged.
    m_unguardedPluses = c == '+' ? m_unguardedPluses + 1 : 0;
    if (m_unguardedPluses == 3)
        m_log.violation(QStringLiteral("\"+++\" came without the guard time of silence before it: no escape, the "
                                       "modem stays in data mode"));
    // The device has already received this line's earlier characters, but the drop happens before
    // its CR arrives.
    if (c == WireFrame::Cr && dropsAt(m_dataLine)) {
        dropLine(now);
        return;
    }
    m_device.receive(QByteArrayView(&c, 1), now);
    if (c != WireFrame::Cr) {
        // ACK, NAK and the NUL after a frame are not part of a line.
        if (static_cast<unsigned char>(c) >= 0x20 && m_dataLine.size() < kLongestCommand)
            m_dataLine += c;
        return;
    }
    const QByteArray line = std::exchange(m_dataLine, {}).toUpper();
    // The comparison is on the upper-cased line, so "at" counts too; only the wake-up commands AT
    // and ATV1Q0 are tolerated.
    if (line.startsWith("AT") && line != "AT" && line != "ATV1Q0")
        m_log.violation(
            QStringLiteral("%1 sent in data mode: it went down the line to the far end").arg(printable(line)));
}

void StrictModem::tick(Clock::time_point now)
{
    if (m_mode == Mode::Dialling && now >= m_dialDone) {
        switch (m_dialOutcome) {
        case DialOutcome::Connect9600:
        case DialOutcome::Connect2400:
            m_slowCall = m_dialOutcome == DialOutcome::Connect2400;
            m_mode = Mode::Data;
            m_dataLine.clear();
            m_results.callUp = true;
            ++m_results.calls;
            m_lastToolByte = now;
            result(m_slowCall ? "CONNECT 2400" : "CONNECT 9600");
            break;
        case DialOutcome::NoCarrier:
            m_mode = Mode::Command;
            result("NO CARRIER");
            break;
        case DialOutcome::Busy:
            m_mode = Mode::Command;
            result("BUSY");
            break;
        case DialOutcome::NoDialTone:
            m_mode = Mode::Command;
            result("NO DIAL TONE");
            break;
        // On Silence the modem stays dialling until the tool writes a byte; busy() does not count
        // this wait.
        case DialOutcome::Silence: break;
        }
    }
    // Any other byte would already have flushed m_plus, so three held pluses followed by guardMs
    // of quiet complete the escape.
    if (m_mode == Mode::Data && m_plus.size() == 3 && now - m_lastPlus >= milliseconds(m_options.guardMs)) {
        m_plus.clear();
        m_mode = Mode::OnlineCommand;
        ++m_results.escapes;
        result("OK");
    }
    m_device.tick(now);
}

void StrictModem::fromDevice(const QByteArray &bytes)
{
    if (m_mode != Mode::Data) {
        // Outside data mode the device's write is lost; this is a note, not a violation.
        m_log.note(QStringLiteral("the controller's %1 dropped: the modem is in %2").arg(printable(bytes), modeName()));
        return;
    }
    // The controller's frame, after the ACK or NAK its write may begin with.
    qsizetype frame = 0;
    // Skips any leading ACK and NAK so that dropAt is matched against the frame text. On a drop
    // those bytes still reach the tool, but the frame does not.
    while (frame < bytes.size() && (bytes[frame] == WireFrame::Ack || bytes[frame] == WireFrame::Nak))
        ++frame;
    if (dropsAt(bytes.mid(frame))) {
        if (frame > 0)
            send(bytes.left(frame));
        dropLine(Clock::now());
        return;
    }
    send(bytes);
}

bool StrictModem::busy() const
{
    // The run is busy while a dial with a real outcome is pending, while pluses await their guard,
    // or while the device is busy.
    return (m_mode == Mode::Dialling && m_dialOutcome != DialOutcome::Silence) || !m_plus.isEmpty() || m_device.busy();
}

void StrictModem::finish(Clock::time_point now)
{
    m_device.finish(now);
    if (m_results.callUp && m_options.callMustEnd)
        m_log.violation(QStringLiteral("the call (connected at %1) was left up at the end")
                            .arg(m_slowCall ? QStringLiteral("2400") : QStringLiteral("9600")));
}

void StrictModem::result(const QByteArray &text)
{
    // Verbose result codes are framed with CR LF on both sides.
    send("\r\n" + text + "\r\n");
}

bool StrictModem::dropsAt(const QByteArray &text) const
{
    // Only in data mode, only with dropAt set, and only once, since this file sets m_dropped and
    // never clears it.
    return m_mode == Mode::Data && !m_dropped && !m_options.dropAt.isEmpty() && text.startsWith(m_options.dropAt);
}

// All line buffers and any held pluses are discarded. The device is told first, and then the tool
// gets NO CARRIER.
void StrictModem::dropLine(Clock::time_point now)
{
    m_log.note(QStringLiteral("the line drops: the modem reports NO CARRIER and is back in command mode"));
    m_dropped = true;
    ++m_results.drops;
    m_results.callUp = false;
    m_slowCall = false;
    m_mode = Mode::Command;
    m_dataLine.clear();
    m_plus.clear();
    m_line.clear();
    m_device.lineDropped(now);
    result("NO CARRIER");
}

// hangUps counts only calls that were up. Since execute runs only in command or online command
// mode, the mode change here affects online command mode alone.
void StrictModem::hangUp()
{
    if (m_results.callUp)
        ++m_results.hangUps;
    m_results.callUp = false;
    m_slowCall = false;
    if (m_mode != Mode::Command)
        m_mode = Mode::Command;
}

QString StrictModem::modeName() const
{
    switch (m_mode) {
    case Mode::Command: return QStringLiteral("command mode (no call)");
    case Mode::Dialling: return QStringLiteral("the middle of a dial");
    case Mode::Data: return QStringLiteral("data mode");
    case Mode::OnlineCommand: return QStringLiteral("online command mode (call up)");
    }
    return {};
}
