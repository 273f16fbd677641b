// The history database on its own: what is stored once, what a cap removes,
// and what a kill in the middle of a write leaves.
#include "compare/history/SiteHistory.h"
#include "platform/Database.h"

#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {
// Two site ids; the tests rely only on their being different.
const QString kNorth = QStringLiteral("6f1c2a4e-1111-4c1e-9a55-000000000001");
const QString kSouth = QStringLiteral("6f1c2a4e-2222-4c1e-9a55-000000000002");

// Builds a four-line programming whose only varying part is the station 1 text in the "C001" line,
// so equal arguments give equal content and different ones give different content.
QStringList programming(const QString &station1)
{
    return {QStringLiteral("S"), QStringLiteral("X0"), QStringLiteral("C001") + station1, QStringLiteral("A")};
}

// Every field but the site and direction is fixed, so whether a store counts as unchanged depends
// only on the bodies. The shared file path also lets siteOfFile pick among sites.
SiteHistory::Snapshot at(const QString &site, const QString &direction = QStringLiteral("Send"))
{
    SiteHistory::Snapshot s;
    s.site = site;
    s.taken = QDateTime(QDate(2024, 5, 1), QTime(10, 0), Qt::UTC);
    s.direction = direction;
    s.revision = QStringLiteral("3.10");
    s.link = QStringLiteral("Port 1");
    s.file = QStringLiteral("/sites/north.mdb");
    s.who = QStringLiteral("ann");
    return s;
}

// Snapshot numbers of a site, newest first; a failed list gives an empty list, so a read failure
// shows up as a mismatch.
QList<qint64> numbers(SiteHistory &history, const QString &site)
{
    QList<qint64> out;
    for (const SiteHistory::Snapshot &s : history.list(site).value_or(QList<SiteHistory::Snapshot>()))
        out << s.number;
    return out;
}

class SiteHistoryTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The path is inside the temporary folder and no file exists there until a history creates it.
    QString path = dir.filePath(QStringLiteral("history"));
};
} // namespace

TEST_F(SiteHistoryTest, AnUnchangedProgrammingIsStoredOnceAndSitesStayApart)
{
    SiteHistory history(path);
    ASSERT_TRUE(history.open()) << history.lastError().toStdString();
    auto s = at(kNorth);
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Office"))), SiteHistory::Stored::Added);
    s = at(kNorth, QStringLiteral("Verify"));
    // Same content as this site's newest snapshot, so nothing new is stored even though the
    // direction differs.
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Office"))), SiteHistory::Stored::Unchanged);
    s = at(kNorth, QStringLiteral("Receive"));
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Lobby"))), SiteHistory::Stored::Added);
    // Back to the first programming: a new snapshot, its content shared with the first.
    s = at(kNorth);
    // The Office content matches snapshot 1 but not the newest (Lobby), so it is stored again; the
    // comparison is only with the site's newest snapshot.
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Office"))), SiteHistory::Stored::Added);
    // Another site's first snapshot is stored even with the same content.
    s = at(kSouth);
    // Numbers are shared by all sites: Office gets 1, the Verify takes none, Lobby 2, Office again
    // 3, and South 4.
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Lobby"))), SiteHistory::Stored::Added);

    EXPECT_EQ(numbers(history, kNorth), (QList<qint64>{3, 2, 1}));
    EXPECT_EQ(numbers(history, kSouth), (QList<qint64>{4}));
    EXPECT_EQ(history.list(kNorth)->at(1).direction, QStringLiteral("Receive"));
    EXPECT_EQ(history.bodies(2), programming(QStringLiteral("Lobby")));
    EXPECT_EQ(history.bodies(3), programming(QStringLiteral("Office")));
    // Every snapshot here names the same file, so South's snapshot 4, the newest, wins.
    EXPECT_EQ(history.siteOfFile(QStringLiteral("/sites/north.mdb")), kSouth) << "the newest snapshot of that file";
    Database db(path, Database::Mode::ReadOnly);
    // Four snapshots hold two distinct contents (Office for 1 and 3, Lobby for 2 and 4), so the
    // table has two rows.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Programming"))->toInt(), 2);
}

