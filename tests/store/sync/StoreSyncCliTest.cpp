// linnet-cli and the team store: a send whose store cannot be reached still
// succeeds and says what waits, store sync uploads it later, an import of the
// history stores each snapshot once, and two technicians' folders upload to
// one store.
#include "Programs.h"
#include "StoreFixture.h"

#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "core/AppPaths.h"
#include "platform/Database.h"
#include "store/StoreSync.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

namespace {
class StoreSyncCli : public StoreFixture {
protected:
    // linnet-cli on the application folder appDir, linked to the simulator.
    CliRun cli(const QString &appDir, const QStringList &args)
    {
        return runCli(QStringList{QStringLiteral("--app-dir"), appDir, QStringLiteral("--no-pause"),
                                  QStringLiteral("--device"), sim.path()} +
                      args);
    }
    // A configuration of a site of its own, with station 3 named name.
    QString site(const QString &name)
    {
        const QString file = files.copyTemplate(QStringLiteral("DEFAULT"), name + QStringLiteral(".mdb"));
        EXPECT_TRUE(SiteIdentity::write(file, SiteIdentity::fresh()));
        Database db(file);
        EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET clid_string = ? WHERE clid_station = 3"), {name}));
        return file;
    }
    static QString historyOf(const QString &appDir) { return SiteSnapshots::databasePath(AppPaths(appDir)); }
    int stored() { return scalar(QStringLiteral("SELECT count(*) FROM linnet.snapshot")).toInt(); }

    TempAppFolder files;
    SimProcess sim;
};
} // namespace

TEST_F(StoreSyncCli, ASendWithAStoreOutOfReachSucceedsAndStoreSyncUploadsItLater)
{
    ASSERT_FALSE(sim.path().isEmpty());
    QTemporaryDir appDir;
    const QString north = site(QStringLiteral("north"));
    // A socket folder with no server behind it, and an address nothing
    // answers (TEST-NET-1): neither holds the send up longer than its
    // connect timeout.
    const QStringList unreachable{QStringLiteral("host=%1 connect_timeout=2").arg(files.path()),
                                  QStringLiteral("host=192.0.2.1 connect_timeout=2")};
    const QStringList waiting{QStringLiteral("1 snapshot waits"), QStringLiteral("2 snapshots wait")};
    for (qsizetype i = 0; i < unreachable.size(); ++i) {
        const QString &store = unreachable[i];
        SCOPED_TRACE(store.toStdString());
        QElapsedTimer timer;
        timer.start();
        const CliRun send = cli(
            appDir.path(), {QStringLiteral("--store"), store, QStringLiteral("send"), QStringLiteral("--yes"), north});
        const qint64 elapsed = timer.elapsed();
        EXPECT_EQ(send.status, 0) << send.err.toStdString();
        EXPECT_TRUE(send.out.contains(QStringLiteral("Send data completed successfully."))) << send.out.toStdString();
        const QStringList lines = send.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 1) << send.err.toStdString();
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("linnet-cli: Cannot connect to the team store ")))
            << lines[0].toStdString();
        EXPECT_TRUE(lines[0].endsWith(
            QStringLiteral("; %1 for the team store (linnet-cli store sync uploads them when it can be reached)")
                .arg(waiting[i])))
            << lines[0].toStdString();
        // The send itself takes a few seconds on the simulator; the store adds
        // at most its timeout.
        EXPECT_LT(elapsed, 15000);
    }
    EXPECT_EQ(StoreSync::waiting(historyOf(appDir.path())), 2)
        << "the second send of an unchanged programming is queued too";
    EXPECT_TRUE(cli(appDir.path(), {QStringLiteral("send"), QStringLiteral("--yes"), north}).err.isEmpty())
        << "a send with no store set tried one";

    const CliRun sync = cli(appDir.path(), {QStringLiteral("--store"), conninfo(QStringLiteral("tech1")),
                                            QStringLiteral("store"), QStringLiteral("sync")});
    EXPECT_EQ(sync.status, 0) << sync.err.toStdString();
    EXPECT_EQ(sync.out, QStringLiteral("2 snapshots uploaded to the team store.\n"));
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(StoreSync::waiting(historyOf(appDir.path())), 0);
    const CliRun again = cli(appDir.path(), {QStringLiteral("--store"), conninfo(QStringLiteral("tech1")),
                                             QStringLiteral("store"), QStringLiteral("sync")});
    EXPECT_EQ(again.out, QStringLiteral("No snapshot waits for the team store.\n"));

    // Out of reach again: status 11, what waits on standard error.
    ASSERT_EQ(cli(appDir.path(),
                  {QStringLiteral("--store"), unreachable[0], QStringLiteral("send"), QStringLiteral("--yes"), north})
                  .status,
              0);
    const CliRun failed = cli(
        appDir.path(), {QStringLiteral("--store"), unreachable[0], QStringLiteral("store"), QStringLiteral("sync")});
    EXPECT_EQ(failed.status, 11);
    EXPECT_TRUE(failed.err.contains(QStringLiteral("1 snapshot waits for the team store"))) << failed.err.toStdString();
}

