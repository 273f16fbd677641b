#include "link/ModComm.h"

#include "core/ErrorLog.h"
#include "link/LinkFrame.h"
#include "link/MessageFormats.h"
#include "link/timer.h"
#include "platform/Windows1252.h"
#include "platform/serial/SerialPort.h"

namespace {
const QString kModule = QStringLiteral("ModComm");
constexpr int kDeviceIoError = 57;
// The code a missing or blank answer counts as.
constexpr int kEmptyAnswer = 22;
constexpr char kBlank = ' ';

// What Send_Msg returns once the call is gone: no controller answered.
SendResult carrierLostResult()
{
    SendResult result;
    result.noResponse = true;
    result.carrierLost = true;
    return result;
}

} // namespace

ModComm::ModComm(SerialPort &port, const PortMap &ports, const LinkSettings &settings, ErrorLog &log,
                 const AppPaths &paths, const Clock &clock)
    : m_port(port), m_ports(ports), m_settings(settings), m_log(log), m_clock(clock), m_files(paths, clock),
      m_linkPort(port, ports, log), m_modemLines(port, clock, [this](bool *endedByCr) { return readLine(endedByCr); })
{
}

void ModComm::trace(const QByteArray &text, const char *procedure)
{
    if (m_settings.debugTrace)
        m_log.trace(Windows1252::decode(text), QString::fromLatin1(procedure));
}

void ModComm::logFailure(int number, const QString &procedure)
{
    m_log.LogError(number, QString(), kModule, kModule, procedure);
}

QString ModComm::openFailure() const
{
    return m_port.openFailure();
}

OpenResult ModComm::Init_Comm(int handshaking)
{
    bool opened = false;
    const OpenResult result = m_linkPort.open(m_settings.commPort, m_settings.device(m_ports), handshaking, &opened);
    if (opened) {
        m_link.LostDevice.clear();
        m_link.CarrierLost = false;
    }
    return result;
}

bool ModComm::portUsable()
{
    if (m_port.isOpen())
        return true;
    const std::optional<QString> lost = m_linkPort.lostDevice();
    if (lost && m_link.LostDevice.isEmpty()) {
        // The port closed itself: the device went away under the transfer.
        m_link.LostDevice = *lost;
        m_files.writeCommLog("ERROR : the device " + m_link.LostDevice.toLocal8Bit() + " went away");
        m_link.ExceptionsOccurred = true;
        m_log.LogError(ErrNo::PortNotOpen, m_link.LostDevice + QStringLiteral(" went away"), kModule, kModule,
                       QStringLiteral("Send_Msg"));
    }
    return false;
}

void ModComm::Exit_Comm()
{
    m_linkPort.close();
}

void ModComm::MyPutStr(const QByteArray &text)
{
    m_port.clearInput();
    if (!m_port.write(text))
        logFailure(m_port.isOpen() ? kDeviceIoError : ErrNo::PortNotOpen, QStringLiteral("MyPutStr"));
    trace("Transmitting = " + text, "MyPutStr");
}

QByteArray ModComm::MyGet1Char()
{
    if (!portUsable()) {
        logFailure(ErrNo::PortNotOpen, QStringLiteral("MyGet1Char"));
        return {};
    }
    timer watch(m_clock);
    watch.StartTimer();
    const auto deadline = m_clock.now() + kCharTimeout;
    for (;;) {
        if (const std::optional<char> c = m_port.readByte(deadline))
            return QByteArray(1, *c);
        watch.StopTimer();
        if (watch.Elapsed() >= kCharTimeout.count() || !portUsable())
            return {};
    }
}

QByteArray ModComm::MyGetString()
{
    return readLine(nullptr);
}

