/*
 * Stores each record body received from the controller in the matching open record set. Each
 * reader turns its body into values with the RecordMessages functions and finds its table through
 * the letter's RecordType row. It then picks a row, either by a key field or row 0 of a one-row
 * table, and writes with setValue or setValues. Every parse, lookup or database failure goes
 * through failed, which uses the same row to word the communications-log and error-log entries.
 * ReadConfig updates the shared Received state that readTonePageGroups reads, so an X body has to
 * be read before the K and N bodies it governs.
 */
#include "link/records/RecordReaders.h"

#include "core/ErrorLog.h"
#include "link/records/ReceiveTables.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordTypes.h"
#include "link/records/TransferLink.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

using namespace RecordMessages;

namespace {
// Passed twice to LogError by failed, as both of its module arguments.
const QString kModule = QStringLiteral("ModComm");

// The row of a letter a reader stores; every reader has one (RecordTypesTest).
const RecordType &rowOf(char letter)
{
    // find returns null for a letter with no row and this dereference does not check, so a new
    // reader letter needs its kTypes row before it is used here.
    return *RecordTypes::find(letter);
}

// Positions → values for setValues, starting at a column.
QList<QPair<int, QVariant>> columnsFrom(int firstColumn, const QVariantList &values)
{
    // Example: firstColumn 1 with three values gives (1,v0), (2,v1), (3,v2), which leaves column 0
    // as stored.
    QList<QPair<int, QVariant>> columns;
    for (int k = 0; k < values.size(); ++k)
        columns << qMakePair(firstColumn + k, values[k]);
    return columns;
}

// The first row whose field equals a number, or -1.
int findRow(const RecordSet &records, const QString &field, int number)
{
    // A table without the field gives -1, the same answer as a table where no row matches, so
    // callers cannot tell the two apart.
    const int column = records.fieldIndex(field);
    if (column < 0)
        return -1;
    // Linear scan where the first match wins; with duplicate keys only the earliest row is ever
    // changed.
    for (int i = 0; i < records.count(); ++i) {
        const QVariant value = records.value(i, column);
        // A stored whole number is compared as it is; a text or any other
        // value is read as the message's number would be.
        if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int) {
            if (value.toLongLong() == number)
                return i;
            continue;
        }
        // Text is read with the same toNumber the parsers use, so a stored value that does not
        // read as a number never matches.
        const auto stored = toNumber(text(value));
        if (stored && *stored == number)
            return i;
    }
    return -1;
}
} // namespace

// Only references are kept: the tables, state, link and log must outlive the readers.
RecordReaders::RecordReaders(ReceiveTables &tables, Received &state, TransferLink &link, ErrorLog &log)
    : m_tables(tables), m_state(state), m_link(link), m_log(log)
{
}

// Writes one communications-log line, marks the link as having had exceptions, and logs to the
// error log under the reader name from the letter's row.
void RecordReaders::failed(char letter, int number, const QString &body, const QString &description)
{
    // The reader names itself and its failure as its row says.
    const RecordType &row = rowOf(letter);
    // Callers pass the database's lastError for DatabaseError; when that is empty, the error log's
    // standard text for the number is used instead.
    const QString words = description.isEmpty() ? ErrorLog::standardMessage(number) : description;
    // Rows with readFailureDescribed (N, K and I) show the words in the communications log; the
    // others show only the number, e.g. for X: "ERROR " + number + " RECEIVING CONFIG: " + body.
    const QString detail = row.readFailureDescribed ? words : QString::number(number);
    m_link.writeCommLog(QStringLiteral("ERROR ") + detail + QString::fromLatin1(row.readFailure) + body);
    m_link.setExceptionsOccurred();
    // The error log gets the words whatever readFailureDescribed says.
    m_log.LogError(number, words, kModule, kModule, QString::fromLatin1(row.reader));
}

namespace {
// The record set of a table and, for a one-row table, its first row; the
// error number when it is missing.
struct Target {
    // Null when the table is missing or, for a one-row reader, empty; error then holds the number
    // to report.
    RecordSet *records = nullptr;
    int error = 0;
};
// needsRow is set by the readers that write row 0 of a one-row table, so an empty table is
// reported as NoCurrentRecord before anything is written.
Target target(ReceiveTables &tables, char letter, bool needsRow)
{
    // The row's table member is dereferenced unchecked; the letters passed here all name a table
    // in kTypes.
    RecordSet *records = tables.table(*rowOf(letter).table);
    if (!records)
        return {nullptr, ErrNo::CouldNotFindTable};
    if (needsRow && records->isEmpty())
        return {nullptr, ErrNo::NoCurrentRecord};
    return {records, 0};
}

QString databaseError(const ReceiveTables &tables)
{
    // Without a database this is empty, and failed then falls back to the standard message for
    // DatabaseError.
    return tables.database() ? tables.database()->lastError() : QString();
}
} // namespace

