/*
 * Plays a controller that checks each byte the tool writes against the line protocol. receive
 * splits the input into frames that end in CR, each of which must be followed by NUL, and lone ACK
 * or NAK bytes. line decides whether a frame is allowed now, then passes it to sendRecord during a
 * Send or to request otherwise. A reply is held in m_pending until it is acknowledged. tick writes
 * delayed replies, repeats unacknowledged ones and times out incomplete lines. The phase (Idle,
 * Sending, Receiving) and the pending reply together hold the protocol state, and endPhase returns
 * to Idle.
 */
#include "StrictController.h"

#include "PeerLog.h"
#include "WireFrame.h"

#include <cstring>

using namespace std::chrono;
using WireFrame::printable;

namespace {
// How long a frame may go without its CR before tick reports it.
constexpr milliseconds kIncompleteLine{2000};
// Longest frame accepted; receive drops a longer one with a violation.
constexpr qsizetype kLongestLine = 120;
// After this many NAKs of the same reply, nak abandons the exchange.
constexpr int kNakLimit = 5;

// Letters that start a request; any other letter during a Send is a record.
bool isRequest(char letter)
{
    return std::strchr("HSRZQTU", letter) != nullptr;
}

bool isModemCommand(const QByteArray &line)
{
    return line.startsWith("AT") || line.startsWith("at") || line.startsWith("+++");
}

qint64 ms(PeerDevice::Clock::duration d)
{
    return duration_cast<milliseconds>(d).count();
}
} // namespace

// Each "major.minor" becomes four zero-padded digits: "2.10" gives "0210" and "3" gives "0300".
// With mainCpu empty, ("2.10", "") gives "J02100210000000". rightJustified never cuts, so "123"
// keeps three digits.
QByteArray ControllerOptions::revisionsBody(const QString &secondCpu, const QString &mainCpu)
{
    const auto fields = [](const QString &rev) {
        const QStringList parts = rev.split(u'.');
        return (parts.value(0).rightJustified(2, u'0') + parts.value(1).rightJustified(2, u'0')).toLatin1();
    };
    return "J" + fields(secondCpu) + fields(mainCpu.isEmpty() ? secondCpu : mainCpu) + "0000" + "0" + "0";
}

StrictController::StrictController(ControllerOptions options, PeerLog &log)
    : m_options(std::move(options)), m_log(log), m_daylight(m_options.daylight), m_clock(m_options.clock),
      m_clockSetAt(Clock::now()), m_clockLost(m_options.clockLost)
{
}

void StrictController::receive(QByteArrayView bytes, Clock::time_point now)
{
    for (const char c : bytes) {
        if (m_silent) {
            // Only kept, to tell what the tool tried: frames, not its modem's wake-up.
            if (c == WireFrame::Cr) {
                // Lines kept while silent count as unanswered, except modem commands.
                if (!m_line.isEmpty() && !isModemCommand(m_line))
                    m_results.unanswered << m_line;
                m_line.clear();
            } else if (static_cast<unsigned char>(c) >= 0x20 && m_line.size() < kLongestLine) {
                m_line += c;
            }
            continue;
        }
        // Checked before anything else. Any byte other than NUL right after a frame's CR is
        // reported, then handled as usual.
        if (m_nulDue) {
            m_nulDue = false;
            if (c == WireFrame::Nul)
                continue;
            m_log.violation(QStringLiteral("frame %1 was not followed by a NUL").arg(printable(m_lastFrame)));
        }
        if (m_inLine) {
            if (c == WireFrame::Cr) {
                m_inLine = false;
                m_lastFrame = m_line;
                // Behind a modem, a modem command ends at CR with no NUL after it.
                m_nulDue = !(m_options.behindModem && isModemCommand(m_line));
                // std::exchange hands the text to line and leaves m_line empty for the next frame.
                line(std::exchange(m_line, {}), m_lineStarted, now);
            } else if (m_line.size() >= kLongestLine) {
                m_log.violation(QStringLiteral("more than %1 characters without a CR: %2")
                                    .arg(kLongestLine)
                                    .arg(printable(m_line)));
                m_inLine = false;
                m_line.clear();
            } else {
                m_line += c;
            }
            continue;
        }
        // Outside a frame, ACK and NAK stand alone; any other byte, control bytes included, starts
        // a new frame.
        switch (c) {
        case WireFrame::Ack: ack(now); break;
        case WireFrame::Nak: nak(now); break;
        case WireFrame::Nul: m_log.violation(QStringLiteral("a NUL that does not follow a frame")); break;
        case WireFrame::Cr: m_log.violation(QStringLiteral("a CR with no frame before it")); break;
        default:
            m_inLine = true;
            m_lineStarted = now;
            m_line = QByteArray(1, c);
        }
    }
}

