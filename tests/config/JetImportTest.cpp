#include "config/JetImport.h"
#include "JetFixtures.h"
#include "LifecycleFixture.h"
#include "config/ConfigRules.h"
#include "config/SiteIdentity.h"
#include "platform/Database.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include <functional>

namespace {
const QString kOpenTitle = QStringLiteral("Open database");

// Every row of every table of file, in table order: what a configuration holds.
QMap<QString, QList<QVariantList>> allRows(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    QMap<QString, QList<QVariantList>> out;
    for (const QString &table : db.tables())
        out.insert(table, db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::quoted(table)))
                              .value_or(QList<QVariantList>{}));
    return out;
}

class JetOpen : public LifecycleTest {
protected:
    QTemporaryDir dir;
};

class JetOpenOfFile : public JetOpen, public ::testing::WithParamInterface<const char *> {};

// The same configuration written by an independent Jet writer, once with the
// tool's column names and once all in lower case, holds every table's rows
// exactly as our file does: numbers, Booleans as 1/0, texts with their
// padding, leading zeros and Windows-1252 letters.
TEST_P(JetOpenOfFile, ImportsEveryTableAsTheSameConfigurationUntitled)
{
    const QString file = JetFixtures::path(QString::fromLatin1(GetParam()));
    const QByteArray before = bytes(file);
    prompter().answer(Prompter::AnswerYes);

    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    ASSERT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(lastPrompt(), file + QStringLiteral("\r\n is a Jet (Access) configuration file.\r\n\r\nImport it into a "
                                                  "new, untitled configuration? The file itself is not changed: save "
                                                  "the imported configuration with Save As to keep it."));
    EXPECT_EQ(lastTitle(), kOpenTitle);
    EXPECT_EQ(prompter().asked().last().buttons, Prompter::YesNo);
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    EXPECT_EQ(window.caption(), kTitle + QStringLiteral(" - Untitled"));
    EXPECT_TRUE(window.recentFiles.isEmpty());
    EXPECT_EQ(window.switchBoardShown, 1);
    EXPECT_EQ(state().TotalEvents, 120);
    EXPECT_EQ(state().ExpansionBoards, 3);
    EXPECT_TRUE(state().ClockBoard);
    EXPECT_TRUE(steps.ValidDatabase(paths().TempDbPath()));
    // The import is a site of its own: a fresh site id beside the imported tables.
    QMap<QString, QList<QVariantList>> imported = allRows(paths().TempDbPath());
    EXPECT_TRUE(SiteIdentity::read(paths().TempDbPath()).has_value());
    imported.remove(SiteIdentity::kTable);
    EXPECT_EQ(imported, allRows(JetFixtures::path(QStringLiteral("rich-site.sqlite.mdb"))));
    EXPECT_EQ(bytes(file), before);
}

INSTANTIATE_TEST_SUITE_P(Writers, JetOpenOfFile,
                         ::testing::Values("rich-site.jet4.mdb", "rich-site-lowercase.jet4.mdb"));

