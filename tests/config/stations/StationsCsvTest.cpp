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
    // Three expansion boards let all 96 stations hold numbers, which the largest configuration
    // fills.
    freshWorkingCopy(3);
    ASSERT_TRUE(makeLargest(ctx().paths.TempDbPath()));
    const QStringList largest = table();
    const QString first = folder.file(u"first.csv"_s);
    ASSERT_TRUE(StationsCsv(ctx()).exportTo(first).applied);
    const QByteArray written = readFile(first);
    EXPECT_TRUE(written.startsWith("Station,Board,ArchNumber,CallerID\r\n"
                                   "1,0,\"1001\",\"Room 1 East Win\"\r\n"));
    // Station 96's caller ID is the stored 15 characters, "Room 96 East Wi". Values are written
    // without their padding, as station 1's empty fields in another test show.
    EXPECT_TRUE(written.endsWith("96,3,\"1096\",\"Room 96 East Wi\"\r\n"));
    EXPECT_EQ(written.count("\r\n"), 97);

    // A fresh copy resets the table, so the import has real differences to apply, and ASSERT_NE
    // makes sure of that.
    freshWorkingCopy(3);
    ASSERT_NE(table(), largest);
    const StationsCsv::Result imported = importAll(first);
    EXPECT_TRUE(imported.applied) << imported.problems.join(u'\n').toStdString();
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_EQ(table(), largest);

    // Exporting the imported table again must give byte for byte the first export.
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
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Two expansion boards, so board 3 is absent, which is what the "board absent" case relies
        // on.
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
    // stationsCsv puts the empty stations 73 to 96 on board 3. The file is still taken with two
    // boards, so empty stations on an absent board pass.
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
        // Stores 12, padded to four characters, for station 5 directly in SQL.
        ASSERT_TRUE(db.exec(u"UPDATE Clid SET archnum = '12  ' WHERE clid_station = 5"_s));
    }
    QMap<int, QByteArray> lines;
    // Every line starts blank on its correct board, and then three lines are overwritten.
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
    // Doubled quotation marks become one and the comma stays in the text. Stored values are
    // padded: 9 to four characters, the caller ID to 15.
    EXPECT_EQ(table().at(0), u"1|9   |Smith, \"Bob\"   "_s);
    // The header after the byte-order mark is still recognised, blanks around unquoted values are
    // dropped, and O'Hara Zoë has 10 characters, so 5 blanks follow.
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
    // Only differences become changes. Station 3's caller ID already reads Room 3, so it has one
    // change, and station 50 has two.
    EXPECT_EQ(plan.lines(), (QStringList{u"Station 3: arch number \"1003\" \u2192 \"33\""_s,
                                         u"Station 50: arch number \"1050\" \u2192 \"\""_s,
                                         u"Station 50: caller ID \"Room 50\" \u2192 \"Hall\""_s}));
    // Applying succeeds without accepting flagged changes, since none of these changes is flagged.
    ASSERT_TRUE(csv.apply(plan, false).applied);
    QStringList expected = before;
    expected[2] = u"3|33  |Room 3         "_s;
    expected[49] = u"50|    |Hall           "_s;
    EXPECT_EQ(table(), expected);

    // The conflict rule holds on the table as the import leaves it: station
    // 7 keeps 1007, which the file's 100 for station 8 would make unreachable.
    // As in the editor, the file's number is saved only when the user chooses
    // to delete the conflicting ones.
    freshWorkingCopy(3);
    ASSERT_TRUE(importAll(writeFile(u"all.csv"_s, stationsCsv())).applied);
    // The new 100 begins eight stored numbers, 1001 to 1007 and 1009. Station 8's own 1008 is
    // replaced by the file, so it is not listed.
    const StationsImportPlan conflicting = csv.planImport(writeFile(u"c.csv"_s, header + "8,0,\"100\",\"\"\r\n"));
    EXPECT_TRUE(conflicting.problems.isEmpty()) << conflicting.problems.join(u'\n').toStdString();
    EXPECT_EQ(conflicting.conflictLines(),
              QStringList{u"Station 8: arch number \"100\" conflicts with existing Arch Numbers: station 1 \"1001\", "
                          u"station 2 \"1002\", station 3 \"1003\", station 4 \"1004\", station 5 \"1005\", station 6 "
                          u"\"1006\", station 7 \"1007\", station 9 \"1009\""_s});
    // Accepting flagged changes alone does not apply a plan that brings conflicts, and the table
    // stays as it was.
    EXPECT_FALSE(csv.apply(conflicting, true).applied);
    EXPECT_EQ(table(), before);

    // A file that changes nothing writes nothing and leaves the configuration unchanged.
    ctx().state.UnsavedChanges = false;
    const StationsImportPlan same = csv.planImport(writeFile(u"same.csv"_s, stationsCsv()));
    EXPECT_TRUE(same.changes.isEmpty());
    // A plan without changes reports that nothing was applied and leaves UnsavedChanges false.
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
    // Only the start of the message is compared: the path followed by "cannot be read".
    EXPECT_TRUE(missing.problems.first().startsWith(folder.file(u"none.csv"_s) + u" cannot be read"_s));
}