// Only a written reply records this; writeFrame clears it. The later violations use it to explain
// a lost ACK.
void StrictController::toolDiscardedOutput(Clock::time_point)
{
    if (m_pending && m_pending->written)
        m_pending->toolDiscardedOutput = true;
}

// The checks run in a fixed order: modem noise, then silence, then alternation, then parsing, then
// phase.
void StrictController::line(const QByteArray &text, Clock::time_point started, Clock::time_point now)
{
    if (m_options.behindModem && isModemCommand(text)) {
        // The tool waking its modem while the call is up: the command reaches
        // us through the modem's data mode. Noise to a controller.
        m_log.note(QStringLiteral("a modem command came through the call: ") + printable(text));
        send(QByteArray(1, WireFrame::Nak));
        return;
    }
    // From the first frame that starts with silentFrom, the controller answers nothing: the
    // pending reply and the phase are dropped.
    if (!m_options.silentFrom.isEmpty() && text.startsWith(m_options.silentFrom)) {
        m_log.note(QStringLiteral("the controller falls silent at %1").arg(printable(text)));
        m_silent = true;
        m_nulDue = false;
        m_results.unanswered << text;
        m_pending.reset();
        m_replyDue.reset();
        endPhase();
        return;
    }
    // The protocol alternates: a frame only once what the controller sent has
    // been acknowledged.
    if (m_pending) {
        if (m_pending->written)
            m_log.violation(QStringLiteral("%1 was not acknowledged before the tool's next frame %2%3")
                                .arg(describe(*m_pending), printable(text),
                                     m_pending->toolDiscardedOutput
                                         ? QStringLiteral(" (the tool discarded its unsent output after the "
                                                          "reply came, which takes an ACK written just before "
                                                          "with it)")
                                         : QString()));
        else
            m_log.violation(QStringLiteral("the tool sent %1 before the %2 it asked for had come")
                                .arg(printable(text), describe(*m_pending)));
        // A frame that arrives while a reply is outstanding cancels that reply; a Receive cannot
        // go on without its pending record, so it ends.
        m_pending.reset();
        m_replyDue.reset();
        if (m_phase == Phase::Receiving)
            endPhase();
    } else if (m_phase == Phase::Receiving) {
        m_log.violation(
            QStringLiteral("the tool sent %1 during a Receive, where it only acknowledges").arg(printable(text)));
        endPhase();
    }

    const WireFrame::Parsed parsed = WireFrame::parse(text);
    // A malformed frame is NAKed and leaves the phase as it is, so a Send can go on after it.
    if (!parsed.problem.isEmpty()) {
        m_log.violation(QStringLiteral("the tool sent %1: %2").arg(printable(text), parsed.problem));
        send(QByteArray(1, WireFrame::Nak));
        return;
    }
    const char letter = parsed.body.front();
    // During a Send each non-request frame is a record. A request ends the Send and is then
    // handled as a request.
    if (m_phase == Phase::Sending) {
        if (!isRequest(letter)) {
            sendRecord(parsed.body);
            return;
        }
        m_log.violation(QStringLiteral("request %1 in the middle of a Send, after %2 of its %3 records")
                            .arg(printable(parsed.body))
                            .arg(m_sendIndex)
                            .arg(m_options.expectedSend.size()));
        endPhase();
    }
    request(parsed.body, started, now);
}

