// The stations' CSV export and import on the working database: the exact
// round trip, the checks of every line (nothing applied when one fails), and
// texts holding the CSV's own quoting characters.
#include "StationsCsvFixture.h"

#include "LargestConfiguration.h"
#include "config/stations/StationsCsv.h"

using namespace Qt::StringLiterals;

namespace {
using StationsCsvFile = StationsCsvFixture;
} // namespace

TEST_F(StationsCsvFile, RoundTripOfTheLargestConfigurationIsExact)
{
    freshWorkingCopy(3);
    ASSERT_TRUE(makeLargest(ctx().paths.TempDbPath()));
    const QStringList largest = table();
    const QString first = folder.file(u"first.csv"_s);
    ASSERT_TRUE(StationsCsv(ctx()).exportTo(first).applied);
    const QByteArray written = readFile(first);
    EXPECT_TRUE(written.startsWith("Station,Board,ArchNumber,CallerID\r\n"
                                   "1,0,\"1001\",\"Room 1 East Win\"\r\n"));
    EXPECT_TRUE(written.endsWith("96,3,\"1096\",\"Room 96 East Wi\"\r\n"));
    EXPECT_EQ(written.count("\r\n"), 97);

    freshWorkingCopy(3);
    ASSERT_NE(table(), largest);
    const StationsCsv::Result imported = importAll(first);
    EXPECT_TRUE(imported.applied) << imported.problems.join(u'\n').toStdString();
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(table(), largest);

    const QString second = folder.file(u"second.csv"_s);
    ASSERT_TRUE(StationsCsv(ctx()).exportTo(second).applied);
    EXPECT_EQ(readFile(second), written);
}