TEST_F(JetOpen, DecliningTheImportOpensNothing)
{
    EXPECT_FALSE(files.OpenDatabase(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb"))));
    EXPECT_EQ(prompter().asked().size(), 1);
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_FALSE(workingCopyExists());
    EXPECT_EQ(window.switchBoardShown, 0);
}

// Values the controller cannot take do not stop the import: the file opens so
// that they can be corrected, and they are listed as a send would list them.
TEST_F(JetOpen, ListsValuesTheControllerCannotTakeAndStillOpens)
{
    // The byte of ClockDef.BCD_Type in rich-site.jet4.mdb (2 there).
    const QString file = JetFixtures::patchedCopy(dir.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                  QStringLiteral("bcd9.mdb"), 163838, QByteArray(1, 9));
    prompter().answer(Prompter::AnswerYes);
    ASSERT_TRUE(files.OpenDatabase(file));
    ASSERT_EQ(prompter().asked().size(), 2);
    const ScriptedPrompter::Prompt &listed = prompter().asked().last();
    EXPECT_TRUE(listed.text.startsWith(
        QStringLiteral("The configuration was imported, but it holds values the controller cannot take. Correct "
                       "them before sending it:\r\n\r\nClockDef, row 1, BCD_Type: 9")))
        << listed.text.toStdString();
    EXPECT_EQ(listed.icon, Prompter::Exclamation);
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
}

struct ListedCase {
    const char *name;
    std::function<QString(const QString &folder)> make;
    QStringList lines; // in the message that lists what the controller cannot take
    QString table;     // a cell of the working copy, kept as the file holds it ("" for none)
    int row = 0;       // 1-based
    int column = 0;    // 0-based
    QVariant stored;
};

class JetListed : public JetOpen, public ::testing::WithParamInterface<ListedCase> {};

// What the controller cannot take, or the import could not take as the file
// holds it, is listed with its table, row and column; the file opens so that
// it can be corrected, and nothing is changed silently on the way.
TEST_P(JetListed, OpensAndListsWhatIsNotTakenAsItIs)
{
    const ListedCase &c = GetParam();
    const QString file = c.make(dir.path());
    ASSERT_FALSE(file.isEmpty());
    prompter().answer(Prompter::AnswerYes);
    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    ASSERT_EQ(prompter().asked().size(), 2) << prompter().texts().join(u'|').toStdString();
    const QStringList listed = prompter().asked().last().text.split(QStringLiteral("\r\n"));
    EXPECT_EQ(listed.value(0), QStringLiteral("The configuration was imported, but it holds values the controller "
                                              "cannot take. Correct them before sending it:"));
    for (const QString &line : c.lines)
        EXPECT_TRUE(listed.contains(line)) << line.toStdString() << "\nnot in:\n" << listed.join(u'\n').toStdString();
    EXPECT_EQ(state().CurrentFileName, QStringLiteral("Untitled"));
    if (!c.table.isEmpty()) {
        Database db(paths().TempDbPath(), Database::Mode::ReadOnly);
        const auto rows = db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::quoted(c.table)));
        ASSERT_TRUE(rows.has_value());
        EXPECT_EQ(rows->value(c.row - 1).value(c.column), c.stored);
    }
}

QString patched(const QString &folder, qint64 offset, const QByteArray &bytes)
{
    return JetFixtures::patchedCopy(folder, QStringLiteral("rich-site.jet4.mdb"), QStringLiteral("changed.mdb"), offset,
                                    bytes);
}

const QString kSmile = QString::fromUcs4(U"\U0001F600", 1);
const QString kArchNumWithNul = QStringLiteral("1") + QChar(0) + QStringLiteral("2 ");
const QString kTextWithNul = QStringLiteral("AB") + QChar(0) + QStringLiteral("CD") + QString(10, u' ');
const QString kTextBeyondFfff = QStringLiteral("A") + kSmile + QStringLiteral("B") + QString(11, u' ');

using namespace JetFixtures::RichSite;