void StrictController::request(const QByteArray &body, Clock::time_point started, Clock::time_point now)
{
    // Every request is recorded before it is handled, even one that is refused.
    m_results.requests << body;
    switch (body.front()) {
    case 'H': reply(m_options.revisions, Kind::Revisions, now); break;
    case 'S':
        transferMayStart('S', started);
        send(QByteArray(1, WireFrame::Ack));
        m_phase = Phase::Sending;
        m_sendIndex = 0;
        m_lastSendBody.clear();
        m_nakedBody.clear();
        m_naked.clear();
        m_sendDiffers = false;
        if (m_options.expectedSend.isEmpty())
            m_log.violation(QStringLiteral("a Send came, but the controller has no configuration to compare it with"));
        break;
    case 'R': {
        transferMayStart('R', started);
        m_stream = m_options.programming;
        if (m_options.conflictAfterConfiguration) {
            // The conflict goes right after the first X record: X, E, G becomes X, conflict, E, G.
            // With no X, at equals the size and the conflict is appended.
            qsizetype at = 0;
            while (at < m_stream.size() && !m_stream[at].body.startsWith('X'))
                ++at;
            m_stream.insert(std::min(at + 1, m_stream.size()),
                            ProgrammingBody{m_options.conflictBody, QStringLiteral("conflict message")});
        }
        // With nothing to send, the Receive is only ACKed and the phase stays Idle.
        if (m_stream.isEmpty()) {
            m_log.violation(QStringLiteral("a Receive came, but the controller holds no programming"));
            send(QByteArray(1, WireFrame::Ack));
            break;
        }
        m_phase = Phase::Receiving;
        m_streamIndex = 0;
        // A conflict is recognised by its what text, the same way nextRecord recognises it.
        const bool conflict = m_stream.front().what == QLatin1String("conflict message");
        reply(m_stream.front().body, conflict ? Kind::Conflict : Kind::Record, now);
        break;
    }
    case 'Z': reply(m_daylight, Kind::Reply, now); break;
    case 'Q': reply(timeReply(now), Kind::Reply, now); break;
    case 'T': setTime(body, now); break;
    case 'U': setDaylight(body); break;
    default:
        m_log.violation(QStringLiteral("record %1 outside a Send (no S before it)").arg(printable(body)));
        send(QByteArray(1, WireFrame::Nak));
    }
}

// Measures from the ACK of the revisions reply, or from its write when it was never ACKed. Both
// are cleared, so each revision exchange allows a single transfer. Example: J ACKed at t and S
// started at t+800 with transferPauseMs 1000 gives a violation reporting 800.
bool StrictController::transferMayStart(char letter, Clock::time_point started)
{
    const std::optional<Clock::time_point> since = m_revisionsAcked ? m_revisionsAcked : m_revisionsWritten;
    m_revisionsAcked.reset();
    m_revisionsWritten.reset();
    if (!since) {
        m_log.violation(QStringLiteral("%1 came with no revision exchange (H answered by J) before it").arg(letter));
        return false;
    }
    // started is when the frame's first byte arrived, not its CR.
    const qint64 pause = ms(started - *since);
    if (pause < m_options.transferPauseMs) {
        m_log.violation(QStringLiteral("%1 came %2 ms after the revisions reply was acknowledged; a transfer "
                                       "starts only after a pause of one second")
                            .arg(letter)
                            .arg(pause));
        return false;
    }
    return true;
}

void StrictController::sendRecord(const QByteArray &body)
{
    // After a NAK, the next record must be the same one again.
    const bool retry = !m_nakedBody.isEmpty();
    if (retry) {
        if (body != m_nakedBody)
            m_log.violation(QStringLiteral("after a NAK of %1 the tool sent %2 instead of the same record again")
                                .arg(printable(m_nakedBody), printable(body)));
        m_nakedBody.clear();
    } else if (m_sendIndex > 0 && body == m_lastSendBody) {
        m_log.note(QStringLiteral("%1 again: taken as a retransmission").arg(printable(body)));
        send(QByteArray(1, WireFrame::Ack));
        return;
    }
    const qsizetype index = m_sendIndex;
    // Records whose letter is in nakOnce are NAKed once at each index; m_naked remembers the
    // index, so the retry is accepted.
    if (!retry && m_options.nakOnce.contains(body.front()) && !m_naked.contains(index)) {
        m_naked.insert(index);
        m_nakedBody = body;
        send(QByteArray(1, WireFrame::Nak));
        return;
    }
    const QList<ProgrammingBody> &expected = m_options.expectedSend;
    // Only the first difference is reported; m_sendDiffers keeps later records quiet.
    if (!m_sendDiffers && index < expected.size() && body != expected[index].body) {
        m_sendDiffers = true;
        m_log.violation(QStringLiteral("Send record %1 of %2 (%3) differs: expected \"%4\", the tool sent \"%5\"")
                            .arg(index + 1)
                            .arg(expected.size())
                            .arg(expected[index].what, printable(expected[index].body), printable(body)));
    } else if (!m_sendDiffers && index >= expected.size()) {
        m_sendDiffers = true;
        m_log.violation(QStringLiteral("Send record %1 \"%2\" comes after the %3 records of the configuration")
                            .arg(index + 1)
                            .arg(printable(body))
                            .arg(expected.size()));
    }
    send(QByteArray(1, WireFrame::Ack));
    m_lastSendBody = body;
    ++m_sendIndex;
    // A ends the Send; it counts as completed only if no record differed.
    if (body == "A") {
        if (!m_sendDiffers)
            ++m_results.sendsCompleted;
        endPhase();
    }
}

