/*
 * Writes and reads the site history: store() puts a snapshot, its programming kept once per
 * content hash, and an optional team-store queue row into one transaction, and the readers return
 * snapshots and programmings. store() compares against the site's newest hash, inserts the
 * programming, the snapshot, the queue row, caps the site's count, then commits, calling step()
 * between statements. The readers share snapshots() and snapshotRow(), which clear the error,
 * answer nullopt when the database is not ready and nothing when it is empty. pack() and hash()
 * use the same fixed-version serialisation; the hash is taken over the uncompressed bytes.
 */
#include "compare/history/SiteHistory.h"

#include "platform/Database.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace {
// The programming is serialised with one fixed stream version, so that the
// hash of a programming never changes with the Qt the tool is built against.
constexpr QDataStream::Version kStreamVersion = QDataStream::Qt_6_0;

// The stream version is fixed before writing, so the same bodies always produce the same bytes and
// thus the same hash.
QByteArray serialise(const QStringList &bodies)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(kStreamVersion);
    out << bodies;
    return bytes;
}
} // namespace

SiteHistory::SiteHistory(QString path) : m_database(std::move(path))
{
}

SiteHistory::~SiteHistory() = default;

void SiteHistory::step(const char *name)
{
    if (m_observer)
        m_observer(name);
}

// The identity is forgotten first, since the file opened now may carry a different identity than
// the one cached.
bool SiteHistory::open(Access access)
{
    m_queue.forgetIdentity();
    return m_database.open(access);
}

QByteArray SiteHistory::pack(const QStringList &bodies)
{
    // Level 9 is zlib's strongest compression; the result carries qCompress's length prefix that
    // qUncompress needs.
    return qCompress(serialise(bodies), 9);
}

std::optional<QStringList> SiteHistory::unpack(const QByteArray &packed)
{
    const QByteArray bytes = qUncompress(packed);
    // qUncompress gives an empty array for damaged input; a valid packing is never empty, as the
    // stream always writes at least the list's count.
    if (bytes.isEmpty())
        return std::nullopt;
    QDataStream in(bytes);
    in.setVersion(kStreamVersion);
    QStringList bodies;
    in >> bodies;
    // A short read or leftover bytes both count as damage, so only an exact decoding is accepted.
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return bodies;
}

QByteArray SiteHistory::hash(const QStringList &bodies)
{
    return QCryptographicHash::hash(serialise(bodies), QCryptographicHash::Sha256).toHex();
}