TEST_F(StationsCsvFile, OnlyConflictsTheImportBringsStopItAndEveryProblemIsListed)
{
    // Stations 35 and 50 conflict already, as a file received from a
    // controller may hold; the editor would not let anyone make that.
    const QString kept = u"Station 35: arch number \"035\" already conflicts with existing Arch Numbers: station 50 "
                         u"\"0350\"; the import leaves them as they are"_s;
    const QString zeros = u"Station 1: arch number \"0012\" \u2192 \"12\""_s;
    struct Case {
        const char *name;
        QMap<int, QByteArray> lines; // lines of the unchanged export replaced
        QStringList problems;
        QStringList changes;
        qsizetype flagged;
        QStringList conflicts;
        QStringList notes;
        QStringList after; // stations 1, 35 and 50 once everything is accepted
    };
    const QStringList unchanged = {u"0012"_s, u"035 "_s, u"0350"_s};
    // "Zeros dropped everywhere" makes 35 and 350 conflict within the file itself, which is a line
    // problem. "A conflict the file brings" flags nothing, but it deletes station 35's number once
    // conflicts are cleared.
    const QList<Case> cases = {
        {"the unchanged export", {}, {}, {}, 0, {}, {kept}, unchanged},
        {"zeros dropped elsewhere",
         {{2, "1,0,12,Desk"}},
         {},
         {zeros},
         1,
         {},
         {kept},
         {u"12  "_s, u"035 "_s, u"0350"_s}},
        {"zeros dropped everywhere",
         {{2, "1,0,12,Desk"}, {36, "35,1,35,Lobby"}, {51, "50,2,350,Hall"}},
         {u"line 51: the arch number \"350\" of station 50 conflicts with \"35\" of station 35 (line 36)"_s},
         {zeros, u"Station 35: arch number \"035\" \u2192 \"35\""_s,
          u"Station 50: arch number \"0350\" \u2192 \"350\""_s},
         3,
         {},
         {},
         unchanged},
        {"a conflict the file brings",
         {{51, "50,2,\"0351\",\"Hall\""}},
         {},
         {u"Station 35: arch number \"035\" \u2192 \"\""_s, u"Station 50: arch number \"0350\" \u2192 \"0351\""_s},
         0,
         {u"Station 50: arch number \"0351\" conflicts with existing Arch Numbers: station 35 \"035\""_s},
         {},
         {u"0012"_s, u"    "_s, u"0351"_s}},
        {"several bad lines",
         {{2, "1,0,12,Desk"}, {3, "2,0,\"2x\",\"\""}, {4, "3,1,\"3\",\"\""}, {5, "4,0,\"4\""}},
         {u"line 3: the arch number \"2x\" may hold only the digits 0-9"_s,
          u"line 4: station 3 is on board 0, not \"1\""_s, u"line 5: 3 fields where 4 are expected"_s},
         {zeros},
         1,
         {},
         {kept},
         unchanged},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWorkingCopy(3);
        {
            Database db(ctx().paths.TempDbPath());
            ClidTable stations(db);
            ASSERT_TRUE(stations.write(1, u"0012"_s, u"Desk"_s));
            ASSERT_TRUE(stations.write(35, u"035"_s, u"Lobby"_s));
            ASSERT_TRUE(stations.write(50, u"0350"_s, u"Hall"_s));
        }
        const QString exported = folder.file(u"exported.csv"_s);
        ASSERT_TRUE(StationsCsv(ctx()).exportTo(exported).applied);
        // Splitting on LF leaves each line's CR in place, so the replacements add it back. key - 1
        // turns a line number into a list index.
        QList<QByteArray> text = readFile(exported).split('\n');
        for (auto it = c.lines.begin(); it != c.lines.end(); ++it)
            text[it.key() - 1] = it.value() + '\r';
        const QString file = writeFile(u"in.csv"_s, text.join('\n'));
        const QStringList before = table();

        StationsCsv csv(ctx());
        const StationsImportPlan plan = csv.planImport(file);
        EXPECT_EQ(plan.problems, c.problems);
        EXPECT_EQ(plan.lines(), c.changes);
        EXPECT_EQ(plan.flaggedCount(), c.flagged);
        EXPECT_EQ(plan.conflictLines(), c.conflicts);
        EXPECT_EQ(plan.notes, c.notes);

        // Nothing is written before the user accepted what needs accepting.
        EXPECT_FALSE(csv.apply(plan, false, false).applied);
        EXPECT_EQ(table(), before);
        // Applied with both acceptances and its result ignored. Refused files and the unchanged
        // export keep all three numbers, as "after" expects.
        csv.apply(plan, true, true);
        const QStringList rows = table();
        // section(u'|', 1, 1) takes the padded arch numbers of stations 1, 35 and 50, found in
        // rows 0, 34 and 49.
        EXPECT_EQ((QStringList{rows.at(0).section(u'|', 1, 1), rows.at(34).section(u'|', 1, 1),
                               rows.at(49).section(u'|', 1, 1)}),
                  c.after);
        EXPECT_EQ(rows.at(34).section(u'|', 2), u"Lobby          "_s) << "a deletion leaves the caller ID";
    }
}
