/*
 * Runs StartUp against a FakeHost in a TempAppFolder. The tests check the order of start-up steps,
 * the repair of the errors database, the one-instance lock and the main window's size, and also
 * CompactErrors, which keeps the log's copies. FakeHost appends a word to steps for each call that
 * reaches the main window, so the words present show how far start-up got. Messages go to the
 * folder's scripted prompter, and logRows reads the Error table straight from a database file so
 * restored and rebuilt logs can be checked.
 */
#include "core/StartUp.h"
#include "CaseNames.h"
#include "core/CompactErrors.h"

#include "QtPrinters.h"
#include "StaleLock.h"
#include "TempAppFolder.h"
#include "platform/Database.h"

#include <QFile>

#include <gtest/gtest.h>

#include <functional>

#include <unistd.h>

namespace {
// Records which start-up steps reached the main window.
class FakeHost : public StartUpHost {
public:
    // design and screen feed the window-size choice; placeMainWindow records the size and
    // maximised flag it is given.
    QSize designSizeTwips() const override { return design; }
    QSize screenSizeTwips() const override { return screen; }
    void placeMainWindow(QSize size, bool max) override
    {
        steps << QStringLiteral("place");
        placed = size;
        maximised = max;
    }
    bool SetProjectOptions() override
    {
        steps << QStringLiteral("options");
        return true;
    }
    void showSplash() override { steps << QStringLiteral("splash"); }
    // initializeResult lets a test make this step fail, as the required-file test does.
    bool initializeWindow() override
    {
        steps << QStringLiteral("initialize");
        return initializeResult;
    }
    void setHelpFile(const QString &path) override { helpFile = path; }
    void DisplayFileArray() override { steps << QStringLiteral("files"); }
    void disableModemRelease() override { steps << QStringLiteral("modem"); }

    // Design size 12000 by 9000 twips, as MainWindowSize also uses; a screen of 19200 by 15360 is
    // one where the size cases show no maximising.
    QSize design{12000, 9000};
    QSize screen{19200, 15360};
    QSize placed;
    bool maximised = false;
    bool initializeResult = true;
    QString helpFile;
    QStringList steps;
};

// Gives errno, errdesc and errfcn of each Error row in rowid order; the default where clause of 1
// takes every row. A failed query gives an empty list, so a log that is missing or lacks the table
// shows as no rows.
QList<QVariantList> logRows(const QString &path, const QString &where = QStringLiteral("1"))
{
    Database db(path, Database::Mode::ReadOnly);
    return db
        .rows(QStringLiteral("SELECT errno, errdesc, errfcn FROM \"Error\" WHERE ") + where +
              QStringLiteral(" ORDER BY rowid"))
        .value_or(QList<QVariantList>{});
}
} // namespace

TEST(StartUp, RunsEveryStepInOrderAndLeavesTheRevisionsAndTracesSet)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    // Both traces are set before the run to show that start-up clears them.
    ctx.state.DebugTrace = ctx.state.ATCommandTrace = true;
    FakeHost host;
    StartUp startUp(ctx);
    ASSERT_TRUE(startUp.run(host, true));
    // Every step runs once, in this order. The help file is Linnets.chm in the application folder,
    // and no message is shown.
    EXPECT_EQ(host.steps,
              (QStringList{QStringLiteral("place"), QStringLiteral("options"), QStringLiteral("splash"),
                           QStringLiteral("initialize"), QStringLiteral("files"), QStringLiteral("modem")}));
    EXPECT_EQ(host.helpFile, ctx.paths.file(QStringLiteral("Linnets.chm")));
    EXPECT_FALSE(ctx.state.DebugTrace);
    EXPECT_FALSE(ctx.state.ATCommandTrace);
    // The run also sets the tool revision and the supported controller revision.
    EXPECT_EQ(ctx.state.ToolRev, QStringLiteral("02.00"));
    EXPECT_EQ(ctx.state.SupportedControllerRev, QStringLiteral("2.00"));
    EXPECT_TRUE(app.prompter().asked().isEmpty());
}

