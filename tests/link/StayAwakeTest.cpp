// The computer is kept awake while linnet-cli exchanges data with the
// controller: on a private bus a stand-in for logind hands out inhibitor
// locks and sees each one given back (its pipe reaches end of file), after a
// transfer that worked, one that failed and a tool killed mid-transfer. With
// no bus, or no logind on it, transfers run as before.
#include "PrivateBus.h"
#include "Programs.h"
#include "TempAppFolder.h"

#include <QProcessEnvironment>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {
class StayAwakeCli : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateBus::installed())
            GTEST_SKIP() << "dbus-daemon is not installed (scripts/install-deps.sh installs it)";
        ASSERT_FALSE(bus.address().isEmpty());
        site = app.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    }

    // Waits until the send's transfer holds its lock: the second exchange,
    // after the revisions.
    static bool transferRunning(BusStandIn &logind)
    {
        return logind.waitFor([&] { return logind.lines(u"INHIBIT "_s).size() >= 2 && logind.locksHeld() == 1; },
                              10000);
    }
    // linnet-cli send on device, with the system bus at systemBus.
    void startSend(QProcess &cli, const QString &device, const QString &systemBus)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(u"DBUS_SYSTEM_BUS_ADDRESS"_s, systemBus);
        env.insert(u"QT_LOGGING_RULES"_s, u"linnet.awake.debug=true"_s);
        cli.setProcessEnvironment(env);
        cli.start(TempAppFolder::binDir() + u"/linnet-cli"_s, {u"--app-dir"_s, app.file(u"cli"_s), u"--device"_s,
                                                               device, u"--no-pause"_s, u"send"_s, u"--yes"_s, site});
        ASSERT_TRUE(cli.waitForStarted(5000));
    }
    // Runs a send to its end; its exit status and what it printed.
    CliRun send(const QString &device, const QString &systemBus)
    {
        QProcess cli;
        startSend(cli, device, systemBus);
        cli.waitForFinished(60000);
        return {cli.exitCode(), QString::fromUtf8(cli.readAllStandardOutput()),
                QString::fromUtf8(cli.readAllStandardError())};
    }

    TempAppFolder app;
    PrivateBus bus;
    QString site;
};
} // namespace

TEST_F(StayAwakeCli, ALockIsHeldWhileASendRunsAndGivenBackAfter)
{
    BusStandIn logind(bus.address());
    ASSERT_TRUE(logind.ready());
    // Paced at the wire's speed, the send takes seconds: time to look.
    SimProcess sim({u"--pace"_s, u"9600"_s});
    ASSERT_FALSE(sim.path().isEmpty());
    QProcess cli;
    startSend(cli, sim.path(), bus.address());
    EXPECT_TRUE(transferRunning(logind));
    EXPECT_EQ(cli.state(), QProcess::Running);
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    EXPECT_TRUE(logind.waitFor([&] { return logind.locksHeld() == 0; }, 3000)) << logind.locksHeld();
    const QStringList locks = logind.lines(u"INHIBIT "_s);
    ASSERT_FALSE(locks.isEmpty());
    EXPECT_TRUE(locks.first().contains(u" sleep:idle|"_s)) << locks.first().toStdString();
    EXPECT_TRUE(locks.first().endsWith(u"|Exchanging data with the controller|block"_s)) << locks.first().toStdString();
}

// A port that cannot be opened, and a controller that goes away in the
// middle of the transfer: the lock goes with the failure.
TEST_F(StayAwakeCli, AFailedExchangeGivesTheLockBack)
{
    BusStandIn logind(bus.address());
    ASSERT_TRUE(logind.ready());
    const CliRun missing = send(app.file(u"ttyGone0"_s), bus.address());
    EXPECT_NE(missing.status, 0);
    EXPECT_TRUE(logind.waitFor([&] { return !logind.lines(u"INHIBIT "_s).isEmpty(); }, 3000));
    EXPECT_TRUE(logind.waitFor([&] { return logind.locksHeld() == 0; }, 3000));

    auto sim = std::make_unique<SimProcess>(QStringList{u"--pace"_s, u"9600"_s});
    QProcess cli;
    startSend(cli, sim->path(), bus.address());
    ASSERT_TRUE(transferRunning(logind));
    sim.reset();
    ASSERT_TRUE(cli.waitForFinished(60000));
    EXPECT_NE(cli.exitCode(), 0);
    EXPECT_TRUE(logind.waitFor([&] { return logind.locksHeld() == 0; }, 3000)) << logind.locksHeld();
}

// The lock is a descriptor: the kernel closes it with the killed process.
TEST_F(StayAwakeCli, AKilledToolLeavesNoLockHeld)
{
    BusStandIn logind(bus.address());
    ASSERT_TRUE(logind.ready());
    SimProcess sim({u"--pace"_s, u"9600"_s});
    QProcess cli;
    startSend(cli, sim.path(), bus.address());
    ASSERT_TRUE(transferRunning(logind));
    cli.kill(); // SIGKILL
    ASSERT_TRUE(cli.waitForFinished(5000));
    EXPECT_EQ(cli.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(logind.waitFor([&] { return logind.locksHeld() == 0; }, 3000)) << logind.locksHeld();
}

TEST_F(StayAwakeCli, WithoutABusOrLogindTransfersRunAsBefore)
{
    BusStandIn notificationsOnly(bus.address(), {u"--no-login1"_s});
    ASSERT_TRUE(notificationsOnly.ready());
    const QString noBus = u"unix:path="_s + app.file(u"no-bus-here"_s);
    for (const QString &systemBus : {noBus, bus.address()}) {
        SimProcess sim;
        const CliRun run = send(sim.path(), systemBus);
        EXPECT_EQ(run.status, 0) << systemBus.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.contains(u"Send data completed successfully."_s)) << run.out.toStdString();
        // One debug line says why, however many exchanges the command makes.
        EXPECT_EQ(run.err.count(u"linnet.awake"_s), 1) << run.err.toStdString();
    }
    EXPECT_TRUE(notificationsOnly.lines(u"INHIBIT "_s).isEmpty());
}
