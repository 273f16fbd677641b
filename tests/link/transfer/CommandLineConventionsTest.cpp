// linnet-cli's conventions, command by command: exit statuses by cause,
// problems on standard error, help that touches nothing, and nothing left
// behind in the application folder.
#include "Programs.h"
#include "TempAppFolder.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace {
class CommandLineConventions : public ::testing::Test {
protected:
    CliRun cli(const QStringList &args, const QString &device = {})
    {
        QStringList all{QStringLiteral("--app-dir"), cliDir, QStringLiteral("--no-pause")};
        if (!device.isEmpty())
            all << QStringLiteral("--device") << device;
        return runCli(all + args);
    }
    bool workingCopyLeft() const { return !QDir(cliDir).entryList({QStringLiteral("~TEMP*")}, QDir::Files).isEmpty(); }

    TempAppFolder app;
    const QString cliDir = app.file(QStringLiteral("cli"));
    const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
};
} // namespace

// Nothing answering is "no controller" (1) for every command that talks to
// one, with the reason on standard error.
TEST_F(CommandLineConventions, ASilentControllerIsNoController)
{
    SimProcess silent({QStringLiteral("--fault"), QStringLiteral("silent")});
    ASSERT_FALSE(silent.path().isEmpty());
    const CliRun send = cli({QStringLiteral("send"), site}, silent.path());
    EXPECT_EQ(send.status, 1) << send.err.toStdString();
    EXPECT_TRUE(send.err.contains(QStringLiteral("Error sending data"))) << send.err.toStdString();

    const CliRun revs = cli({QStringLiteral("revs")}, silent.path());
    EXPECT_EQ(revs.status, 1);
    EXPECT_TRUE(revs.out.isEmpty()) << revs.out.toStdString();
    EXPECT_TRUE(revs.err.contains(QStringLiteral("Not Communicating"))) << revs.err.toStdString();

    const CliRun absent = cli({QStringLiteral("send"), site}, app.file(QStringLiteral("ttyNone")));
    EXPECT_EQ(absent.status, 1);
    EXPECT_TRUE(absent.err.contains(QStringLiteral("does not exist"))) << absent.err.toStdString();

    // verify --json still prints an object a script can read: why there is nothing to compare.
    const CliRun verify = cli({QStringLiteral("verify"), QStringLiteral("--json"), site}, silent.path());
    EXPECT_EQ(verify.status, 4);
    const QJsonDocument json = QJsonDocument::fromJson(verify.out.toUtf8());
    ASSERT_TRUE(json.isObject()) << verify.out.toStdString();
    EXPECT_FALSE(json.object().value(QStringLiteral("received")).toBool(true));
    EXPECT_FALSE(json.object().value(QStringLiteral("error")).toString().isEmpty());
    EXPECT_FALSE(workingCopyLeft());
}

// An output file that cannot be written is refused before the controller is
// asked for anything.
TEST_F(CommandLineConventions, AReceiveIntoAFolderThatIsNotThereIsRefusedFirst)
{
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    for (const QString &target : {app.file(QStringLiteral("missing/dir/x.mdb")), app.path()}) {
        const CliRun run = cli({QStringLiteral("receive"), target}, sim.path());
        EXPECT_EQ(run.status, 5) << target.toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("cannot write ") + target)) << run.err.toStdString();
        EXPECT_FALSE(run.out.contains(QStringLiteral("Receive Data"))) << run.out.toStdString();
        EXPECT_FALSE(QFile::exists(cliDir + QStringLiteral("/rx_data.txt"))) << "a transfer was started";
    }
}

// Help on a command prints its usage and creates nothing.
TEST_F(CommandLineConventions, HelpAfterACommandPrintsItsUsageAndTouchesNothing)
{
    const QString never = app.file(QStringLiteral("never-made"));
    for (const char *command : {"send", "receive", "revs", "stations", "print", "verify"}) {
        const CliRun run =
            runCli({QStringLiteral("--app-dir"), never, QString::fromLatin1(command), QStringLiteral("--help")});
        EXPECT_EQ(run.status, 0) << command;
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: linnet-cli"))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QLatin1Char(' ') + QString::fromLatin1(command))) << run.out.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(never));
}

// A refused open is logged as the tool logs it, and no command leaves a
// working copy behind, whatever its outcome.
TEST_F(CommandLineConventions, OpensAreLoggedAndNoWorkingCopyIsLeft)
{
    EXPECT_EQ(cli({QStringLiteral("dump"), site}).status, 0);
    EXPECT_FALSE(workingCopyLeft());
    const QString missing = app.file(QStringLiteral("nowhere.mdb"));
    const CliRun run = cli({QStringLiteral("dump"), missing});
    EXPECT_EQ(run.status, 5);
    EXPECT_TRUE(run.err.contains(QStringLiteral("does not exist"))) << run.err.toStdString();
    EXPECT_FALSE(workingCopyLeft());
    Database errors(cliDir + QStringLiteral("/errors"), Database::Mode::ReadOnly);
    const auto logged =
        errors.scalar(QStringLiteral("SELECT count(*) FROM Error WHERE errfcn = 'OpenDatabase' AND errno = 53"));
    ASSERT_TRUE(logged.has_value());
    EXPECT_EQ(logged->toInt(), 1);
}

// A controller holding values a send would refuse: the programming is
// received and written as it is, the values are listed, and the status says
// the file needs correcting before it can be sent.
TEST_F(CommandLineConventions, AReceivedValueASendWouldRefuseIsListedAndTheFileWritten)
{
    const QString held = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("held.mdb"));
    {
        Database db(held);
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET archnum = 'ABCD' WHERE clid_station = 5")));
    }
    SimProcess sim({QStringLiteral("--load"), held});
    ASSERT_FALSE(sim.path().isEmpty());
    const QString out = app.file(QStringLiteral("out.mdb"));
    const CliRun run = cli({QStringLiteral("receive"), out}, sim.path());
    EXPECT_EQ(run.status, 9) << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("Clid, row 5, archnum: \"ABCD\""))) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("successfully"))) << run.out.toStdString();
    ASSERT_TRUE(QFile::exists(out));
    Database db(out, Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = 5"))->toString(),
              QStringLiteral("ABCD"));
    EXPECT_FALSE(workingCopyLeft());
}
