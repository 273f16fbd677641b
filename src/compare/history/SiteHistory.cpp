#include "compare/history/SiteHistory.h"

#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>

namespace {
// The layout of the tables; a later layout raises it and converts.
constexpr int kVersion = 1;
// The programming is serialised with one fixed stream version, so that the
// hash of a programming never changes with the Qt the tool is built against.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

QByteArray serialise(const QStringList &bodies)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << bodies;
    return bytes;
}

SiteHistory::Snapshot snapshotOf(const QVariantList &row)
{
    SiteHistory::Snapshot s;
    s.number = row.value(0).toLongLong();
    s.site = row.value(1).toString();
    s.taken = QDateTime::fromString(row.value(2).toString(), Qt::ISODateWithMs);
    s.direction = row.value(3).toString();
    s.revision = row.value(4).toString();
    s.link = row.value(5).toString();
    s.file = row.value(6).toString();
    s.who = row.value(7).toString();
    s.hash = row.value(8).toByteArray();
    return s;
}

// A text column is never NULL: an unknown revision (no controller answered
// the request) or login name is stored as "".
QString text(const QString &value)
{
    return value.isNull() ? QStringLiteral("") : value;
}

const QString kColumns = QStringLiteral("Number, SiteId, TakenAt, Direction, Revision, Link, FileName, Who, Hash");
} // namespace

SiteHistory::SiteHistory(QString path) : m_path(std::move(path))
{
}

SiteHistory::~SiteHistory() = default;

bool SiteHistory::fail(const QString &what)
{
    m_lastError = what + (m_db && !m_db->lastError().isEmpty() ? QStringLiteral(": ") + m_db->lastError() : QString());
    return false;
}

void SiteHistory::step(const char *name)
{
    if (m_observer)
        m_observer(name);
}

bool SiteHistory::open(Access access)
{
    m_lastError.clear();
    m_access = access;
    m_empty = false;
    m_db.reset();
    const bool opened = access == Access::Read ? openForReading() : openForWriting();
    // Nothing is read or written through a history that did not open: the
    // next use tries again.
    if (!opened)
        m_db.reset();
    return opened;
}

bool SiteHistory::openForWriting()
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
    if (version == kVersion)
        return true;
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

bool SiteHistory::openForReading()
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
    if (version < kVersion) {
        // Made, but its tables never were: no snapshots.
        m_db.reset();
        m_empty = true;
    }
    return true;
}

QByteArray SiteHistory::pack(const QStringList &bodies)
{
    return qCompress(serialise(bodies), 9);
}

std::optional<QStringList> SiteHistory::unpack(const QByteArray &packed)
{
    const QByteArray bytes = qUncompress(packed);
    if (bytes.isEmpty())
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QStringList bodies;
    in >> bodies;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return bodies;
}

QByteArray SiteHistory::hash(const QStringList &bodies)
{
    return QCryptographicHash::hash(serialise(bodies), QCryptographicHash::Sha256).toHex();
}

