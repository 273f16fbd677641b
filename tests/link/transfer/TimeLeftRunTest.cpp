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
    constexpr double kSlack = 0.5;
    ASSERT_EQ(run.status, 0) << run.out.toStdString();
    ASSERT_GT(run.endMs, 0) << run.out.toStdString();
    ASSERT_GE(run.estimates.size(), 3) << run.out.toStdString();
    for (const Estimate &e : run.estimates) {
        const double truth = double(run.endMs - e.atMs) / 1000.0;
        // The line shows whole seconds rounded up: the estimate behind it was
        // more than a second less and at most what it shows. Half a second
        // more either way is the test's own timing on a busy machine.
        EXPECT_LE(e.seconds - 1, 1.2 * truth + kSlack)
            << e.seconds << " s shown at " << e.atMs << " ms, truly " << truth;
        EXPECT_GE(e.seconds, 0.8 * truth - kSlack) << e.seconds << " s shown at " << e.atMs << " ms, truly " << truth;
    }
}

QStringList cli(TempAppFolder &app, const SimProcess &sim, const QStringList &command)
{
    return QStringList{QStringLiteral("--app-dir"), app.file(QStringLiteral("cli")), QStringLiteral("--device"),
                       sim.path(), QStringLiteral("--no-pause")} +
           command;
}
} // namespace

// Each transfer against its own simulator, loaded with the site for a receive.
TEST(TimeLeftRun, EstimatesStayWithinAFifthOfTheTimeLeft)
{
    TempAppFolder app;
    const QString site = busySite(app);
    const QString fresh = app.file(QStringLiteral("fresh.mdb"));
    const QStringList pace{QStringLiteral("--pace"), QStringLiteral("9600")};
    const QStringList adapter{QStringLiteral("--reply-latency"), QStringLiteral("16")};
    const QStringList modem{QStringLiteral("--modem"), QStringLiteral("--connect-delay"), QStringLiteral("200")};
    const QStringList load{QStringLiteral("--load"), site};
    const QStringList dial{QStringLiteral("--modem"), QStringLiteral("5551234")};
    struct Case {
        const char *name;
        QStringList simArgs;
        QStringList command;
    };
    const Case cases[] = {
        {"send, on the wire", pace, {QStringLiteral("send"), site}},
        // Received into the site's own file: its events are what the controller holds.
        {"receive behind a 16 ms adapter", pace + adapter + load, {QStringLiteral("receive"), site}},
        // Nothing to go on: no estimate until the events are all in.
        {"receive into a new file", pace + load, {QStringLiteral("receive"), fresh}},
        {"send through a modem", pace + modem, dial + QStringList{QStringLiteral("send"), site}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SimProcess sim(c.simArgs);
        ASSERT_FALSE(sim.path().isEmpty());
        expectWithinAFifth(runTimed(cli(app, sim, c.command)));
    }
}
