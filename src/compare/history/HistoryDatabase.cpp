#include "compare/history/HistoryDatabase.h"

#include "platform/Database.h"

#include <QFileInfo>
#include <QUuid>

namespace {
// The layout of the tables; a later layout raises it and converts.
constexpr int kVersion = 2;
} // namespace

HistoryDatabase::HistoryDatabase(QString path) : m_path(std::move(path))
{
}

HistoryDatabase::~HistoryDatabase() = default;

bool HistoryDatabase::fail(const QString &what)
{
    m_lastError = what + (m_db && !m_db->lastError().isEmpty() ? QStringLiteral(": ") + m_db->lastError() : QString());
    return false;
}

bool HistoryDatabase::writable()
{
    if (m_access == Access::Read) {
        m_lastError = QStringLiteral("%1 was opened for reading only").arg(m_path);
        return false;
    }
    return m_db || open();
}

bool HistoryDatabase::open(Access access)
{
    m_lastError.clear();
    m_access = access;
    m_empty = false;
    m_version = 0;
    m_db.reset();
    const bool opened = access == Access::Read ? openForReading() : openForWriting();
    // Nothing is read or written through a history that did not open: the
    // next use tries again.
    if (!opened)
        m_db.reset();
    return opened;
}

bool HistoryDatabase::openForWriting()
{
    m_db = std::make_unique<Database>(m_path, Database::Mode::Create);
    if (!m_db->isOpen())
        return fail(QStringLiteral("%1 is not a database the tool can open").arg(m_path));
    // A rollback journal, flushed at every commit: what a commit returned is
    // on disk, and a write cut short is rolled back at the next open.
    if (!m_db->exec(QStringLiteral("PRAGMA journal_mode = DELETE")) ||
        !m_db->exec(QStringLiteral("PRAGMA synchronous = FULL")))
        return fail(QStringLiteral("cannot set up %1").arg(m_path));
    const int version = m_db->userVersion();
    if (version > kVersion)
        return fail(QStringLiteral("%1 was written by a newer version of the tool").arg(m_path));
    m_version = kVersion;
    if (version == kVersion)
        return true;
    // A new history, or one of an earlier layout: every statement below
    // keeps what is there, so that both end in the same layout.
    if (!m_db->transaction())
        return fail(QStringLiteral("cannot write %1").arg(m_path));
    const bool made =
        m_db->exec(
            QStringLiteral("CREATE TABLE IF NOT EXISTS Programming (Hash TEXT PRIMARY KEY, Bodies BLOB NOT NULL)")) &&
        m_db->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS Snapshot (Number INTEGER PRIMARY KEY AUTOINCREMENT, SiteId TEXT NOT NULL, "
            "TakenAt TEXT NOT NULL, Direction TEXT NOT NULL, Revision TEXT NOT NULL, Link TEXT NOT NULL, "
            "FileName TEXT NOT NULL, Who TEXT NOT NULL, Hash TEXT NOT NULL REFERENCES Programming (Hash))")) &&
        m_db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS SnapshotBySite ON Snapshot (SiteId, Number)")) &&
        m_db->exec(QStringLiteral("CREATE INDEX IF NOT EXISTS SnapshotByFile ON Snapshot (FileName, Number)")) &&
        m_db->exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS StoreQueue (Uid TEXT PRIMARY KEY, SiteId TEXT NOT NULL, TakenAt TEXT NOT NULL, "
            "Direction TEXT NOT NULL, Revision TEXT NOT NULL, Link TEXT NOT NULL, FileName TEXT NOT NULL, "
            "Who TEXT NOT NULL, Hash TEXT NOT NULL REFERENCES Programming (Hash))")) &&
        m_db->exec(QStringLiteral("CREATE TABLE IF NOT EXISTS HistoryIdentity (Id TEXT NOT NULL)")) &&
        m_db->exec(QStringLiteral("INSERT INTO HistoryIdentity (Id) SELECT ? WHERE NOT EXISTS (SELECT 1 FROM "
                                  "HistoryIdentity)"),
                   {QUuid::createUuid().toString(QUuid::WithoutBraces)}) &&
        m_db->exec(QStringLiteral("PRAGMA user_version = %1").arg(kVersion));
    if (!made) {
        const bool failed = fail(QStringLiteral("cannot create the tables of %1").arg(m_path));
        m_db->rollback();
        return failed;
    }
    if (!m_db->commit())
        return fail(QStringLiteral("cannot write %1").arg(m_path));
    return true;
}

bool HistoryDatabase::openForReading()
{
    // No history yet: no snapshots, and nothing is made.
    if (!QFileInfo::exists(m_path)) {
        m_empty = true;
        return true;
    }
    // Opened for reading and writing but never created: a write of the tool
    // cut short (its journal left behind) is rolled back by SQLite, as any
    // reader of the file does; query_only keeps every statement of this
    // connection from writing.
    m_db = std::make_unique<Database>(m_path, Database::Mode::ReadWrite);
    if (!m_db->isOpen())
        return fail(QStringLiteral("%1 is not a database the tool can open").arg(m_path));
    if (!m_db->exec(QStringLiteral("PRAGMA query_only = ON")))
        return fail(QStringLiteral("cannot read %1").arg(m_path));
    // A damaged page may lie where a listing does not look (the programmings,
    // an index): every page is checked, so that a damaged history is said to
    // be one rather than shown with snapshots missing.
    const auto check = m_db->rows(QStringLiteral("PRAGMA quick_check(1)"));
    if (!check)
        return fail(QStringLiteral("%1 is damaged").arg(m_path));
    if (const QString verdict = check->value(0).value(0).toString(); verdict != QLatin1String("ok")) {
        m_lastError = QStringLiteral("%1 is damaged: %2").arg(m_path, verdict);
        return false;
    }
    const int version = m_db->userVersion();
    if (version > kVersion)
        return fail(QStringLiteral("%1 was written by a newer version of the tool").arg(m_path));
    m_version = version;
    if (version == 0) {
        // Made, but its tables never were: no snapshots.
        m_db.reset();
        m_empty = true;
    }
    // A history of an earlier layout is read as it is (its snapshots are
    // those of today's layout): only a write converts it.
    return true;
}

bool HistoryDatabase::removeUnusedProgrammings()
{
    // A programming stays while a snapshot or a queued snapshot names it.
    return m_db->exec(QStringLiteral("DELETE FROM Programming WHERE Hash NOT IN (SELECT Hash FROM Snapshot) AND "
                                     "Hash NOT IN (SELECT Hash FROM StoreQueue)"));
}
