// The time left that linnet-cli prints beside its progress, against the time
// the transfer truly took, over linnet-sim paced at 9600 baud: straight on the
// line, behind a 16 ms adapter and through a modem.
#include "Programs.h"
#include "TempAppFolder.h"
#include "platform/Database.h"

#include <QElapsedTimer>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {
struct Estimate {
    qint64 atMs;
    int seconds;
};

struct Run {
    int status = -1;
    QString out;
    QList<Estimate> estimates;
    qint64 endMs = -1; // when the progress reached 100 %
};

// Runs linnet-cli and stamps each line of its progress as it comes.
Run runTimed(const QStringList &args)
{
    static const QRegularExpression left(QStringLiteral("\\(About (?:(\\d+) min)? ?(?:(\\d+) s)? left\\)$"));
    Run run;
    QProcess cli;
    QElapsedTimer clock;
    clock.start();
    cli.start(TempAppFolder::binDir() + QStringLiteral("/linnet-cli"), args);
    const auto take = [&] {
        while (cli.canReadLine()) {
            const QString line = QString::fromUtf8(cli.readLine()).trimmed();
            run.out += line + QLatin1Char('\n');
            if (const auto m = left.match(line); m.hasMatch())
                run.estimates << Estimate{clock.elapsed(), m.captured(1).toInt() * 60 + m.captured(2).toInt()};
            if (line.endsWith(QLatin1String(" 100 %")) && run.endMs < 0)
                run.endMs = clock.elapsed();
        }
    };
    while (cli.state() != QProcess::NotRunning && clock.elapsed() < 120000) {
        cli.waitForReadyRead(20);
        take();
    }
    cli.waitForFinished(5000);
    take();
    run.status = cli.exitCode();
    return run;
}

// A site with every board and 120 events: a transfer of about ten seconds.
QString busySite(TempAppFolder &app)
{
    const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    Database db(site);
    EXPECT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = 3")));
    for (int i = 0; i < 120; ++i)
        EXPECT_TRUE(db.exec(
            QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup9) "
                           "VALUES (?, ?, 3, 12, 1)"),
            {1 + i % 6,
             QStringLiteral("%1:%2").arg(i / 6, 2, 10, QLatin1Char('0')).arg((i * 7) % 60, 2, 10, QLatin1Char('0'))}));
    return site;
}

void expectWithinAFifth(const Run &run)
{
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    ASSERT_GT(run.endMs, 0) << run.out.toStdString();
    ASSERT_GE(run.estimates.size(), 3) << run.out.toStdString();
    for (const Estimate &e : run.estimates) {
        const double truth = double(run.endMs - e.atMs) / 1000.0;
        // The line shows whole seconds, rounded up: a second more is its resolution.
        EXPECT_LE(std::abs(e.seconds - truth), 0.2 * truth + 1.0)
            << "estimate " << e.seconds << " s at " << e.atMs << " ms, truly " << truth << " s left";
    }
}

QStringList cli(TempAppFolder &app, const SimProcess &sim, const QStringList &command)
{
    return QStringList{QStringLiteral("--app-dir"), app.file(QStringLiteral("cli")), QStringLiteral("--device"),
                       sim.path(), QStringLiteral("--no-pause")} +
           command;
}
} // namespace

TEST(TimeLeftRun, SendAndReceiveEstimatesHoldOnTheWireAndBehindAnAdapter)
{
    TempAppFolder app;
    const QString site = busySite(app);
    {
        SimProcess sim({QStringLiteral("--pace"), QStringLiteral("9600")});
        ASSERT_FALSE(sim.path().isEmpty());
        SCOPED_TRACE("send, on the wire");
        expectWithinAFifth(runTimed(cli(app, sim, {QStringLiteral("send"), site})));
    }
    {
        SimProcess sim({QStringLiteral("--pace"), QStringLiteral("9600"), QStringLiteral("--reply-latency"),
                        QStringLiteral("16"), QStringLiteral("--load"), site});
        ASSERT_FALSE(sim.path().isEmpty());
        // Received into the site's own file: its events are what the controller holds.
        SCOPED_TRACE("receive, behind a 16 ms adapter");
        expectWithinAFifth(runTimed(cli(app, sim, {QStringLiteral("receive"), site})));
    }
}

TEST(TimeLeftRun, SendEstimatesHoldThroughAModem)
{
    TempAppFolder app;
    const QString site = busySite(app);
    SimProcess sim({QStringLiteral("--pace"), QStringLiteral("9600"), QStringLiteral("--modem"),
                    QStringLiteral("--connect-delay"), QStringLiteral("200")});
    ASSERT_FALSE(sim.path().isEmpty());
    expectWithinAFifth(
        runTimed(cli(app, sim, {QStringLiteral("--modem"), QStringLiteral("5551234"), QStringLiteral("send"), site})));
}