// Two laptops: each sends its own site and the same shared one, with the
// store reachable: both upload right after the transfer, each under its login.
TEST_F(StoreSyncCli, TwoTechniciansFoldersUploadToOneStoreAndImportTwiceStoresOnce)
{
    ASSERT_FALSE(sim.path().isEmpty());
    QTemporaryDir first;
    QTemporaryDir second;
    const QString shared = site(QStringLiteral("shared"));
    // Before there was a store: a snapshot only the local history holds.
    ASSERT_EQ(cli(first.path(), {QStringLiteral("send"), QStringLiteral("--yes"), site(QStringLiteral("old"))}).status,
              0);
    for (const auto &[dir, login] :
         {std::pair{first.path(), QStringLiteral("tech1")}, std::pair{second.path(), QStringLiteral("tech2")}}) {
        const CliRun send = cli(
            dir, {QStringLiteral("--store"), conninfo(login), QStringLiteral("send"), QStringLiteral("--yes"), shared});
        EXPECT_EQ(send.status, 0) << send.err.toStdString();
        EXPECT_EQ(send.err, QString());
        EXPECT_EQ(StoreSync::waiting(historyOf(dir)), 0) << login.toStdString();
    }
    EXPECT_EQ(stored(), 2);
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(uploaded_by, ',' ORDER BY uploaded_by) FROM linnet.snapshot")),
              QStringLiteral("tech1,tech2"));

    // The office may read only: its import is refused in the server's words,
    // and trying again is not the advice.
    const CliRun office = cli(first.path(), {QStringLiteral("--store"), conninfo(QStringLiteral("office1")),
                                             QStringLiteral("store"), QStringLiteral("import-history")});
    EXPECT_EQ(office.status, 11);
    EXPECT_TRUE(office.err.contains(QStringLiteral("permission denied")) &&
                office.err.contains(QStringLiteral("must grant your login linnet_technician")))
        << office.err.toStdString();
    EXPECT_EQ(stored(), 2);

    const QStringList import{QStringLiteral("--store"), conninfo(QStringLiteral("tech1")), QStringLiteral("store"),
                             QStringLiteral("import-history")};
    const CliRun once = cli(first.path(), import);
    EXPECT_EQ(once.status, 0) << once.err.toStdString();
    EXPECT_EQ(
        once.out,
        QStringLiteral("1 snapshot of the site history uploaded to the team store; 1 snapshot it held already.\n"));
    const CliRun twice = cli(first.path(), import);
    EXPECT_EQ(twice.status, 0) << twice.err.toStdString();
    EXPECT_EQ(
        twice.out,
        QStringLiteral("0 snapshots of the site history uploaded to the team store; 2 snapshots it held already.\n"));
    EXPECT_EQ(stored(), 3);
}
