/*
 * Writes one row per logged failure to the errors database, filling an empty description from a
 * table of standard run-time messages and cutting each text to its column width. Each LogError
 * call reads the clock before taking the mutex. It then either hands a one-line entry to the
 * diversion or opens its own connection and inserts, retrying a few times on a lock, and then
 * deletes the oldest row once the table holds more than kMaxRows. usable lets a caller check a
 * file's shape beforehand; LogError itself only checks that the file exists and opens.
 */
#include "core/ErrorLog.h"

#include "platform/Clock.h"
#include "platform/Database.h"

#include <QFileInfo>
#include <QHash>
#include <QMutexLocker>
#include <QThread>

ErrorLog::ErrorLog(QString errorsDbPath) : ErrorLog(std::move(errorsDbPath), SystemClock::instance())
{
}

ErrorLog::ErrorLog(QString errorsDbPath, const Clock &clock) : m_path(std::move(errorsDbPath)), m_clock(clock)
{
}

QString ErrorLog::standardMessage(int number)
{
    // Built on the first call and shared by every later call.
    static const QHash<int, QString> messages = {
        {3, QStringLiteral("Return without GoSub")},
        {5, QStringLiteral("Invalid procedure call or argument")},
        {6, QStringLiteral("Overflow")},
        {7, QStringLiteral("Out of memory")},
        {9, QStringLiteral("Subscript out of range")},
        {11, QStringLiteral("Division by zero")},
        {13, QStringLiteral("Type mismatch")},
        {52, QStringLiteral("Bad file name or number")},
        {53, QStringLiteral("File not found")},
        {55, QStringLiteral("File already open")},
        {57, QStringLiteral("Device I/O error")},
        {58, QStringLiteral("File already exists")},
        {61, QStringLiteral("Disk full")},
        {62, QStringLiteral("Input past end of file")},
        {68, QStringLiteral("Device unavailable")},
        {70, QStringLiteral("Permission denied")},
        {71, QStringLiteral("Disk not ready")},
        {75, QStringLiteral("Path/File access error")},
        {76, QStringLiteral("Path not found")},
        {91, QStringLiteral("Object variable or With block variable not set")},
        {94, QStringLiteral("Invalid use of Null")},
        {424, QStringLiteral("Object required")},
        {3001, QStringLiteral("Invalid argument")},
        {3021, QStringLiteral("No current record")},
        {3049, QStringLiteral("Cannot open database; it may not be a database or the file may be damaged")},
        {3078, QStringLiteral("Cannot find the input table or query")},
        {3186, QStringLiteral("Could not save; currently locked by another user")},
        {3260, QStringLiteral("Could not update; currently locked by another user")},
        {3265, QStringLiteral("Item not found in this collection")},
        {3343, QStringLiteral("Unrecognized database format")},
        {8005, QStringLiteral("Port already open")},
        {8012, QStringLiteral("The device is not open")},
        {8015, QStringLiteral("Could not set comm state, there may be one or more invalid comm port settings")},
    };
    // Number 0 (trace lines) yields an empty text rather than the generic one, so a trace logged
    // with empty text keeps an empty description.
    if (number == 0)
        return {};
    // Any number not in the table, such as 1234, gets the generic application-defined text.
    return messages.value(number, QStringLiteral("Application-defined or object-defined error"));
}

bool ErrorLog::usable(const QString &path)
{
    // A missing path or a folder is rejected before any open is tried.
    if (!QFileInfo(path).isFile())
        return false;
    Database db(path, Database::Mode::ReadOnly);
    // The file must open, pass the integrity check and contain a table named Error.
    if (!db.isOpen() || !db.integrityCheck(true) || db.tableName(QStringLiteral("Error")).isEmpty())
        return false;
    const QStringList columns = db.columns(QStringLiteral("Error"));
    // These seven names are the columns LogError's INSERT fills; letter case is ignored when
    // comparing.
    for (const char *column : {"errno", "errdesc", "errmodule", "ErrProgram", "errfcn", "errdate", "errTime"})
        if (!columns.contains(QLatin1String(column), Qt::CaseInsensitive))
            return false;
    return true;
}

void ErrorLog::LogError(int number, const QString &description, const QString &program, const QString &module,
                        const QString &procedure)
{
    // The number is kept as a 16-bit value; every number in the standard table fits, the largest
    // being 8015.
    const qint16 errNo = qint16(number);
    // With an empty description, number 53 logs "File not found"; any text longer than 100
    // characters keeps its first 100.
    const QString desc = (description.isEmpty() ? standardMessage(errNo) : description).left(kDescriptionWidth);
    // The time is read before the lock is taken, so an entry that waits on another thread keeps
    // the time of its own call.
    const QDateTime now = m_clock.wallNow();

    // The lock covers the diversion check and the whole database write, so concurrent calls write
    // one at a time.
    QMutexLocker lock(&m_mutex);
    if (m_divert) {
        // Number 53 with no description, program "X" and procedure "Open" gives "53: File not
        // found [X Open]"; the module is not included.
        m_divert(QStringLiteral("%1: %2 [%3 %4]").arg(errNo).arg(desc, program, procedure));
        return;
    }
    // With no database file the entry is dropped without opening anything.
    if (!QFileInfo::exists(m_path))
        return;
    Database db(m_path);
    if (!db.isOpen())
        return;
    // Values follow the column order of the INSERT; the date is month/day/year and the time is
    // 24-hour hours and minutes.
    const QVariantList row = {errNo,
                              desc,
                              module.left(kNameWidth),
                              program.left(kNameWidth),
                              procedure.left(kNameWidth),
                              now.toString(QStringLiteral("MM/dd/yyyy")),
                              now.toString(QStringLiteral("hh:mm"))};
    // A lock held by another program is met by the database's busy time-out and a
    // few more attempts; after that the entry is dropped.
    for (int attempt = 0; attempt < kLockRetries; ++attempt) {
        if (db.exec(QStringLiteral("INSERT INTO \"Error\" (errno, errdesc, errmodule, ErrProgram, errfcn, errdate, "
                                   "errTime) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                    row))
            break;
        // A failure that is not a lock ends the call at once, with no retry and no trimming.
        if (!db.lastError().contains(QLatin1String("locked"), Qt::CaseInsensitive))
            return;
        // After the third failed attempt on a lock the loop ends, and the trim below still runs.
        QThread::msleep(20);
    }
    // Only one row, the one with the lowest rowid, goes per call: 1001 rows become 1000, and a
    // larger table shrinks by one per entry. With no count known, nothing is deleted.
    const auto count = db.rowCount(QStringLiteral("Error"));
    if (count && *count > kMaxRows)
        db.exec(QStringLiteral("DELETE FROM \"Error\" WHERE rowid = (SELECT min(rowid) FROM \"Error\")"));
}
