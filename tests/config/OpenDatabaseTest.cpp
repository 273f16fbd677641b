#include "CaseNames.h"
#include "JetFixtures.h"
#include "LifecycleFixture.h"
#include "OldFormatFile.h"
#include "config/ValidityCheck.h"
#include "platform/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString kRequired = QStringLiteral("\r\n is required by the Programming Tool and cannot be selected.");
const QString kInvalid = QStringLiteral("\r\n is an invalid database.");
const QString kOpenTitle = QStringLiteral("Open database");
} // namespace

using OpenDatabase = LifecycleTest;

TEST_F(OpenDatabase, OpensAValidFileIntoTheWorkingCopy)
{
    const QString file = validFile();
    exec(file, {QStringLiteral("UPDATE ClockDef SET ClockEnabled = 1"),
                QStringLiteral("INSERT INTO Event (Schedule, StartTime) VALUES (1, '07:00'), (2, '09:15')")});
    const QByteArray before = bytes(file);

    ASSERT_TRUE(files.OpenDatabase(file));
    EXPECT_TRUE(prompter().asked().isEmpty()) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(state().CurrentFileName, file);
    EXPECT_EQ(state().TotalEvents, 2);
    EXPECT_TRUE(state().ClockBoard);
    EXPECT_EQ(window.caption(), kTitle + QStringLiteral(" - ") + file);
    EXPECT_EQ(window.recentFiles, QStringList{file});
    EXPECT_EQ(window.fileMenuOptions, 1);
    EXPECT_EQ(window.switchBoardShown, 1);
    EXPECT_FALSE(window.busyCursor);
    EXPECT_EQ(value(paths().TempDbPath(), QStringLiteral("SELECT count(*) FROM Event")).toInt(), 2);
    EXPECT_EQ(bytes(file), before);
}

TEST_F(OpenDatabase, RefusesTheToolsOwnFilesInAnyLetterCase)
{
    const QString elsewhere = app.file(QStringLiteral("lists"));
    for (const QString &file :
         {paths().DefaultDbPath(), paths().file(QStringLiteral("default")), paths().file(QStringLiteral("DeFaUlT")),
          paths().TempDbPath().toLower(), paths().file(QStringLiteral("sub/../DEFAULT")),
          elsewhere + QStringLiteral("/modem"), elsewhere + QStringLiteral("/Phonelst"),
          elsewhere + QStringLiteral("/DPHONELST"), elsewhere + QStringLiteral("/dmodem")}) {
        prompter().clear();
        EXPECT_FALSE(files.OpenDatabase(file)) << file.toStdString();
        ASSERT_EQ(prompter().asked().size(), 1) << file.toStdString();
        EXPECT_EQ(lastPrompt(), file + kRequired);
        EXPECT_EQ(lastTitle(), kOpenTitle);
        EXPECT_EQ(prompter().asked().last().icon, Prompter::Exclamation);
        EXPECT_TRUE(state().CurrentFileName.isEmpty());
    }
    EXPECT_TRUE(QFileInfo(paths().DefaultDbPath()).isFile()) << "the default database was touched";
}

TEST_F(OpenDatabase, AcceptsAListNameWithAnExtensionElsewhere)
{
    const QString file = validFile(QStringLiteral("Phonelst.mdb"));
    EXPECT_TRUE(files.OpenDatabase(file));
    EXPECT_EQ(state().CurrentFileName, file);
}

TEST_F(OpenDatabase, MissingFileSaysItDoesNotExist)
{
    const QString file = app.file(QStringLiteral("nowhere.mdb"));
    EXPECT_FALSE(files.OpenDatabase(file));
    EXPECT_EQ(prompter().texts(), QStringList{file + QStringLiteral("\r\n does not exist.")});
    EXPECT_EQ(lastTitle(), kOpenTitle);
    EXPECT_FALSE(workingCopyExists());
    EXPECT_FALSE(QFile::exists(file)) << "a mistyped name must not be created";
}

