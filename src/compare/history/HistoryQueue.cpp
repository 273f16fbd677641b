/*
 * Keeps the history's StoreQueue table of snapshots waiting for the team store: add() inserts
 * inside a caller's transaction, queued() and queuedCount() read it oldest first, and unqueue()
 * deletes uploaded rows. Snapshots stored in the history get name-based (version 5) uids built
 * from the history's identity and their number, so the same pair always yields the same uid;
 * snapshots without a number get a random uid. The identity is read lazily from HistoryIdentity
 * and cached in m_identity until forgetIdentity() clears it. The readers answer nullopt when the
 * database is not ready, and nothing queued when it is empty or below version 2.
 */
#include "compare/history/HistoryQueue.h"

#include "compare/history/HistoryDatabase.h"
#include "platform/Database.h"

#include <QUuid>

namespace {
// The namespace of the uids derived from a history's identity and a number.
const QUuid kUidNamespace(QStringLiteral("{3c0f5d1e-7a42-4f39-9a8e-5b2d61c4e0a7}"));
} // namespace

// Runs inside the transaction the caller opened and neither clears nor sets the history's error,
// so a false return leaves the reporting and the rollback to the caller, as store() does with
// abandon().
bool HistoryQueue::add(const HistorySnapshot &snapshot, std::optional<qint64> number, const QString &who)
{
    // Both branches give the uid without braces, so uids from uidOf() and random ones share one
    // text form.
    const QString uid = number ? uidOf(*number) : QUuid::createUuid().toString(QUuid::WithoutBraces);
    // An empty uid means the history has no identity yet; nothing is inserted and the caller sees
    // false.
    if (uid.isEmpty())
        return false;
    // A copy, so the caller's snapshot keeps its own who (the login name) while the queued row
    // gets the who passed in (user@host).
    HistorySnapshot queued = snapshot;
    queued.who = who;
    // values() leaves out Number, so the uid plus its eight values bind exactly the nine
    // placeholders in column order.
    return m_database.db()->exec(QStringLiteral("INSERT INTO StoreQueue (Uid, SiteId, TakenAt, Direction, Revision, "
                                                "Link, FileName, Who, Hash) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                                 QVariantList{uid} + queued.values());
}

std::optional<QList<QueuedSnapshot>> HistoryQueue::queued(int count)
{
    m_database.clearError();
    if (!m_database.ready())
        return std::nullopt;
    // A fresh history or one below version 2 answers an empty list rather than an error.
    if (m_database.empty() || m_database.version() < 2)
        return QList<QueuedSnapshot>();
    // ORDER BY rowid returns rows in insertion order, so the first count rows are the oldest
    // waiting.
    const auto rows =
        m_database.db()->rows(QStringLiteral("SELECT Uid, SiteId, TakenAt, Direction, Revision, Link, FileName, "
                                             "Who, Hash FROM StoreQueue ORDER BY rowid LIMIT ?"),
                              {count});
    if (!rows) {
        m_database.fail(QStringLiteral("cannot read %1").arg(m_database.path()));
        return std::nullopt;
    }
    QList<QueuedSnapshot> out;
    for (const QVariantList &row : *rows) {
        QueuedSnapshot q;
        q.uid = row.value(0).toString();
        // row.mid(1) drops the Uid, and the leading 0 takes the Number slot fromRow() reads at
        // index 0: [uid, site, taken, …] becomes [0, site, taken, …], so every queued snapshot has
        // number 0.
        q.snapshot = HistorySnapshot::fromRow(QVariantList{0} + row.mid(1));
        out << q;
    }
    return out;
}

std::optional<int> HistoryQueue::queuedCount()
{
    m_database.clearError();
    if (!m_database.ready())
        return std::nullopt;
    // Same rule as queued(): an empty or pre-version-2 history counts as 0 waiting.
    if (m_database.empty() || m_database.version() < 2)
        return 0;
    const auto count = m_database.db()->scalar(QStringLiteral("SELECT COUNT(*) FROM StoreQueue"));
    if (!count) {
        m_database.fail(QStringLiteral("cannot read %1").arg(m_database.path()));
        return std::nullopt;
    }
    return count->toInt();
}

// All deletions and the programming cleanup share one transaction, so any failure rolls back and
// no uid is removed; a uid not in the queue deletes nothing and is not an error, and an empty list
// only runs the cleanup and commits.
bool HistoryQueue::unqueue(const QStringList &uids)
{
    m_database.clearError();
    if (!m_database.writable())
        return false;
    Database *db = m_database.db();
    if (!db->transaction())
        return m_database.fail(QStringLiteral("cannot write %1").arg(m_database.path()));
    for (const QString &uid : uids) {
        if (!db->exec(QStringLiteral("DELETE FROM StoreQueue WHERE Uid = ?"), {uid})) {
            m_database.fail(
                QStringLiteral("cannot remove the uploaded snapshots from the queue in %1").arg(m_database.path()));
            db->rollback();
            return false;
        }
    }
    // The cleanup runs after the deletions, so programmings that only the removed queue rows still
    // named can go in the same commit.
    if (!m_database.removeUnusedProgrammings() || !db->commit()) {
        m_database.fail(QStringLiteral("cannot write %1").arg(m_database.path()));
        db->rollback();
        return false;
    }
    return true;
}

QString HistoryQueue::uidOf(qint64 number)
{
    // The identity is read only while none is cached; a failed or empty read leaves m_identity
    // empty, so the next call tries again.
    if (m_identity.isEmpty() && m_database.ready() && !m_database.empty() && m_database.version() >= 2)
        m_identity = m_database.db()
                         ->scalar(QStringLiteral("SELECT Id FROM HistoryIdentity LIMIT 1"))
                         .value_or(QVariant())
                         .toString();
    if (m_identity.isEmpty())
        return {};
    // The name is identity, a slash and the number: identity "abc" and number 42 give the name
    // "abc/42", and that name always gives the same uid.
    return QUuid::createUuidV5(kUidNamespace, m_identity + QLatin1Char('/') + QString::number(number))
        .toString(QUuid::WithoutBraces);
}