TEST(StartUp, RestoresAMissingErrorsDatabaseFromItsBakCopy)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    // Logged before the rename so the copy holds this row.
    ctx.log.LogError(53, QStringLiteral("kept in the copy"), QStringLiteral("p"), QStringLiteral("m"),
                     QStringLiteral("f"));
    // The copy is found without regard to the letter case of its extension.
    ASSERT_TRUE(QFile::rename(ctx.paths.ErrorsDbPath(), ctx.paths.file(QStringLiteral("errors.BAK"))));
    FakeHost host;
    StartUp startUp(ctx);
    // Start-up recreates the errors database from errors.BAK; its first row shows the content came
    // from the copy.
    ASSERT_TRUE(startUp.run(host, false));
    ASSERT_TRUE(QFile::exists(ctx.paths.ErrorsDbPath()));
    EXPECT_EQ(logRows(ctx.paths.ErrorsDbPath()).value(0).value(1).toString(), QStringLiteral("kept in the copy"));
}

TEST(StartUp, FallsBackToTheOldCopyAndEndsBeforeTheSplashWhenThereIsNone)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    ASSERT_TRUE(QFile::rename(ctx.paths.ErrorsDbPath(), ctx.paths.file(QStringLiteral("errors.old"))));
    {
        // The block ends this StartUp before the next one is made; as the second-instance test
        // shows, a StartUp that has run refuses another on the same folder.
        FakeHost host;
        StartUp startUp(ctx);
        EXPECT_TRUE(startUp.run(host, false));
        EXPECT_TRUE(QFile::exists(ctx.paths.ErrorsDbPath()));
    }
    ASSERT_TRUE(QFile::remove(ctx.paths.ErrorsDbPath()));
    ASSERT_TRUE(QFile::remove(ctx.paths.file(QStringLiteral("errors.old"))));
    // A blank variant leaves the product title unknown, so the message has an empty title.
    ctx.state.variant = VariantRecord{};
    FakeHost host;
    StartUp startUp(ctx);
    EXPECT_FALSE(startUp.run(host, true));
    // With neither copy, start-up stops after placing the window, before the project options and
    // the splash, and says once that the database is corrupt.
    EXPECT_EQ(host.steps, QStringList{QStringLiteral("place")});
    ASSERT_EQ(app.prompter().asked().size(), 1);
    EXPECT_EQ(app.prompter().asked()[0].text, QStringLiteral("Errors Database is corrupt"));
    EXPECT_EQ(app.prompter().asked()[0].title, QString()); // the product title is not known yet
    EXPECT_EQ(app.prompter().asked()[0].icon, Prompter::Exclamation);
}

TEST(StartUp, RebuildsADamagedErrorsDatabaseFromASoundCopyOrAnew)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    const auto damage = [&] {
        QFile f(ctx.paths.ErrorsDbPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of one letter make the file unreadable as a database.
        f.write(QByteArray(4096, 'x'));
    };
    damage();
    StartUp startUp(ctx);
    // repairErrorsDatabase is called directly. The result must open, pass the integrity check and
    // hold a single row.
    startUp.repairErrorsDatabase();
    Database fresh(ctx.paths.ErrorsDbPath());
    ASSERT_TRUE(fresh.isOpen());
    EXPECT_TRUE(fresh.integrityCheck());
    // The rebuild itself is the first entry of the new log.
    EXPECT_EQ(logRows(ctx.paths.ErrorsDbPath()).size(), 1);
}

// An errors file that opens but has no Error table (empty, or another
// database) records nothing: start-up rebuilds it from the template, says so
// in the new log, and logging works from then on.
struct UnusableLog {
    // make builds the unusable errors file at the given path.
    const char *name;
    std::function<void(const QString &path)> make;
};
class UnusableErrorsDatabase : public ::testing::TestWithParam<UnusableLog> {};

