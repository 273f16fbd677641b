#include "MemoryWorkingCopy.h"

#include <QSqlDatabase>
#include <QSqlDriver>

#include <sqlite3.h>

namespace {
// The SQLite handle under a connection of the QSQLITE driver.
sqlite3 *handleOf(const Database &db)
{
    const QVariant handle = QSqlDatabase::database(db.connectionName(), false).driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

// Copies every page of from's main database over to's; "" or the failure.
QString copyPages(const Database &from, const Database &to)
{
    sqlite3 *source = handleOf(from);
    sqlite3 *target = handleOf(to);
    if (!source || !target)
        return QStringLiteral("no SQLite handle");
    sqlite3_backup *backup = sqlite3_backup_init(target, "main", source, "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(target));
    const int stepped = sqlite3_backup_step(backup, -1);
    const int finished = sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE || finished != SQLITE_OK)
        return QString::fromUtf8(sqlite3_errstr(stepped != SQLITE_DONE ? stepped : finished));
    return {};
}
} // namespace

MemoryWorkingCopy::MemoryWorkingCopy(const QString &sourceFile, const QString &name)
    : m_pristine(QStringLiteral(":memory:"), Database::Mode::Create),
      m_working(Database::sharedMemoryPath(name), Database::Mode::Create)
{
    Database source(sourceFile, Database::Mode::ReadOnly);
    if (!source.isOpen() || !m_pristine.isOpen() || !m_working.isOpen()) {
        m_lastError = QStringLiteral("cannot open ") + sourceFile + QStringLiteral(": ") + source.lastError() +
                      m_pristine.lastError() + m_working.lastError();
        return;
    }
    m_lastError = copyPages(source, m_pristine);
    m_ok = m_lastError.isEmpty() && reset();
}

bool MemoryWorkingCopy::reset()
{
    m_lastError = copyPages(m_pristine, m_working);
    return m_lastError.isEmpty();
}
