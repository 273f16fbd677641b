/*
 * Builds each record type of a send from the working database and transmits it to the controller.
 * Each sender reads its table through tableRows, firstRow or a RecordSet, turns the rows into
 * bodies with the RecordMessages builders, and hands every body to send. send checks the body,
 * transmits it through the link, and files any unacknowledged body in the shared TransferFlags
 * lists. Table failures go through failed, which sets RecordMissing. The multi-row senders check
 * AbortSession before each row, so an abort set anywhere skips their remaining rows; SendAllDone
 * sets AllDone only on acknowledgement.
 */
#include "link/records/RecordSenders.h"

#include "core/ErrorLog.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordTypes.h"
#include "link/records/TransferLink.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

using namespace RecordMessages;

namespace {
// Passed twice to LogError, as both of its module arguments.
const QString kModule = QStringLiteral("ModComm");
const QString kSendingData = QStringLiteral("Sending Data:");
// CLID progress starts at 30 and climbs by one every kStationsPerStep stations, capped at 34
// steps, so it never shows more than 64.
constexpr int kClidProgressStart = 30;
constexpr int kClidProgressMaxSteps = 34;
constexpr int kStationsPerStep = 3;
// A malformed body is shown in the communications log cut to this length.
constexpr int kShownBody = 40;

// The sender that builds bodies of a type, for the log.
QString senderOf(const QString &body)
{
    // The first character picks the row; an empty body, an unknown letter or a row without a
    // sender is logged as Send_Data.
    const RecordType *type = body.isEmpty() ? nullptr : RecordTypes::find(body.front());
    return type && type->sender ? QString::fromLatin1(type->sender) : QStringLiteral("Send_Data");
}

// The rows of a table in table order, or nothing when it cannot be read.
std::optional<QList<QVariantList>> tableRows(Database &db, const QString &table)
{
    // A RecordSet that is not ok gives nullopt; an empty table gives an empty list, not nullopt.
    RecordSet records(db, table);
    if (!records.ok())
        return std::nullopt;
    QList<QVariantList> rows;
    for (int i = 0; i < records.count(); ++i)
        rows << records.row(i);
    return rows;
}

// The first row of a one-row table; error 3078 for a missing table, 3021 for an empty one.
std::optional<QVariantList> firstRow(Database &db, const QString &table, int *error)
{
    const auto rows = tableRows(db, table);
    // error is written only on failure, so callers initialise it before the call.
    if (!rows) {
        *error = ErrNo::CouldNotFindTable;
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        *error = ErrNo::NoCurrentRecord;
        return std::nullopt;
    }
    return rows->first();
}
} // namespace

// expansionBoards is copied once, so a later change of the configuration does not reach these
// senders; progress may be null, and SendClid then shows nothing.
RecordSenders::RecordSenders(Database &db, int expansionBoards, TransferLink &link, ErrorLog &log, TransferFlags &flags,
                             TransferProgress *progress)
    : m_db(db), m_expansionBoards(expansionBoards), m_link(link), m_log(log), m_flags(flags), m_progress(progress)
{
}

bool RecordSenders::send(const QString &body)
{
    // An empty fault means the body passed the checks; any other body never reaches the link.
    const QString fault = bodyFault(body);
    if (fault.isEmpty()) {
        if (m_link.Send_Msg(body))
            return true;
        // Whether or not the sequence goes on, the controller does not hold
        // this record: it is listed by what happened to it, so the send cannot
        // end as a success, and the controller is said to refuse it only when
        // it did.
        switch (m_link.lastUnacknowledged()) {
        case TransferLink::Unacknowledged::Refused:
            m_flags.Refused << body;
            m_link.writeCommLog(QStringLiteral("ERROR : RECORD REFUSED BY THE CONTROLLER: ") + body);
            break;
        case TransferLink::Unacknowledged::NoAnswer:
            m_flags.NotAnswered << body;
            m_link.writeCommLog(QStringLiteral("ERROR : NOTHING ANSWERED THE RECORD: ") + body);
            break;
        case TransferLink::Unacknowledged::Unclear:
            m_flags.NotAcknowledged << body;
            m_link.writeCommLog(QStringLiteral("ERROR : RECORD NOT ACKNOWLEDGED BY THE CONTROLLER: ") + body);
            break;
        case TransferLink::Unacknowledged::LineDropped:
            // Nothing more can be sent: the senders that go on past an
            // unacknowledged record stop here too.
            m_flags.LineDropped = true;
            m_flags.DroppedWhileSending = body;
            m_flags.AbortSession = true;
            m_link.writeCommLog(QStringLiteral("ERROR : THE MODEM LINE DROPPED (NO CARRIER) WHILE SENDING: ") + body);
            break;
        }
        // Each unacknowledged case marks exceptions, including the ones that leave AbortSession
        // unset; the caller decides whether the sequence stops.
        m_link.setExceptionsOccurred();
        return false;
    }
    // The value check keeps such bodies from being built; should one slip
    // through, the controller never sees it and the send stops here.
    const QString procedure = senderOf(body);
    // Example: a 60-character body is shown as its first 40 characters, with control characters
    // such as a carriage return replaced by '?' so the log line stays on one line.
    QString shown = body.left(kShownBody);
    for (QChar &c : shown)
        if (c.category() == QChar::Other_Control)
            c = u'?';
    m_link.writeCommLog(QStringLiteral("ERROR MALFORMED MESSAGE NOT SENT (") + procedure + QStringLiteral("): ") +
                        fault + QStringLiteral(": ") + shown);
    m_link.setExceptionsOccurred();
    m_log.LogError(ErrNo::InvalidProcedureCall, fault, kModule, kModule, procedure);
    // A malformed body aborts the session and marks a record missing, which an unacknowledged one
    // does not.
    m_flags.AbortSession = true;
    m_flags.RecordMissing = true;
    return false;
}

