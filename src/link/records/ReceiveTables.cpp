#include "link/records/ReceiveTables.h"

#include "core/ErrorLog.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

namespace {
const QString kModule = QStringLiteral("ModComm");
}

ReceiveTables::ReceiveTables(ErrorLog &log) : m_log(log)
{
}

ReceiveTables::~ReceiveTables()
{
    Close_Tables();
}

QString ReceiveTables::tableName(Table t)
{
    return Schema::tableName(t);
}

bool ReceiveTables::Open_Tables(const QString &databasePath)
{
    auto db = std::make_unique<Database>(databasePath);
    if (!Open_Tables(*db))
        return false;
    m_ownDb = std::move(db);
    return true;
}

bool ReceiveTables::Open_Tables(Database &db)
{
    Close_Tables();
    if (!db.isOpen()) {
        m_log.LogError(ErrNo::CannotOpenDatabase, db.lastError(), kModule, kModule, QStringLiteral("Open_Tables"));
        return false;
    }
    m_db = &db;
    // The working copy is rebuilt from the default database by every receive, so
    // waiting for the disk after each stored record buys nothing; the file is
    // complete once the tables are closed. For the same reason the rollback
    // journal stays in memory instead of being created and deleted per record.
    m_db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
    m_db->exec(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    return true;
}

void ReceiveTables::Close_Tables()
{
    for (auto &records : m_tables)
        records.reset();
    m_tried.fill(false);
    m_db = nullptr;
    m_ownDb.reset();
}

RecordSet *ReceiveTables::table(Table t)
{
    if (!m_db || m_tried[t])
        return m_tables[t].get();
    m_tried[t] = true;
    auto records = std::make_unique<RecordSet>(*m_db, tableName(t));
    if (!records->ok()) {
        m_log.LogError(ErrNo::CouldNotFindTable, m_db->lastError(), kModule, kModule, QStringLiteral("Open_Tables"));
        return nullptr;
    }
    m_tables[t] = std::move(records);
    return m_tables[t].get();
}
