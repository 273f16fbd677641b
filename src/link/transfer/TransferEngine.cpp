/*
 * Runs the controller transfers over ModComm and reports each one in an Outcome. Send_Data opens
 * the port and the working database, sends S, then calls each record type's sender in the fixed
 * send order until the end message or an abort. Receive_Data sends R, then receives messages in a
 * loop and hands each to Process_Msg, which calls the type's reader and sets AllDone at the end
 * type. Both clear m_flags and the link's ExceptionsOccurred once the port is open, close the data
 * and communications log files at the end, and copy the flags into the outcome. A TransferPace is
 * told of every exchanged message: through PacedLink on a send, directly on a receive.
 */
#include "link/transfer/TransferEngine.h"

#include "core/AppPaths.h"
#include "core/Capacities.h"
#include "core/ErrorLog.h"
#include "core/ProgressSink.h"
#include "link/ModComm.h"
#include "link/records/ModCommTransferLink.h"
#include "link/records/ReceiveTables.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordSenders.h"
#include "link/records/RecordTypes.h"
#include "link/transfer/TransferPace.h"
#include "platform/Database.h"
#include "platform/Windows1252.h"
#include "platform/serial/SerialPort.h"

#include <utility>

namespace {
// Given as both the module and the form name of every error this file logs.
const QString kModule = QStringLiteral("ModComm");
const QString kSendingData = QStringLiteral("Sending Data:");
const QString kReceivingData = QStringLiteral("Receiving data...");
// Written to the communications log with a suffix saying whether the drop came while sending S or
// while receiving.
const QByteArray kLineDropped = "ERROR : THE MODEM LINE DROPPED (NO CARRIER)";

// A step of the send: the progress shown before it (-1: the display is left as
// it was) and its sender.
void show(ProgressSink *progress, const QString &label, const QString &text, int percent)
{
    if (progress)
        progress->WhatToDisplay(label, text, percent);
}

// The senders' link, with each message it carries counted for the time left.
class PacedLink : public TransferLink {
public:
    // Holds references only; Send_Data builds it next to the link and pace it wraps, inside one
    // block.
    PacedLink(TransferLink &link, TransferPace &pace) : m_link(link), m_pace(pace) {}
    bool Send_Msg(const QString &body) override
    {
        // The pace is told after the send returns, whether or not it was acknowledged, so a
        // refused record still moves the estimate on.
        const bool acknowledged = m_link.Send_Msg(body);
        // The type letter is the body's first character; an empty body or one starting outside
        // ASCII cannot be a letter and is not counted. For example, a 40-character body starting
        // with 'E' calls exchanged('E', 40).
        if (!body.isEmpty() && body.front().unicode() < 128)
            m_pace.exchanged(char(body.front().unicode()), body.size());
        return acknowledged;
    }
    Unacknowledged lastUnacknowledged() const override { return m_link.lastUnacknowledged(); }
    void writeCommLog(const QString &line) override { m_link.writeCommLog(line); }
    void setExceptionsOccurred() override { m_link.setExceptionsOccurred(); }

private:
    TransferLink &m_link;
    TransferPace &m_pace;
};

// The messages of the configuration in the database at path (see TransferPace).
TransferPace::Counts expectedFrom(const QString &path)
{
    // Read-only; if the database does not open, messagesOf returns empty counts and the receive
    // has no expected total.
    Database db(path, Database::Mode::ReadOnly);
    return TransferPace::messagesOf(db);
}
} // namespace

// The engine keeps references to all three and must not outlive them.
TransferEngine::TransferEngine(ModComm &comm, ErrorLog &log, const AppPaths &paths)
    : m_comm(comm), m_log(log), m_paths(paths)
{
}

std::optional<QString> TransferEngine::prepare(bool modemDialling)
{
    // Closing first means a log left open by an earlier transfer is not still held when the log is
    // created anew.
    m_comm.files().closeCommLog();
    m_comm.files().createCommLog();
    m_comm.GetRevs(modemDialling);
    return m_comm.controllerRevision();
}