// Marks one weekday of one schedule: the SchedDays row whose Schedule equals the body's schedule
// gets 1 in that weekday's column.
void RecordReaders::ReadSched(const QString &body)
{
    const auto record = parseSched(body);
    if (!record)
        return failed('W', record.error, body);
    // No row is required here, because the row is found by its key below.
    const Target days = target(m_tables, 'W', false);
    if (!days.records)
        return failed('W', days.error, body);
    // A schedule that has no row (W10: no schedule on Sunday) writes nothing.
    const int row = findRow(*days.records, QStringLiteral("Schedule"), record->schedule);
    if (row < 0)
        return;
    // The range is checked only after a row is found, so a body for an unknown schedule is skipped
    // even with a bad weekday.
    if (record->weekday < 1 || record->weekday > kWeekdays)
        return failed('W', ErrNo::SubscriptOutOfRange, body);
    // Day columns follow the Schedule column, Sunday first.
    if (!days.records->setValue(row, record->weekday, 1))
        failed('W', ErrNo::DatabaseError, body, databaseError(m_tables));
}

// Appends one new Event row per body; nothing is matched or replaced, so a body received twice
// gives two rows.
void RecordReaders::ReadEvent(const QString &body)
{
    const auto row = parseEvent(body);
    if (!row)
        return failed('E', row.error, body);
    const Target events = target(m_tables, 'E', false);
    if (!events.records)
        return failed('E', events.error, body);
    if (!events.records->addNew(*row))
        failed('E', ErrNo::DatabaseError, body, databaseError(m_tables));
}

// Fills the five clock fields of row 0 of ClockDef by name; all columns are resolved first, so one
// missing field writes none of them.
void RecordReaders::REadClock(const QString &body)
{
    const auto clock = parseClock(body);
    if (!clock)
        return failed('I', clock.error, body);
    const Target clockDef = target(m_tables, 'I', true);
    if (!clockDef.records)
        return failed('I', clockDef.error, body);
    RecordSet &records = *clockDef.records;
    QList<QPair<int, QVariant>> values;
    // enabled is stored as 0 or 1.
    const std::pair<const char *, int> fields[] = {{"Direction", clock->direction},
                                                   {"BCD_Type", clock->bcdType},
                                                   {"ClockA", clock->clockA},
                                                   {"ClockB", clock->clockB},
                                                   {"ClockEnabled", int(clock->enabled)}};
    for (const auto &[name, value] : fields) {
        const int column = records.fieldIndex(QString::fromLatin1(name));
        if (column < 0)
            return failed('I', ErrNo::ItemNotFound, body);
        values << qMakePair(column, QVariant(value));
    }
    if (!records.setValues(0, values))
        return failed('I', ErrNo::DatabaseError, body, databaseError(m_tables));
    // ClockBoard and m_clockReceived change only after the row is saved; any failure above leaves
    // both as they were.
    m_state.ClockBoard = clock->enabled;
    m_clockReceived = true;
}

// Shared by K and N: the letter picks the row, so the table (TonesPG or EmergencyPG) and the
// failure wording follow from it.
void RecordReaders::readTonePageGroups(char letter, const QString &body)
{
    const Target tones = target(m_tables, letter, true);
    if (!tones.records)
        return failed(letter, tones.error, body);
    // The table needs at least kPageGroups columns before the flags are written from column 0.
    if (tones.records->fieldCount() < kPageGroups)
        return failed(letter, ErrNo::ItemNotFound, body);
    // Only the page groups of the boards configured at this moment are taken.
    const QVariantList flags = parseTonePageGroups(body, m_state.ExpansionBoards);
    // How many columns are written depends on what parseTonePageGroups returns for the board
    // count.
    if (!tones.records->setValues(0, columnsFrom(0, flags)))
        failed(letter, ErrNo::DatabaseError, body, databaseError(m_tables));
}

void RecordReaders::ReadCT(const QString &body)
{
    readTonePageGroups('K', body);
}

void RecordReaders::ReadEmer(const QString &body)
{
    readTonePageGroups('N', body);
}

// Matches the body's station against Clid_Station and changes only archnum and clid_string of that
// row.
void RecordReaders::ReadClid(const QString &body)
{
    const auto station = parseClid(body);
    if (!station)
        return failed('C', station.error, body);
    const Target clid = target(m_tables, 'C', false);
    if (!clid.records)
        return failed('C', clid.error, body);
    const int row = findRow(*clid.records, QStringLiteral("Clid_Station"), station->station);
    // An unknown station is logged and flagged but not sent to the error log, unlike the failures
    // that go through failed.
    if (row < 0) {
        m_link.writeCommLog(QStringLiteral("ERROR CLID STATION DOES NOT MATCH: ") + body);
        m_link.setExceptionsOccurred();
        return;
    }
    const int archnum = clid.records->fieldIndex(QStringLiteral("archnum"));
    const int clidString = clid.records->fieldIndex(QStringLiteral("clid_string"));
    if (archnum < 0 || clidString < 0)
        return failed('C', ErrNo::ItemNotFound, body);
    if (!clid.records->setValues(row, {{archnum, station->archnum}, {clidString, station->clidString}}))
        failed('C', ErrNo::DatabaseError, body, databaseError(m_tables));
}

