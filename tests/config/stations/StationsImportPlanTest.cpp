// What an import would change, computed before anything is written: the
// changes in the programming windows' words, the ones a spreadsheet made
// flagged (on files LibreOffice Calc saved from our export), and the
// separators a spreadsheet writes.
#include "StationsCsvFixture.h"

#include "config/stations/StationsCsv.h"

#include <QDir>

using namespace Qt::StringLiterals;

namespace {
// Directory of the CSV fixtures, taken from the LINNET_STATIONS_DATA build definition; each test
// joins a file name onto it with QDir::filePath.
const QString kData = QStringLiteral(LINNET_STATIONS_DATA);

// Adds one helper to the CSV fixture: seeding the working copy with the stations the data files
// were made from, so the plan of each file can be checked against known table values.
class StationsImportPlanTest : public StationsCsvFixture {
protected:
    // The stations of data/exported.csv (data/README.md).
    void exportedStations()
    {
        // The working copy is reset before writing, so a loop that applies an import still starts
        // each file from the same six rows.
        freshWorkingCopy(0);
        Database db(ctx().paths.TempDbPath());
        // The values are ones a spreadsheet rewrites: leading zeros ("0035", "007"), a formula
        // ("=A1") and a number in exponent form ("1e5"). Station 5's values are left alone by the
        // spreadsheet, which is why no expected line names it.
        const QList<std::tuple<int, QString, QString>> stations = {
            {1, u"0035"_s, u"007"_s}, {2, u"2101"_s, u"0012"_s},       {3, u"12"_s, u"=A1"_s},
            {4, u"0400"_s, u"1e5"_s}, {5, u"51"_s, u"Front Office"_s}, {6, u"007"_s, u"Room 6"_s}};
        // Each write must succeed, or the comparison with the files would test a table that
        // differs from the one they were exported from.
        for (const auto &[station, archnum, clid] : stations)
            ASSERT_TRUE(ClidTable(db).write(station, archnum, clid));
    }
};
} // namespace

TEST_F(StationsImportPlanTest, WhatCalcDidToOurExportIsFlaggedWhateverTheSeparator)
{
    // One line per changed value, in station order, with the arch number before the caller ID.
    // Station 3's "=A1" arrives as "Station" (the word in the header cell the formula names), and
    // "1e5" arrives written out as "100000".
    const QStringList flagged = {
        u"Station 1: arch number \"0035\" \u2192 \"35\""_s,  u"Station 1: caller ID \"007\" \u2192 \"7\""_s,
        u"Station 2: caller ID \"0012\" \u2192 \"12\""_s,    u"Station 3: caller ID \"=A1\" \u2192 \"Station\""_s,
        u"Station 4: arch number \"0400\" \u2192 \"400\""_s, u"Station 4: caller ID \"1e5\" \u2192 \"100000\""_s,
        u"Station 6: arch number \"007\" \u2192 \"7\""_s,
    };
    // The same expected list for all three files means the separator changes nothing about which
    // values are read.
    for (const QString &name : {u"calc-default.csv"_s, u"calc-semicolon.csv"_s, u"calc-tab.csv"_s}) {
        SCOPED_TRACE(name.toStdString());
        // Reseeded on each pass because the accepted apply at the end of the pass writes the
        // file's values into the table.
        exportedStations();
        const QStringList before = table();
        StationsCsv csv(ctx());
        // planImport only reads and compares; the before/after table checks below rely on nothing
        // being written until apply.
        const StationsImportPlan plan = csv.planImport(QDir(kData).filePath(name));
        ASSERT_FALSE(plan.refused()) << plan.problems.join(u'\n').toStdString();
        EXPECT_EQ(plan.lines(), flagged) << "every change is one of Calc's";
        EXPECT_EQ(plan.flaggedCount(), flagged.size());
        // Index 0 is station 1's arch number (leading zeros lost) and index 3 is station 3's
        // caller ID (formula result), so flaggedLines is the plan's lines with a reason appended.
        EXPECT_TRUE(plan.flaggedLines().first().endsWith(
            u": the leading zeros are gone, as when a spreadsheet reads the text as a number"_s));
        EXPECT_TRUE(
            plan.flaggedLines().at(3).endsWith(u": this looks like the result of a formula a spreadsheet computed"_s));

        // Not applied unless accepted.
        const StationsCsv::Result refused = csv.apply(plan, false);
        EXPECT_FALSE(refused.applied);
        EXPECT_EQ(refused.problems, plan.flaggedLines());
        EXPECT_EQ(table(), before);
        EXPECT_FALSE(ctx().state.UnsavedChanges);
        EXPECT_TRUE(csv.apply(plan, true).applied);
        // Station 1 now holds the file's "35" and "7"; table() pads each column to a fixed width.
        EXPECT_EQ(table().at(0), u"1|35  |7              "_s);
    }
    // Our own export of the same stations changes nothing.
    exportedStations();
    // exported.csv holds exactly the table's values, so the plan is empty; this shows the flags
    // above come from Calc's rewriting, not from the export format.
    EXPECT_TRUE(StationsCsv(ctx()).planImport(QDir(kData).filePath(u"exported.csv"_s)).changes.isEmpty());
}