void StrictController::ack(Clock::time_point now)
{
    if (!m_pending || !m_pending->written) {
        // Each copy written by tick may draw its own ACK or NAK; m_extraCopies absorbs them.
        if (m_extraCopies > 0) {
            --m_extraCopies;
            m_log.note(QStringLiteral("an ACK of a repeated copy"));
            return;
        }
        m_log.violation(QStringLiteral("an ACK with nothing of the controller's to acknowledge"));
        return;
    }
    if (m_pending->kind == Kind::Conflict) {
        if (toolTakesConflicts())
            ++m_results.conflictsAcknowledged;
        else
            m_log.violation(QStringLiteral("the tool acknowledged %1 although the controller reported revision "
                                           "2.00 or below, which makes it an invalid message")
                                .arg(describe(*m_pending)));
    }
    // Example: a frame written, repeated twice, then ACKed leaves two more stray replies that are
    // tolerated.
    m_extraCopies += m_pending->repeats;
    acknowledged(now);
}

void StrictController::nak(Clock::time_point now)
{
    if (!m_pending) {
        if (m_extraCopies > 0) {
            --m_extraCopies;
            m_log.note(QStringLiteral("a NAK of a repeated copy"));
            return;
        }
        m_log.violation(QStringLiteral("a NAK with nothing of the controller's outstanding"));
        return;
    }
    // A NAK during the reply delay comes from the tool giving up on waiting, so it is only noted.
    if (!m_pending->written) {
        m_log.note(QStringLiteral("a NAK before the reply was written: the tool's wait ran out"));
        return;
    }
    Pending &p = *m_pending;
    ++p.naks;
    // NAKs of a conflict are always counted. They are a violation only when the tool takes
    // conflicts, and only on the first NAK.
    if (p.kind == Kind::Conflict) {
        ++m_results.conflictsRefused;
        if (toolTakesConflicts() && p.naks == 1)
            m_log.violation(QStringLiteral("the tool NAKed %1, a well-formed message of a controller newer than "
                                           "2.00, which it acknowledges and ignores")
                                .arg(describe(p)));
    } else if (p.naks == 1) {
        m_log.violation(QStringLiteral("the tool NAKed %1, a valid message").arg(describe(p)));
    }
    // On the fifth NAK the exchange ends; before that the same frame is written again, which
    // restarts its repeat timer.
    if (p.naks >= kNakLimit) {
        m_log.note(QStringLiteral("%1 refused %2 times: the exchange is over").arg(describe(p)).arg(kNakLimit));
        m_pending.reset();
        endPhase();
        return;
    }
    writeFrame(p, now);
}

void StrictController::acknowledged(Clock::time_point now)
{
    const Kind kind = m_pending->kind;
    m_pending.reset();
    // An ACK of the revisions reply starts the pause a transfer must wait.
    if (kind == Kind::Revisions)
        m_revisionsAcked = now;
    if (m_phase == Phase::Receiving)
        nextRecord(now);
}

void StrictController::nextRecord(Clock::time_point now)
{
    // The stream ends once A is ACKed, so records after A are never sent. value() gives an empty
    // body out of range. A stream without A ends after its last record and is not counted as
    // completed.
    if (m_stream.value(m_streamIndex).body == "A") {
        ++m_results.receivesCompleted;
        endPhase();
        return;
    }
    if (++m_streamIndex >= m_stream.size()) {
        endPhase();
        return;
    }
    const ProgrammingBody &next = m_stream[m_streamIndex];
    Pending p;
    p.body = next.body;
    // The NUL is part of the frame, so a repeat from tick carries it too.
    p.frame = WireFrame::frame(next.body) + (m_options.nulAfterCr ? QByteArray(1, WireFrame::Nul) : QByteArray());
    p.kind = next.what == QLatin1String("conflict message") ? Kind::Conflict : Kind::Record;
    m_pending = p;
    writeFrame(*m_pending, now);
}

void StrictController::reply(const QByteArray &body, Kind kind, Clock::time_point now)
{
    Pending p;
    p.body = body;
    p.frame = WireFrame::frame(body) + (m_options.nulAfterCr ? QByteArray(1, WireFrame::Nul) : QByteArray());
    p.kind = kind;
    m_pending = p;
    // With replyWithAck, the ACK and the frame go in one write. Otherwise the ACK goes now and
    // tick writes the frame after replyDelayMs; until then the reply is pending but unwritten.
    if (m_options.replyWithAck) {
        writeFrame(*m_pending, now, QByteArray(1, WireFrame::Ack));
    } else {
        send(QByteArray(1, WireFrame::Ack));
        m_replyDue = now + milliseconds(m_options.replyDelayMs);
    }
}