QByteArray ModComm::readLine(bool *endedByCr)
{
    QByteArray line;
    bool cr = false;
    while (line.size() < kLongestLine) {
        const QByteArray c = MyGet1Char();
        if (c.isEmpty())
            break;
        if (c.front() == LinkFrame::kCr) {
            cr = true;
            break;
        }
        line += c;
        // The type letter tells how long the frame is: let the rest of it
        // (checksum and CR included) arrive before reading on.
        if (line.size() == 1) {
            if (const int length = LinkFrame::expectedLength(line.front()); length > 0)
                m_port.awaitBytes(length - 1 + qint64(LinkFrame::kChecksumWidth) + 1, m_clock.now() + kCharTimeout);
        }
    }
    if (endedByCr)
        *endedByCr = cr;
    trace("Recieved Message = " + line);
    return line;
}

QByteArray ModComm::receiveLine()
{
    return overModem() ? m_modemLines.nextLine() : readLine(nullptr);
}

bool ModComm::noteCarrierLost(const QByteArray &text)
{
    if (!ModemLines::holdsNoCarrier(text))
        return false;
    m_link.CarrierLost = true;
    trace("Modem => NO CARRIER");
    return true;
}

bool ModComm::discardInput()
{
    if (!overModem()) {
        m_port.clearInput();
        return false;
    }
    return noteCarrierLost(m_modemLines.takeWaiting());
}

bool ModComm::answerIsNoCarrier(const QByteArray &answer)
{
    if (!overModem() || !ModemLines::mayBeginNoCarrier(answer))
        return false;
    return noteCarrierLost(answer + MyGetString());
}

QByteArray ModComm::Compute_Checksum(const QByteArray &body)
{
    const QByteArray sum = LinkFrame::checksum(body);
    if (sum.isEmpty()) {
        m_files.writeCommLog("ERROR " + QByteArray::number(ErrNo::Overflow) +
                             " COMPUTING CHECK SUM (Compute_Checksum): " + body);
        m_link.ExceptionsOccurred = true;
        logFailure(ErrNo::Overflow, QStringLiteral("Bad CheckSum"));
    }
    return sum;
}

SendResult ModComm::Send_Msg(const QByteArray &body)
{
    // The modem took the call down: a frame now would go to its command mode.
    if (m_link.CarrierLost)
        return carrierLostResult();
    const QByteArray frame = body + Compute_Checksum(body);
    if (MessageFormats::tracedWhenSent(body.isEmpty() ? 0 : body.front()))
        m_files.writeData(frame);
    const QByteArray wire = frame + LinkFrame::kCr + '\0';

    if (!portUsable()) {
        m_link.ExceptionsOccurred = true;
        logFailure(ErrNo::PortNotOpen, QStringLiteral("Send_Msg"));
        return {false, true, false, false, false};
    }

    int naks = 0;
    int others = 0;
    int silences = 0;
    bool success = false;
    // Whatever we wrote last (the ACK of the message before) leaves first;
    // only what the far end sent before this request is stale.
    m_port.drainOutput();
    while (!success && naks + others < kSendAttempts) {
        // Over a modem, NO CARRIER can have come since the last answer.
        if (discardInput())
            return carrierLostResult();
        m_port.write(wire);
        trace("Send Data Message = " + wire);
        const QByteArray answer = MyGet1Char();
        int code = kEmptyAnswer;
        if (answer.isEmpty() || answer.front() == kBlank) {
            trace("Response => EMPTY String");
            ++silences;
        } else {
            code = static_cast<unsigned char>(answer.front());
            trace("Response => Chr=" + answer + " Ascii=" + QByteArray::number(code));
            // Stop at once: each attempt more would go to the modem's command mode.
            if (code != LinkFrame::kAck && code != LinkFrame::kNak && answerIsNoCarrier(answer))
                return carrierLostResult();
        }
        if (code == LinkFrame::kAck)
            success = true;
        else if (code == LinkFrame::kNak)
            ++naks;
        else
            ++others;
    }
    return {success, others == kSendAttempts, naks == kSendAttempts, silences == kSendAttempts, false};
}