INSTANTIATE_TEST_SUITE_P(
    Files, JetListed,
    ::testing::Values(
        ListedCase{"NulInArchNumber",
                   [](const QString &f) { return patched(f, kStation5ArchNum, JetFixtures::ucs2(kArchNumWithNul)); },
                   {QStringLiteral("Clid, row 5, archnum: \"1\uFFFD2 \" (the controller cannot show U+0000) - "
                                   "allowed: up to 4 digits, left-aligned and padded with blanks")},
                   QStringLiteral("Clid"),
                   5,
                   1,
                   kArchNumWithNul},
        ListedCase{"NulInText",
                   [](const QString &f) { return patched(f, kStation5Text, JetFixtures::ucs2(kTextWithNul)); },
                   {QStringLiteral("Clid, row 5, clid_string: \"AB\uFFFDCD          \" (the controller cannot show "
                                   "U+0000) - allowed: up to 15 characters the controller can show")},
                   QStringLiteral("Clid"),
                   5,
                   2,
                   kTextWithNul},
        ListedCase{"CharacterBeyondFfff",
                   [](const QString &f) { return patched(f, kStation5Text, JetFixtures::ucs2(kTextBeyondFfff)); },
                   {QStringLiteral("Clid, row 5, clid_string: \"") + kTextBeyondFfff +
                    QStringLiteral("\" (the controller cannot show '") + kSmile +
                    QStringLiteral("' (U+1F600)) - allowed: up to 15 characters the controller can show")},
                   QStringLiteral("Clid"),
                   5,
                   2,
                   kTextBeyondFfff},
        // Empty cells (a null-mask bit cleared) where a configuration requires a value.
        ListedCase{"EmptyDuration",
                   [](const QString &f) { return patched(f, kEventRow1Nulls, QByteArray(1, kEventRow1NullBits & ~8)); },
                   {QStringLiteral("Event, row 1, Duration: \"\" - allowed: a whole number from 1 to 59")},
                   QStringLiteral("Event"),
                   1,
                   3,
                   QString()},
        ListedCase{"EmptyStartTime",
                   [](const QString &f) { return patched(f, kEventRow1Nulls, QByteArray(1, kEventRow1NullBits & ~2)); },
                   {QStringLiteral("Event, row 1, StartTime: \"\" - allowed: a time of day hh:mm from 00:00 to 23:59")},
                   QStringLiteral("Event"),
                   1,
                   1,
                   QString()},
        ListedCase{"EmptyClockType",
                   [](const QString &f) { return patched(f, kClockDefNulls, QByteArray(1, kClockDefNullBits & ~2)); },
                   {QStringLiteral("ClockDef, row 1, ClockA: \"\" - allowed: a whole number from 0 to 99")},
                   QStringLiteral("ClockDef"),
                   1,
                   1,
                   QString()},
        // The configuration cannot open without a board count: the most boards
        // stand in, so that the open clears no page group.
        ListedCase{"EmptyBoardCount",
                   [](const QString &f) { return patched(f, kConfigNulls, QByteArray(1, 0)); },
                   {QStringLiteral("Config, row 1, System_Config: no value (imported as 3, so that no board's page "
                                   "groups are cleared)")},
                   QStringLiteral("Config"),
                   1,
                   0,
                   3},
        ListedCase{"MoreEventsThanTheController",
                   [](const QString &f) { return JetFixtures::withMoreEvents(f, QStringLiteral("257.mdb"), 2, 17); },
                   {QStringLiteral("Event: 257 rows - allowed: at most 256 rows")},
                   {},
                   0,
                   0,
                   {}},
        // Far more events than a configuration holds: the first ones are
        // imported, and the list says how many the file holds.
        ListedCase{"MoreEventsThanTheReaderKeeps",
                   [](const QString &f) {
                       return JetFixtures::withMoreEvents(f, QStringLiteral("long.mdb"), JetReader::kKeptRows / 120 + 1,
                                                          1);
                   },
                   {QStringLiteral("Event: %1 rows in the file (only the first %2 were imported)")
                        .arg(120 * (JetReader::kKeptRows / 120 + 1) + 1)
                        .arg(JetReader::kKeptRows),
                    QStringLiteral("Event: %1 rows - allowed: at most 256 rows").arg(JetReader::kKeptRows)},
                   {},
                   0,
                   0,
                   {}}),
    [](const ::testing::TestParamInfo<ListedCase> &info) { return std::string(info.param.name); });

// A configuration beside a table the tool does not use opens, whatever that
// table holds: here the clock catalogue renamed Notes_ with its definition
// page damaged, which the reader would refuse if it read it.
TEST_F(JetOpen, TablesTheToolDoesNotUseAreNotRead)
{
    const QString file = JetFixtures::patchedCopy(
        dir.path(), QStringLiteral("rich-site.jet4.mdb"), QStringLiteral("notes.mdb"),
        {{kClocksName, JetFixtures::ucs2(QStringLiteral("Notes_"))}, {kClocksDefinition, QByteArray(1, 0x07)}});
    ASSERT_FALSE(file.isEmpty());
    prompter().answer(Prompter::AnswerYes);
    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(state().TotalEvents, 120);
}