// before is written in the same call, ahead of the frame. Every write clears toolDiscardedOutput
// and restarts writtenAt.
void StrictController::writeFrame(Pending &pending, Clock::time_point now, const QByteArray &before)
{
    send(before + pending.frame);
    pending.written = true;
    pending.writtenAt = now;
    pending.toolDiscardedOutput = false;
    if (pending.kind == Kind::Revisions) {
        m_revisionsWritten = now;
        m_lastRevisions = pending.body;
    }
}

void StrictController::tick(Clock::time_point now)
{
    // Checked before the repeat below, so a delayed reply is written before its repeat timer can
    // start.
    if (m_replyDue && now >= *m_replyDue) {
        m_replyDue.reset();
        if (m_pending && !m_pending->written)
            writeFrame(*m_pending, now);
    }
    // Behind a modem, modem text with no CR is dropped with a note, not a violation.
    if (m_inLine && now - m_lineStarted > kIncompleteLine && m_options.behindModem && isModemCommand(m_line)) {
        // "+++" that did not escape reaches the controller with no CR after it.
        m_log.note(QStringLiteral("modem text with no CR came through the call: ") + printable(m_line));
        m_inLine = false;
        m_line.clear();
    } else if (m_inLine && now - m_lineStarted > kIncompleteLine) {
        m_log.violation(QStringLiteral("an incomplete frame: %1 and no CR for %2 ms")
                            .arg(printable(m_line))
                            .arg(kIncompleteLine.count()));
        m_inLine = false;
        m_line.clear();
    }
    // With repeatAfterMs 500 and maxRepeats 2, the frame goes out at 0, 500 and 1000 ms, and at
    // 1500 it is reported as written 3 times.
    if (m_pending && m_pending->written && m_options.repeatAfterMs > 0 &&
        now - m_pending->writtenAt >= milliseconds(m_options.repeatAfterMs)) {
        if (m_pending->repeats < m_options.maxRepeats) {
            ++m_pending->repeats;
            m_log.note(QStringLiteral("%1 not acknowledged: written again").arg(describe(*m_pending)));
            send(m_pending->frame);
            m_pending->writtenAt = now;
        } else {
            m_log.violation(QStringLiteral("%1 was never acknowledged (written %2 times)")
                                .arg(describe(*m_pending))
                                .arg(m_pending->repeats + 1));
            m_pending.reset();
            endPhase();
        }
    }
}

bool StrictController::busy() const
{
    // An incomplete line counts because tick may still time it out. A pending reply counts only
    // when repeats are on; a delayed reply counts through m_replyDue.
    return m_replyDue.has_value() || m_inLine || (m_pending && m_options.repeatAfterMs > 0);
}

void StrictController::finish(Clock::time_point)
{
    // Only reports what is left; no state changes.
    if (m_inLine)
        m_log.violation(QStringLiteral("an incomplete frame at the end: ") + printable(m_line));
    if (m_nulDue)
        m_log.violation(QStringLiteral("the last frame %1 was not followed by a NUL").arg(printable(m_lastFrame)));
    if (m_pending && m_pending->written)
        m_log.violation(
            QStringLiteral("%1 was never acknowledged%2")
                .arg(describe(*m_pending), m_pending->toolDiscardedOutput
                                               ? QStringLiteral(" (the tool discarded its unsent output after it came)")
                                               : QString()));
    if (m_phase == Phase::Sending)
        m_log.violation(QStringLiteral("the Send stopped after %1 of its %2 records, without its A")
                            .arg(m_sendIndex)
                            .arg(m_options.expectedSend.size()));
}

void StrictController::lineDropped(Clock::time_point)
{
    // What was under way ends with the call; a real controller gives up on it
    // as it does on a tool that stops answering.
    ++m_results.linesDropped;
    m_log.note(QStringLiteral("the call dropped: the exchange under way is over"));
    m_inLine = false;
    m_line.clear();
    m_nulDue = false;
    m_pending.reset();
    m_replyDue.reset();
    m_extraCopies = 0;
    endPhase();
}

void StrictController::endPhase()
{
    // Leaves m_pending, m_replyDue and the Send counters to the callers, which clear them where
    // needed.
    m_phase = Phase::Idle;
    m_stream.clear();
    m_streamIndex = 0;
}