ReceiveResult ModComm::Receive_Msg(bool checkRev)
{
    // No message can come over a call that is gone, and no answer may go out.
    if (m_link.CarrierLost)
        return {false, false, {}, true};
    quint8 tries = 0;
    bool valid = false;
    bool conflict = false;
    QByteArray buffer;
    do {
        QByteArray line = receiveLine().left(kReceivedLineCut);
        trace("Recieved Data Message = " + line);
        // The call dropped: nothing is answered, the modem would take it as a command.
        if (overModem() && noteCarrierLost(line))
            return {false, false, line, true};
        while (line.endsWith(kBlank))
            line.chop(1);
        buffer = line;
        if (!m_settings.dateTimeInProgress && MessageFormats::tracedWhenReceived(line.isEmpty() ? 0 : line.front()))
            m_files.writeData(line);

        const bool validMessage = Valid_message(buffer);
        // NO CARRIER can follow the message: then there is no one to answer.
        if (overModem() && discardInput())
            return {false, false, buffer, true};
        if (validMessage) {
            trace("Valid Message");
            MyPutStr(QByteArray(1, LinkFrame::kAck));
            m_files.writeCommLog("Valid :  " + line);
            valid = true;
        } else {
            trace("Invalid Message");
            if (checkRev && NewHWnOldSW(line))
                conflict = true;
            ++tries;
            m_files.writeCommLog(QByteArray::number(tries) + " - NACK:  " + line);
            if (conflict) {
                MyPutStr(QByteArray(1, LinkFrame::kAck));
                m_files.writeCommLog("Ignore Message Due to Rev Conflicts");
                tries = kReceiveTries;
            } else {
                MyPutStr(QByteArray(1, LinkFrame::kNak));
            }
        }
    } while (tries != kReceiveTries && !valid);
    return {valid || conflict, conflict && !valid, buffer, false};
}

bool ModComm::Valid_message(QByteArray &buffer)
{
    const LinkFrame::Validation v = LinkFrame::validate(buffer.constData(), std::size_t(buffer.size()));
    if (v.verdict == LinkFrame::Verdict::TooShort)
        return false;
    const QByteArray received = buffer.right(qsizetype(LinkFrame::kChecksumWidth));
    buffer.truncate(qsizetype(v.bodySize));
    if (v.verdict == LinkFrame::Verdict::Valid)
        return true;
    if (v.verdict == LinkFrame::Verdict::ChecksumMismatch) {
        m_files.writeCommLog(
            "ERROR : CHECK SUM DOES NOT MATCH: " + buffer + received +
            ". The correct check sum is : " + QByteArray(v.computed.data(), qsizetype(v.computed.size())));
        m_link.ExceptionsOccurred = true;
    }
    return false;
}

bool ModComm::NewHWnOldSW(const QByteArray &raw) const
{
    // An upper-case letter first and a checksum that fits (an empty or short text is none).
    return LinkFrame::wellFormedByNewerController(raw.constData(), std::size_t(raw.size()));
}

void ModComm::GetRevs(bool modemDialling)
{
    if (modemDialling)
        return;
    if (!Init_Comm(SerialPort::HandshakeNone)) {
        m_revs = Revisions::notCommunicating();
        // No request could be sent: the transfer commands must see a silent controller.
        m_revisionRequest = {false, true, false, false, false};
        return;
    }
    m_revisionRequest = Send_Msg("H");
    if (m_revisionRequest) {
        m_link.ExceptionsOccurred = false;
        const ReceiveResult reply = Receive_Msg(false);
        if (reply) {
            m_revs = Revisions::fromReply(reply.message.constData(), std::size_t(reply.message.size()));
        } else if (reply.carrierLost) {
            // The call dropped before the reply: no controller is there.
            m_revs = Revisions::notCommunicating();
            m_revisionRequest = carrierLostResult();
        } else {
            m_revs = Revisions::preRelease();
        }
    } else if (m_revisionRequest.noResponse) {
        m_revs = Revisions::notCommunicating();
    } else {
        m_revs = Revisions::preRelease();
    }
}
