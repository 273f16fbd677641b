// The upload of the site history's queue to a real PostgreSQL server: in
// batches, marked only after the store committed, so that a kill between the
// two or a server that goes away in the middle loses nothing and stores
// nothing twice.
#include "StoreFixture.h"

#include "compare/history/SiteHistory.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreSchema.h"
#include "store/StoreSync.h"

#include <QSysInfo>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <future>

#include <gtest/gtest.h>

namespace {
const QString kNorth = QStringLiteral("6f1c2a4e-1111-4c1e-9a55-000000000001");
const QString kSouth = QStringLiteral("6f1c2a4e-2222-4c1e-9a55-000000000002");

QStringList bodiesOf(int n)
{
    return {QStringLiteral("S"), QStringLiteral("X0"), QStringLiteral("C001Station %1").arg(n), QStringLiteral("A")};
}

// Queues count snapshots in the history at path: every third a Verify of the
// programming before it (stored only in the queue), the sites alternating.
void queue(const QString &path, int count, const QString &who = QStringLiteral("ann@laptop"))
{
    SiteHistory history(path);
    ASSERT_TRUE(history.open()) << history.lastError().toStdString();
    for (int i = 0; i < count; ++i) {
        SiteHistory::Snapshot s;
        s.site = i % 2 ? kSouth : kNorth;
        s.taken = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).addSecs(i);
        s.direction = i % 3 == 2 ? QStringLiteral("Verify") : QStringLiteral("Send");
        s.revision = QStringLiteral("3.10");
        s.link = QStringLiteral("Port 1");
        s.file = s.site == kNorth ? QStringLiteral("/sites/north.mdb") : QStringLiteral("/sites/south.mdb");
        s.who = who.section(QLatin1Char('@'), 0, 0);
        ASSERT_NE(history.store(s, bodiesOf(i % 3 == 2 ? i - 2 : i), 0, who), SiteHistory::Stored::Failed)
            << history.lastError().toStdString();
    }
}

class StoreSyncTest : public StoreFixture {
protected:
    QString tech(const QString &login = QStringLiteral("tech1")) const { return conninfo(login); }
    // The store's snapshots: how many, and how many uids.
    std::pair<int, int> stored()
    {
        return {scalar(QStringLiteral("SELECT count(*) FROM linnet.snapshot")).toInt(),
                scalar(QStringLiteral("SELECT count(DISTINCT uid) FROM linnet.snapshot")).toInt()};
    }

    PgServer &pg = server();
    QTemporaryDir dir;
    QString history = dir.filePath(QStringLiteral("history"));
};
} // namespace

TEST_F(StoreSyncTest, UploadsWhatWaitsInBatchesAndEmptiesTheQueue)
{
    queue(history, 450);
    EXPECT_EQ(StoreSync::waiting(history), 450);
    const StoreSync::Outcome first = StoreSync::run(history, tech());
    EXPECT_EQ(first.error, QString());
    EXPECT_EQ(first.uploaded, 450);
    EXPECT_EQ(first.waiting, 0);
    EXPECT_EQ(StoreSync::waiting(history), 0);
    EXPECT_EQ(stored(), std::make_pair(450, 450));

    // What the store holds is what the laptop took: the Verify that stored
    // no local snapshot is there with its programming.
    SiteStore store;
    ASSERT_TRUE(store.open(tech())) << store.lastError().toStdString();
    const auto north = store.history(kNorth);
    ASSERT_TRUE(north.has_value()) << store.lastError().toStdString();
    ASSERT_EQ(north->size(), 225);
    const SiteStore::Snapshot &newest = north->first();
    EXPECT_EQ(newest.direction, QStringLiteral("Send"));
    EXPECT_EQ(newest.who, QStringLiteral("ann@laptop"));
    EXPECT_EQ(newest.file, QStringLiteral("/sites/north.mdb"));
    EXPECT_EQ(newest.taken, QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC).addSecs(448));
    const QDateTime base(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    const auto verify = std::find_if(north->cbegin(), north->cend(),
                                     [&](const SiteStore::Snapshot &s) { return s.taken == base.addSecs(2); });
    ASSERT_NE(verify, north->cend());
    EXPECT_EQ(verify->direction, QStringLiteral("Verify"));
    EXPECT_EQ(SiteHistory::unpack(store.programming(verify->hash).value_or(QByteArray())), bodiesOf(0));
    const auto site = store.site(kNorth);
    ASSERT_TRUE(site.has_value());
    EXPECT_EQ(site->name, QStringLiteral("north"));

    // Nothing waits: the store is not even asked.
    const StoreSync::Outcome again = StoreSync::run(history, QStringLiteral("host=/nonexistent connect_timeout=1"));
    EXPECT_EQ(again.error, QString());
    EXPECT_EQ(again.uploaded, 0);
}

