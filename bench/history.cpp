// The site history with the largest configuration (three boards, 256 events,
// every station described):
//  - storing a snapshot: the bodies built from the working copy and written
//    to the history database in one flushed transaction (median of RUNS);
//  - comparing two snapshots: both read back and compared (median of RUNS);
//  - the database's size with SITES sites of SNAPSHOTS snapshots each, every
//    snapshot a programming of its own (a few stations renamed each time).
//   history_bench [RUNS [SITES [SNAPSHOTS]]]   (defaults 11, 100, 200)
#include "LargestConfiguration.h"
#include "compare/SendBodies.h"
#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "core/AppPaths.h"
#include "core/ErrorLog.h"
#include "platform/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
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

SiteHistory::Snapshot meta(const QString &site)
{
    SiteHistory::Snapshot s;
    s.site = site;
    s.taken = QDateTime::currentDateTimeUtc();
    s.direction = QStringLiteral("Send");
    s.revision = QStringLiteral("3.10");
    s.link = QStringLiteral("Port 1");
    s.file = QStringLiteral("/home/tech/sites/north-campus.mdb");
    s.who = QStringLiteral("tech");
    return s;
}

// The programming with station texts varied by n, as a site changes between visits.
QStringList varied(const QStringList &bodies, int n)
{
    QStringList out = bodies;
    int changed = 0;
    for (QString &body : out)
        if (body.startsWith(u'C') && body.size() > 12 && (changed++ % 24) == n % 24)
            body.replace(body.size() - 4, 4, QStringLiteral("%1").arg(n % 10000, 4, 10, QLatin1Char('0')));
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
    const int sites = argc > 2 ? std::max(1, std::atoi(argv[2])) : 100;
    const int perSite = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200;

    QTemporaryDir dir;
    const AppPaths paths(dir.path(), QStringLiteral(LINNET_TEMPLATE_DIR));
    const QString working = paths.TempDbPath();
    if (!paths.seedFromTemplates() || !QFile::copy(paths.DefaultDbPath(), working) ||
        !QFile::setPermissions(working, QFile::permissions(working) | QFile::WriteOwner) || !makeLargest(working)) {
        std::fprintf(stderr, "history_bench: cannot make the largest configuration\n");
        return 1;
    }
    ErrorLog log(paths.ErrorsDbPath());
    SiteHistory history(SiteSnapshots::databasePath(paths));
    if (!history.open()) {
        std::fprintf(stderr, "history_bench: %s\n", qPrintable(history.lastError()));
        return 1;
    }
    const QString site = SiteIdentity::fresh();

    std::vector<double> storeMs;
    QStringList bodies;
    for (int run = 0; run < runs; ++run) {
        // A station changed before each run, so that every snapshot is stored.
        {
            Database db(working);
            db.exec(QStringLiteral("UPDATE Clid SET clid_string = ? WHERE clid_station = 1"),
                    {QStringLiteral("Run %1").arg(run)});
        }
        QElapsedTimer timer;
        timer.start();
        Database db(working, Database::Mode::ReadOnly);
        const SendBodies built = SendBodies::build(db, log);
        SiteHistory::Snapshot s = meta(site);
        if (!built.complete || history.store(s, built.bodies) != SiteHistory::Stored::Added) {
            std::fprintf(stderr, "history_bench: store failed: %s\n", qPrintable(history.lastError()));
            return 1;
        }
        storeMs.push_back(timer.nsecsElapsed() / 1e6);
        bodies = built.bodies;
    }
    std::printf("store a snapshot of the largest configuration: median %.1f ms (%d bodies, %lld bytes packed)\n",
                median(storeMs), int(bodies.size()), qint64(SiteHistory::pack(bodies).size()));

    std::vector<double> compareMs;
    int lines = 0;
    for (int run = 0; run < runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        const auto a = history.bodies(1);
        const auto b = history.bodies(runs);
        if (!a || !b)
            return 1;
        lines = int(SiteSnapshots::compare(*a, *b).size());
        compareMs.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("compare two snapshots: median %.1f ms (%d line(s))\n", median(compareMs), lines);

    // The size: a database of its own.
    const QString sizePath = dir.filePath(QStringLiteral("sized"));
    SiteHistory sized(sizePath);
    QElapsedTimer fill;
    fill.start();
    for (int s = 0; s < sites; ++s) {
        const QString id = SiteIdentity::fresh();
        for (int n = 0; n < perSite; ++n) {
            SiteHistory::Snapshot snapshot = meta(id);
            if (sized.store(snapshot, varied(bodies, s * perSite + n + 1)) == SiteHistory::Stored::Failed) {
                std::fprintf(stderr, "history_bench: %s\n", qPrintable(sized.lastError()));
                return 1;
            }
        }
    }
    const qint64 bytes = QFileInfo(sizePath).size();
    const qint64 count = qint64(sites) * perSite;
    std::printf("%d sites x %d snapshots: %.1f MB, %.0f bytes a snapshot (filled in %.0f s)\n", sites, perSite,
                bytes / 1e6, double(bytes) / double(count), fill.nsecsElapsed() / 1e9);
    return 0;
}
