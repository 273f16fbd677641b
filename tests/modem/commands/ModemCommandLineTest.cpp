// linnet-cli over a modem: linnet-sim plays the local modem in front of the
// controller; the command line dials, runs its command over the call and hangs up.
#include "Programs.h"
#include "TempAppFolder.h"

#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

namespace {
// Builds the linnet-cli argument list: the temporary app folder's cli directory, the simulator's
// device path as the port, --no-pause so the run needs no keypress, and --modem with the number to
// dial, followed by the command words. The number is passed exactly as given, so an empty or blank
// one reaches the command line unchanged.
QStringList cli(const TempAppFolder &app, const SimProcess &sim, const QString &number, const QStringList &command)
{
    return QStringList{QStringLiteral("--app-dir"),
                       app.file(QStringLiteral("cli")),
                       QStringLiteral("--device"),
                       sim.path(),
                       QStringLiteral("--no-pause"),
                       QStringLiteral("--modem"),
                       number} +
           command;
}
} // namespace

TEST(ModemCommandLine, SendOverADialledLineDeliversTheProgrammingAndHangsUp)
{
    TempAppFolder app;
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    const QString saved = app.file(QStringLiteral("controller.mdb"));
    // The simulator answers the dial with a connection 200 ms after it and saves what the
    // controller receives to controller.mdb, which the end of the test compares with the sent
    // file.
    SimProcess sim({QStringLiteral("--modem"), QStringLiteral("--connect-delay"), QStringLiteral("200"),
                    QStringLiteral("--save"), saved});
    ASSERT_FALSE(sim.path().isEmpty());

    QElapsedTimer watch;
    watch.start();
    const CliRun run = runCli(cli(app, sim, QStringLiteral("5551234"), {QStringLiteral("send"), file}));
    EXPECT_EQ(run.status, 0) << run.out.toStdString() << run.err.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Status: Dialing..."))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Modem connected successfully."))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Send data completed successfully."))) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("Status: Releasing Modem Connection ..."))) << run.out.toStdString();
    // The connection wait allows 30 seconds of silence, so finishing under that bound shows the
    // CONNECT was read rather than waited out.
    EXPECT_LT(watch.elapsed(), 30000);

    // The controller now holds what the file holds.
    ASSERT_TRUE(QFile::exists(saved));
    const CliRun sent =
        runCli({QStringLiteral("--app-dir"), app.file(QStringLiteral("cli")), QStringLiteral("dump"), file});
    const CliRun held =
        runCli({QStringLiteral("--app-dir"), app.file(QStringLiteral("cli")), QStringLiteral("dump"), saved});
    EXPECT_EQ(sent.status, 0);
    EXPECT_FALSE(sent.out.isEmpty());
    // Both files are dumped by the same command and their text compared, so the check is about the
    // programming the controller holds and not about the files being byte for byte alike.
    EXPECT_EQ(held.out, sent.out);
}

TEST(ModemCommandLine, BusyNumberFailsWithoutRunningTheCommand)
{
    TempAppFolder app;
    // --modem-answer gives the number 5550000 the result BUSY, so the simulator answers that dial
    // with BUSY in place of a connection.
    SimProcess sim({QStringLiteral("--modem"), QStringLiteral("--connect-delay"), QStringLiteral("100"),
                    QStringLiteral("--modem-answer"), QStringLiteral("5550000=BUSY")});
    ASSERT_FALSE(sim.path().isEmpty());
    const CliRun run = runCli(cli(app, sim, QStringLiteral("5550000"), {QStringLiteral("revs")}));
    EXPECT_NE(run.status, 0);
    EXPECT_TRUE(run.err.contains(QStringLiteral("Number dialed busy."))) << run.err.toStdString();
    // Output from the revs command would include this text; its absence shows the command never
    // ran after the failed call.
    EXPECT_FALSE(run.out.contains(QStringLiteral("Transfer revision"))) << run.out.toStdString();
}

// An empty number is refused as the Dial button refuses it, never taken as
// "no modem": the command would otherwise run on the direct line.
TEST(ModemCommandLine, AnEmptyNumberIsRefusedBeforeAnythingIsSent)
{
    TempAppFolder app;
    SimProcess sim({QStringLiteral("--modem")});
    ASSERT_FALSE(sim.path().isEmpty());
    // A null string and a string of only spaces are both tried; exit status 2 and empty standard
    // output show the refusal comes before any dial or status line.
    for (const QString &number : {QString(), QStringLiteral("  ")}) {
        const CliRun run = runCli(cli(app, sim, number, {QStringLiteral("revs")}));
        EXPECT_EQ(run.status, 2);
        EXPECT_TRUE(run.err.contains(QStringLiteral("Please enter the number to dial."))) << run.err.toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    }
}