// A kill after the store committed a batch and before the laptop marked it
// uploaded: the next run sends it again and the store keeps one of each.
TEST_F(StoreSyncTest, AKillBetweenTheStoresCommitAndTheLocalMarkStoresEachOnce)
{
    queue(history, 250);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        StoreSync::run(history, tech(), 5, [](const char *step) {
            if (std::strcmp(step, "uploaded") == 0)
                ::kill(::getpid(), SIGKILL);
        });
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed at the step";
    EXPECT_EQ(stored().first, 200) << "the first batch is not in the store";
    EXPECT_EQ(StoreSync::waiting(history), 250) << "marked uploaded before the store committed";

    const StoreSync::Outcome next = StoreSync::run(history, tech());
    EXPECT_EQ(next.error, QString());
    EXPECT_EQ(next.waiting, 0);
    EXPECT_EQ(stored(), std::make_pair(250, 250));
}

// The server goes away while a batch's transaction is open (its inserts wait
// on a lock the test holds): nothing of it is stored, nothing is unqueued,
// and once the server is back one run stores each snapshot once.
TEST_F(StoreSyncTest, AServerStoppedMidUploadLosesNothingAndStoresNothingTwice)
{
    queue(history, 30);
    // Declared first, so that on a failed assertion the lock goes before the
    // run is waited for.
    std::future<StoreSync::Outcome> running;
    PgConnection blocker;
    ASSERT_TRUE(blocker.connect(conninfo(QStringLiteral("postgres"))));
    ASSERT_TRUE(blocker.begin());
    ASSERT_TRUE(blocker.exec(QStringLiteral("LOCK TABLE linnet.snapshot IN ACCESS EXCLUSIVE MODE")).has_value());

    running = std::async(std::launch::async, [&] { return StoreSync::run(history, tech()); });
    // Stopped once the upload waits on the lock, inside its transaction.
    PgConnection watcher;
    ASSERT_TRUE(watcher.connect(conninfo(QStringLiteral("postgres"))));
    bool waitingOnLock = false;
    for (int i = 0; i < 200 && !waitingOnLock; ++i) {
        const auto r = watcher.exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE usename = 'tech1' "
                                                   "AND wait_event_type = 'Lock'"));
        waitingOnLock = r && !r->rows.isEmpty() && r->rows[0].value(0).toInt() > 0;
        if (!waitingOnLock)
            QThread::msleep(50);
    }
    ASSERT_TRUE(waitingOnLock) << "the upload never reached the store's tables";
    ASSERT_TRUE(pg.stop()) << pg.error().toStdString();
    const StoreSync::Outcome cut = running.get();
    EXPECT_FALSE(cut.error.isEmpty());
    EXPECT_EQ(cut.uploaded, 0);
    EXPECT_EQ(cut.waiting, 30);
    EXPECT_EQ(StoreSync::waiting(history), 30);

    ASSERT_TRUE(pg.start()) << pg.error().toStdString();
    const StoreSync::Outcome after = StoreSync::run(history, tech());
    EXPECT_EQ(after.error, QString());
    EXPECT_EQ(after.uploaded, 30);
    EXPECT_EQ(stored(), std::make_pair(30, 30));
}