// Bytes appended after the last page of a whole file do not keep it from opening.
TEST_F(JetOpen, BytesAppendedToAWholeFileStillOpen)
{
    const QString file = dir.filePath(QStringLiteral("appended.mdb"));
    ASSERT_TRUE(QFile::copy(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb")), file));
    QFile f(file);
    ASSERT_TRUE(f.setPermissions(f.permissions() | QFileDevice::WriteOwner) && f.open(QIODevice::Append));
    f.write(QByteArray(1000, '\x5a'));
    f.close();
    prompter().answer(Prompter::AnswerYes);
    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(allRows(paths().TempDbPath()).value(QStringLiteral("Clid")),
              allRows(JetFixtures::path(QStringLiteral("rich-site.sqlite.mdb"))).value(QStringLiteral("Clid")));
}

// The byte of Config.System_Config in rich-site.jet4.mdb (3 there).
constexpr qint64 kSystemConfigAt = 196605;

// A file whose board count cannot hold its programming (the rich site with no
// expansion board) is imported as a receive would leave it: what the main
// board alone cannot hold is cleared, and the message after the question
// lists each of it.
TEST_F(JetOpen, WhatTheBoardCountCannotHoldIsClearedAndListed)
{
    const QString file = JetFixtures::patchedCopy(dir.path(), QStringLiteral("rich-site.jet4.mdb"),
                                                  QStringLiteral("main-board.mdb"), kSystemConfigAt, QByteArray(1, 0));
    prompter().answer(Prompter::AnswerYes);
    ASSERT_TRUE(files.OpenDatabase(file)) << prompter().texts().join(u'|').toStdString();
    ASSERT_GE(prompter().asked().size(), 2) << prompter().texts().join(u'|').toStdString();
    const ScriptedPrompter::Prompt &listed = prompter().asked()[1];
    EXPECT_EQ(listed.title, kOpenTitle);
    EXPECT_EQ(listed.icon, Prompter::Information);
    const QStringList lines = listed.text.split(QStringLiteral("\r\n"));
    ASSERT_GT(lines.size(), 2);
    EXPECT_EQ(
        lines[0],
        file + QStringLiteral(" has 0 expansion boards. What they cannot hold was cleared, as a receive clears it:"));
    EXPECT_EQ(lines[1], QString());
    // Stations 25-96 are all named in the file; 9 of its 120 events have page groups of expansion boards only.
    EXPECT_EQ(lines.filter(QRegularExpression(QStringLiteral("^Station \\d+: "))).size(), 72);
    EXPECT_EQ(lines.filter(QStringLiteral(": the whole event (page groups ")).size(), 9);
    EXPECT_EQ(state().ExpansionBoards, 0);
    EXPECT_EQ(state().TotalEvents, 111);
    Database db(paths().TempDbPath(), Database::Mode::ReadOnly);
    EXPECT_EQ(modProject::beyondBoards(db, 0), QStringList{});
}

struct RefusedCase {
    const char *name;
    std::function<QString(const QString &folder)> make;
    QString message; // after the file's name and CR LF
};

class JetRefused : public JetOpen, public ::testing::WithParamInterface<RefusedCase> {};

// A Jet file that cannot be imported gets one message saying what is missing
// or wrong, before any question; nothing opens and the file is not written.
TEST_P(JetRefused, NamesWhatIsWrongAndOpensNothing)
{
    const QString file = GetParam().make(dir.path());
    ASSERT_FALSE(file.isEmpty());
    const QByteArray before = bytes(file);

    EXPECT_FALSE(files.OpenDatabase(file));
    ASSERT_EQ(prompter().asked().size(), 1) << prompter().texts().join(u'|').toStdString();
    EXPECT_EQ(lastPrompt(), file + QStringLiteral("\r\n") + GetParam().message);
    EXPECT_EQ(lastTitle(), kOpenTitle);
    EXPECT_EQ(prompter().asked().last().icon, Prompter::Exclamation);
    EXPECT_TRUE(state().CurrentFileName.isEmpty());
    EXPECT_FALSE(workingCopyExists());
    EXPECT_EQ(window.switchBoardShown, 0);
    EXPECT_EQ(bytes(file), before);
}

QString fixture(const char *name)
{
    return JetFixtures::path(QString::fromLatin1(name));
}

const QString kNotAConfiguration = QStringLiteral(" is a Jet (Access) database, but not a configuration file: it "
                                                  "lacks the tables Event, SchedDays, Clid, PageGroup, ClassService, "
                                                  "DipSwitch, Bgm, EmergencyPG, TonesPG, Config and ClockDef ");

INSTANTIATE_TEST_SUITE_P(
    Files, JetRefused,
    ::testing::Values(
        RefusedCase{"AccessNinetySeven", [](const QString &) { return fixture("foreign-access97.jet3.mdb"); },
                    kNotAConfiguration + QStringLiteral("(its tables are Table1, Table2, Table3 and Table4).")},
        RefusedCase{"AccessTwoThousand", [](const QString &) { return fixture("foreign-access2000.jet4.mdb"); },
                    kNotAConfiguration + QStringLiteral("(its only table is Table).")},
        RefusedCase{"Truncated", [](const QString &) { return fixture("truncated.jet4.mdb"); },
                    QStringLiteral(" is cut short: it ends 3136 bytes into a 4096-byte page, and its catalogue of "
                                   "tables cannot be read. Nothing was imported. Copy the whole file again, then "
                                   "import it.")},
        // A Jet 4 file whose version byte says Jet 3 reads as Jet 3 with a password.
        RefusedCase{"VersionByteNamesJetThree",
                    [](const QString &folder) {
                        return JetFixtures::patchedCopy(folder, QStringLiteral("rich-site.jet4.mdb"),
                                                        QStringLiteral("v0.mdb"), JetFixtures::RichSite::kVersionByte,
                                                        QByteArray(1, 0));
                    },
                    QStringLiteral(" is a damaged Jet (Access) database: the version byte of its header names Jet 3 "
                                   "(Access 97), but its pages are those of Jet 4 (Access 2000-2003). Nothing was "
                                   "imported.")},
        RefusedCase{"UnknownVersionByte",
                    [](const QString &folder) {
                        return JetFixtures::patchedCopy(folder, QStringLiteral("rich-site.jet4.mdb"),
                                                        QStringLiteral("v9.mdb"), JetFixtures::RichSite::kVersionByte,
                                                        QByteArray(1, 9));
                    },
                    QStringLiteral(" is a damaged Jet (Access) database: the version byte of its header (0x09) is "
                                   "none that Jet writes. Nothing was imported.")},
        RefusedCase{"CrashesTheReader", [](const QString &folder) { return JetFixtures::crashing(folder); },
                    QStringLiteral(" is a damaged Jet (Access) database: its structure is broken (the reader "
                                   "crashed on it). Nothing was imported.")},
        RefusedCase{"Password",
                    [](const QString &folder) {
                        return JetFixtures::withPassword(folder, QStringLiteral("rich-site.jet4.mdb"),
                                                         QStringLiteral("locked.mdb"));
                    },
                    QStringLiteral(" is protected by a database password. Remove the password in Access, then "
                                   "import the file again.")}),
    [](const ::testing::TestParamInfo<RefusedCase> &info) { return std::string(info.param.name); });

// A working copy another program holds locked is said to be so, with what
// to do about it; nothing is written.
TEST_F(JetOpen, AWorkingCopyLockedByAnotherProgramIsToldWithAdvice)
{
    const QString target = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("target.mdb"));
    const auto before = allRows(target);
    // Writing locked out, and reading as well.
    for (const QString &lock : {QStringLiteral("BEGIN IMMEDIATE"), QStringLiteral("BEGIN EXCLUSIVE")}) {
        Database other(target);
        ASSERT_TRUE(other.exec(lock));
        ASSERT_TRUE(other.exec(QStringLiteral("DELETE FROM Rev")));
        JetImport::Result result;
        {
            Database db(target);
            result = JetImport::importFile(JetFixtures::path(QStringLiteral("rich-site.jet4.mdb")), db);
        }
        EXPECT_EQ(result.outcome, JetImport::Outcome::Locked) << lock.toStdString();
        EXPECT_EQ(JetImport::refusal(QStringLiteral("site.mdb"), result),
                  QStringLiteral("site.mdb\r\n could not be imported: another program has the working copy open and "
                                 "locked. Close the other program (or wait until it has finished), then open the file "
                                 "again."));
        ASSERT_TRUE(other.rollback());
    }
    EXPECT_EQ(allRows(target), before);
}

// Tables given to the import directly, made from our own file of the same
// configuration, then changed one way each.
JetReader::Contents contentsOf(const QString &file)
{
    Database db(file, Database::Mode::ReadOnly);
    JetReader::Contents contents;
    contents.format = JetReader::Format::Jet4;
    for (const QString &name : db.tables()) {
        JetReader::Table table;
        table.name = name;
        const auto types = db.rows(QStringLiteral("SELECT name, type FROM pragma_table_info(?) ORDER BY cid"), {name});
        for (const QVariantList &column : types.value_or(QList<QVariantList>{}))
            table.columns.append({column[0].toString(), column[1].toString().startsWith(QLatin1String("TEXT"))
                                                            ? JetReader::ColumnType::Text
                                                            : JetReader::ColumnType::Integer});
        table.rows = db.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::quoted(name)))
                         .value_or(QList<QVariantList>{});
        contents.tables.append(table);
    }
    return contents;
}