TEST_F(StationsCsvFile, OneBadLineAppliesNothingAndNamesTheLine)
{
    struct Case {
        const char *name;
        int line;
        QByteArray text;
        QStringList problems;
    };
    const QList<Case> cases = {
        {"unknown station",
         31,
         "97,1,\"1030\",\"Room 30\"",
         {u"line 31: \"97\" is not a station number from 1 to 96"_s}},
        {"station twice", 31, "29,1,\"1030\",\"Room 30\"", {u"line 31: station 29 is also on line 30"_s}},
        {"field missing", 31, "30,1,\"1030\"", {u"line 31: 3 fields where 4 are expected"_s}},
        {"wrong board", 31, "30,2,\"1030\",\"Room 30\"", {u"line 31: station 30 is on board 1, not \"2\""_s}},
        {"board absent",
         81,
         "80,3,\"\",\"Far end\"",
         {u"line 81: station 80 is on expansion board 3, which this configuration does not have"_s}},
        {"letters in number",
         31,
         "30,1,\"10a0\",\"Room 30\"",
         {u"line 31: the arch number \"10a0\" may hold only the digits 0-9"_s}},
        {"number too long",
         31,
         "30,1,\"10300\",\"Room 30\"",
         {u"line 31: the arch number \"10300\" is longer than 4 digits"_s}},
        {"equal numbers",
         31,
         "30,1,\"1001\",\"Room 30\"",
         {u"line 31: the arch number \"1001\" of station 30 conflicts with \"1001\" of station 1 (line 2)"_s}},
        {"16 characters",
         31,
         "30,1,\"1030\",\"Sixteen chars ab\"",
         {u"line 31: the caller-ID text is 16 characters long; 15 at most"_s}},
        {"outside Windows-1252",
         31,
         "30,1,\"1030\",\"Room \xE2\x98\x8E\"",
         {u"line 31: the caller-ID text holds the character \"\u260E\" (U+260E), which the controller cannot show"_s}},
        {"not UTF-8", 31, "30,1,\"1030\",\"Caf\xE9\"", {u"line 31: the text is not UTF-8"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWorkingCopy(2);
        const QStringList before = table();
        const QString csv = writeFile(u"bad.csv"_s, stationsCsv({{c.line, c.text}}));
        const StationsCsv::Result result = importAll(csv);
        EXPECT_FALSE(result.applied);
        EXPECT_EQ(result.problems, c.problems);
        EXPECT_EQ(table(), before);
        EXPECT_FALSE(ctx().state.UnsavedChanges);
    }

    // The same file without the bad line is taken, boards and all.
    freshWorkingCopy(2);
    const StationsCsv::Result good = importAll(writeFile(u"good.csv"_s, stationsCsv()));
    EXPECT_TRUE(good.applied) << good.problems.join(u'\n').toStdString();
    EXPECT_EQ(table().at(29), u"30|1030|Room 30        "_s);
}

TEST_F(StationsCsvFile, ConflictsAmongTheImportedNumbersAreFoundWhateverTheTableHeld)
{
    // Station 5 keeps 12 in the table, but the file gives it 7: the file's
    // 123 for station 9 then conflicts only with station 2's 1.
    freshWorkingCopy(3);
    {
        Database db(ctx().paths.TempDbPath());
        ASSERT_TRUE(db.exec(u"UPDATE Clid SET archnum = '12  ' WHERE clid_station = 5"_s));
    }
    QMap<int, QByteArray> lines;
    for (int line = 2; line <= 97; ++line)
        lines[line] = QByteArray::number(line - 1) + ',' + QByteArray::number((line - 2) / 24) + ",\"\",\"\"";
    lines[3] = "2,0,\"1\",\"\"";
    lines[6] = "5,0,\"7\",\"\"";
    lines[10] = "9,0,\"123\",\"\"";
    const StationsCsv::Result result = importAll(writeFile(u"c.csv"_s, stationsCsv(lines)));
    EXPECT_FALSE(result.applied);
    EXPECT_EQ(
        result.problems,
        QStringList{u"line 10: the arch number \"123\" of station 9 conflicts with \"1\" of station 2 (line 3)"_s});
}

TEST_F(StationsCsvFile, QuotesCommasAndNewlinesInsideTextsAreReadRight)
{
    freshWorkingCopy(3);
    // A spreadsheet's byte-order mark, quotes doubled, a comma, values without
    // quotation marks and blanks around them.
    const QString good = writeFile(u"good.csv"_s, "\xEF\xBB\xBF" + stationsCsv({
                                                                       {2, "1,0,\"9\",\"Smith, \"\"Bob\"\"\""},
                                                                       {3, "2 , 0 ,  22 ,  O'Hara Zo\xC3\xAB  "},
                                                                   }));
    const StationsCsv::Result imported = importAll(good);
    ASSERT_TRUE(imported.applied) << imported.problems.join(u'\n').toStdString();
    EXPECT_EQ(table().at(0), u"1|9   |Smith, \"Bob\"   "_s);
    EXPECT_EQ(table().at(1), u"2|22  |O'Hara Zo\u00EB     "_s);

    // A quoted line break stays inside its text, so the lines after it keep
    // their numbers; the controller cannot show it, so the line is refused.
    freshWorkingCopy(3);
    const QStringList before = table();
    const QString bad = writeFile(u"bad.csv"_s, stationsCsv({
                                                    {3, "2,0,\"2\",\"Line one\r\ntwo\""},
                                                    {4, "3,9,\"3\",\"\""},
                                                }));
    const StationsCsv::Result refused = importAll(bad);
    EXPECT_FALSE(refused.applied);
    EXPECT_EQ(refused.problems,
              (QStringList{u"line 3: the caller-ID text holds the character U+000D, which the controller cannot show"_s,
                           u"line 5: station 3 is on board 0, not \"9\""_s}));
    EXPECT_EQ(table(), before);
}

TEST_F(StationsCsvFile, APartialFileChangesOnlyItsStationsAndIsCheckedAgainstTheRest)
{
    freshWorkingCopy(3);
    ASSERT_TRUE(importAll(writeFile(u"all.csv"_s, stationsCsv())).applied);
    const QStringList before = table();
    const QByteArray header = "Station,Board,ArchNumber,CallerID\r\n";

    // Station 3 keeps its text, station 50 loses its number.
    const QString partial = writeFile(u"partial.csv"_s, header + "3,0,\"33\",\"Room 3\"\r\n50,2,\"\",\"Hall\"\r\n");
    StationsCsv csv(ctx());
    const StationsImportPlan plan = csv.planImport(partial);
    ASSERT_FALSE(plan.refused()) << plan.problems.join(u'\n').toStdString();
    EXPECT_EQ(plan.lines(), (QStringList{u"Station 3: arch number \"1003\" \u2192 \"33\""_s,
                                         u"Station 50: arch number \"1050\" \u2192 \"\""_s,
                                         u"Station 50: caller ID \"Room 50\" \u2192 \"Hall\""_s}));
    ASSERT_TRUE(csv.apply(plan, false).applied);
    QStringList expected = before;
    expected[2] = u"3|33  |Room 3         "_s;
    expected[49] = u"50|    |Hall           "_s;
    EXPECT_EQ(table(), expected);

    // The conflict rule holds on the table as the import leaves it: station
    // 7 keeps 1007, which the file's 100 for station 8 would make unreachable.
    freshWorkingCopy(3);
    ASSERT_TRUE(importAll(writeFile(u"all.csv"_s, stationsCsv())).applied);
    const StationsImportPlan conflicting = csv.planImport(writeFile(u"c.csv"_s, header + "8,0,\"100\",\"\"\r\n"));
    ASSERT_EQ(conflicting.problems.size(), 8) << "1001-1007 and 1009 begin with 100";
    EXPECT_EQ(conflicting.problems.first(), u"line 2: the arch number \"100\" of station 8 conflicts with \"1001\" of "
                                            u"station 1, which the file does not list"_s);
    EXPECT_FALSE(csv.apply(conflicting, true).applied);
    EXPECT_EQ(table(), before);

    // A file that changes nothing writes nothing and leaves the configuration unchanged.
    ctx().state.UnsavedChanges = false;
    const StationsImportPlan same = csv.planImport(writeFile(u"same.csv"_s, stationsCsv()));
    EXPECT_TRUE(same.changes.isEmpty());
    EXPECT_FALSE(csv.apply(same, false).applied);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

TEST_F(StationsCsvFile, AFileThatIsNotTheStationsCsvIsRefusedAsAWhole)
{
    const QByteArray header = "Station,Board,ArchNumber,CallerID\r\n";
    const QList<std::tuple<const char *, QByteArray, QString>> cases = {
        {"empty", "", u"line 1: the file is empty; it must begin with the line Station,Board,ArchNumber,CallerID"_s},
        {"no header", "1,0,\"1\",\"\"\r\n",
         u"line 1: the first line must be the header Station,Board,ArchNumber,CallerID (separated by commas, "
         u"semicolons or tabs)"_s},
        {"quote inside a text", header + "1,0,\"1\",\"\"\r\n2,0,12\"3,\"\"\r\n",
         u"line 3: a quotation mark is out of place"_s},
        {"text after its closing quote", header + "\r\n1,0,\"1\"2,\"\"\r\n",
         u"line 3: a quotation mark is out of place"_s},
        {"quote never closed", header + "1,0,\"1\",\"\"\r\n2,0,\"2\",\"open\r\n\r\n",
         u"line 3: a quoted text is not closed"_s},
    };
    for (const auto &[name, text, problem] : cases) {
        SCOPED_TRACE(name);
        freshWorkingCopy(3);
        const StationsCsv::Result result = importAll(writeFile(u"x.csv"_s, text));
        EXPECT_FALSE(result.applied);
        EXPECT_EQ(result.problems, QStringList{problem});
    }
    freshWorkingCopy(3);
    const StationsCsv::Result missing = importAll(folder.file(u"none.csv"_s));
    EXPECT_FALSE(missing.applied);
    ASSERT_EQ(missing.problems.size(), 1);
    EXPECT_TRUE(missing.problems.first().startsWith(folder.file(u"none.csv"_s) + u" cannot be read"_s));
}