TEST_P(UnusableErrorsDatabase, IsRebuiltFromTheTemplateAndLoggingWorks)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    const QString errors = ctx.paths.ErrorsDbPath();
    // The existing errors file is removed so that make starts from nothing.
    ASSERT_TRUE(QFile::remove(errors));
    GetParam().make(errors);
    FakeHost host;
    StartUp startUp(ctx);
    ASSERT_TRUE(startUp.run(host, false));

    // The one row is the rebuild's note; column 1 is errdesc and column 2 errfcn, in the order of
    // logRows' SELECT.
    const QList<QVariantList> rows = logRows(errors);
    ASSERT_EQ(rows.size(), 1) << GetParam().name;
    EXPECT_EQ(rows[0][1].toString(),
              QStringLiteral("Errors database had no Error table; a new empty log was started from the template"));
    EXPECT_EQ(rows[0][2].toString(), QStringLiteral("Load"));
    ctx.log.LogError(53, QStringLiteral("after the rebuild"), QStringLiteral("p"), QStringLiteral("m"),
                     QStringLiteral("f"));
    // A second row after LogError shows the rebuilt log accepts entries.
    EXPECT_EQ(logRows(errors).size(), 2);
}

INSTANTIATE_TEST_SUITE_P(
    Files, UnusableErrorsDatabase,
    ::testing::Values(UnusableLog{"EmptyFile",
                                  [](const QString &path) {
                                      // Opening for writing alone leaves a zero-byte file.
                                      QFile f(path);
                                      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                                  }},
                      UnusableLog{"NoErrorTable",
                                  [](const QString &path) {
                                      // A database that holds only an unrelated table.
                                      Database db(path, Database::Mode::Create);
                                      ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE Notes (text TEXT)")));
                                  }},
                      UnusableLog{"ErrorTableWithoutItsColumns",
                                  [](const QString &path) {
                                      Database db(path, Database::Mode::Create);
                                      // An Error table with errno but without the errdesc and
                                      // errfcn columns.
                                      ASSERT_TRUE(db.exec(QStringLiteral("CREATE TABLE \"Error\" (errno INTEGER)")));
                                  }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(StartUp, ASecondInstanceOnTheSameFolderIsRefused)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    FakeHost first, second;
    StartUp running(ctx);
    // The first StartUp stays alive while the second runs, so it keeps its hold on the folder.
    ASSERT_TRUE(running.run(first, false));
    StartUp another(ctx);
    // The second run shows the splash but stops before the recent files, and says once that the
    // product is already running.
    EXPECT_FALSE(another.run(second, true));
    EXPECT_TRUE(second.steps.contains(QStringLiteral("splash")));
    EXPECT_FALSE(second.steps.contains(QStringLiteral("files")));
    ASSERT_EQ(app.prompter().asked().size(), 1);
    EXPECT_EQ(app.prompter().asked()[0].text, QStringLiteral("'Tarnwick Linnet Programming Tool' is already running."));
    EXPECT_EQ(app.prompter().asked()[0].icon, Prompter::Exclamation);

    // A different folder is not blocked, so the lock belongs to the folder.
    TempAppFolder otherFolder;
    FakeHost third;
    StartUp elsewhere(otherFolder.context());
    EXPECT_TRUE(elsewhere.run(third, false));
}

// A lock left by a process that has ended is no other instance: in a folder
// that can be written it is taken over; in one that cannot, start-up says
// what is wrong with the folder, in the words it uses without a stale lock.
TEST(StartUp, AStaleLockIsNotAnotherInstance)
{
    TempAppFolder app;
    const QString lock = app.context().paths.file(StartUp::lockFileName());
    // writeStaleLock puts a lock at StartUp's lock file name; the first run must take it over and
    // show no message.
    ASSERT_TRUE(writeStaleLock(lock));
    {
        FakeHost host;
        StartUp startUp(app.context());
        EXPECT_TRUE(startUp.run(host, false)) << app.prompter().texts().join(u'|').toStdString();
        EXPECT_TRUE(app.prompter().asked().isEmpty()) << app.prompter().texts().join(u'|').toStdString();
    }
    // Root can write in a read-only folder, so the rest of the test could not show the read-only
    // case.
    if (::geteuid() == 0)
        GTEST_SKIP() << "running as root: a read-only folder does not stop root from writing in it";
    const QString folder = app.context().paths.appDir();
    // Each call first gives write permission back so the lock can be removed or written. It then
    // makes the folder readable and searchable only by its owner and runs start-up, which must
    // fail. Afterwards it gives write permission back so later runs and the folder's cleanup work,
    // and it returns that run's messages.
    const auto readOnlyRun = [&](bool staleLock) {
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
        QFile::remove(lock);
        if (staleLock)
            EXPECT_TRUE(writeStaleLock(lock));
        EXPECT_TRUE(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        // Clearing the prompter leaves only this run's messages.
        app.prompter().clear();
        FakeHost host;
        StartUp startUp(app.context());
        EXPECT_FALSE(startUp.run(host, false));
        QFile::setPermissions(folder, QFile::permissions(folder) | QFileDevice::WriteOwner);
        return app.prompter().texts();
    };
    // Without a lock there is one message about the folder; with a stale lock the messages must be
    // exactly the same.
    const QStringList withoutLock = readOnlyRun(false);
    ASSERT_EQ(withoutLock.size(), 1);
    EXPECT_TRUE(withoutLock[0].startsWith(QStringLiteral("The application folder ") + folder))
        << withoutLock[0].toStdString();
    EXPECT_EQ(readOnlyRun(true), withoutLock);
}

TEST(StartUp, AMissingDefaultDatabaseIsReportedOnceAndStartUpGoesOn)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    FakeHost host;
    host.initializeResult = true; // the required-file check belongs to the window, faked here
    // Removing the default database gives one message without an icon, and start-up still reaches
    // the recent files.
    ASSERT_TRUE(QFile::remove(ctx.paths.DefaultDbPath()));
    StartUp startUp(ctx);
    EXPECT_TRUE(startUp.run(host, false));
    EXPECT_EQ(app.prompter().texts(), QStringList{QStringLiteral("could not find default db")});
    EXPECT_EQ(app.prompter().asked()[0].icon, Prompter::NoIcon);
    EXPECT_TRUE(host.steps.contains(QStringLiteral("files")));
}

TEST(StartUp, AMissingRequiredFileEndsStartUp)
{
    TempAppFolder app;
    FakeHost host;
    // A failed initializeWindow ends start-up with false before the recent files are shown.
    host.initializeResult = false;
    StartUp startUp(app.context());
    EXPECT_FALSE(startUp.run(host, false));
    EXPECT_FALSE(host.steps.contains(QStringLiteral("files")));
}

// The screen, the saved height and width, and the maximised flag and size that must result, all in
// twips.
struct SizeCase {
    const char *name;
    QSize screen;
    int savedHeight, savedWidth;
    bool maximised;
    QSize size;
};
class MainWindowSize : public ::testing::TestWithParam<SizeCase> {};
TEST_P(MainWindowSize, FollowsTheSavedSizeAndTheScreen)
{
    const SizeCase &c = GetParam();
    SettingsValues s;
    s.MdiHeight = c.savedHeight;
    s.MdiWidth = c.savedWidth;
    bool maximised = false;
    // The design size is 12000 by 9000.
    const QSize size = StartUp::mainWindowSize(QSize(12000, 9000), c.screen, s, &maximised);
    EXPECT_EQ(maximised, c.maximised) << c.name;
    EXPECT_EQ(size, c.size) << c.name;
    // The chosen size is also written back into the settings.
    EXPECT_EQ(QSize(s.MdiWidth, s.MdiHeight), c.size) << c.name;
}
// 9600 by 7200 twips is 640 by 480 pixels at 15 twips a pixel; that screen maximises the window
// and keeps the saved size. A saved height of 4000 gives way to the design height of 9000 while
// the width stays, and nothing saved gives the design size. A 12000 by 7200 screen is as low as
// the 640 by 480 one but wider, and it is not maximised, so height alone does not decide.
INSTANTIATE_TEST_SUITE_P(
    Cases, MainWindowSize,
    ::testing::Values(SizeCase{"640x480 screen", QSize(9600, 7200), 7000, 10000, true, QSize(10000, 7000)},
                      SizeCase{"large screen keeps saved", QSize(19200, 15360), 7000, 10000, false, QSize(10000, 7000)},
                      SizeCase{"small saved height", QSize(19200, 15360), 4000, 10000, false, QSize(10000, 9000)},
                      SizeCase{"nothing saved", QSize(19200, 15360), 0, 0, false, QSize(12000, 9000)},
                      SizeCase{"wide but low screen", QSize(12000, 7200), 7000, 10000, false, QSize(10000, 7000)}),
    ByCaseName());

TEST(CompactErrors, TwoRunsLeaveTheCompactedLogAndThePreviousOne)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    const QString errors = ctx.paths.ErrorsDbPath();
    const QString bak = ctx.paths.file(QStringLiteral("errors.bak"));
    const QString old = ctx.paths.file(QStringLiteral("errors.old"));
    ctx.log.LogError(53, QStringLiteral("first run"), QStringLiteral("p"), QStringLiteral("m"), QStringLiteral("f"));
    // Each call must succeed; after the second, the log, errors.bak and errors.old each hold both
    // runs' rows in order.
    ASSERT_TRUE(CompactErrors(ctx));
    ctx.log.LogError(53, QStringLiteral("second run"), QStringLiteral("p"), QStringLiteral("m"), QStringLiteral("f"));
    ASSERT_TRUE(CompactErrors(ctx));

    const auto descriptions = [](const QString &path) {
        QStringList out;
        for (const QVariantList &r : logRows(path))
            out << r[1].toString();
        return out;
    };
    const QStringList both{QStringLiteral("first run"), QStringLiteral("second run")};
    EXPECT_EQ(descriptions(errors), both);
    EXPECT_EQ(descriptions(bak), both);
    EXPECT_EQ(descriptions(old), both);
    // errors and errors.bak are the same compacted file.
    QFile a(errors), b(bak);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
}

// Shut-down never copies a log without its Error table over the copies the
// next start would restore it from.
TEST(CompactErrors, ALogWithoutItsTableLeavesBothCopiesAsTheyWere)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    const QString errors = ctx.paths.ErrorsDbPath();
    ctx.log.LogError(53, QStringLiteral("kept"), QStringLiteral("p"), QStringLiteral("m"), QStringLiteral("f"));
    // The first compaction makes the two copies whose bytes are saved next.
    ASSERT_TRUE(CompactErrors(ctx));
    const auto bytes = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QString bak = ctx.paths.file(QStringLiteral("errors.bak"));
    const QString old = ctx.paths.file(QStringLiteral("errors.old"));
    const QByteArray bakBefore = bytes(bak), oldBefore = bytes(old);
    QFile empty(errors);
    // Truncation leaves a zero-byte log with no Error table.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly | QIODevice::Truncate));
    empty.close();

    // Compacting that log fails and leaves the bytes of both copies unchanged.
    EXPECT_FALSE(CompactErrors(ctx));

    EXPECT_EQ(bytes(bak), bakBefore);
    EXPECT_EQ(bytes(old), oldBefore);
    // The next start restores the log from the copy.
    FakeHost host;
    StartUp startUp(ctx);
    // The next start brings back the row logged before the truncation.
    ASSERT_TRUE(startUp.run(host, false));
    EXPECT_EQ(logRows(errors).value(0).value(1).toString(), QStringLiteral("kept"));
}

TEST(CompactErrors, AMissingLogStopsAtTheCompactStepAndChangesNothingElse)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    // errors.old exists beforehand so the test can see it is left alone.
    ASSERT_TRUE(QFile::copy(ctx.paths.ErrorsDbPath(), ctx.paths.file(QStringLiteral("errors.old"))));
    ASSERT_TRUE(QFile::remove(ctx.paths.ErrorsDbPath()));
    // With no log, compaction fails, keeps errors.old and makes no errors.bak.
    EXPECT_FALSE(CompactErrors(ctx));
    EXPECT_TRUE(QFile::exists(ctx.paths.file(QStringLiteral("errors.old"))));
    EXPECT_FALSE(QFile::exists(ctx.paths.file(QStringLiteral("errors.bak"))));
}