void RecordSenders::failed(int number, const QString &procedure, const QString &text, const QString &body)
{
    // body here is a record letter or empty, not a full message: SendDip logs "ERROR " + number +
    // " SENDING MESSAGE (SendDip): D".
    m_link.writeCommLog(QStringLiteral("ERROR ") + QString::number(number) + text + body);
    m_link.setExceptionsOccurred();
    m_flags.RecordMissing = true;
    // A table that cannot be read is described by the database's own words.
    const QString description = number == ErrNo::CouldNotFindTable ? m_db.lastError() : QString();
    m_log.LogError(number, description, kModule, kModule, procedure);
}

// Sends one W body for each weekday from 1 to kWeekdays, each built from all SchedDays rows.
void RecordSenders::SendSched()
{
    const QString procedure = QStringLiteral("SendSched");
    const auto rows = tableRows(m_db, QStringLiteral("SchedDays"));
    if (!rows) {
        failed(ErrNo::CouldNotFindTable, procedure, QStringLiteral(" SENDING MESSAGE (SendSched): "), {});
        return;
    }
    for (int weekday = 1; weekday <= kWeekdays; ++weekday) {
        // The first unacknowledged weekday stops the loop, so the later weekdays are not sent.
        if (!send(schedBody(weekday, *rows))) {
            m_flags.AbortSession = true;
            return;
        }
    }
}

void RecordSenders::SendEvents()
{
    // Events come grouped by schedule, earliest start first within each group.
    const auto rows = m_db.rows(QStringLiteral("SELECT * FROM Event ORDER BY Schedule, StartTime"));
    if (!rows) {
        failed(ErrNo::CouldNotFindTable, QStringLiteral("SendEvents"),
               QStringLiteral(" SENDING MESSAGE (SendEvents): "), {});
        return;
    }
    for (const QVariantList &row : *rows) {
        // Checked before each row, so an abort set by an earlier sender or by a dropped line stops
        // this one too.
        if (m_flags.AbortSession)
            return;
        // One short row stops the whole sender, not only that row.
        if (row.size() < kEventColumns) {
            failed(ErrNo::ItemNotFound, QStringLiteral("SendEvents"), QStringLiteral(" SENDING MESSAGE (SendEvents): "),
                   QStringLiteral("E"));
            return;
        }
        // The abort set here takes effect at the next row's check.
        if (!send(eventBody(row)))
            m_flags.AbortSession = true;
    }
}

void RecordSenders::SendClock()
{
    RecordSet clockDef(m_db, QStringLiteral("ClockDef"));
    // ok() tells a missing table (CouldNotFindTable) from an empty one (NoCurrentRecord).
    if (!clockDef.ok() || clockDef.isEmpty()) {
        failed(clockDef.ok() ? ErrNo::NoCurrentRecord : ErrNo::CouldNotFindTable, QStringLiteral("SendClock"),
               QStringLiteral(" SENDING MESSAGE (SendClock): "), {});
        return;
    }
    ClockValues clock;
    clock.direction = clockDef.value(0, QStringLiteral("Direction"));
    clock.bcdType = clockDef.value(0, QStringLiteral("BCD_Type"));
    clock.clockA = clockDef.value(0, QStringLiteral("ClockA"));
    clock.clockB = clockDef.value(0, QStringLiteral("ClockB"));
    // The clock counts as enabled only when flag renders the stored value as "1".
    clock.enabled = flag(clockDef.value(0, QStringLiteral("ClockEnabled"))) == u"1";
    send(clockBody(clock)); // an unacknowledged clock message does not stop the transfer
}

void RecordSenders::sendTonePageGroups(QChar type, const QString &table, const QString &procedure, const QString &text)
{
    int error = 0;
    const auto row = firstRow(m_db, table, &error);
    // A short row is ItemNotFound; a missing or empty table keeps the error that firstRow set.
    if (!row || row->size() < kPageGroups) {
        failed(row ? ErrNo::ItemNotFound : error, procedure, text, QString(type));
        return;
    }
    send(tonePageGroupsBody(type, *row)); // the answer is ignored: the transfer goes on
}

void RecordSenders::SendCT()
{
    sendTonePageGroups(u'K', QStringLiteral("TonesPG"), QStringLiteral("SendCT"),
                       QStringLiteral(" SENDING MESSAGE (SendCT): "));
}