JetReader::Table &tableOf(JetReader::Contents &contents, const QString &name)
{
    for (JetReader::Table &table : contents.tables)
        if (table.name == name)
            return table;
    static JetReader::Table none;
    return none;
}

void swapColumns(JetReader::Table &table, int a, int b)
{
    table.columns.swapItemsAt(a, b);
    for (QVariantList &row : table.rows)
        row.swapItemsAt(a, b);
}

struct ShapeCase {
    const char *name;
    std::function<void(JetReader::Contents &)> change;
    QString reason; // "" when the import goes through
    // What the import holds that the file's rows do not (when it goes through).
    std::function<void(QMap<QString, QList<QVariantList>> &)> imported = {};
};

class JetShapes : public JetOpen, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(JetShapes, ColumnsByPositionByNameOrRefused)
{
    const QString rich = JetFixtures::path(QStringLiteral("rich-site.sqlite.mdb"));
    JetReader::Contents contents = contentsOf(rich);
    GetParam().change(contents);
    const QString target = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("target.mdb"));
    const auto templateRows = allRows(target);
    JetImport::Result result;
    {
        Database db(target);
        result = JetImport::importContents(contents, db);
    }
    EXPECT_EQ(result.reason, GetParam().reason);
    if (GetParam().reason.isEmpty()) {
        EXPECT_EQ(result.outcome, JetImport::Outcome::Imported);
        auto expected = allRows(rich);
        // Tables the file lacks keep the template's rows.
        for (const QString &kept : {QStringLiteral("Rev"), QStringLiteral("Clocks")})
            if (tableOf(contents, kept).name.isEmpty())
                expected[kept] = templateRows[kept];
        if (GetParam().imported)
            GetParam().imported(expected);
        EXPECT_EQ(allRows(target), expected);
    } else {
        EXPECT_NE(result.outcome, JetImport::Outcome::Imported);
        EXPECT_EQ(allRows(target), templateRows); // all or nothing
    }
}

