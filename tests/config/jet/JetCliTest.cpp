/*
 * Drives the command-line program through runCli against Jet (Access) fixtures: import writes a
 * configuration from a Jet file, diff compares two files, and dump prints one. A fixture class
 * gives each test a temporary application folder, passed to every run with --app-dir, and a
 * temporary work folder for the output. The tests check the exit status, the text on standard
 * output and on the error stream, and whether the target file was written. Some tests import a
 * copy of a fixture with a few bytes replaced at a given offset.
 */
#include "JetFixtures.h"
#include "Programs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {
// Each test gets new appDir and work folders, so no file written by one test is seen by another.
class JetCommandLine : public ::testing::Test {
protected:
    CliRun cli(const QStringList &args)
    {
        // --app-dir goes before the command's own arguments, so every run uses this test's folder.
        return runCli(QStringList{QStringLiteral("--app-dir"), appDir.path()} + args);
    }
    static QByteArray bytes(const QString &path)
    {
        QFile f(path);
        // A file that cannot be opened reads as empty.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    QString out(const QString &name) const { return work.filePath(name); }

    QTemporaryDir appDir;
    QTemporaryDir work;
    // rich is the Jet input. ours is the same site already in this tool's format, which the import
    // is compared against.
    const QString rich = JetFixtures::path(QStringLiteral("rich-site.jet4.mdb"));
    const QString ours = JetFixtures::path(QStringLiteral("rich-site.sqlite.mdb"));
};

TEST_F(JetCommandLine, ImportWritesTheConfigurationDiffFindsEqual)
{
    // The bytes are taken before the import, to show that the import leaves its input unchanged.
    const QByteArray before = bytes(rich);
    const CliRun imported = cli({QStringLiteral("import"), rich, out(QStringLiteral("site.mdb"))});
    EXPECT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(imported.out, QStringLiteral("Imported %1 into %2\n").arg(rich, out(QStringLiteral("site.mdb"))));
    EXPECT_EQ(bytes(rich), before);

    const CliRun same = cli({QStringLiteral("diff"), out(QStringLiteral("site.mdb")), ours});
    // diff reports equal files with status 0 and nothing on standard output.
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QString());
    // No working copy is left behind.
    EXPECT_FALSE(QFile::exists(QDir(appDir.path()).filePath(QStringLiteral("~TEMP"))));
}

// diff and dump take a Jet file where they take a configuration, importing it
// for the run only.
TEST_F(JetCommandLine, DiffAndDumpReadJetFilesDirectly)
{
    const QString lower = JetFixtures::path(QStringLiteral("rich-site-lowercase.jet4.mdb"));
    const CliRun same = cli({QStringLiteral("diff"), lower, ours});
    EXPECT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(same.out, QString());
    // Reading a Jet file directly notes on the error stream that it was imported only for this
    // run, and the comparison still finds the files equal.
    EXPECT_TRUE(same.err.contains(QStringLiteral("is a Jet (Access) file: it was imported for this run and left "
                                                 "unchanged.")))
        << same.err.toStdString();

    const CliRun fromJet = cli({QStringLiteral("dump"), rich});
    const CliRun fromOurs = cli({QStringLiteral("dump"), ours});
    EXPECT_EQ(fromJet.status, 0) << fromJet.err.toStdString();
    EXPECT_EQ(fromJet.out, fromOurs.out);
    // The dump of the Jet file must match the dump of ours line for line, not just both be
    // non-empty.
    EXPECT_GT(fromJet.out.count(u'\n'), 120 + 96); // at least the events and the stations
}