TransferEngine::Outcome TransferEngine::Send_Data(int expansionBoards, ProgressSink *progress)
{
    Outcome outcome;
    // On failure m_flags is not cleared, so flags() still reports the previous transfer; only
    // portOpened and openFailure tell the caller.
    if (!m_comm.Init_Comm(SerialPort::HandshakeNone)) {
        outcome.openFailure = m_comm.openFailure();
        return outcome;
    }
    outcome.portOpened = true;

    m_flags.clear();
    // Opened in the default mode; the failure is handled below, after the link and progress
    // adapter exist.
    Database db(m_paths.TempDbPath());
    m_comm.files().closeData();
    m_comm.files().createTransmit();
    // Reset so that the outcome reports exceptions of this transfer only.
    m_comm.link().ExceptionsOccurred = false;

    ModCommTransferLink link(m_comm);
    // The record-progress adapter exists only with a sink; otherwise the senders get a null
    // pointer.
    std::optional<ProgressSinkTransferProgress> records;
    if (progress)
        records.emplace(*progress);
    if (!db.isOpen()) {
        // Nothing can be sent without the programming: the send fails.
        m_log.LogError(ErrNo::CannotOpenDatabase, db.lastError(), kModule, kModule, QStringLiteral("Send_Data"));
        m_flags.AbortSession = true;
    } else {
        // If S fails, droppedWhileSending stays empty, which TransferMessages reports as a drop at
        // the start of the send. noAnswer is set only when nothing replied and the carrier was
        // still there.
        const SendResult start = m_comm.Send_Msg("S");
        if (!start) {
            m_flags.AbortSession = true;
            m_flags.LineDropped = start.carrierLost;
            outcome.noAnswer = start.noResponse && !start.carrierLost;
            if (start.carrierLost) {
                m_comm.files().writeCommLog(kLineDropped + " WHILE SENDING: S");
                m_comm.link().ExceptionsOccurred = true;
            }
        }
    }
    if (!m_flags.AbortSession) {
        TransferPace pace(progress);
        PacedLink paced(link, pace);
        // The total is counted from the same database the senders read, so on a send the expected
        // counts match what is built.
        pace.start(RecordTypes::sendOrder(), TransferPace::messagesOf(db));
        RecordSenders senders(db, expansionBoards, paced, m_log, m_flags, records ? &*records : nullptr);
        // Each step names a member function of RecordSenders, called through its pointer. A
        // negative sendPercent leaves the display as it was.
        for (const RecordType *step : RecordTypes::sendOrder()) {
            if (step->sendPercent >= 0)
                show(progress, kSendingData, QString::fromLatin1(step->sendItem), step->sendPercent);
            (senders.*step->send)();
            if (step->endOfData) {
                // Once the end message has gone out the transfer has completed,
                // whether or not the controller acknowledged it.
                m_flags.AllDone = true;
                show(progress, QStringLiteral("Finished"), QString(), 100);
            }
            // The flags were handed to the senders, so a step can end the loop by setting
            // AbortSession.
            if (m_flags.AllDone || m_flags.AbortSession)
                break;
        }
    }
    // Reached on every path once the port opened, including an abort before any record.
    m_comm.files().closeData();
    m_comm.files().closeCommLog();
    outcome.AllDone = m_flags.AllDone;
    outcome.ExceptionsOccurred = m_comm.link().ExceptionsOccurred;
    outcome.refused = m_flags.Refused;
    outcome.notAnswered = m_flags.NotAnswered;
    outcome.notAcknowledged = m_flags.NotAcknowledged;
    outcome.lineDropped = m_flags.LineDropped;
    outcome.droppedWhileSending = m_flags.DroppedWhileSending;
    outcome.lostDevice = m_comm.link().LostDevice;
    // A send counts as delivered only when the flags say so and the device never went away.
    outcome.delivered = m_flags.delivered() && outcome.lostDevice.isEmpty();
    return outcome;
}

