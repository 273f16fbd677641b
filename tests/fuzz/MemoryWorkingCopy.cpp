/*
 * Gives the fuzz harnesses a shared in-memory copy of a database file that can be put back cheaply
 * before each input. The constructor reads the file into the private pristine database with
 * SQLite's backup, then copies it into the shared working copy and prepares three refill
 * statements per table. reset() takes the cheapest way that still works: rolling back to the
 * savepoint, else rewriting every table's rows, else copying the pages again when the schema
 * changed. Each way ends by opening a new savepoint. The refill statements use both connections,
 * so they are finalized before any page copy and in the destructor.
 */
#include "MemoryWorkingCopy.h"

#include <sqlite3.h>

namespace {
// Copies every page of from's main database over to's; "" or the failure.
QString copyPagesOf(const Database &from, const Database &to)
{
    sqlite3 *source = from.handle();
    sqlite3 *target = to.handle();
    if (!source || !target)
        return QStringLiteral("no SQLite handle");
    // The target connection comes first. A step of -1 copies every page in one call.
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(target));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    // The step's own error is reported when it did not complete; finish's code is used only when
    // the step did.
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
    return {};
}

sqlite3_stmt *prepared(sqlite3 *db, const QString &sql)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        sqlite3_finalize(statement);
        return nullptr;
    }
    return statement;
}
} // namespace

// m_pristine is a plain ":memory:" database that only this object can reach. m_working is opened
// under the shared name, so other connections on path() see it.
MemoryWorkingCopy::MemoryWorkingCopy(const QString &sourceFile, const QString &name)
    : m_pristine(QStringLiteral(":memory:"), Database::Mode::Create),
      m_working(Database::sharedMemoryPath(name), Database::Mode::Create)
{
    // The file's connection closes when the constructor returns. From then on only m_pristine
    // holds its content.
    Database source(sourceFile, Database::Mode::ReadOnly);
    if (!source.isOpen() || !m_pristine.isOpen() || !m_working.isOpen()) {
        m_lastError = QStringLiteral("cannot open ") + sourceFile + QStringLiteral(": ") + source.lastError() +
                      m_pristine.lastError() + m_working.lastError();
        return;
    }
    m_lastError = copyPagesOf(source, m_pristine);
    // No savepoint is open yet. The first reset() finds none, sees the same schema_version,
    // rewrites the rows and then opens it.
    m_ok = m_lastError.isEmpty() && copyPages();
}

MemoryWorkingCopy::~MemoryWorkingCopy()
{
    // The statements go before the connections close.
    finalizeRefills();
}

sqlite3_stmt *MemoryWorkingCopy::prepare(const QString &sql) const
{
    sqlite3 *working = m_working.handle();
    return working ? prepared(working, sql) : nullptr;
}

bool MemoryWorkingCopy::reset()
{
    // The savepoint's transaction is still open, so SQLite's journal undoes the input's changes
    // and the prepared statements survive.
    if (rollBack())
        return openSavepoint();
    // A transaction the savepoint no longer marks is ended first: what it
    // holds is put back below with the rest.
    if (sqlite3 *working = m_working.handle(); working && !sqlite3_get_autocommit(working))
        sqlite3_exec(working, "ROLLBACK", nullptr, nullptr, nullptr);
    // Any schema change by the input, such as a CREATE TABLE, moves schema_version. The refill
    // statements then no longer match the tables, so the pages are copied and the statements
    // prepared again.
    const bool restored = schemaVersion() != m_schemaVersion ? copyPages() : refillRows();
    return restored && openSavepoint();
}

bool MemoryWorkingCopy::rollBack()
{
    if (!m_savepoint)
        return false;
    // The flag is cleared first: whatever happens below, the savepoint of this input is spent.
    m_savepoint = false;
    sqlite3 *working = m_working.handle();
    // With no transaction left, the savepoint went with it and the changes
    // since then are in the working copy for good.
    if (!working || sqlite3_get_autocommit(working))
        return false;
    // After ROLLBACK TO, RELEASE ends the transaction that SAVEPOINT began, which leaves the
    // connection in autocommit.
    return sqlite3_exec(working, "ROLLBACK TO input; RELEASE input", nullptr, nullptr, nullptr) == SQLITE_OK;
}