// Matches the body's dial code against Dialcode and writes its page-group flags from column 1 on.
void RecordReaders::ReadGroup(const QString &body)
{
    const auto group = parseGroup(body);
    if (!group)
        return failed('G', group.error, body);
    const Target groups = target(m_tables, 'G', false);
    if (!groups.records)
        return failed('G', groups.error, body);
    const int row = findRow(*groups.records, QStringLiteral("Dialcode"), group->dialCode);
    if (row < 0) {
        m_link.writeCommLog(QStringLiteral("CustomPageGroup - Dialing Code does not match:  ") + body);
        m_link.setExceptionsOccurred();
        return;
    }
    // The table needs one leading column plus kPageGroups flag columns.
    if (groups.records->fieldCount() < 1 + kPageGroups)
        return failed('G', ErrNo::ItemNotFound, body);
    if (!groups.records->setValues(row, columnsFrom(1, group->pageGroups)))
        failed('G', ErrNo::DatabaseError, body, databaseError(m_tables));
}

// Parses nothing up front: each ClassService row looks its own service up in the body by its Group
// value.
void RecordReaders::ReadClassService(const QString &body)
{
    const Target classService = target(m_tables, 'P', false);
    if (!classService.records)
        return failed('P', classService.error, body);
    RecordSet &records = *classService.records;
    const int group = records.fieldIndex(QStringLiteral("Group"));
    const int service = records.fieldIndex(QStringLiteral("Service"));
    if (group < 0 || service < 0)
        return failed('P', ErrNo::ItemNotFound, body);
    for (int i = 0; i < records.count(); ++i) {
        const auto value = classServiceOf(body, records.value(i, group));
        // The first row whose lookup fails stops the loop; earlier rows stay written and later
        // rows keep their old values.
        if (!value)
            return failed('P', value.error, body);
        if (!records.setValue(i, service, *value))
            return failed('P', ErrNo::DatabaseError, body, databaseError(m_tables));
    }
}

// Writes row 0 of the DIP table: the flags from column 0, the ring pattern when it is known, and
// the external tone source.
void RecordReaders::ReadDip(const QString &body)
{
    const Target dip = target(m_tables, 'D', true);
    if (!dip.records)
        return failed('D', dip.error, body);
    if (dip.records->fieldCount() < kDipColumns)
        return failed('D', ErrNo::ItemNotFound, body);
    const DipRecord options = parseDip(body);
    auto values = columnsFrom(0, options.flags);
    // Only a known ring pattern is written to kDipRingPatternColumn.
    if (options.ringPattern) {
        values << qMakePair(kDipRingPatternColumn, QVariant(*options.ringPattern));
    } else {
        // An unknown pair keeps the stored pattern; the other options are still saved.
        m_link.writeCommLog(QStringLiteral("Ring pattern 11 do not exist: ") + body);
        m_link.setExceptionsOccurred();
    }
    // The external tone source goes in the last of the kDipColumns required columns.
    values << qMakePair(kDipColumns - 1, QVariant(options.extToneSource));
    if (!dip.records->setValues(0, values))
        failed('D', ErrNo::DatabaseError, body, databaseError(m_tables));
}

// parseBgm cannot reject a body here, so only a missing table, an empty table or too few columns
// can fail.
void RecordReaders::ReadBGM(const QString &body)
{
    const Target bgm = target(m_tables, 'M', true);
    if (!bgm.records)
        return failed('M', bgm.error, body);
    if (bgm.records->fieldCount() < kPageGroups)
        return failed('M', ErrNo::ItemNotFound, body);
    if (!bgm.records->setValues(0, columnsFrom(0, parseBgm(body))))
        failed('M', ErrNo::DatabaseError, body, databaseError(m_tables));
}

void RecordReaders::ReadConfig(const QString &body)
{
    // A body that does not parse changes neither the state nor the table.
    const auto boards = parseConfig(body);
    if (!boards)
        return failed('X', boards.error, body);
    const Target config = target(m_tables, 'X', true);
    if (!config.records)
        return failed('X', config.error, body);
    // The page-group messages that follow use the new count at once.
    m_state.ExpansionBoards = *boards;
    // The count is updated before this write, so K and N bodies use it even when saving
    // System_Config fails.
    if (!config.records->setValue(0, QStringLiteral("System_Config"), *boards))
        failed('X', ErrNo::DatabaseError, body, databaseError(m_tables));
}
