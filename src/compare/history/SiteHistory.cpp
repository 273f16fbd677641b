#include "compare/history/SiteHistory.h"

#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFileInfo>
#include <QIODevice>
#include <QUuid>

namespace {
// The layout of the tables; a later layout raises it and converts.
// 1: Programming, Snapshot. 2: the team store's queue (StoreQueue) and the
// history's own identity (HistoryIdentity), which names its snapshots there.
constexpr int kVersion = 2;
// The namespace of the uids derived from a history's identity and a number.
const QUuid kUidNamespace(QStringLiteral("{3c0f5d1e-7a42-4f39-9a8e-5b2d61c4e0a7}"));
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
    m_version = 0;
    m_identity.clear();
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

SiteHistory::Stored SiteHistory::store(Snapshot &snapshot, const QStringList &bodies, int limit, const QString &queueAs)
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
    const bool unchanged = !newest->isEmpty() && newest->first().value(0).toByteArray() == snapshot.hash;
    if (unchanged && queueAs.isEmpty()) {
        m_db->rollback();
        return Stored::Unchanged;
    }
    if (!m_db->exec(QStringLiteral("INSERT OR IGNORE INTO Programming (Hash, Bodies) VALUES (?, ?)"),
                    {QString::fromLatin1(snapshot.hash), pack(bodies)}))
        return abandon(QStringLiteral("cannot store the programming in %1").arg(m_path));
    step("programming");
    std::optional<qint64> number;
    if (!unchanged) {
        number = m_db->insert(
            QStringLiteral("INSERT INTO Snapshot (SiteId, TakenAt, Direction, Revision, Link, FileName, Who, Hash) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            {text(snapshot.site), snapshot.taken.toUTC().toString(Qt::ISODateWithMs), text(snapshot.direction),
             text(snapshot.revision), text(snapshot.link), text(snapshot.file), text(snapshot.who),
             QString::fromLatin1(snapshot.hash)});
        if (!number)
            return abandon(QStringLiteral("cannot store the snapshot in %1").arg(m_path));
    }
    step("snapshot");
    if (!queueAs.isEmpty()) {
        // A stored snapshot goes to the store under the uid an import of the
        // history would give it; one that stored nothing here has its own.
        const QString uid = number ? uidOf(*number) : QUuid::createUuid().toString(QUuid::WithoutBraces);
        if (uid.isEmpty() ||
            !m_db->exec(QStringLiteral("INSERT INTO StoreQueue (Uid, SiteId, TakenAt, Direction, Revision, Link, "
                                       "FileName, Who, Hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        {uid, text(snapshot.site), snapshot.taken.toUTC().toString(Qt::ISODateWithMs),
                         text(snapshot.direction), text(snapshot.revision), text(snapshot.link), text(snapshot.file),
                         queueAs, QString::fromLatin1(snapshot.hash)}))
            return abandon(QStringLiteral("cannot queue the snapshot for the team store in %1").arg(m_path));
    }
    step("queued");
    if (limit > 0 && !unchanged) {
        const bool capped =
            m_db->exec(QStringLiteral("DELETE FROM Snapshot WHERE SiteId = ? AND Number NOT IN (SELECT Number FROM "
                                      "Snapshot WHERE SiteId = ? ORDER BY Number DESC LIMIT ?)"),
                       {snapshot.site, snapshot.site, limit}) &&
            removeUnusedProgrammings();
        if (!capped)
            return abandon(QStringLiteral("cannot remove the oldest snapshots from %1").arg(m_path));
    }
    step("capped");
    if (!m_db->commit())
        return abandon(QStringLiteral("cannot write %1").arg(m_path));
    if (number)
        snapshot.number = *number;
    return unchanged ? Stored::Unchanged : Stored::Added;
}

bool SiteHistory::removeUnusedProgrammings()
{
    // A programming stays while a snapshot or a queued snapshot names it.
    return m_db->exec(QStringLiteral("DELETE FROM Programming WHERE Hash NOT IN (SELECT Hash FROM Snapshot) AND "
                                     "Hash NOT IN (SELECT Hash FROM StoreQueue)"));
}