TEST_F(SiteHistoryTest, TheCapKeepsTheNewestOfTheSiteOnlyAndNumbersAreNotReused)
{
    // store is called here without open().
    SiteHistory history(path);
    auto south = at(kSouth);
    ASSERT_EQ(history.store(south, programming(QStringLiteral("South"))), SiteHistory::Stored::Added);
    for (int i = 0; i < 5; ++i) {
        auto s = at(kNorth);
        // The third argument caps this site at three snapshots, so each of the five stores keeps
        // only the newest three of kNorth.
        ASSERT_EQ(history.store(s, programming(QString::number(i)), 3), SiteHistory::Stored::Added);
    }
    // North got numbers 2 to 6 (South took 1), and the cap left 4, 5 and 6. South's 1 is untouched
    // because the cap counts per site.
    EXPECT_EQ(numbers(history, kNorth), (QList<qint64>{6, 5, 4}));
    EXPECT_EQ(numbers(history, kSouth), (QList<qint64>{1}));
    EXPECT_FALSE(history.bodies(2).has_value());
    EXPECT_EQ(history.lastError(), QStringLiteral("there is no snapshot 2"));
    Database db(path, Database::Mode::ReadOnly);
    // South plus the bodies "2", "3" and "4" of the kept snapshots make four rows; "0" and "1"
    // went with snapshots 2 and 3.
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT count(*) FROM Programming"))->toInt(), 4)
        << "the programmings only removed snapshots used are gone";
    auto next = at(kNorth);
    ASSERT_EQ(history.store(next, programming(QStringLiteral("again"))), SiteHistory::Stored::Added);
    // Numbers 2 and 3 are free again, yet the next snapshot gets 7.
    EXPECT_EQ(next.number, 7);
}

TEST_F(SiteHistoryTest, AKillDuringAWriteLeavesTheEarlierSnapshotsReadable)
{
    {
        SiteHistory history(path);
        auto s = at(kNorth);
        ASSERT_EQ(history.store(s, programming(QStringLiteral("Office"))), SiteHistory::Stored::Added);
    }
    // Each step names a point in a store that the observer reports; the child kills itself there,
    // so every iteration leaves a different half-done write.
    for (const char *step : {"begun", "programming", "snapshot", "queued", "capped"}) {
        SCOPED_TRACE(step);
        // A forked child dies by SIGKILL with no destructors or flushes, as a real kill would; the
        // parent then opens the same file.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            SiteHistory history(path);
            history.setStepObserver([step](const char *reached) {
                if (std::strcmp(step, reached) == 0)
                    ::kill(::getpid(), SIGKILL);
            });
            auto s = at(kNorth);
            // A large programming, so that the write spans many pages.
            QStringList big;
            for (int i = 0; i < 4000; ++i)
                big << QStringLiteral("E%1 %2").arg(i).arg(QString(40, QChar(u'a' + i % 26)));
            // A cap of 1 and a `who` make the store reach the "queued" and "capped" steps too.
            history.store(s, big, 1, QStringLiteral("ann@laptop"));
            ::_exit(0);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

        SiteHistory history(path);
        ASSERT_TRUE(history.open()) << history.lastError().toStdString();
        // Whatever step was cut off, only snapshot 1 from before the fork remains.
        EXPECT_EQ(numbers(history, kNorth), QList<qint64>{1});
        EXPECT_EQ(history.bodies(1), programming(QStringLiteral("Office")));
        EXPECT_EQ(history.queuedCount(), 0) << "queued without its snapshot";
        Database db(path, Database::Mode::ReadOnly);
        // The database itself must pass its integrity check, not just answer queries.
        EXPECT_TRUE(db.integrityCheck());
    }
}