// The hash is set on the caller's snapshot before anything else, so it is filled in on Unchanged
// and Failed too.
SiteHistory::Stored SiteHistory::store(Snapshot &snapshot, const QStringList &bodies, int limit, const QString &queueAs)
{
    m_database.clearError();
    if (!m_database.writable())
        return Stored::Failed;
    Database *db = m_database.db();
    const QString &path = m_database.path();
    snapshot.hash = hash(bodies);
    if (!db->transaction()) {
        m_database.fail(QStringLiteral("cannot write %1").arg(path));
        return Stored::Failed;
    }
    // Every failure after the transaction began goes through here: the error is recorded and the
    // rollback undoes all statements so far.
    const auto abandon = [this, db](const QString &what) {
        m_database.fail(what);
        db->rollback();
        return Stored::Failed;
    };
    step("begun");
    const auto newest = db->rows(
        QStringLiteral("SELECT Hash FROM Snapshot WHERE SiteId = ? ORDER BY Number DESC LIMIT 1"), {snapshot.site});
    if (!newest)
        return abandon(QStringLiteral("cannot read %1").arg(path));
    // A site with no snapshot yet is never unchanged; only the newest snapshot of the same site is
    // compared.
    const bool unchanged = !newest->isEmpty() && newest->first().value(0).toByteArray() == snapshot.hash;
    // Unchanged and not queued: the rollback writes nothing and the caller's number stays as it
    // was.
    if (unchanged && queueAs.isEmpty()) {
        db->rollback();
        return Stored::Unchanged;
    }
    // INSERT OR IGNORE keeps the existing row when the hash is already stored, so each programming
    // is kept once however many snapshots share it.
    if (!db->exec(QStringLiteral("INSERT OR IGNORE INTO Programming (Hash, Bodies) VALUES (?, ?)"),
                  {QString::fromLatin1(snapshot.hash), pack(bodies)}))
        return abandon(QStringLiteral("cannot store the programming in %1").arg(path));
    step("programming");
    // Stays empty for an unchanged programming, so no snapshot row is added and add() gives the
    // queue row a random uid.
    std::optional<qint64> number;
    if (!unchanged) {
        number = db->insert(
            QStringLiteral("INSERT INTO Snapshot (SiteId, TakenAt, Direction, Revision, Link, FileName, Who, Hash) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
            snapshot.values());
        if (!number)
            return abandon(QStringLiteral("cannot store the snapshot in %1").arg(path));
    }
    step("snapshot");
    // Queued after the snapshot insert, so the new number is known and the queue uid matches
    // uidOf(number).
    if (!queueAs.isEmpty() && !m_queue.add(snapshot, number, queueAs))
        return abandon(QStringLiteral("cannot queue the snapshot for the team store in %1").arg(path));
    step("queued");
    // Capping runs only when a row was added: with limit 3 and numbers 1 to 5 for the site, the
    // NOT IN keeps 3, 4 and 5 and deletes 1 and 2, and then unused programmings are removed.
    if (limit > 0 && !unchanged) {
        const bool capped =
            db->exec(QStringLiteral("DELETE FROM Snapshot WHERE SiteId = ? AND Number NOT IN (SELECT Number FROM "
                                    "Snapshot WHERE SiteId = ? ORDER BY Number DESC LIMIT ?)"),
                     {snapshot.site, snapshot.site, limit}) &&
            m_database.removeUnusedProgrammings();
        if (!capped)
            return abandon(QStringLiteral("cannot remove the oldest snapshots from %1").arg(path));
    }
    step("capped");
    if (!db->commit())
        return abandon(QStringLiteral("cannot write %1").arg(path));
    // The number is copied only after a successful commit, so a failed store never hands back a
    // number that was rolled back.
    if (number)
        snapshot.number = *number;
    return unchanged ? Stored::Unchanged : Stored::Added;
}

std::optional<QList<SiteHistory::Snapshot>> SiteHistory::all()
{
    return snapshots(QStringLiteral("ORDER BY Number"));
}

// whereAndOrder is spliced into the SQL text; only params are bound.
std::optional<QList<SiteHistory::Snapshot>> SiteHistory::snapshots(const QString &whereAndOrder,
                                                                   const QVariantList &params)
{
    m_database.clearError();
    if (!m_database.ready())
        return std::nullopt;
    if (m_database.empty())
        return QList<Snapshot>();
    const auto rows = m_database.db()->rows(
        QStringLiteral("SELECT %1 FROM Snapshot %2").arg(HistorySnapshot::columns(), whereAndOrder), params);
    if (!rows) {
        m_database.fail(QStringLiteral("cannot read %1").arg(m_database.path()));
        return std::nullopt;
    }
    QList<Snapshot> out;
    for (const QVariantList &row : *rows)
        out << HistorySnapshot::fromRow(row);
    return out;
}

std::optional<QByteArray> SiteHistory::packed(const QByteArray &hash)
{
    m_database.clearError();
    if (!m_database.ready())
        return std::nullopt;
    // An empty history is read as no rows, so it reports the hash as missing rather than as a read
    // failure.
    const auto rows = m_database.empty()
                          ? std::optional<QList<QVariantList>>(QList<QVariantList>())
                          : m_database.db()->rows(QStringLiteral("SELECT Bodies FROM Programming WHERE Hash = ?"),
                                                  {QString::fromLatin1(hash)});
    if (!rows) {
        m_database.fail(QStringLiteral("cannot read %1").arg(m_database.path()));
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        // setError rather than fail distinguishes a hash that is simply absent from a database
        // that cannot be read.
        m_database.setError(
            QStringLiteral("%1 holds no programming %2").arg(m_database.path(), QString::fromLatin1(hash)));
        return std::nullopt;
    }
    return rows->first().value(0).toByteArray();
}

std::optional<QList<SiteHistory::Snapshot>> SiteHistory::list(const QString &site)
{
    return snapshots(QStringLiteral("WHERE SiteId = ? ORDER BY Number DESC"), {site});
}

std::optional<QVariantList> SiteHistory::snapshotRow(const QString &sql, qint64 number)
{
    m_database.clearError();
    if (!m_database.ready())
        return std::nullopt;
    // As in packed(), an empty history answers "there is no snapshot" instead of a read error.
    const auto rows = m_database.empty() ? std::optional<QList<QVariantList>>(QList<QVariantList>())
                                         : m_database.db()->rows(sql, {number});
    if (!rows) {
        m_database.fail(QStringLiteral("cannot read %1").arg(m_database.path()));
        return std::nullopt;
    }
    if (rows->isEmpty()) {
        m_database.setError(QStringLiteral("there is no snapshot %1").arg(number));
        return std::nullopt;
    }
    return rows->first();
}

std::optional<SiteHistory::Snapshot> SiteHistory::snapshot(qint64 number)
{
    const auto row =
        snapshotRow(QStringLiteral("SELECT %1 FROM Snapshot WHERE Number = ?").arg(HistorySnapshot::columns()), number);
    if (!row)
        return std::nullopt;
    return HistorySnapshot::fromRow(*row);
}

std::optional<QStringList> SiteHistory::bodies(qint64 number)
{
    // An inner join, so a snapshot whose programming row is missing reports "there is no snapshot"
    // like an absent number.
    const auto packed = snapshotRow(
        QStringLiteral("SELECT p.Bodies FROM Snapshot s JOIN Programming p ON p.Hash = s.Hash WHERE s.Number = ?"),
        number);
    if (!packed)
        return std::nullopt;
    std::optional<QStringList> bodies = unpack(packed->value(0).toByteArray());
    // Only a damaged programming sets this error; a missing row keeps the one snapshotRow() set.
    if (!bodies)
        m_database.setError(QStringLiteral("the programming of snapshot %1 is damaged").arg(number));
    return bodies;
}

QString SiteHistory::siteOfFile(const QString &file)
{
    // Neither clears nor sets the error: an unready history, an empty file name or a failed query
    // all answer "".
    if (file.isEmpty() || !m_database.ready() || m_database.empty())
        return {};
    return m_database.db()
        ->scalar(QStringLiteral("SELECT SiteId FROM Snapshot WHERE FileName = ? ORDER BY Number DESC LIMIT 1"), {file})
        .value_or(QVariant())
        .toString();
}