std::optional<QList<SiteHistory::Snapshot>> SiteHistory::all()
{
    m_lastError.clear();
    if (!ready())
        return std::nullopt;
    if (m_empty)
        return QList<Snapshot>();
    const auto rows = m_db->rows(QStringLiteral("SELECT %1 FROM Snapshot ORDER BY Number").arg(kColumns));
    if (!rows) {
        fail(QStringLiteral("cannot read %1").arg(m_path));
        return std::nullopt;
    }
    QList<Snapshot> out;
    for (const QVariantList &row : *rows)
        out << snapshotOf(row);
    return out;
}

std::optional<QByteArray> SiteHistory::packed(const QByteArray &hash)
{
    m_lastError.clear();
    if (!ready())
        return std::nullopt;
    const auto rows = m_empty ? std::optional<QList<QVariantList>>(QList<QVariantList>())
                              : m_db->rows(QStringLiteral("SELECT Bodies FROM Programming WHERE Hash = ?"),
                                           {QString::fromLatin1(hash)});
    if (!rows) {
        fail(QStringLiteral("cannot read %1").arg(m_path));
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        m_lastError = QStringLiteral("%1 holds no programming %2").arg(m_path, QString::fromLatin1(hash));
        return std::nullopt;
    }
    return rows->first().value(0).toByteArray();
}

std::optional<QList<SiteHistory::Queued>> SiteHistory::queued(int count)
{
    m_lastError.clear();
    if (!ready())
        return std::nullopt;
    if (m_empty || m_version < 2)
        return QList<Queued>();
    const auto rows = m_db->rows(QStringLiteral("SELECT Uid, SiteId, TakenAt, Direction, Revision, Link, FileName, "
                                                "Who, Hash FROM StoreQueue ORDER BY rowid LIMIT ?"),
                                 {count});
    if (!rows) {
        fail(QStringLiteral("cannot read %1").arg(m_path));
        return std::nullopt;
    }
    QList<Queued> out;
    for (const QVariantList &row : *rows) {
        Queued q;
        q.uid = row.value(0).toString();
        q.snapshot = snapshotOf(QVariantList{0} + row.mid(1));
        out << q;
    }
    return out;
}

std::optional<int> SiteHistory::queuedCount()
{
    m_lastError.clear();
    if (!ready())
        return std::nullopt;
    if (m_empty || m_version < 2)
        return 0;
    const auto count = m_db->scalar(QStringLiteral("SELECT COUNT(*) FROM StoreQueue"));
    if (!count) {
        fail(QStringLiteral("cannot read %1").arg(m_path));
        return std::nullopt;
    }
    return count->toInt();
}

bool SiteHistory::unqueue(const QStringList &uids)
{
    m_lastError.clear();
    if (m_access == Access::Read) {
        m_lastError = QStringLiteral("%1 was opened for reading only").arg(m_path);
        return false;
    }
    if (!m_db && !open())
        return false;
    if (!m_db->transaction())
        return fail(QStringLiteral("cannot write %1").arg(m_path));
    for (const QString &uid : uids) {
        if (!m_db->exec(QStringLiteral("DELETE FROM StoreQueue WHERE Uid = ?"), {uid})) {
            fail(QStringLiteral("cannot remove the uploaded snapshots from the queue in %1").arg(m_path));
            m_db->rollback();
            return false;
        }
    }
    if (!removeUnusedProgrammings() || !m_db->commit()) {
        fail(QStringLiteral("cannot write %1").arg(m_path));
        m_db->rollback();
        return false;
    }
    return true;
}

QString SiteHistory::uidOf(qint64 number)
{
    if (m_identity.isEmpty() && ready() && !m_empty && m_version >= 2)
        m_identity =
            m_db->scalar(QStringLiteral("SELECT Id FROM HistoryIdentity LIMIT 1")).value_or(QVariant()).toString();
    if (m_identity.isEmpty())
        return {};
    return QUuid::createUuidV5(kUidNamespace, m_identity + QLatin1Char('/') + QString::number(number))
        .toString(QUuid::WithoutBraces);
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
