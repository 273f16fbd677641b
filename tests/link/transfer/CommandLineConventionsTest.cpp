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
#include <QRegularExpression>
#include <QSet>

#include <csignal>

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

// Help (--help or -h), alone or on a command, prints the usage and creates nothing.
TEST_F(CommandLineConventions, HelpAfterACommandPrintsItsUsageAndTouchesNothing)
{
    const QString never = app.file(QStringLiteral("never-made"));
    for (const QString &help : {QStringLiteral("--help"), QStringLiteral("-h")}) {
        SCOPED_TRACE(help.toStdString());
        for (const char *command : {"send", "receive", "revs", "stations", "print", "verify", "history"}) {
            const CliRun run = runCli({QStringLiteral("--app-dir"), never, QString::fromLatin1(command), help});
            EXPECT_EQ(run.status, 0) << command;
            EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: linnet-cli"))) << run.out.toStdString();
            EXPECT_TRUE(run.out.contains(QLatin1Char(' ') + QString::fromLatin1(command))) << run.out.toStdString();
        }
        const CliRun run = runCli({QStringLiteral("--app-dir"), never, help});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(QStringLiteral("usage: linnet-cli"))) << run.out.toStdString();
        EXPECT_TRUE(run.out.contains(QStringLiteral("\ncommands:\n"))) << run.out.toStdString();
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
    EXPECT_EQ(run.err.count(QStringLiteral("Clid, row 5, archnum: \"ABCD\"")), 1) << run.err.toStdString();
    EXPECT_FALSE(run.out.contains(QStringLiteral("successfully"))) << run.out.toStdString();
    ASSERT_TRUE(QFile::exists(out));
    Database db(out, Database::Mode::ReadOnly);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = 5"))->toString(),
              QStringLiteral("ABCD"));
    EXPECT_FALSE(workingCopyLeft());
}

// Ctrl+C during a receive, while records are coming in and the working copy is
// being written: linnet-cli ends by that signal and leaves neither the working
// copy nor its journal behind, nor an output file.
TEST_F(CommandLineConventions, CtrlCDuringAReceiveLeavesNoWorkingCopy)
{
    SimProcess sim({QStringLiteral("--pace"), QStringLiteral("1200")});
    ASSERT_FALSE(sim.path().isEmpty());
    const QString out = app.file(QStringLiteral("out.mdb"));
    QProcess receive;
    receive.start(TempAppFolder::binDir() + QStringLiteral("/linnet-cli"),
                  {QStringLiteral("--app-dir"), cliDir, QStringLiteral("--no-pause"), QStringLiteral("--device"),
                   sim.path(), QStringLiteral("receive"), out});
    ASSERT_TRUE(receive.waitForStarted());
    QByteArray printed;
    for (int i = 0; i < 300 && printed.count("Receiving data...") < 3; ++i) {
        receive.waitForReadyRead(50);
        printed += receive.readAllStandardOutput();
    }
    ASSERT_GE(printed.count("Receiving data..."), 3) << printed.toStdString();
    ASSERT_TRUE(workingCopyLeft()) << "no working copy while receiving";
    ::kill(pid_t(receive.processId()), SIGINT);
    ASSERT_TRUE(receive.waitForFinished(10000));
    EXPECT_EQ(receive.exitStatus(), QProcess::CrashExit) << "not ended by the signal";
    EXPECT_FALSE(workingCopyLeft()) << QDir(cliDir).entryList(QDir::Files).join(u' ').toStdString();
    EXPECT_FALSE(QFile::exists(out));
}

namespace {
QString sourceText(const char *relative)
{
    QFile file(QStringLiteral(LINNET_SOURCE_DIR "/") + QString::fromLatin1(relative));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << relative;
    return QString::fromUtf8(file.readAll());
}

// The text from the first line starting with from to the next starting with to.
QString section(const QString &text, const QString &from, const QString &to)
{
    const qsizetype start = text.indexOf(QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(from),
                                                            QRegularExpression::MultilineOption));
    if (start < 0)
        return {};
    const qsizetype end = text.indexOf(
        QRegularExpression(QStringLiteral("^") + QRegularExpression::escape(to), QRegularExpression::MultilineOption),
        start + from.size());
    return text.mid(start, end < 0 ? -1 : end - start);
}

// The statuses a text lists as "N word" ("0 done, 1 no controller, ...").
QSet<int> statuses(const QString &text)
{
    QSet<int> out;
    static const QRegularExpression listed(QStringLiteral("(?:^|[\\s,(])(\\d+) [A-Za-z]"));
    for (auto it = listed.globalMatch(text); it.hasNext();)
        out << it.next().captured(1).toInt();
    return out;
}
} // namespace

// The manual page and the README describe the same command line: every
// command linnet-cli lists, and the same exit statuses.
TEST(CommandLineDocumentation, TheManualPageAndTheReadmeListEveryCommandAndTheSameStatuses)
{
    const CliRun help = runCli({QStringLiteral("--help")});
    ASSERT_EQ(help.status, 0);
    QStringList commands;
    for (const QString &line : help.out.section(QStringLiteral("commands:\n"), 1).split(u'\n', Qt::SkipEmptyParts))
        commands << line.simplified().section(u' ', 0, 0);
    ASSERT_TRUE(commands.contains(QStringLiteral("history")) && commands.contains(QStringLiteral("datetime")))
        << commands.join(u' ').toStdString();

    const QString readme = sourceText("README.md");
    const QString manual = sourceText("data/man/linnet-cli.1");
    const QString manualCommands = section(manual, QStringLiteral(".SH COMMANDS"), QStringLiteral(".SH "));
    // A command's entry in the manual page starts its tagged paragraph (.TP)
    // in bold: ".B revs", ".BR send ...", "\fBimport\fR ...".
    QSet<QString> inManual;
    const QStringList manualLines = manualCommands.split(u'\n');
    for (qsizetype i = 0; i + 1 < manualLines.size(); ++i)
        if (manualLines[i] == QLatin1String(".TP")) {
            QString entry = manualLines[i + 1];
            entry.remove(QRegularExpression(QStringLiteral("^\\.B[IR]? ")))
                .remove(QStringLiteral("\\fB"))
                .replace(QStringLiteral("\\-"), QStringLiteral("-"));
            inManual << entry.section(QRegularExpression(QStringLiteral("[ \\\\\"]")), 0, 0);
        }
    for (const QString &command : std::as_const(commands)) {
        EXPECT_TRUE(readme.contains(QStringLiteral("\n| `") + command)) << command.toStdString() << " not in README";
        EXPECT_TRUE(inManual.contains(command)) << command.toStdString() << " not in the manual page";
    }

    const QSet<int> readmeStatuses = statuses(section(readme, QStringLiteral("Both refuse"), QStringLiteral("\n")));
    const QSet<int> manualStatuses =
        statuses(section(manual, QStringLiteral(".SH EXIT STATUS"), QStringLiteral(".SH ")).replace(u'\n', u' '));
    QSet<int> expected;
    for (int status = 0; status <= 11; ++status)
        expected << status;
    EXPECT_EQ(readmeStatuses, expected);
    EXPECT_EQ(manualStatuses, expected);
}