void RecordSenders::SendEmer()
{
    sendTonePageGroups(u'N', QStringLiteral("EmergencyPG"), QStringLiteral("SendEmer"),
                       QStringLiteral(" SENDING MESSAGE (SendEmer): "));
}

// Sends one C body per Clid row and moves the progress display along as it goes.
void RecordSenders::SendClid()
{
    const auto rows = tableRows(m_db, QStringLiteral("Clid"));
    if (!rows) {
        failed(ErrNo::CouldNotFindTable, QStringLiteral("SendClid"), QStringLiteral(" SENDING MESSAGE (SendClid): "),
               {});
        return;
    }
    const QString item = QStringLiteral("CLID");
    // The display is set to the start value before any station is sent.
    if (m_progress)
        m_progress->WhatToDisplay(kSendingData, item, kClidProgressStart);
    int counter = 0;
    int steps = 0;
    for (const QVariantList &row : *rows) {
        if (m_flags.AbortSession)
            return;
        // The progress moves on by one every third station.
        if (++counter >= kStationsPerStep) {
            // Example: after stations 3, 6 and 9 the display shows 31, 32 and 33; from station 102
            // on it stays at 64.
            steps = std::min(steps + 1, kClidProgressMaxSteps);
            if (m_progress)
                m_progress->WhatToDisplay(kSendingData, item, kClidProgressStart + steps);
            counter = 0;
        }
        if (!send(clidBody(row)))
            m_flags.AbortSession = true;
    }
}

void RecordSenders::SendGroups()
{
    const auto rows = tableRows(m_db, QStringLiteral("PageGroup"));
    if (!rows) {
        failed(ErrNo::CouldNotFindTable, QStringLiteral("SendGroups"),
               QStringLiteral(" SENDING MESSAGE (SendGroups): "), {});
        return;
    }
    for (const QVariantList &row : *rows) {
        if (m_flags.AbortSession)
            return;
        // Each row needs one leading column plus kPageGroups flag columns.
        if (row.size() < 1 + kPageGroups) {
            failed(ErrNo::ItemNotFound, QStringLiteral("SendGroups"), QStringLiteral(" SENDING MESSAGE (SendGroups): "),
                   QStringLiteral("G"));
            return;
        }
        if (!send(groupBody(row)))
            m_flags.AbortSession = true;
    }
}

void RecordSenders::SendClassService()
{
    RecordSet classService(m_db, QStringLiteral("ClassService"));
    if (!classService.ok() || classService.isEmpty()) {
        failed(classService.ok() ? ErrNo::NoCurrentRecord : ErrNo::CouldNotFindTable,
               QStringLiteral("SendClassService"), QStringLiteral(" SENDING MESSAGE (SendClassService): "),
               QStringLiteral("P"));
        return;
    }
    const int group = classService.fieldIndex(QStringLiteral("Group"));
    const int service = classService.fieldIndex(QStringLiteral("Service"));
    if (group < 0 || service < 0) {
        failed(ErrNo::ItemNotFound, QStringLiteral("SendClassService"),
               QStringLiteral(" SENDING MESSAGE (SendClassService): "), QStringLiteral("P"));
        return;
    }
    // Only Group and Service are passed, as two-value rows, and every row goes into a single P
    // body shaped by m_expansionBoards.
    QList<QVariantList> rows;
    for (int i = 0; i < classService.count(); ++i)
        rows << QVariantList{classService.value(i, group), classService.value(i, service)};
    if (!send(classServiceBody(rows, m_expansionBoards)))
        m_flags.AbortSession = true;
}

void RecordSenders::SendDip()
{
    int error = 0;
    const auto row = firstRow(m_db, QStringLiteral("DipSwitch"), &error);
    // A short row is ItemNotFound; a missing or empty table keeps the error that firstRow set.
    if (!row || row->size() < kDipColumns) {
        failed(row ? ErrNo::ItemNotFound : error, QStringLiteral("SendDip"),
               QStringLiteral(" SENDING MESSAGE (SendDip): "), QStringLiteral("D"));
        return;
    }
    if (!send(dipBody(*row)))
        m_flags.AbortSession = true;
}

void RecordSenders::SendBGM()
{
    int error = 0;
    const auto row = firstRow(m_db, QStringLiteral("Bgm"), &error);
    // The check against kPageGroups keeps bgmBody from being handed a row with too few columns.
    if (!row || row->size() < kPageGroups) {
        failed(row ? ErrNo::ItemNotFound : error, QStringLiteral("SendBGM"),
               QStringLiteral(" SENDING MESSAGE (SendBgm): "), QStringLiteral("M"));
        return;
    }
    if (!send(bgmBody(*row)))
        m_flags.AbortSession = true;
}

// Reads no table: the board count given to the constructor is the body's only input.
void RecordSenders::SendConfig()
{
    if (!send(configBody(m_expansionBoards)))
        m_flags.AbortSession = true;
}

void RecordSenders::SendAllDone()
{
    // AllDone stays false unless the controller acknowledged the A body.
    if (send(allDoneBody()))
        m_flags.AllDone = true;
    else
        m_flags.AbortSession = true;
}