// Each case puts one caller ID in the table and a different one in the file, so the plan holds
// exactly one change, and checks whether that change is flagged. Near misses such as "0012" to
// "13" or "2.10" to "2.11" stay unflagged because the new value is not what a spreadsheet would
// make of the old one.
TEST_F(StationsImportPlanTest, OnlyChangesThatLookLikeASpreadsheetsAreFlagged)
{
    struct Case {
        QString from;
        QString to;
        bool flagged;
    };
    // Caller IDs, from the table's value to the file's.
    const QList<Case> cases = {
        {u"0"_s, u""_s, false},
        {u"000"_s, u"0"_s, true},
        {u"007"_s, u"Room 7"_s, false},
        {u"0012"_s, u"13"_s, false},
        {u"Desk"_s, u"#NAME?"_s, true},
        {u"Desk"_s, u"Err:502"_s, true},
        {u"Desk"_s, u"#REF!"_s, true},
        {u"=B2+1"_s, u"7"_s, true},
        {u"Desk"_s, u"1.23457E+13"_s, true},
        {u"1e5"_s, u"1e6"_s, true},
        {u"2.5E3"_s, u"2500"_s, true},
        {u"Desk 1"_s, u"Desk 2"_s, false},
        {u"#5"_s, u"# 5"_s, false},
        {u""_s, u"12"_s, false},
        // Numbers, dates and times in a spreadsheet's forms, in either locale,
        // and near misses that are the user's own edits.
        {u"1.5"_s, u"1,5"_s, true},
        {u"1,000"_s, u"1"_s, true},
        {u"2.10"_s, u"2.11"_s, false},
        {u"1,23"_s, u"123"_s, false},
        {u"12"_s, u"12 %"_s, false},
        {u"50 %"_s, u"0.5"_s, true},
        {u"€ 5"_s, u"5"_s, true},
        {u"(5)"_s, u"-6"_s, false},
        {u"1/2"_s, u"2026-01-02"_s, true},
        {u"1/2"_s, u"02-Jan"_s, true},
        {u"1/2/2026"_s, u"01/02/26"_s, true},
        {u"1/2"_s, u"01/03/26"_s, false},
        {u"1/2/2025"_s, u"01/02/26"_s, false},
        {u"1-2"_s, u"12"_s, false},
        {u"9:05"_s, u"09:05:00 AM"_s, true},
        {u"12:30"_s, u"00:30"_s, false},
        {u"Room 1 2"_s, u"Room 2 1"_s, false},
        {u"Desk"_s, u"Désk"_s, false},
        {u"Desk"_s, u"ZÃ¼rich"_s, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE((c.from + u" -> "_s + c.to).toStdString());
        // A fresh working copy per case, so only station 9 exists and the single expected change
        // is its caller ID.
        freshWorkingCopy(0);
        {
            // The braces close the Database before planImport opens the working copy itself.
            Database db(ctx().paths.TempDbPath());
            ASSERT_TRUE(ClidTable(db).write(9, u"9"_s, c.from));
        }
        // The arch number "9" matches the table, and the caller ID is quoted so that blanks,
        // commas and signs in the case reach the comparison as written.
        const QString csv =
            writeFile(u"one.csv"_s, "Station,Board,ArchNumber,CallerID\r\n9,0,\"9\",\"" + c.to.toUtf8() + "\"\r\n");
        const StationsImportPlan plan = StationsCsv(ctx()).planImport(csv);
        ASSERT_EQ(plan.changes.size(), 1) << plan.problems.join(u'\n').toStdString();
        // A non-empty flag marks the change as flagged; the flag text is printed when the
        // expectation fails.
        EXPECT_EQ(!plan.changes.first().flag.isEmpty(), c.flagged) << plan.changes.first().flag.toStdString();
    }
}

TEST_F(StationsImportPlanTest, TheSeparatorIsTheOneThatSplitsTheHeader)
{
    freshWorkingCopy(0);
    StationsCsv csv(ctx());
    // A comma inside a semicolon-separated text stays in the text.
    const StationsImportPlan semicolons =
        csv.planImport(writeFile(u"s.csv"_s, "Station;Board;ArchNumber;CallerID\n5;0;\"55\";\"Smith, Bob\"\n"));
    EXPECT_EQ(semicolons.lines(), (QStringList{u"Station 5: arch number \"\" \u2192 \"55\""_s,
                                               u"Station 5: caller ID \"\" \u2192 \"Smith, Bob\""_s}));
    // With tabs, a blank inside a value is no separator and blanks around it are dropped.
    const StationsImportPlan tabs =
        csv.planImport(writeFile(u"t.csv"_s, "Station\tBoard\tArchNumber\tCallerID\n5\t0\t 55 \tHall A\n"));
    EXPECT_EQ(tabs.lines(), (QStringList{u"Station 5: arch number \"\" \u2192 \"55\""_s,
                                         u"Station 5: caller ID \"\" \u2192 \"Hall A\""_s}));
    // A separator the header does not use is a bad line, not a guess.
    const StationsImportPlan mixed =
        csv.planImport(writeFile(u"m.csv"_s, "Station;Board;ArchNumber;CallerID\n5,0,\"55\",\"Hall\"\n"));
    EXPECT_EQ(mixed.problems, QStringList{u"line 2: a quotation mark is out of place"_s});
    const StationsImportPlan pipes =
        csv.planImport(writeFile(u"p.csv"_s, "Station|Board|ArchNumber|CallerID\n5|0|55|Hall\n"));
    EXPECT_EQ(pipes.problems, QStringList{u"line 1: the first line must be the header Station,Board,ArchNumber,"
                                          u"CallerID (separated by commas, semicolons or tabs)"_s});
}

TEST_F(StationsImportPlanTest, AFileThatIsNotUtf8IsReadAsWhatItIsOrRefused)
{
    // Station 9 holds "Café"; each file gives it the caller ID after the header line.
    struct Case {
        const char *name;
        QByteArray file;
        QStringList lines;    // the changes
        bool flagged;         // the change waits for the user's word
        QStringList problems; // refused
        bool noted;           // a note says how the file was read
    };
    // The header is plain ASCII, so it reads the same in any of the encodings tried.
    const QByteArray tabs = "Station\tBoard\tArchNumber\tCallerID\r\n";
    // Builds UTF-16 data: the byte-order mark FF FE followed by the string's code units as they
    // lie in memory.
    const auto utf16 = [](const QString &text) {
        return "\xFF\xFE" + QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
    };
    const QString held = u"Station 9: caller ID \"Caf\u00E9\" \u2192 "_s;
    // Latin-1 byte E9 reads as "é" and matches the table, so nothing changes but the note is
    // given. Byte 80 gives "€" when read as Windows-1252, so the change is flagged. UTF-16 with
    // its mark is read without a note. A file with a UTF-8 line and a Latin-1 line is refused.
    const QList<Case> cases = {
        {"Latin-1, unchanged", tabs + "9\t0\t9\tCaf\xE9\r\n", {}, false, {}, true},
        {"Windows-1252, changed",
         tabs + "9\t0\t9\tCaf\xE9 \x80\r\n",
         {held + u"\"Caf\u00E9 \u20AC\""_s},
         true,
         {},
         true},
        {"UTF-16 with its mark",
         utf16(u"Station\tBoard\tArchNumber\tCallerID\r\n9\t0\t9\tSe\u00F1or\r\n"_s),
         {held + u"\"Se\u00F1or\""_s},
         false,
         {},
         false},
        {"UTF-8 and Latin-1 mixed",
         tabs + "8\t0\t8\tZo\xC3\xAB\r\n9\t0\t9\tCaf\xE9\r\n",
         {},
         false,
         {u"line 3: the text is not UTF-8, but line 2 is: the file mixes two encodings; save it again as UTF-8"_s},
         false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        freshWorkingCopy(0);
        {
            Database db(ctx().paths.TempDbPath());
            ASSERT_TRUE(ClidTable(db).write(9, u"9"_s, u"Caf\u00E9"_s));
        }
        const StationsImportPlan plan = StationsCsv(ctx()).planImport(writeFile(u"e.csv"_s, c.file));
        EXPECT_EQ(plan.problems, c.problems);
        EXPECT_EQ(plan.lines(), c.lines);
        EXPECT_EQ(plan.flaggedCount() > 0, c.flagged);
        // The note is checked by its wording in the joined notes, not by its position.
        EXPECT_EQ(plan.notes.join(u' ').contains(u"it was read as Windows-1252"_s), c.noted);
    }
}