// While a team store is set, every transfer is queued for it, also one that
// left no new local snapshot; a stored one under the uid an import of the
// history gives it, so that the store holds it once either way.
TEST_F(SiteHistoryTest, EveryTransferIsQueuedWhileAStoreIsSetAndOnlyThen)
{
    SiteHistory history(path);
    auto send = at(kNorth);
    ASSERT_EQ(history.store(send, programming(QStringLiteral("Office"))), SiteHistory::Stored::Added);
    // With no `who` passed, nothing is queued.
    EXPECT_EQ(history.queuedCount(), 0) << "queued with no store set";
    auto verify = at(kNorth, QStringLiteral("Verify"));
    // The fourth argument names who sent it, which queues the transfer; here a cap of 0 removes
    // nothing, as both snapshots remain below.
    ASSERT_EQ(history.store(verify, programming(QStringLiteral("Office")), 0, QStringLiteral("ann@laptop")),
              SiteHistory::Stored::Unchanged);
    auto receive = at(kNorth, QStringLiteral("Receive"));
    ASSERT_EQ(history.store(receive, programming(QStringLiteral("Lobby")), 0, QStringLiteral("ann@laptop")),
              SiteHistory::Stored::Added);
    EXPECT_EQ(numbers(history, kNorth), (QList<qint64>{2, 1})) << "the Verify stored a local snapshot";

    // The argument limits how many are returned, as queued(1) shows below; they come oldest first.
    const auto queued = history.queued(10);
    ASSERT_TRUE(queued.has_value()) << history.lastError().toStdString();
    ASSERT_EQ(queued->size(), 2);
    EXPECT_EQ(queued->at(0).snapshot.direction, QStringLiteral("Verify"));
    EXPECT_EQ(queued->at(1).snapshot.direction, QStringLiteral("Receive"));
    for (const SiteHistory::Queued &q : *queued) {
        EXPECT_EQ(q.snapshot.who, QStringLiteral("ann@laptop"));
        EXPECT_EQ(q.snapshot.site, kNorth);
        EXPECT_EQ(q.snapshot.taken, at(kNorth).taken);
        EXPECT_EQ(q.snapshot.revision, QStringLiteral("3.10"));
        // A queued Verify that stored no snapshot still carries the hash of the Office content, so
        // the upload can find its bodies through packed.
        EXPECT_EQ(SiteHistory::unpack(history.packed(q.snapshot.hash).value_or(QByteArray())),
                  q.snapshot.direction == QLatin1String("Verify") ? programming(QStringLiteral("Office"))
                                                                  : programming(QStringLiteral("Lobby")));
    }
    // A queued transfer that was stored shares the uid of its local snapshot; one that matched an
    // earlier snapshot gets its own uid.
    EXPECT_EQ(queued->at(1).uid, history.uidOf(2));
    EXPECT_NE(queued->at(0).uid, history.uidOf(1)) << "the Verify is not the Send it matched";
    EXPECT_EQ(history.queued(1)->size(), 1);

    SiteHistory again(path);
    ASSERT_TRUE(again.open(SiteHistory::Access::Read));
    // Reopening read-only yields the same uid for snapshot 2, so uids are kept in the file rather
    // than made per run.
    EXPECT_EQ(again.uidOf(2), history.uidOf(2)) << "a snapshot's uid changes between runs";
    SiteHistory other(dir.filePath(QStringLiteral("other")));
    auto elsewhere = at(kNorth);
    ASSERT_EQ(other.store(elsewhere, programming(QStringLiteral("Lobby"))), SiteHistory::Stored::Added);
    ASSERT_EQ(elsewhere.number, 1);
    // A different history file's snapshot 1 gets another uid, so the same number from two places
    // is not taken as one snapshot.
    EXPECT_NE(other.uidOf(1), history.uidOf(1)) << "two laptops' snapshot 1 share a uid";
}

// The count per site removes old snapshots, never a programming a queued
// snapshot still names; once it is uploaded the programming goes with it.
TEST_F(SiteHistoryTest, TheCapKeepsTheProgrammingsOfQueuedSnapshotsUntilUploaded)
{
    SiteHistory history(path);
    const QString who = QStringLiteral("ann@laptop");
    QList<QByteArray> hashes;
    for (const QString &station : {QStringLiteral("Office"), QStringLiteral("Lobby"), QStringLiteral("Hall")}) {
        auto s = at(kNorth);
        // A cap of 1 with a `who`: each store queues its snapshot and the cap keeps only the
        // newest locally.
        ASSERT_EQ(history.store(s, programming(station), 1, who), SiteHistory::Stored::Added);
        hashes << s.hash;
    }
    EXPECT_EQ(numbers(history, kNorth), QList<qint64>{3});
    for (const QByteArray &hash : hashes)
        EXPECT_TRUE(history.packed(hash).has_value()) << hash.constData();
    const auto queued = history.queued(10);
    ASSERT_EQ(queued->size(), 3);
    // Unqueueing the Office and Hall entries leaves Lobby's queued.
    ASSERT_TRUE(history.unqueue({queued->at(0).uid, queued->at(2).uid})) << history.lastError().toStdString();
    EXPECT_EQ(history.queuedCount(), 1);
    // Office's snapshot was removed by the cap and is now uploaded, so its programming goes.
    EXPECT_FALSE(history.packed(hashes[0]).has_value()) << "an uploaded, capped snapshot's programming is kept";
    EXPECT_TRUE(history.packed(hashes[1]).has_value()) << "a queued snapshot lost its programming";
    EXPECT_TRUE(history.packed(hashes[2]).has_value()) << "the kept snapshot lost its programming";
}