// Outside the tool's own folder a name means exactly that file: another
// site's file that differs only in letter case is never opened, and a later
// Save cannot write into it.
TEST_F(OpenDatabase, AMissingFileIsNeverTakenForOneThatDiffersInLetterCase)
{
    QTemporaryDir sites;
    ASSERT_TRUE(sites.isValid());
    const QString other = sites.filePath(QStringLiteral("Site.mdb"));
    ASSERT_TRUE(QFile::copy(paths().DefaultDbPath(), other));
    const QByteArray before = bytes(other);
    for (const QString &name : {QStringLiteral("site.mdb"), QStringLiteral("SITE.MDB"), QStringLiteral("site.MDB")}) {
        prompter().clear();
        const QString missing = sites.filePath(name);
        EXPECT_FALSE(files.OpenDatabase(missing)) << name.toStdString();
        EXPECT_EQ(prompter().texts(), QStringList{missing + QStringLiteral("\r\n does not exist.")});
        EXPECT_TRUE(state().CurrentFileName.isEmpty());
        EXPECT_FALSE(workingCopyExists());
    }
    EXPECT_EQ(bytes(other), before);
    EXPECT_EQ(QDir(sites.path()).entryList(QDir::Files), QStringList{QStringLiteral("Site.mdb")});
}

// What cannot be opened as a file says why, so the user knows what to put
// right: "does not exist" only for a name that is not there at all.
TEST_F(OpenDatabase, WhatIsNotAReadableFileSaysWhy)
{
    const QString folder = app.file(QStringLiteral("odd"));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/a folder.mdb")));
    ASSERT_EQ(::mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe.mdb")).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), folder + QStringLiteral("/zero.mdb")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/loop2.mdb"), folder + QStringLiteral("/loop1.mdb")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/loop1.mdb"), folder + QStringLiteral("/loop2.mdb")));
    ASSERT_TRUE(QFile::link(folder + QStringLiteral("/gone.mdb"), folder + QStringLiteral("/dangling.mdb")));
    const struct {
        const char *name;
        const char *why;
    } cases[] = {
        {"a folder.mdb", "it is a folder, not a file."},
        {"pipe.mdb", "it is not a regular file (a device, a pipe or a socket)."},
        {"zero.mdb", "it is not a regular file (a device, a pipe or a socket)."},
        {"loop1.mdb", "it is a link that leads round in a loop (too many levels of links)."},
        {"dangling.mdb", "it is a link to a file that does not exist."},
    };
    for (const auto &c : cases) {
        prompter().clear();
        const QString file = folder + QLatin1Char('/') + QString::fromLatin1(c.name);
        EXPECT_FALSE(files.OpenDatabase(file)) << c.name;
        EXPECT_EQ(prompter().texts(), QStringList{QStringLiteral("File ") + file + QStringLiteral(" did not open: ") +
                                                  QLatin1String(c.why)});
        EXPECT_FALSE(workingCopyExists());
    }
    if (::geteuid() != 0) { // root reads whatever the permissions say
        const QString locked = validFile(QStringLiteral("locked.mdb"));
        QFile::setPermissions(locked, QFile::WriteOwner);
        prompter().clear();
        EXPECT_FALSE(files.OpenDatabase(locked));
        EXPECT_EQ(prompter().texts(),
                  QStringList{QStringLiteral("File ") + locked + QStringLiteral(" did not open: permission denied.")});
    }
}

TEST_F(OpenDatabase, OpenCommandUsesTheDatabaseFilterAndEndsQuietlyOnCancel)
{
    window.openAnswers = {std::nullopt, validFile()};
    files.mnuFileOpen_Click();
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_TRUE(prompter().asked().isEmpty());
    files.mnuFileOpen_Click();
    EXPECT_EQ(state().CurrentFileName, app.file(QStringLiteral("site.mdb")));
    EXPECT_EQ(window.filters, QStringList(2, QStringLiteral("Database Files (*.mdb)|*.mdb")));
}

// Files the open must refuse, leaving them exactly as they were and no
// configuration open.
struct DamagedCase {
    const char *name;
    std::function<void(const QString &defaultDb, const QString &file)> make;
    bool olderFormat = false; // the conversion is offered (and accepted) first
};

