#include "store/StoreSync.h"

#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "core/AppContext.h"
#include "store/SiteStore.h"
#include "store/StoreSnapshot.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QSysInfo>

const QString StoreSync::kSection = QStringLiteral("Linnet Tools");
const QString StoreSync::kKey = QStringLiteral("SiteStore");

namespace {
// Snapshots per transaction of the store: large enough that a long queue goes
// in a few round trips, small enough that a batch cut short costs little.
constexpr int kBatch = 200;

// The store failed after it was opened: why, naming the store without its
// password (its open failures name it already).
QString storeFailure(const QString &conninfo, const QString &why)
{
    return QStringLiteral("%1 (team store %2)").arg(why, PgConnection::withoutPassword(conninfo));
}

void reached(const StoreSync::StepObserver &observer, const char *step)
{
    if (observer)
        observer(step);
}
} // namespace

QString StoreSync::storeOf(const AppPaths &paths)
{
    return SiteSnapshots::storeSetting(paths);
}

QString StoreSync::storeOf(const AppContext &context)
{
    return SiteSnapshots::storeOf(context);
}

StoreSync::Outcome StoreSync::run(const QString &historyPath, const QString &conninfo, int timeoutSeconds)
{
    return run(historyPath, conninfo, timeoutSeconds, {});
}

StoreSync::Outcome StoreSync::run(const QString &historyPath, const QString &conninfo, int timeoutSeconds,
                                  const StepObserver &observer)
{
    Outcome out;
    if (!QFileInfo::exists(historyPath))
        return out;
    SiteHistory history(historyPath);
    if (!history.open()) {
        out.error = history.lastError();
        return out;
    }
    const std::optional<int> waiting = history.queuedCount();
    if (!waiting) {
        out.error = history.lastError();
        return out;
    }
    out.waiting = *waiting;
    // Nothing waits: the store is not even asked.
    if (out.waiting == 0 || conninfo.trimmed().isEmpty())
        return out;
    SiteStore store;
    if (!store.open(conninfo, timeoutSeconds)) {
        out.error = store.lastError();
        return out;
    }
    for (;;) {
        const std::optional<QList<SiteHistory::Queued>> batch = history.queued(kBatch);
        if (!batch) {
            out.error = history.lastError();
            break;
        }
        if (batch->isEmpty())
            break;
        QList<SiteStore::Snapshot> snapshots;
        QList<QPair<QByteArray, QByteArray>> programmings;
        QSet<QByteArray> hashes;
        QStringList uids;
        for (const SiteHistory::Queued &q : *batch) {
            snapshots << StoreSnapshot::fromLocal(q.uid, q.snapshot);
            uids << q.uid;
            if (hashes.contains(q.snapshot.hash))
                continue;
            hashes.insert(q.snapshot.hash);
            const std::optional<QByteArray> packed = history.packed(q.snapshot.hash);
            if (!packed) {
                out.error = history.lastError();
                break;
            }
            programmings << qMakePair(q.snapshot.hash, *packed);
        }
        if (!out.error.isEmpty())
            break;
        if (!store.upload(snapshots, programmings)) {
            out.error = storeFailure(conninfo, store.lastError());
            out.refused = store.lastSqlState() == QLatin1String("42501");
            break;
        }
        // The store has committed the batch. A kill from here until the queue
        // is marked uploads it again next time, which the store, knowing the
        // uids, takes as stored already.
        reached(observer, "uploaded");
        if (!history.unqueue(uids)) {
            out.error = history.lastError();
            break;
        }
        reached(observer, "unqueued");
        out.uploaded += int(uids.size());
    }
    out.waiting = history.queuedCount().value_or(out.waiting - out.uploaded);
    return out;
}

int StoreSync::waiting(const QString &historyPath)
{
    SiteHistory history(historyPath);
    if (!history.open(SiteHistory::Access::Read))
        return 0;
    return history.queuedCount().value_or(0);
}

StoreSync::Outcome StoreSync::importHistory(const QString &historyPath, const QString &conninfo, int timeoutSeconds)
{
    Outcome out;
    if (!QFileInfo::exists(historyPath))
        return out;
    // Opened for writing: a history of the first layout gets the identity its
    // snapshots' uids are made of.
    SiteHistory history(historyPath);
    if (!history.open()) {
        out.error = history.lastError();
        return out;
    }
    const std::optional<QList<SiteHistory::Snapshot>> all = history.all();
    if (!all) {
        out.error = history.lastError();
        return out;
    }
    if (all->isEmpty())
        return out;
    SiteStore store;
    if (!store.open(conninfo, timeoutSeconds)) {
        out.error = store.lastError();
        return out;
    }
    // What the store holds already, site by site: only the rest is sent.
    QHash<QString, QSet<QString>> held;
    QList<SiteStore::Snapshot> missing;
    QList<QByteArray> missingHashes;
    const QString host = QSysInfo::machineHostName();
    for (const SiteHistory::Snapshot &s : *all) {
        if (!held.contains(s.site)) {
            const std::optional<QList<SiteStore::Snapshot>> stored = store.history(s.site);
            if (!stored) {
                out.error = storeFailure(conninfo, store.lastError());
                out.refused = store.lastSqlState() == QLatin1String("42501");
                return out;
            }
            QSet<QString> uids;
            for (const SiteStore::Snapshot &t : *stored)
                uids.insert(t.uid);
            held.insert(s.site, uids);
        }
        const QString uid = history.uidOf(s.number);
        if (uid.isEmpty()) {
            out.error = QStringLiteral("%1 has no identity to name its snapshots by").arg(historyPath);
            return out;
        }
        if (held.value(s.site).contains(uid)) {
            ++out.held;
            continue;
        }
        SiteStore::Snapshot snapshot = StoreSnapshot::fromLocal(uid, s);
        // The local history names who by login; the store by user@host, and
        // the snapshots were taken on this machine.
        if (!snapshot.who.contains(QLatin1Char('@')))
            snapshot.who += QLatin1Char('@') + host;
        missing << snapshot;
    }
    out.waiting = int(missing.size());
    for (qsizetype from = 0; from < missing.size(); from += kBatch) {
        const QList<SiteStore::Snapshot> batch = missing.mid(from, kBatch);
        QList<QPair<QByteArray, QByteArray>> programmings;
        QSet<QByteArray> hashes;
        for (const SiteStore::Snapshot &s : batch) {
            if (hashes.contains(s.hash))
                continue;
            hashes.insert(s.hash);
            const std::optional<QByteArray> packed = history.packed(s.hash);
            if (!packed) {
                out.error = history.lastError();
                return out;
            }
            programmings << qMakePair(s.hash, *packed);
        }
        if (!store.upload(batch, programmings)) {
            out.error = storeFailure(conninfo, store.lastError());
            out.refused = store.lastSqlState() == QLatin1String("42501");
            return out;
        }
        out.uploaded += int(batch.size());
        out.waiting -= int(batch.size());
    }
    return out;
}