bool MemoryWorkingCopy::openSavepoint()
{
    sqlite3 *working = m_working.handle();
    // Outside a BEGIN, SAVEPOINT starts a transaction. That transaction stays open for the whole
    // input.
    if (!working || sqlite3_exec(working, "SAVEPOINT input", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = working ? QString::fromUtf8(sqlite3_errmsg(working)) : QStringLiteral("no SQLite handle");
        return false;
    }
    m_savepoint = true;
    return true;
}

bool MemoryWorkingCopy::copyPages()
{
    finalizeRefills();
    m_lastError = copyPagesOf(m_pristine, m_working);
    if (!m_lastError.isEmpty())
        return false;
    // Remembered so that reset() can tell whether an input changed the schema.
    m_schemaVersion = schemaVersion();
    return prepareRefills();
}

int MemoryWorkingCopy::schemaVersion()
{
    const auto version = m_working.scalar(QStringLiteral("PRAGMA schema_version"));
    return version ? version->toInt() : -1;
}

bool MemoryWorkingCopy::prepareRefills()
{
    sqlite3 *pristine = m_pristine.handle();
    sqlite3 *working = m_working.handle();
    // sqlite_sequence is kept so that AUTOINCREMENT counters come back too. The ESCAPE is needed
    // because '_' is a LIKE wildcard. Ordering by rowid lists the tables in creation order.
    const auto tables = m_pristine.rows(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND (name NOT LIKE 'sqlite\\_%' ESCAPE "
                       "'\\' OR name = 'sqlite_sequence') ORDER BY rowid"));
    if (!pristine || !working || !tables) {
        m_lastError = QStringLiteral("cannot list the tables: ") + m_pristine.lastError();
        return false;
    }
    for (const QVariantList &row : *tables) {
        const QString table = Database::quoted(row.value(0).toString());
        // rowid is read and inserted explicitly so that refilled rows keep their rowids. For
        // example, a table with columns a and b gives "rowid, a, b" and "?, ?, ?".
        QStringList columns{QStringLiteral("rowid")};
        QStringList marks{QStringLiteral("?")};
        for (const QString &column : m_pristine.columns(row.value(0).toString())) {
            columns << Database::quoted(column);
            marks << QStringLiteral("?");
        }
        const QString list = columns.join(u", ");
        Refill refill{
            prepared(pristine, QStringLiteral("SELECT %1 FROM main.%2").arg(list, table)),
            prepared(working, QStringLiteral("DELETE FROM main.") + table),
            prepared(working,
                     QStringLiteral("INSERT INTO main.%1 (%2) VALUES (%3)").arg(table, list, marks.join(u", "))),
        };
        // Stored before the check, so that finalizeRefills() also finalizes a partly prepared set.
        m_refills.push_back(refill);
        if (!refill.read || !refill.empty || !refill.insert) {
            m_lastError = QStringLiteral("cannot prepare the refill of ") + table + QStringLiteral(": ") +
                          QString::fromUtf8(sqlite3_errmsg(refill.read ? working : pristine));
            return false;
        }
    }
    return true;
}

void MemoryWorkingCopy::finalizeRefills()
{
    for (const Refill &refill : m_refills) {
        sqlite3_finalize(refill.read);
        sqlite3_finalize(refill.empty);
        sqlite3_finalize(refill.insert);
    }
    m_refills.clear();
}

bool MemoryWorkingCopy::refillRows()
{
    sqlite3 *working = m_working.handle();
    // One transaction covers every table: a failure part way rolls back, and a success commits all
    // at once.
    if (!working || sqlite3_exec(working, "BEGIN", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = working ? QString::fromUtf8(sqlite3_errmsg(working)) : QStringLiteral("no SQLite handle");
        return false;
    }
    int result = SQLITE_OK;
    for (const Refill &refill : m_refills) {
        result = sqlite3_step(refill.empty);
        // Each statement is reset after use so that it can run again at the next reset.
        sqlite3_reset(refill.empty);
        if (result != SQLITE_DONE)
            break;
        // This is the column count of the SELECT, rowid included. For example, 3 table columns
        // give 4, bound to ?1 to ?4.
        const int columns = sqlite3_column_count(refill.read);
        while ((result = sqlite3_step(refill.read)) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i)
                sqlite3_bind_value(refill.insert, i + 1, sqlite3_column_value(refill.read, i));
            result = sqlite3_step(refill.insert);
            sqlite3_reset(refill.insert);
            if (result != SQLITE_DONE)
                break;
        }
        // Resetting also ends the read on the pristine copy before the next table.
        sqlite3_reset(refill.read);
        if (result != SQLITE_DONE)
            break;
    }
    if (result != SQLITE_DONE) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(working));
        sqlite3_exec(working, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    if (sqlite3_exec(working, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        m_lastError = QString::fromUtf8(sqlite3_errmsg(working));
        sqlite3_exec(working, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return true;
}