TransferEngine::Outcome TransferEngine::Receive_Data(const QString &revision, ProgressSink *progress,
                                                     const QString &database)
{
    Outcome outcome;
    m_received.clear();
    // What the caller said to expect holds for this receive only.
    const std::optional<QHash<char, int>> given = std::exchange(m_expected, std::nullopt);
    if (!m_comm.Init_Comm(SerialPort::HandshakeNone)) {
        outcome.openFailure = m_comm.openFailure();
        return outcome;
    }
    outcome.portOpened = true;

    // Unless the caller said what to expect, the open configuration is the
    // guess (for the read-back after a send it is exactly what was sent).
    TransferPace pace(progress);
    // Counted from the working database even when the records are stored elsewhere, and before the
    // tables are opened.
    const TransferPace::Counts expected = given ? *given : expectedFrom(m_paths.TempDbPath());
    ReceiveTables tables(m_log);
    // An empty database argument means the working database.
    tables.Open_Tables(database.isEmpty() ? m_paths.TempDbPath() : database);
    m_comm.files().closeData();
    m_comm.files().createReceive();
    m_comm.link().ExceptionsOccurred = false;
    m_flags.clear();
    // Compared as QStrings, character by character; only a revision ordering after the supported
    // one makes Receive_Msg apply the conflict rule.
    const bool checkRev = revision > Capacities::kSupportedControllerRev;

    // The readers keep what the configuration message and the clock message
    // say here, on this thread; the page-group messages after the
    // configuration use its board count at once. A receive starts with none.
    RecordReaders::Received received;
    ModCommTransferLink link(m_comm);
    RecordReaders readers(tables, received, link, m_log);
    // A failed R is logged below with the receive's line-drop text, not the one naming S.
    const SendResult start = m_comm.Send_Msg("R");
    if (!start) {
        m_flags.AbortSession = true;
        m_flags.LineDropped = start.carrierLost;
        outcome.noAnswer = start.noResponse && !start.carrierLost;
    } else {
        show(progress, QStringLiteral("Preparing to receive data..."), QString(), 10);
        pace.start(RecordTypes::controllerOrder(), expected);
        // The loop ends only on the end message or on a failed receive; there is no count limit.
        while (!m_flags.AllDone && !m_flags.AbortSession) {
            // A newer controller's message that this tool cannot read was
            // acknowledged and logged as a conflict: no reader sees it.
            const ReceiveResult received = m_comm.Receive_Msg(checkRev);
            // Only AbortSession and LineDropped are set here; nothing from a failed receive
            // reaches the pace, the bodies or the readers.
            if (!received) {
                m_flags.AbortSession = true;
                m_flags.LineDropped = received.carrierLost;
            }
            // The pace also counts messages skipped under the conflict rule, so their bytes still
            // advance the estimate.
            if (received && !received.message.isEmpty())
                pace.exchanged(received.message.front(), received.message.size());
            if (received && !received.conflictIgnored) {
                // Recorded before the readers apply any rule, and only for messages the readers
                // actually get.
                outcome.bodies << Windows1252::decode(received.message);
                Process_Msg(readers, received.message, progress);
            }
        }
    }
    // One entry covers both a failed R and a drop in the middle of the receive.
    if (m_flags.LineDropped) {
        m_comm.files().writeCommLog(kLineDropped + " WHILE RECEIVING DATA");
        m_comm.link().ExceptionsOccurred = true;
    }
    m_comm.files().closeData();
    m_comm.files().closeCommLog();
    tables.Close_Tables();
    outcome.AllDone = m_flags.AllDone;
    outcome.ExceptionsOccurred = m_comm.link().ExceptionsOccurred;
    outcome.lostDevice = m_comm.link().LostDevice;
    outcome.lineDropped = m_flags.LineDropped;
    // Unlike a send, a lost device does not clear delivered here; only the end message and the
    // absence of a line drop count.
    outcome.delivered = outcome.AllDone && !outcome.lineDropped;
    outcome.ExpansionBoards = received.ExpansionBoards;
    // ClockBoard stays empty unless the clock message came, even when the receive otherwise
    // completed.
    if (readers.clockReceived())
        outcome.ClockBoard = received.ClockBoard;
    return outcome;
}

void TransferEngine::appendToCommLog(const QStringList &lines)
{
    // If the log cannot be reopened, the lines are dropped without any error.
    if (!m_comm.files().reopenCommLog())
        return;
    for (const QString &line : lines)
        m_comm.files().writeCommLog(Windows1252::encode(line));
    m_comm.files().closeCommLog();
}

void TransferEngine::Process_Msg(RecordReaders &readers, const QByteArray &message, ProgressSink *progress)
{
    if (message.isEmpty())
        return;
    // The first byte picks the type; an unknown letter leaves the flags and the progress
    // unchanged.
    const RecordType *type = RecordTypes::find(message.front());
    if (!type)
        return; // acknowledged already and ignored
    // A type without a reader can still end the receive or move the progress.
    if (type->read)
        (readers.*type->read)(Windows1252::decode(message));
    if (type->endOfData)
        m_flags.AllDone = true;
    if (type->receivePercent >= 0) {
        // For example, receivePercent 50 with stationsPerPercent 4 gives 50 + 10/4 = 52 on the
        // tenth message of that type (integer division). A stationsPerPercent of zero keeps the
        // percentage fixed.
        const int count = ++m_received[type->letter];
        const int percent = type->receivePercent + (type->stationsPerPercent ? count / type->stationsPerPercent : 0);
        if (progress)
            progress->WhatToDisplay(kReceivingData, QString::fromLatin1(type->receiveItem), percent);
    }
}