// A history of the first layout (snapshots, no queue) is read as it is and
// gains the queue at its first write, keeping every snapshot.
TEST_F(SiteHistoryTest, AHistoryOfTheFirstLayoutIsReadAndUpgradedKeepingItsSnapshots)
{
    {
        // Builds a history of the first layout by hand: user_version 1, snapshots and programmings
        // only, no queue or uid.
        Database db(path, Database::Mode::Create);
        for (const char *sql :
             {"CREATE TABLE Programming (Hash TEXT PRIMARY KEY, Bodies BLOB NOT NULL)",
              "CREATE TABLE Snapshot (Number INTEGER PRIMARY KEY AUTOINCREMENT, SiteId TEXT NOT NULL, "
              "TakenAt TEXT NOT NULL, Direction TEXT NOT NULL, Revision TEXT NOT NULL, Link TEXT NOT NULL, "
              "FileName TEXT NOT NULL, Who TEXT NOT NULL, Hash TEXT NOT NULL REFERENCES Programming (Hash))",
              "CREATE INDEX SnapshotBySite ON Snapshot (SiteId, Number)",
              "CREATE INDEX SnapshotByFile ON Snapshot (FileName, Number)", "PRAGMA user_version = 1"})
            ASSERT_TRUE(db.exec(QString::fromLatin1(sql))) << sql;
        const QStringList bodies = programming(QStringLiteral("Office"));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Programming VALUES (?, ?)"),
                            {QString::fromLatin1(SiteHistory::hash(bodies)), SiteHistory::pack(bodies)}));
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO Snapshot (SiteId, TakenAt, Direction, Revision, Link, "
                                           "FileName, Who, Hash) VALUES (?, '2024-05-01T10:00:00.000Z', 'Send', "
                                           "'3.10', 'Port 1', '/sites/north.mdb', 'ann', ?)"),
                            {kNorth, QString::fromLatin1(SiteHistory::hash(bodies))}));
    }
    {
        SiteHistory reading(path);
        ASSERT_TRUE(reading.open(SiteHistory::Access::Read)) << reading.lastError().toStdString();
        EXPECT_EQ(numbers(reading, kNorth), QList<qint64>{1}) << "an older history read as empty";
        EXPECT_EQ(reading.queuedCount(), 0);
        // A first-layout history has no uids, so uidOf gives an empty string until a write
        // upgrades it.
        EXPECT_EQ(reading.uidOf(1), QString()) << "no identity before the upgrade";
    }
    // Reading must leave the layout version at 1.
    EXPECT_EQ(Database(path, Database::Mode::ReadOnly).userVersion(), 1) << "reading converted the history";

    SiteHistory history(path);
    // Opening for writing upgrades the file, after which snapshot 1 has a uid and its bodies read
    // as before.
    ASSERT_TRUE(history.open()) << history.lastError().toStdString();
    EXPECT_EQ(history.bodies(1), programming(QStringLiteral("Office")));
    EXPECT_FALSE(history.uidOf(1).isEmpty());
    auto s = at(kNorth, QStringLiteral("Verify"));
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Office")), 0, QStringLiteral("ann@laptop")),
              SiteHistory::Stored::Unchanged);
    // The unchanged Verify adds no snapshot but is queued, which needs the queue the upgrade
    // created.
    EXPECT_EQ(history.queuedCount(), 1);
    EXPECT_EQ(history.all()->size(), 1);
}

TEST_F(SiteHistoryTest, AFileThatIsNotAHistoryIsRefusedWithItsReason)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 4096 bytes of 'x': a file of a database page's size that is not a database.
    file.write(QByteArray(4096, 'x'));
    file.close();
    SiteHistory history(path);
    EXPECT_FALSE(history.open());
    EXPECT_TRUE(history.lastError().startsWith(path + QStringLiteral(" is not a database the tool can open")))
        << history.lastError().toStdString();
    auto s = at(kNorth);
    // store fails rather than replacing the file, which keeps the user's bytes intact.
    EXPECT_EQ(history.store(s, programming(QStringLiteral("Office"))), SiteHistory::Stored::Failed);
    QFile again(path);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_EQ(again.readAll(), QByteArray(4096, 'x')) << "nothing written over it";
}