INSTANTIATE_TEST_SUITE_P(
    Changes, JetShapes,
    ::testing::Values(
        ShapeCase{"AsWritten", [](JetReader::Contents &) {}, {}},
        ShapeCase{"DayColumnsNamedOtherwise",
                  [](JetReader::Contents &c) {
                      auto &days = tableOf(c, QStringLiteral("SchedDays"));
                      for (int i = 1; i < days.columns.size(); ++i)
                          days.columns[i].name = QStringLiteral("Day%1").arg(i);
                  },
                  {}},
        ShapeCase{"NamedColumnsInAnotherOrder",
                  [](JetReader::Contents &c) { swapColumns(tableOf(c, QStringLiteral("ClockDef")), 0, 4); },
                  {}},
        ShapeCase{"WithoutRevisionOrClockCatalogue",
                  [](JetReader::Contents &c) {
                      c.tables.removeIf([](const JetReader::Table &t) {
                          return t.name == QLatin1String("Rev") || t.name == QLatin1String("Clocks");
                      });
                  },
                  {}},
        ShapeCase{"PositionalColumnsInAnotherOrder",
                  [](JetReader::Contents &c) { swapColumns(tableOf(c, QStringLiteral("Event")), 0, 1); },
                  QStringLiteral("the columns of the table Event are not in a configuration's order (StartTime "
                                 "stands at position 1, not 2)")},
        ShapeCase{"AColumnShort",
                  [](JetReader::Contents &c) {
                      auto &events = tableOf(c, QStringLiteral("Event"));
                      events.columns.removeLast();
                      for (QVariantList &row : events.rows)
                          row.removeLast();
                  },
                  QStringLiteral("the table Event has 19 columns where a configuration's has 20")},
        ShapeCase{"ANamedColumnMissing",
                  [](JetReader::Contents &c) {
                      tableOf(c, QStringLiteral("ClockDef")).columns[4].name = QStringLiteral("BCDType");
                  },
                  QStringLiteral("the table ClockDef has no column BCD_Type")},
        // An empty cell where ours requires a value stays empty (an empty
        // text) for the value check to list; the board count, without which
        // nothing opens, takes the most boards.
        ShapeCase{"EmptyCellsWhereAValueIsRequired",
                  [](JetReader::Contents &c) {
                      tableOf(c, QStringLiteral("Event")).rows[3][0] = QVariant();
                      tableOf(c, QStringLiteral("Config")).rows[0][0] = QVariant();
                  },
                  {},
                  [](QMap<QString, QList<QVariantList>> &rows) {
                      rows[QStringLiteral("Event")][3][0] = QString();
                      rows[QStringLiteral("Config")][0][0] = qint64(3);
                  }}),
    [](const ::testing::TestParamInfo<ShapeCase> &info) { return std::string(info.param.name); });
} // namespace