// Every snapshot of a history, whether it was queued and uploaded already or
// taken before there was a store: uploaded once however often it is imported.
TEST_F(StoreSyncTest, ImportingAHistoryTwiceStoresEachSnapshotOnce)
{
    {
        SiteHistory local(history);
        for (int i = 0; i < 5; ++i) {
            SiteHistory::Snapshot s;
            s.site = kNorth;
            s.taken = QDateTime(QDate(2023, 1, 1), QTime(9, 0), Qt::UTC).addDays(i);
            s.direction = QStringLiteral("Receive");
            s.file = QStringLiteral("/sites/north.mdb");
            s.who = QStringLiteral("bob");
            ASSERT_EQ(local.store(s, bodiesOf(100 + i)), SiteHistory::Stored::Added);
        }
    }
    queue(history, 4); // three stored snapshots, queued too, and a Verify queued alone
    ASSERT_EQ(StoreSync::run(history, tech()).uploaded, 4);

    const StoreSync::Outcome first = StoreSync::importHistory(history, tech());
    EXPECT_EQ(first.error, QString());
    EXPECT_EQ(first.uploaded, 5) << "the snapshots taken before the store";
    EXPECT_EQ(first.held, 3) << "the queued ones the store holds";
    const StoreSync::Outcome second = StoreSync::importHistory(history, tech());
    EXPECT_EQ(second.error, QString());
    EXPECT_EQ(second.uploaded, 0);
    EXPECT_EQ(second.held, 8);
    EXPECT_EQ(stored(), std::make_pair(9, 9));

    SiteStore store;
    ASSERT_TRUE(store.open(tech()));
    const auto north = store.history(kNorth);
    ASSERT_TRUE(north.has_value());
    EXPECT_EQ(north->last().who, QStringLiteral("bob@") + QSysInfo::machineHostName())
        << "an imported snapshot names who by user@host";
}

// Two laptops, two logins, one store, uploading at once.
TEST_F(StoreSyncTest, TwoTechniciansUploadToOneStoreAtOnce)
{
    QTemporaryDir other;
    const QString second = other.filePath(QStringLiteral("history"));
    queue(history, 120, QStringLiteral("ann@laptop1"));
    queue(second, 120, QStringLiteral("bob@laptop2"));
    auto one = std::async(std::launch::async, [&] { return StoreSync::run(history, tech(QStringLiteral("tech1"))); });
    auto two = std::async(std::launch::async, [&] { return StoreSync::run(second, tech(QStringLiteral("tech2"))); });
    const StoreSync::Outcome a = one.get();
    const StoreSync::Outcome b = two.get();
    EXPECT_EQ(a.error, QString());
    EXPECT_EQ(b.error, QString());
    EXPECT_EQ(stored(), std::make_pair(240, 240));
    PgConnection owner;
    ASSERT_TRUE(owner.connect(conninfo(QStringLiteral("postgres"))));
    const auto sites = owner.exec(QStringLiteral("SELECT count(*) FROM linnet.site"));
    ASSERT_TRUE(sites.has_value());
    EXPECT_EQ(sites->rows[0].value(0).toInt(), 2) << "a site both laptops know was made twice";
    const auto by = owner.exec(QStringLiteral(
        "SELECT who, uploaded_by, count(*) FROM linnet.snapshot GROUP BY who, uploaded_by ORDER BY who"));
    ASSERT_TRUE(by.has_value());
    ASSERT_EQ(by->rows.size(), 2);
    EXPECT_EQ(by->rows[0],
              (QVariantList{QStringLiteral("ann@laptop1"), QStringLiteral("tech1"), QStringLiteral("120")}));
    EXPECT_EQ(by->rows[1],
              (QVariantList{QStringLiteral("bob@laptop2"), QStringLiteral("tech2"), QStringLiteral("120")}));
}