SiteHistory::Stored SiteHistory::store(Snapshot &snapshot, const QStringList &bodies, int limit)
{
    m_lastError.clear();
    if (m_access == Access::Read) {
        m_lastError = QStringLiteral("%1 was opened for reading only").arg(m_path);
        return Stored::Failed;
    }
    if (!m_db && !open())
        return Stored::Failed;
    snapshot.hash = hash(bodies);
    if (!m_db->transaction()) {
        fail(QStringLiteral("cannot write %1").arg(m_path));
        return Stored::Failed;
    }
    const auto abandon = [this](const QString &what) {
        fail(what);
        m_db->rollback();
        return Stored::Failed;
    };
    step("begun");
    const auto newest = m_db->rows(
        QStringLiteral("SELECT Hash FROM Snapshot WHERE SiteId = ? ORDER BY Number DESC LIMIT 1"), {snapshot.site});
    if (!newest)
        return abandon(QStringLiteral("cannot read %1").arg(m_path));
    if (!newest->isEmpty() && newest->first().value(0).toByteArray() == snapshot.hash) {
        m_db->rollback();
        return Stored::Unchanged;
    }
    if (!m_db->exec(QStringLiteral("INSERT OR IGNORE INTO Programming (Hash, Bodies) VALUES (?, ?)"),
                    {QString::fromLatin1(snapshot.hash), pack(bodies)}))
        return abandon(QStringLiteral("cannot store the programming in %1").arg(m_path));
    step("programming");
    const auto number = m_db->insert(
        QStringLiteral("INSERT INTO Snapshot (SiteId, TakenAt, Direction, Revision, Link, FileName, Who, Hash) "
                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
        {text(snapshot.site), snapshot.taken.toUTC().toString(Qt::ISODateWithMs), text(snapshot.direction),
         text(snapshot.revision), text(snapshot.link), text(snapshot.file), text(snapshot.who),
         QString::fromLatin1(snapshot.hash)});
    if (!number)
        return abandon(QStringLiteral("cannot store the snapshot in %1").arg(m_path));
    step("snapshot");
    if (limit > 0) {
        const bool capped =
            m_db->exec(QStringLiteral("DELETE FROM Snapshot WHERE SiteId = ? AND Number NOT IN (SELECT Number FROM "
                                      "Snapshot WHERE SiteId = ? ORDER BY Number DESC LIMIT ?)"),
                       {snapshot.site, snapshot.site, limit}) &&
            m_db->exec(
                QStringLiteral("DELETE FROM Programming WHERE Hash NOT IN (SELECT DISTINCT Hash FROM Snapshot)"));
        if (!capped)
            return abandon(QStringLiteral("cannot remove the oldest snapshots from %1").arg(m_path));
    }
    step("capped");
    if (!m_db->commit())
        return abandon(QStringLiteral("cannot write %1").arg(m_path));
    snapshot.number = *number;
    return Stored::Added;
}

std::optional<QList<SiteHistory::Snapshot>> SiteHistory::list(const QString &site)
{
    m_lastError.clear();
    if (!ready())
        return std::nullopt;
    if (m_empty)
        return QList<Snapshot>();
    const auto rows = m_db->rows(
        QStringLiteral("SELECT %1 FROM Snapshot WHERE SiteId = ? ORDER BY Number DESC").arg(kColumns), {site});
    if (!rows) {
        fail(QStringLiteral("cannot read %1").arg(m_path));
        return std::nullopt;
    }
    QList<Snapshot> out;
    for (const QVariantList &row : *rows)
        out << snapshotOf(row);
    return out;
}

std::optional<QVariantList> SiteHistory::snapshotRow(const QString &sql, qint64 number)
{
    m_lastError.clear();
    if (!ready())
        return std::nullopt;
    const auto rows = m_empty ? std::optional<QList<QVariantList>>(QList<QVariantList>()) : m_db->rows(sql, {number});
    if (!rows) {
        fail(QStringLiteral("cannot read %1").arg(m_path));
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        m_lastError = QStringLiteral("there is no snapshot %1").arg(number);
        return std::nullopt;
    }
    return rows->first();
}

std::optional<SiteHistory::Snapshot> SiteHistory::snapshot(qint64 number)
{
    const auto row = snapshotRow(QStringLiteral("SELECT %1 FROM Snapshot WHERE Number = ?").arg(kColumns), number);
    if (!row)
        return std::nullopt;
    return snapshotOf(*row);
}

std::optional<QStringList> SiteHistory::bodies(qint64 number)
{
    const auto packed = snapshotRow(
        QStringLiteral("SELECT p.Bodies FROM Snapshot s JOIN Programming p ON p.Hash = s.Hash WHERE s.Number = ?"),
        number);
    if (!packed)
        return std::nullopt;
    std::optional<QStringList> bodies = unpack(packed->value(0).toByteArray());
    if (!bodies)
        m_lastError = QStringLiteral("the programming of snapshot %1 is damaged").arg(number);
    return bodies;
}

QString SiteHistory::siteOfFile(const QString &file)
{
    if (file.isEmpty() || !ready() || m_empty)
        return {};
    return m_db
        ->scalar(QStringLiteral("SELECT SiteId FROM Snapshot WHERE FileName = ? ORDER BY Number DESC LIMIT 1"), {file})
        .value_or(QVariant())
        .toString();
}