void fromDefault(const QString &defaultDb, const QString &file, const QStringList &statements)
{
    QFile::copy(defaultDb, file);
    QFile::setPermissions(file, QFile::permissions(file) | QFile::WriteOwner);
    Database db(file);
    for (const QString &sql : statements)
        ASSERT_TRUE(db.exec(sql)) << sql.toStdString() << ": " << db.lastError().toStdString();
}

void truncated(const QString &file)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.resize(f.size() / 2));
}

// Not named DamagedFile: that is the shared list's struct, and two classes of
// one name in one program break the one-definition rule (the sanitizer saw
// the struct destroyed by the fixture's destructor).
class DamagedConfiguration : public LifecycleTest, public ::testing::WithParamInterface<DamagedCase> {};

TEST_P(DamagedConfiguration, IsRefusedAsInvalidAndLeftUntouched)
{
    const QString file = app.file(QStringLiteral("site.mdb"));
    GetParam().make(paths().DefaultDbPath(), file);
    ASSERT_TRUE(QFile::exists(file));
    const QByteArray before = bytes(file);
    if (GetParam().olderFormat)
        prompter().answer(Prompter::AnswerYes);

    EXPECT_FALSE(files.OpenDatabase(file));

    ASSERT_FALSE(prompter().asked().isEmpty());
    EXPECT_EQ(lastPrompt(), file + kInvalid);
    EXPECT_EQ(lastTitle(), kOpenTitle);
    EXPECT_EQ(prompter().asked().size(), GetParam().olderFormat ? 2 : 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(bytes(file), before);
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_EQ(window.fileMenuOptions, 0);
    EXPECT_FALSE(workingCopyExists());
    EXPECT_FALSE(QFile::exists(app.file(QStringLiteral("site.OLD"))));
    EXPECT_FALSE(window.busyCursor);
    EXPECT_GE(value(paths().ErrorsDbPath(),
                    QStringLiteral("SELECT count(*) FROM Error WHERE errfcn IN ('ValidDatabase', 'OpenDatabase')"))
                  .toInt(),
              1)
        << "the reason is logged";
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedConfiguration,
    ::testing::Values(
        DamagedCase{"Clid95", [](auto d, auto f) { fromDefault(d, f, {"DELETE FROM Clid WHERE clid_station = 96"}); }},
        DamagedCase{"PageGroup5",
                    [](auto d, auto f) { fromDefault(d, f, {"INSERT INTO PageGroup (DialCode) VALUES (4)"}); }},
        DamagedCase{"SchedDays7",
                    [](auto d, auto f) { fromDefault(d, f, {"INSERT INTO SchedDays (Schedule) VALUES (7)"}); }},
        DamagedCase{"ClockDef2", [](auto d, auto f) { fromDefault(d, f, {"INSERT INTO ClockDef DEFAULT VALUES"}); }},
        DamagedCase{"SystemConfig4",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = 4"}); }},
        DamagedCase{"NoConfigRow", [](auto d, auto f) { fromDefault(d, f, {"DELETE FROM Config"}); }},
        // The board count is a stored whole number from 0 to 3, never a conversion of something else.
        DamagedCase{"SystemConfigHuge",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = 1e300"}); }},
        DamagedCase{"SystemConfigInfinite",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = 9e999"}); }},
        DamagedCase{"SystemConfigWrapsTo3",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = 4294967299"}); }},
        DamagedCase{"SystemConfigFraction",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = 2.7"}); }},
        DamagedCase{"SystemConfigText",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = 'two'"}); }},
        DamagedCase{"SystemConfigBlob",
                    [](auto d, auto f) { fromDefault(d, f, {"UPDATE Config SET System_Config = x'02'"}); }},
        // A table or column the file lacks is added by the upgrade on open
        // (SchemaUpgradeTest), except a column of a table read by position
        // that would be added back out of its place.
        DamagedCase{"ColumnMissing",
                    [](auto d, auto f) { fromDefault(d, f, {"ALTER TABLE Bgm DROP COLUMN PageGroup3"}); }},
        DamagedCase{"ColumnRenamed",
                    [](auto d, auto f) { fromDefault(d, f, {"ALTER TABLE Clid RENAME COLUMN archnum TO arch"}); }},
        DamagedCase{"Truncated",
                    [](auto d, auto f) {
                        fromDefault(d, f, {});
                        truncated(f);
                    }},
        DamagedCase{"RandomBytes",
                    [](auto, auto f) {
                        QFile out(f);
                        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                        QByteArray noise(8192, '\0');
                        QRandomGenerator gen(42);
                        for (char &c : noise)
                            c = char(gen.bounded(256));
                        out.write(noise);
                    }},
        DamagedCase{"EmptyFile",
                    [](auto, auto f) {
                        QFile out(f);
                        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
                    }},
        DamagedCase{"OlderFormatTableMissing",
                    [](auto d, auto f) {
                        writeOldFormatFile(d, f);
                        Database(f).exec("DROP TABLE SchedDays");
                    },
                    true},
        DamagedCase{"OlderFormatClid95",
                    [](auto d, auto f) {
                        writeOldFormatFile(d, f);
                        Database(f).exec("DELETE FROM Clid WHERE Clid_Station > 95");
                    },
                    true},
        DamagedCase{"OlderFormatTruncated",
                    [](auto d, auto f) {
                        writeOldFormatFile(d, f);
                        truncated(f);
                    },
                    false /* found damaged before any question */}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(OpenDatabase, EmptyEventTableIsValidWithNoEvents)
{
    const QString file = validFile();
    exec(file, {QStringLiteral("DELETE FROM Event")});
    state().TotalEvents = 99;
    EXPECT_TRUE(files.OpenDatabase(file));
    EXPECT_EQ(state().TotalEvents, 0);
}

TEST_F(OpenDatabase, ColumnNamesMatchInAnyLetterCase)
{
    const QString file = validFile();
    QStringList renames;
    for (int g = 1; g <= 16; ++g) {
        renames << QStringLiteral("ALTER TABLE EmergencyPG RENAME COLUMN PageGroup%1 TO PAGEGROUP%1").arg(g)
                << QStringLiteral("ALTER TABLE TonesPG RENAME COLUMN PageGroup%1 TO pagegroup%1").arg(g);
    }
    renames << QStringLiteral("ALTER TABLE Config RENAME COLUMN System_Config TO SYSTEM_CONFIG")
            << QStringLiteral("ALTER TABLE ClockDef RENAME COLUMN ClockEnabled TO CLOCKENABLED")
            << QStringLiteral("ALTER TABLE Clid RENAME COLUMN clid_station TO Clid_Station")
            << QStringLiteral("UPDATE Config SET SYSTEM_CONFIG = 1")
            << QStringLiteral("UPDATE ClockDef SET CLOCKENABLED = 1");
    exec(file, renames);

    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(state().ExpansionBoards, 1);
    EXPECT_TRUE(state().ClockBoard);
    EXPECT_EQ(value(paths().TempDbPath(), QStringLiteral("SELECT PAGEGROUP9 FROM EmergencyPG")).toInt(), 0);
    EXPECT_EQ(value(paths().TempDbPath(), QStringLiteral("SELECT pagegroup16 FROM TonesPG")).toInt(), 0);
    EXPECT_EQ(value(paths().TempDbPath(), QStringLiteral("SELECT PAGEGROUP8 FROM EmergencyPG")).toInt(), 1);
}

// Page groups of the boards that are not fitted are cleared in the working copy only.
TEST_F(OpenDatabase, ClearsToneGroupsOfMissingBoardsInTheWorkingCopyOnly)
{
    struct Case {
        int boards;
        int firstCleared; // 17: none
    };
    for (const Case c : {Case{0, 5}, Case{1, 9}, Case{2, 13}, Case{3, 17}}) {
        const QString file = validFile();
        exec(file, {QStringLiteral("UPDATE Config SET System_Config = %1").arg(c.boards)});
        const QByteArray before = bytes(file);
        ASSERT_TRUE(files.OpenDatabase(file)) << c.boards;
        for (const QString &table : {QStringLiteral("EmergencyPG"), QStringLiteral("TonesPG")}) {
            Database work(paths().TempDbPath(), Database::Mode::ReadOnly);
            const QVariantList row = work.rows(QStringLiteral("SELECT * FROM ") + table)->first();
            for (int g = 1; g <= 16; ++g)
                EXPECT_EQ(row[g - 1].toInt(), g < c.firstCleared ? 1 : 0)
                    << table.toStdString() << " boards " << c.boards << " group " << g;
        }
        EXPECT_EQ(bytes(file), before);
        state().CurrentFileName.clear();
    }
}

TEST_F(OpenDatabase, WarnsOnlyAboutFilesFromANewerTool)
{
    const QString warning = QStringLiteral(
        "Linnet Programming Tool may not support all programmed features.\r\n\r\nUpgrade the Linnet Programming "
        "Tool  to prevent receiving\r\nthis message in the future.\r\n\r\n");
    for (auto [rev, warns] : {std::pair{"02.01", true}, {"01.00", false}, {"02.00", false}}) {
        const QString file = validFile();
        exec(file, {QStringLiteral("UPDATE Rev SET rev = '%1'").arg(QLatin1String(rev))});
        prompter().clear();
        EXPECT_TRUE(files.OpenDatabase(file)) << rev;
        EXPECT_EQ(prompter().texts(), warns ? QStringList{warning} : QStringList{}) << rev;
        if (warns) {
            EXPECT_EQ(lastTitle(), kTitle);
            EXPECT_EQ(prompter().asked().last().icon, Prompter::NoIcon);
        }
        state().CurrentFileName.clear();
    }
}

// The validity check names the board count's stored value, whatever it is.
TEST(ValidityCheckBoards, TheStoredValueIsNamed)
{
    TempAppFolder app;
    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    {
        // Another program's file need not keep our column constraints.
        Database db(file);
        for (const char *sql :
             {"CREATE TABLE Loose AS SELECT * FROM Config", "DROP TABLE Config", "ALTER TABLE Loose RENAME TO Config"})
            ASSERT_TRUE(db.exec(QString::fromLatin1(sql))) << sql;
    }
    const std::pair<const char *, const char *> cases[] = {
        {"'two'", "Config.System_Config holds the text \"two\"; the board count is a whole number from 0 to 3"},
        {"x'0203'", "Config.System_Config holds binary data (2 bytes); the board count is a whole number from 0 to 3"},
        {"NULL", "Config.System_Config holds no value (NULL); the board count is a whole number from 0 to 3"},
        {"2.7", "Config.System_Config holds 2.7000000000000002; the board count is a whole number from 0 to 3"},
        {"-1", "Config.System_Config holds -1; the board count is a whole number from 0 to 3"},
    };
    for (const auto &[stored, problem] : cases) {
        {
            Database db(file);
            ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = ") + QLatin1String(stored)));
        }
        Database db(file, Database::Mode::ReadOnly);
        const ValidityCheck::Result r = ValidityCheck::check(db);
        EXPECT_FALSE(r.valid) << stored;
        EXPECT_EQ(r.problems, QStringList{QString::fromLatin1(problem)}) << stored;
    }
    for (const char *whole : {"0", "3", "2.0"}) {
        {
            Database db(file);
            ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Config SET System_Config = ") + QLatin1String(whole)));
        }
        Database db(file, Database::Mode::ReadOnly);
        EXPECT_TRUE(ValidityCheck::check(db).valid) << whole;
    }
}

namespace {
// A file that cannot be opened, named while a changed configuration is open
// (a file handed over by a second start, a recent file): refused with its own
// message, before Close's question.
struct UnopenableCase {
    const char *name;
    // Makes the file in folder; returns its name.
    std::function<QString(const QString &folder, const QString &defaultDb)> make;
    // The message, after the file's name.
    QString message;
};

class OpenOverChanges : public LifecycleTest, public ::testing::WithParamInterface<UnopenableCase> {
protected:
    // Opens A and changes it in the working copy, as an editor's OK does.
    QString openChangedA()
    {
        const QString a = openValidFile(QStringLiteral("A.mdb"));
        exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2002' WHERE clid_station = 2")});
        state().markUnsaved();
        return a;
    }
    void expectAStillOpen(const QString &a)
    {
        EXPECT_EQ(state().CurrentFileName, a);
        EXPECT_TRUE(state().UnsavedChanges);
        EXPECT_EQ(window.unloaded, 0);
        EXPECT_EQ(
            value(paths().TempDbPath(), QStringLiteral("SELECT archnum FROM Clid WHERE clid_station = 2")).toString(),
            QStringLiteral("2002"));
    }
};
} // namespace

TEST_P(OpenOverChanges, IsRefusedBeforeCloseAsksAndTheConfigurationStays)
{
    const QString a = openChangedA();
    const QString file = GetParam().make(app.path(), paths().DefaultDbPath());

    EXPECT_FALSE(files.OpenDatabase(file));

    ASSERT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_TRUE(lastPrompt().startsWith(file + GetParam().message)) << lastPrompt().toStdString();
    expectAStillOpen(a);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenOverChanges,
    ::testing::Values(
        UnopenableCase{"Missing",
                       [](const QString &folder, const QString &) { return folder + QStringLiteral("/none.mdb"); },
                       QStringLiteral("\r\n does not exist.")},
        UnopenableCase{"NotADatabase",
                       [](const QString &folder, const QString &) {
                           const QString file = folder + QStringLiteral("/notes.mdb");
                           QFile f(file);
                           EXPECT_TRUE(f.open(QIODevice::WriteOnly));
                           f.write("shopping list");
                           return file;
                       },
                       QStringLiteral("\r\n is an invalid database.")},
        UnopenableCase{"AStationMissing",
                       [](const QString &folder, const QString &defaultDb) {
                           const QString file = folder + QStringLiteral("/short.mdb");
                           EXPECT_TRUE(QFile::copy(defaultDb, file));
                           Database db(file);
                           EXPECT_TRUE(db.exec(QStringLiteral("DELETE FROM Clid WHERE clid_station = 96")));
                           return file;
                       },
                       QStringLiteral("\r\n is an invalid database.")},
        UnopenableCase{"ReadOnlyOlderFormat",
                       [](const QString &folder, const QString &defaultDb) {
                           const QString file = folder + QStringLiteral("/old.mdb");
                           writeOldFormatFile(defaultDb, file);
                           QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::ReadGroup);
                           return file;
                       },
                       QStringLiteral(" is in Read-Only mode.")},
        UnopenableCase{"ForeignJetFile",
                       [](const QString &, const QString &) {
                           return JetFixtures::path(QStringLiteral("foreign-access97.jet3.mdb"));
                       },
                       QStringLiteral("\r\n is a Jet (Access) database, but not a configuration file")}),
    [](const auto &info) { return std::string(info.param.name); });

// A file that can be opened gets Close's question first, as before; a Jet
// file's import, checked before the question, opens after it.
TEST_F(OpenOverChanges, AnOpenableFileIsOpenedAfterClosesQuestion)
{
    const QString a = openChangedA();
    const QString b = validFile(QStringLiteral("B.mdb"));
    const QString save = QStringLiteral("Do you want to save changes to ") + a + QStringLiteral("?");
    prompter().answer(Prompter::AnswerNo);
    ASSERT_TRUE(files.OpenDatabase(b));
    EXPECT_EQ(prompter().texts(), QStringList{save});
    EXPECT_EQ(state().CurrentFileName, b);

    prompter().clear();
    exec(paths().TempDbPath(), {QStringLiteral("UPDATE Clid SET archnum = '2002' WHERE clid_station = 2")});
    state().markUnsaved();
    const QString jet = JetFixtures::path(QStringLiteral("rich-site.jet4.mdb"));
    prompter().answer(Prompter::AnswerNo);  // save B?
    prompter().answer(Prompter::AnswerYes); // import?
    ASSERT_TRUE(files.OpenDatabase(jet));
    ASSERT_EQ(prompter().asked().size(), 2) << prompter().texts().join(u'|').toStdString();
    EXPECT_TRUE(prompter().asked()[0].text.startsWith(QStringLiteral("Do you want to save changes to ") + b));
    EXPECT_TRUE(prompter().asked()[1].text.startsWith(jet + QStringLiteral("\r\n is a Jet (Access) configuration")));
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(state().TotalEvents, 120);
    EXPECT_TRUE(steps.ValidDatabase(paths().TempDbPath()));
}
