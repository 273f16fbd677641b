#pragma once

#include "compare/history/HistoryDatabase.h"
#include "compare/history/HistoryQueue.h"
#include "compare/history/HistorySnapshot.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

// The site history: in its database (HistoryDatabase), for every site, the
// snapshots its transfers left: when, which way, the controller's revision,
// the port or modem number, the file, who, and the programming itself (the
// bodies a send of it carries, compressed and stored once per content hash,
// however many snapshots share it).
//
// Every write is one transaction on a rollback journal with synchronous=FULL:
// a kill or a power loss during a write leaves the database as it was before
// it, so an earlier snapshot is never lost. A snapshot whose programming is
// that of the site's newest snapshot is not stored again.
//
// While a team store is set, every transfer's snapshot is also queued for it
// (HistoryQueue), in the same transaction, also one whose programming is
// unchanged: the store keeps every Send, Receive and Verify. A queued
// snapshot keeps its programming in the history until it has been uploaded,
// whatever the count per site removes.
class SiteHistory {
public:
    using Snapshot = HistorySnapshot;
    using Queued = QueuedSnapshot;
    enum class Stored { Added, Unchanged, Failed };
    using Access = HistoryDatabase::Access;

    explicit SiteHistory(QString path);
    ~SiteHistory();
    SiteHistory(const SiteHistory &) = delete;
    SiteHistory &operator=(const SiteHistory &) = delete;

    // Opens the database (HistoryDatabase::open()).
    bool open(Access access = Access::Write);
    const QString &lastError() const { return m_database.lastError(); }
    const QString &path() const { return m_database.path(); }

    // Stores a snapshot (its number, site-wide fields and hash are filled in
    // here from bodies); limit > 0 keeps only the newest limit of its site.
    // queueAs not empty: the snapshot is also queued for the team store, with
    // queueAs (user@host) as its who, also when it is Unchanged. Refused on a
    // history opened for reading.
    Stored store(Snapshot &snapshot, const QStringList &bodies, int limit = 0, const QString &queueAs = QString());
    // The site's snapshots, newest first.
    std::optional<QList<Snapshot>> list(const QString &site);
    std::optional<Snapshot> snapshot(qint64 number);
    // The programming of a snapshot; nothing when it is missing or unreadable.
    std::optional<QStringList> bodies(qint64 number);
    // The site of the newest snapshot taken of file ("" when none).
    QString siteOfFile(const QString &file);

    // Every snapshot of every site, oldest first.
    std::optional<QList<Snapshot>> all();
    // The packed programming (pack()) of a hash; nothing when it is missing.
    std::optional<QByteArray> packed(const QByteArray &hash);

    // The team store's queue (HistoryQueue), on this history's connection.
    std::optional<QList<Queued>> queued(int count) { return m_queue.queued(count); }
    std::optional<int> queuedCount() { return m_queue.queuedCount(); }
    bool unqueue(const QStringList &uids) { return m_queue.unqueue(uids); }
    QString uidOf(qint64 number) { return m_queue.uidOf(number); }

    // How a programming is kept, and its hash.
    static QByteArray pack(const QStringList &bodies);
    static std::optional<QStringList> unpack(const QByteArray &packed);
    static QByteArray hash(const QStringList &bodies);

    // Called between the statements of store() with the step's name; tests
    // end the process there to show what a kill leaves.
    void setStepObserver(std::function<void(const char *step)> observer) { m_observer = std::move(observer); }

private:
    // The row sql gives for snapshot number (bound as its one value); nothing,
    // with the reason, when the history cannot be read or has no such snapshot.
    std::optional<QVariantList> snapshotRow(const QString &sql, qint64 number);
    // The snapshots whereAndOrder (a WHERE and ORDER BY, or an ORDER BY alone) picks.
    std::optional<QList<Snapshot>> snapshots(const QString &whereAndOrder, const QVariantList &params = {});
    void step(const char *name);

    HistoryDatabase m_database;
    HistoryQueue m_queue{m_database};
    std::function<void(const char *)> m_observer;
};
