// The tool's background upload: the count of what waits, one log entry per
// run of failures (the store named without its password), one run at a time,
// and the setting read whole.
#include "StoreFixture.h"
#include "TempAppFolder.h"

#include "compare/history/SiteSnapshots.h"
#include "platform/IniFile.h"
#include "store/StoreSync.h"
#include "store/StoreUploader.h"

#include <QSignalSpy>
#include <QThread>

#include <atomic>

namespace {
class StoreUploaderTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        app.context().log.divert([this](const QString &entry) { logged << entry; });
    }
    void setStore(const QString &conninfo)
    {
        ASSERT_TRUE(IniFile(app.context().paths.IniFilePath()).write(StoreSync::kSection, StoreSync::kKey, conninfo));
    }
    // Queues count snapshots of one site, each of a programming of its own.
    void queue(int count)
    {
        SiteHistory history(SiteSnapshots::databasePath(app.context().paths));
        for (int i = 0; i < count; ++i, ++m_queued) {
            SiteHistory::Snapshot s;
            s.site = QStringLiteral("6f1c2a4e-1111-4c1e-9a55-000000000001");
            s.taken = at(1).addSecs(m_queued);
            s.direction = QStringLiteral("Send");
            s.file = QStringLiteral("/sites/north.mdb");
            ASSERT_EQ(history.store(s, {QStringLiteral("C001Station %1").arg(m_queued)}, 0, QStringLiteral("ann@l")),
                      SiteHistory::Stored::Added);
        }
    }
    // Runs the uploader once and waits for the run to end.
    void runOnce(StoreUploader &uploader)
    {
        QSignalSpy ran(&uploader, &StoreUploader::ran);
        uploader.trigger();
        ASSERT_TRUE(ran.count() > 0 || ran.wait(15000));
    }

    TempAppFolder app;
    QStringList logged;
    int m_queued = 0;
};
} // namespace

TEST_F(StoreUploaderTest, CountsWhatWaitsLogsAnOutageOnceAndUploadsWhenTheStoreIsBack)
{
    const QString unreachable = QStringLiteral("host=%1 password=s3cret connect_timeout=2").arg(app.path());
    StoreUploader uploader(app.context());
    QSignalSpy changed(&uploader, &StoreUploader::waitingChanged);
    queue(3); // queued while the store was set before, then unset: nothing is shown
    runOnce(uploader);
    EXPECT_EQ(uploader.waiting(), 0);
    EXPECT_TRUE(changed.isEmpty());

    setStore(unreachable);
    runOnce(uploader);
    EXPECT_EQ(uploader.waiting(), 3);
    ASSERT_EQ(changed.size(), 1);
    EXPECT_EQ(changed.last().value(0).toInt(), 3);
    ASSERT_EQ(logged.size(), 1);
    EXPECT_TRUE(logged[0].contains(QStringLiteral("Cannot connect to the team store"))) << logged[0].toStdString();
    EXPECT_FALSE(logged[0].contains(QStringLiteral("s3cret"))) << "the password was logged";
    queue(1);
    runOnce(uploader);
    EXPECT_EQ(uploader.waiting(), 4);
    EXPECT_EQ(logged.size(), 1) << "the same outage logged again";

    setStore(conninfo(QStringLiteral("tech1")));
    runOnce(uploader);
    EXPECT_EQ(uploader.lastError(), QString());
    EXPECT_EQ(uploader.waiting(), 0);
    EXPECT_EQ(changed.last().value(0).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.snapshot")), QStringLiteral("4"));

    setStore(unreachable);
    queue(1);
    runOnce(uploader);
    EXPECT_EQ(logged.size(), 2) << "a new outage after the store was reached is logged";
}

// Runs asked for while one is under way make one more run after it, never a
// second at once; the timer tries again while snapshots wait.
TEST_F(StoreUploaderTest, RunsOneAtATimeAndTriesAgainWhileSnapshotsWait)
{
    std::atomic<int> active = 0;
    std::atomic<int> most = 0;
    std::atomic<int> runs = 0;
    StoreUploader uploader(app.context(), [&](const QString &history, const QString &store) {
        most = std::max(most.load(), ++active);
        ++runs;
        QThread::msleep(200);
        const StoreSync::Outcome outcome = StoreSync::run(history, store);
        --active;
        return outcome;
    });
    setStore(conninfo(QStringLiteral("tech1")));
    queue(20);
    QSignalSpy ran(&uploader, &StoreUploader::ran);
    uploader.trigger();
    uploader.trigger();
    uploader.trigger();
    EXPECT_TRUE(uploader.running());
    while (ran.size() < 2 && ran.wait(15000)) {
    }
    EXPECT_EQ(runs, 2) << "the triggers during a run make one run after it";
    EXPECT_EQ(most, 1);
    EXPECT_EQ(uploader.waiting(), 0);

    // Out of reach: the timer tries again by itself.
    setStore(QStringLiteral("host=%1 connect_timeout=2").arg(app.path()));
    queue(1);
    uploader.setRetryInterval(std::chrono::milliseconds(100));
    uploader.trigger();
    while (ran.size() < 4 && ran.wait(15000)) {
    }
    EXPECT_GE(ran.size(), 4) << "no second try while a snapshot waits";
}

// The setting is read whole, beyond the 127 characters of the older
// settings, and --store wins over it for the run.
TEST_F(StoreUploaderTest, TheStoreSettingIsReadWholeAndTheCommandLineWins)
{
    const QString longest = QStringLiteral("postgresql://tech1@store.example.com:5432/linnet?sslmode=verify-full&"
                                           "sslrootcert=/home/tech1/.postgresql/company-root-2026.crt&"
                                           "application_name=linnet");
    ASSERT_GT(longest.size(), IniFile::kMaxStringRead);
    setStore(longest);
    EXPECT_EQ(StoreSync::storeOf(app.context().paths), longest);
    EXPECT_EQ(StoreSync::storeOf(app.context()), longest);
    app.context().state.CommandLineStore = QStringLiteral("service=linnet");
    EXPECT_EQ(StoreSync::storeOf(app.context()), QStringLiteral("service=linnet"));
}
