// The team store on a local PostgreSQL server of its own (started as the
// tests start theirs), filled with SITES sites of PER_SITE snapshots each:
//  - a site's history listed (SiteStore::history; median of RUNS sites);
//  - the office's report over every site (SiteStore::report; median of 5);
//  - QUEUED snapshots, each with a programming of its own, queued in a site
//    history and synced from it (StoreSync::run; median of 3).
//   store_bench [SITES [PER_SITE [RUNS [QUEUED]]]]   (defaults 10000, 50, 21, 1000)
#include "PgServer.h"
#include "compare/history/SiteHistory.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreSchema.h"
#include "store/StoreSync.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

bool run(PgConnection &db, const QString &sql, const QVariantList &params = {})
{
    if (db.exec(sql, params))
        return true;
    std::fprintf(stderr, "store_bench: %s\n  %s\n", qPrintable(db.lastError().message), qPrintable(sql));
    return false;
}

// A programming about the size of a full site's (some 400 records), varied by n.
QStringList bodies(int n)
{
    QStringList out;
    for (int i = 0; i < 400; ++i)
        out << QStringLiteral("C%1Station %2 of run %3 at the north campus")
                   .arg(i, 3, 10, QLatin1Char('0'))
                   .arg(i)
                   .arg(n);
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int sites = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10000;
    const int perSite = argc > 2 ? std::max(1, std::atoi(argv[2])) : 50;
    const int runs = argc > 3 ? std::max(1, std::atoi(argv[3])) : 21;
    const int queued = argc > 4 ? std::max(1, std::atoi(argv[4])) : 1000;

    PgServer server;
    if (!server.ok()) {
        std::fprintf(stderr, "store_bench: no server: %s\n", qPrintable(server.error()));
        return 1;
    }
    PgConnection owner;
    StoreSchema schema;
    if (!owner.connect(server.conninfo(QStringLiteral("postgres"))) || !schema.init(owner)) {
        std::fprintf(stderr, "store_bench: %s%s\n", qPrintable(owner.lastError().message),
                     qPrintable(schema.lastError()));
        return 1;
    }

    // Filled on the server in three statements; the triggers are off for the
    // fill only (the audit trail would double it), as a restore would have them.
    QElapsedTimer timer;
    timer.start();
    if (!run(owner, QStringLiteral("SET session_replication_role = replica")) ||
        !run(owner,
             QStringLiteral("INSERT INTO linnet.programming SELECT md5(i::text), "
                            "decode(repeat(md5(i::text), 128), 'hex') FROM generate_series(1, $1) i"),
             {sites}) ||
        !run(owner,
             QStringLiteral("INSERT INTO linnet.site (id, name, file_name) SELECT 'site-' || i, 'Site ' || i, "
                            "'/sites/site-' || i || '.mdb' FROM generate_series(1, $1) i"),
             {sites}) ||
        !run(owner,
             QStringLiteral("INSERT INTO linnet.snapshot (uid, site_id, taken_at, direction, revision, link, "
                            "file_name, who, hash) SELECT 'u-' || s || '-' || k, 'site-' || s, "
                            "timestamptz '2024-01-01' + k * interval '5 days' + s * interval '1 second', "
                            "(ARRAY['Send', 'Receive', 'Verify'])[1 + k % 3], 'R' || (k % 5), 'Port 1', "
                            "'/sites/site-' || s || '.mdb', 'tech' || (s % 20) || '@laptop', md5(s::text) "
                            "FROM generate_series(1, $1) s, generate_series(1, $2) k"),
             {sites, perSite}) ||
        !run(owner, QStringLiteral("SET session_replication_role = origin")) ||
        !run(owner, QStringLiteral("ANALYZE"))) {
        return 1;
    }
    std::printf("fill: %d sites x %d snapshots in %.1f s\n", sites, perSite, timer.elapsed() / 1000.0);

    SiteStore store;
    if (!store.open(server.conninfo(QStringLiteral("tech1")))) {
        std::fprintf(stderr, "store_bench: %s\n", qPrintable(store.lastError()));
        return 1;
    }

    std::vector<double> listing;
    for (int i = 0; i < runs; ++i) {
        const QString site = QStringLiteral("site-%1").arg(1 + QRandomGenerator::global()->bounded(sites));
        timer.restart();
        const auto history = store.history(site);
        listing.push_back(timer.nsecsElapsed() / 1e6);
        if (!history || history->size() != perSite) {
            std::fprintf(stderr, "store_bench: history of %s: %s\n", qPrintable(site), qPrintable(store.lastError()));
            return 1;
        }
    }
    std::printf("a site's history (%d snapshots): median %.2f ms over %d sites\n", perSite, median(listing), runs);

    std::vector<double> reports;
    for (int i = 0; i < 5; ++i) {
        timer.restart();
        const auto rows = store.report();
        reports.push_back(timer.nsecsElapsed() / 1e6);
        if (!rows || rows->size() != sites) {
            std::fprintf(stderr, "store_bench: report: %s\n", qPrintable(store.lastError()));
            return 1;
        }
    }
    std::printf("the office report over %d sites: median %.0f ms of 5\n", sites, median(reports));

    // Each round queues QUEUED snapshots in a site history of its own, as the
    // laptop's transfers do, and times StoreSync::run sending them up.
    std::vector<double> uploads;
    for (int round = 0; round < 3; ++round) {
        QTemporaryDir folder;
        const QString historyPath = folder.filePath(QStringLiteral("history"));
        {
            SiteHistory history(historyPath);
            if (!history.open()) {
                std::fprintf(stderr, "store_bench: %s\n", qPrintable(history.lastError()));
                return 1;
            }
            for (int i = 0; i < queued; ++i) {
                SiteHistory::Snapshot s;
                s.site = QStringLiteral("site-%1").arg(1 + i % sites);
                s.taken = QDateTime::currentDateTimeUtc();
                s.direction = QStringLiteral("Send");
                s.revision = QStringLiteral("R3");
                s.link = QStringLiteral("Port 1");
                s.file = QStringLiteral("/sites/site-%1.mdb").arg(1 + i % sites);
                s.who = QStringLiteral("tech1");
                if (history.store(s, bodies(round * queued + i), 0, QStringLiteral("tech1@laptop")) ==
                    SiteHistory::Stored::Failed) {
                    std::fprintf(stderr, "store_bench: queue: %s\n", qPrintable(history.lastError()));
                    return 1;
                }
            }
        }
        timer.restart();
        const StoreSync::Outcome outcome = StoreSync::run(historyPath, server.conninfo(QStringLiteral("tech1")));
        uploads.push_back(timer.nsecsElapsed() / 1e6);
        if (!outcome.error.isEmpty() || outcome.uploaded != queued || outcome.waiting != 0) {
            std::fprintf(stderr, "store_bench: sync: %d uploaded, %d waiting: %s\n", outcome.uploaded, outcome.waiting,
                         qPrintable(outcome.error));
            return 1;
        }
    }
    std::printf("%d queued snapshots synced (StoreSync::run from a site history's queue): median %.0f ms of 3\n",
                queued, median(uploads));
    return 0;
}