TEST_F(JetCommandLine, RefusedFilesWriteNothing)
{
    struct Refused {
        QString in;
        QString says;
    };
    // ours is prefixed by its own path because the message begins with the file's name.
    const QString notJet = QStringLiteral(" is not a Jet (Access) database: there is nothing to import.");
    // Every refused input exits with status 5 and creates no target. Because none creates it, the
    // one target path can be reused from case to case.
    for (const Refused &r :
         {Refused{JetFixtures::path(QStringLiteral("foreign-access97.jet3.mdb")),
                  QStringLiteral("is a Jet (Access) database, but not a configuration file: it lacks the tables")},
          Refused{JetFixtures::path(QStringLiteral("truncated.jet4.mdb")),
                  QStringLiteral(" is cut short: it ends 3136 bytes into a 4096-byte page")},
          Refused{ours, ours + notJet}}) {
        const QString target = out(QStringLiteral("refused.mdb"));
        const CliRun run = cli({QStringLiteral("import"), r.in, target});
        EXPECT_EQ(run.status, 5) << r.in.toStdString();
        EXPECT_TRUE(run.err.contains(r.says)) << run.err.toStdString();
        EXPECT_FALSE(QFile::exists(target)) << r.in.toStdString();
    }
    // A target in a folder that does not exist is also refused with status 5.
    const CliRun noFolder = cli({QStringLiteral("import"), rich, out(QStringLiteral("missing/site.mdb"))});
    EXPECT_EQ(noFolder.status, 5);
    EXPECT_TRUE(noFolder.err.contains(QStringLiteral("does not exist"))) << noFolder.err.toStdString();
    const CliRun onItself = cli({QStringLiteral("import"), rich, rich});
    // Importing a file onto itself gives status 2, which is not the status of the refusals above.
    EXPECT_EQ(onItself.status, 2) << onItself.err.toStdString();
}

TEST_F(JetCommandLine, ImportWithValuesTheControllerCannotTakeWritesAndLists)
{
    // The byte of ClockDef.BCD_Type in rich-site.jet4.mdb.
    const QString in = JetFixtures::patchedCopy(work.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                QStringLiteral("bcd9.mdb"), 163838, QByteArray(1, 9));
    const QString target = out(QStringLiteral("site.mdb"));
    const CliRun run = cli({QStringLiteral("import"), in, target});
    // Status 9 still writes the target and names the refused cell on the error stream.
    EXPECT_EQ(run.status, 9) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(run.err.contains(QStringLiteral("ClockDef, row 1, BCD_Type: 9"))) << run.err.toStdString();
}
// What the file's board count cannot hold is cleared and listed on the
// import's output, before the line that says where it was written.
TEST_F(JetCommandLine, ImportListsWhatTheBoardCountCannotHold)
{
    // The byte of Config.System_Config in rich-site.jet4.mdb (3 there): no expansion board.
    const QString in = JetFixtures::patchedCopy(work.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                QStringLiteral("main-board.mdb"), 196605, QByteArray(1, 0));
    const QString target = out(QStringLiteral("site.mdb"));
    const CliRun run = cli({QStringLiteral("import"), in, target});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    // The list of what was cleared comes first on standard output, and the line saying where the
    // file was written comes last.
    EXPECT_TRUE(run.out.startsWith(
        in + QStringLiteral(" has 0 expansion boards. What they cannot hold was cleared, as a receive clears it:\n\n")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.endsWith(QStringLiteral("\nImported %1 into %2\n").arg(in, target))) << run.out.toStdString();
    EXPECT_EQ(run.out.count(QStringLiteral(": the whole event (page groups ")), 9);
    EXPECT_TRUE(run.out.contains(QStringLiteral("\nBackground music: page groups "))) << run.out.toStdString();

    // The file written holds what a receive of the same controller would.
    const CliRun dump = cli({QStringLiteral("dump"), target});
    EXPECT_EQ(dump.status, 0) << dump.err.toStdString();
    // The dump of the written file is checked by counting the lines it prints that begin with E.
    EXPECT_EQ(dump.out.count(QStringLiteral("\nE")), 111);
}
} // namespace

namespace {
// Uses the same fixture class as the tests above. The duplicate is reported with status 9, the
// file is still written, and the line names the later row, 7, and the first, 6.
TEST_F(JetCommandLine, ImportOfTwoEventsAtOneStartTimeWritesAndLists)
{
    // The last digit of rich-site.jet4.mdb's event at 07:06 in schedule 1 (UTF-16),
    // made 07:05: the time of the event before it.
    const QString in = JetFixtures::patchedCopy(work.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                QStringLiteral("twice.mdb"), 249683, QByteArray("5", 1));
    const QString target = out(QStringLiteral("site.mdb"));
    const CliRun run = cli({QStringLiteral("import"), in, target});
    EXPECT_EQ(run.status, 9) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(target));
    EXPECT_TRUE(run.err.contains(QStringLiteral("Event, row 7, StartTime: \"07:05\" (schedule 1 has another event at "
                                                "07:05, in row 6) - allowed: one event per start time in a schedule")))
        << run.err.toStdString();
}
} // namespace