namespace {
// Overwrites the history's pages from page first (1 is the header's) to the end.
void damagePages(const QString &path, int first)
{
    // Reads the page size from the file, since the offset of page `first` depends on it: with
    // 4096-byte pages, page 2 starts at byte 4096.
    int pageSize = 0;
    {
        Database db(path, Database::Mode::ReadOnly);
        pageSize = db.scalar(QStringLiteral("PRAGMA page_size")).value_or(0).toInt();
    }
    ASSERT_GT(pageSize, 0);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Pages count from 1, and page 1 starts at byte 0.
    const qint64 from = qint64(first - 1) * pageSize;
    // A start past the end would write nothing and leave the file whole, so the test stops here
    // instead.
    ASSERT_LT(from, file.size()) << "the history has fewer pages";
    ASSERT_TRUE(file.seek(from));
    file.write(QByteArray(file.size() - from, '\x5a'));
}
} // namespace

// Reading (the listing, a comparison, a restore) creates nothing, refuses to
// store, and says that a history damaged inside its pages cannot be read,
// wherever the damage lies, even where a listing would not look.
TEST_F(SiteHistoryTest, ReadingWritesNothingAndRefusesAHistoryDamagedInItsPages)
{
    {
        // Read access on a path with no file: open and list succeed as an empty history, and no
        // file is made.
        SiteHistory reading(path);
        ASSERT_TRUE(reading.open(SiteHistory::Access::Read)) << reading.lastError().toStdString();
        const auto none = reading.list(kNorth);
        ASSERT_TRUE(none.has_value()) << reading.lastError().toStdString();
        EXPECT_TRUE(none->isEmpty());
        EXPECT_EQ(reading.siteOfFile(QStringLiteral("/sites/north.mdb")), QString());
        auto s = at(kNorth);
        EXPECT_EQ(reading.store(s, programming(QStringLiteral("Office"))), SiteHistory::Stored::Failed);
        EXPECT_FALSE(QFile::exists(path)) << "a history was made by reading";
    }
    QStringList big;
    // 2000 long lines make the history span several pages, so damage can fall where a listing
    // never looks.
    for (int i = 0; i < 2000; ++i)
        big << QStringLiteral("E%1 %2").arg(i).arg(QString(40, QChar(u'a' + i % 26)));
    const QString intact = dir.filePath(QStringLiteral("intact"));
    {
        SiteHistory history(intact);
        for (const QString &station : {QStringLiteral("Office"), QStringLiteral("Lobby")}) {
            auto s = at(kNorth);
            ASSERT_EQ(history.store(s, big + programming(station)), SiteHistory::Stored::Added);
        }
    }
    // Copied into `path` so the read-only check below runs on a file whose content is known to be
    // whole.
    QFile::copy(intact, path);
    {
        SiteHistory reading(path);
        ASSERT_TRUE(reading.open(SiteHistory::Access::Read)) << reading.lastError().toStdString();
        EXPECT_EQ(numbers(reading, kNorth), (QList<qint64>{2, 1}));
    }
    qint64 pages = 0;
    {
        Database db(intact, Database::Mode::ReadOnly);
        pages = db.scalar(QStringLiteral("PRAGMA page_count")).value_or(0).toLongLong();
    }
    // More than three pages, so damage from page 2 and damage to only the last page are different
    // cases.
    ASSERT_GT(pages, 3);
    // Page 2 holds early data, and the last page holds data a listing of kNorth may not touch;
    // both must be refused.
    for (const int first : {2, int(pages)}) {
        SCOPED_TRACE(first);
        QFile::remove(path);
        ASSERT_TRUE(QFile::copy(intact, path));
        // The copy may not be writable by its owner, and damagePages opens it read-write.
        QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
        damagePages(path, first);
        SiteHistory reading(path);
        // open checks the whole file, so damage anywhere is refused at once, even where a listing
        // would not look.
        EXPECT_FALSE(reading.open(SiteHistory::Access::Read));
        EXPECT_TRUE(reading.lastError().startsWith(path + QStringLiteral(" is damaged")))
            << reading.lastError().toStdString();
        EXPECT_FALSE(reading.list(kNorth).has_value()) << "a damaged history listed as if whole";
    }
}
