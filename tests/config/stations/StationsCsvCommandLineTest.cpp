// linnet-cli stations export and import on a configuration file.
#include "LargestConfiguration.h"
#include "Programs.h"
#include "StationsCsvFixture.h"

#include <QElapsedTimer>

using namespace Qt::StringLiterals;

namespace {
// Test fixture that adds two helpers to StationsCsvFixture: one runs a stations action of the
// command-line tool on a configuration and a CSV, the other reads one station's stored values back
// from a configuration file.
class StationsCsvCommandLine : public StationsCsvFixture {
protected:
    // Builds the arguments as --app-dir <folder>/cli stations <action> <mdb> <csv>. Tests that
    // need an option such as --dry-run call runCli themselves, because the option must sit between
    // the action and the file names.
    CliRun stations(const QString &action, const QString &mdb, const QString &csv)
    {
        return runCli({u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, action, mdb, csv});
    }
    // Opens the configuration read-only and joins one station's archnum and clid_string with '|',
    // keeping the stored padding, as in "1005|Lobby, \"A\"     ". A failed query or a missing row
    // gives an empty string.
    static QString stationOf(const QString &mdb, int station)
    {
        Database db(mdb, Database::Mode::ReadOnly);
        const auto row = db.rows(u"SELECT archnum, clid_string FROM Clid WHERE clid_station = ?"_s, {station});
        return row && !row->isEmpty() ? row->first().value(0).toString() + u'|' + row->first().value(1).toString()
                                      : QString();
    }
};
} // namespace

TEST_F(StationsCsvCommandLine, ExportsAndImportsTheStationsOfAFile)
{
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    // After makeLargest the export holds the header plus one line per station, 96 in all, which is
    // why 97 CRLF line ends are expected.
    ASSERT_TRUE(makeLargest(mdb));
    const QString csv = folder.file(u"site.csv"_s);
    const CliRun exported = stations(u"export"_s, mdb, csv);
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    QByteArray text = readFile(csv);
    EXPECT_EQ(text.count("\r\n"), 97);

    // Puts a comma and doubled quotation marks into station 5's caller ID. CSV quoting doubles
    // each quotation mark inside a field, so the field reads back as Lobby, "A".
    text.replace("\"Room 5 East Win\"", "\"Lobby, \"\"A\"\"\"");
    writeFile(u"site.csv"_s, text);
    const CliRun imported = stations(u"import"_s, mdb, csv);
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    // Stored caller IDs are padded to 15 characters: Lobby, "A" has 10 characters, so 5 blanks
    // follow. Station 6's line was not edited and keeps its exported text, which already fills 15
    // characters.
    EXPECT_EQ(stationOf(mdb, 5), u"1005|Lobby, \"A\"     "_s);
    EXPECT_EQ(stationOf(mdb, 6), u"1006|Room 6 East Win"_s);
}

TEST_F(StationsCsvCommandLine, ARefusedCsvLeavesTheFileAsItWasAndPrintsItsProblems)
{
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    // The configuration's bytes are taken first so that the last check can show the refused import
    // wrote nothing.
    const QByteArray before = readFile(mdb);
    const QString csv = writeFile(u"bad.csv"_s, stationsCsv({{4, "3,0,\"1012\",\"\""}, {31, "30,1,\"1x\",\"\""}}));
    const CliRun run = stations(u"import"_s, mdb, csv);
    EXPECT_EQ(run.status, 8);
    // DEFAULT has no expansion boards: stations 25-72 of the file are refused too.
    EXPECT_TRUE(run.err.contains(u"\nline 31: station 30 is on expansion board 1, which this configuration does not "
                                 u"have\nline 31: the arch number \"1x\" may hold only the digits 0-9\n"_s))
        << run.err.toStdString();
    // The conflict is reported on the later line, 13, and points back to the earlier station and
    // its line.
    EXPECT_TRUE(
        run.err.contains(u"\nline 13: the arch number \"1012\" of station 12 conflicts with \"1012\" of station 3 "
                         u"(line 4)\n"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFile(mdb), before);

    // A configuration path that does not exist gives status 5, and an unknown action such as merge
    // gives status 2.
    const CliRun missing = stations(u"import"_s, folder.file(u"none.mdb"_s), csv);
    EXPECT_EQ(missing.status, 5);
    const CliRun usage = stations(u"merge"_s, mdb, csv);
    EXPECT_EQ(usage.status, 2);
}

TEST_F(StationsCsvCommandLine, ADryRunPrintsTheChangesAndSpreadsheetChangesNeedAccepting)
{
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    {
        // The inner block ends the writable Database before the file's bytes are read and before
        // the tool opens the file.
        Database db(mdb);
        // Station 1 starts with the zero-padded 0035. The CSV below gives 35, the form a
        // spreadsheet writes when it reads the text as a number, and that is what raises the
        // warning.
        ASSERT_TRUE(ClidTable(db).write(1, u"0035"_s, u"Front Office"_s));
    }
    const QByteArray before = readFile(mdb);
    // The file is separated by semicolons, ends its lines with LF alone and leaves its values
    // unquoted, yet it is still accepted as a stations CSV.
    const QString csv = writeFile(u"in.csv"_s, "Station;Board;ArchNumber;CallerID\n1;0;35;Office\n");
    const QString lines = u"Station 1: arch number \"0035\" \u2192 \"35\"\nStation 1: caller ID \"Front Office\" "
                          u"\u2192 \"Office\"\n"_s;
    const QString warning = u"warning: Station 1: arch number \"0035\" \u2192 \"35\": the leading zeros are gone, as "
                            u"when a spreadsheet reads the text as a number\n"_s;

    const CliRun dry =
        runCli({u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, u"import"_s, u"--dry-run"_s, mdb, csv});
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    // A dry run lists both changes on stdout and counts them, prints the leading-zeros warning on
    // stderr and exits 0, while the configuration's bytes stay the same.
    EXPECT_EQ(dry.out, lines + u"2 change(s); --dry-run: nothing was changed.\n"_s);
    EXPECT_EQ(dry.err, warning);
    EXPECT_EQ(readFile(mdb), before);

    // Without --accept-changes, the one flagged change blocks the whole import with status 8. The
    // caller-ID change is not flagged, but it is not applied either.
    const CliRun refused = stations(u"import"_s, mdb, csv);
    EXPECT_EQ(refused.status, 8);
    EXPECT_TRUE(
        refused.err.startsWith(warning + u"1 change(s) look like a spreadsheet's doing; nothing was imported."_s))
        << refused.err.toStdString();
    EXPECT_EQ(readFile(mdb), before);

    const CliRun accepted =
        runCli({u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, u"import"_s, u"--accept-changes"_s, mdb, csv});
    EXPECT_EQ(accepted.status, 0) << accepted.err.toStdString();
    EXPECT_EQ(accepted.out, lines + u"Imported 2 change(s) of "_s + csv + u" into "_s + mdb + u'\n');
    // Station 1 now holds 35 padded to four characters and Office padded to 15. Station 2 is still
    // four and fifteen blanks, so only station 1 was written.
    EXPECT_EQ(stationOf(mdb, 1), u"35  |Office         "_s);
    EXPECT_EQ(stationOf(mdb, 2), u"    |               "_s);

    // Importing the same file again finds no difference, so it succeeds without --accept-changes:
    // nothing is left to flag.
    const CliRun again = stations(u"import"_s, mdb, csv);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, csv + u" holds the stations of "_s + mdb + u"; nothing to change.\n"_s);
}

TEST_F(StationsCsvCommandLine, ConflictsTheFileHeldAreNotesAndOnesItBringsWaitForClearConflicts)
{
    // A conflict the configuration already holds, where 035 begins 0350, is only reported as a
    // note. It does not block the import.
    const QString note = u"note: Station 35: arch number \"035\" already conflicts with existing Arch Numbers: station "
                         u"50 \"0350\"; the import leaves them as they are\n"_s;
    const QString zeros =
        u"warning: Station 1: arch number \"0012\" \u2192 \"12\": the leading zeros are gone, as when "
        u"a spreadsheet reads the text as a number\n"_s;
    // The edit gives station 50 the number 0351, which begins with station 35's 035. This conflict
    // comes from the file, so it refuses the import unless --clear-conflicts is given.
    const QString conflict =
        u"conflict: Station 50: arch number \"0351\" conflicts with existing Arch Numbers: station 35 \"035\"\n"_s;
    const QString conflictRefusal =
        u"1 arch number(s) of the file conflict with existing Arch Numbers; nothing was imported. Correct the file, or "
        u"give --clear-conflicts to save the file's Arch Numbers and delete Arch Numbers for conflicting stations.\n"_s;
    // Both conflict cases plan the same two arch-number changes: station 35's number is deleted
    // and station 50 gets the file's number.
    const QString conflictChanges =
        u"Station 35: arch number \"035\" \u2192 \"\"\nStation 50: arch number \"0350\" \u2192 \"0351\"\n"_s;
    struct Case {
        const char *name;
        QList<QPair<QByteArray, QByteArray>> edits; // on the unchanged export
        QStringList options;
        int status;
        QString out; // %1 stands for the CSV file, %2 for the configuration
        QString err;
        QString station35; // archnum afterwards
        QString station50;
    };
    // In the several-bad-lines case, giving both options still does not let a file with line
    // problems through. Every problem is listed, the warning and note follow, and the status is 8.
    const QList<Case> cases = {
        {"the unchanged export",
         {},
         {},
         0,
         u"%1 holds the stations of %2; nothing to change.\n"_s,
         note,
         u"035 "_s,
         u"0350"_s},
        {"zeros dropped elsewhere",
         {{"\n1,0,\"0012\"", "\n1,0,\"12\""}},
         {u"--accept-changes"_s},
         0,
         u"Station 1: arch number \"0012\" \u2192 \"12\"\nImported 1 change(s) of %1 into %2\n"_s,
         zeros + note,
         u"035 "_s,
         u"0350"_s},
        {"several bad lines",
         {{"\n1,0,\"0012\"", "\n1,0,\"12\""}, {"\n2,0,\"\"", "\n2,0,\"2x\""}, {"\n3,0,", "\n3,9,"}},
         {u"--accept-changes"_s, u"--clear-conflicts"_s},
         8,
         {},
         u"%1 was refused; nothing was imported:\nline 3: the arch number \"2x\" may hold only the digits 0-9\nline 4: "
         u"station 3 is on board 0, not \"9\"\n"_s +
             zeros + note,
         u"035 "_s,
         u"0350"_s},
        {"a conflict the file brings",
         {{"\n50,2,\"0350\"", "\n50,2,\"0351\""}},
         {u"--accept-changes"_s},
         8,
         conflictChanges,
         conflict + conflictRefusal,
         u"035 "_s,
         u"0350"_s},
        {"a conflict the file brings, the user's choice given",
         {{"\n50,2,\"0350\"", "\n50,2,\"0351\""}},
         {u"--clear-conflicts"_s},
         0,
         conflictChanges + u"Imported 2 change(s) of %1 into %2\n"_s,
         conflict,
         u"    "_s,
         u"0351"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from its own fresh copy, so the import of one case cannot reach the
        // next.
        const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
        {
            Database db(mdb);
            // System_Config holds the expansion-board count, as in freshWorkingCopy. With 2,
            // stations 35 and 50 sit on existing boards 1 and 2.
            ASSERT_TRUE(db.exec(u"UPDATE Config SET System_Config = 2"_s));
            ClidTable stations(db);
            // 0012 sets up the leading-zeros case, and 035 and 0350 conflict with each other
            // before any import.
            ASSERT_TRUE(stations.write(1, u"0012"_s, u"Desk"_s));
            ASSERT_TRUE(stations.write(35, u"035"_s, u"Lobby"_s));
            ASSERT_TRUE(stations.write(50, u"0350"_s, u"Hall"_s));
        }
        const QString csv = folder.file(u"site.csv"_s);
        ASSERT_EQ(stations(u"export"_s, mdb, csv).status, 0);
        QByteArray text = readFile(csv);
        for (const auto &[from, to] : c.edits) {
            // Each edit must match exactly once, so a replacement can neither miss nor hit several
            // lines. The leading \n ties the match to the start of a line.
            ASSERT_EQ(text.count(from), 1) << from.toStdString();
            text.replace(from, to);
        }
        writeFile(u"site.csv"_s, text);

        const CliRun run = runCli(QStringList{u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, u"import"_s} +
                                  c.options + QStringList{mdb, csv});
        EXPECT_EQ(run.status, c.status) << run.err.toStdString();
        // Replaces %1 and %2 in the expected texts with this run's actual CSV and configuration
        // paths.
        const auto named = [&](QString text) { return text.replace(u"%1"_s, csv).replace(u"%2"_s, mdb); };
        EXPECT_EQ(run.out, named(c.out));
        EXPECT_EQ(run.err, named(c.err));
        // left(4) takes the padded four-character arch number from "archnum|clid", and mid(5)
        // skips past it and the bar to reach the caller ID.
        EXPECT_EQ(stationOf(mdb, 35).left(4), c.station35);
        EXPECT_EQ(stationOf(mdb, 50).left(4), c.station50);
        EXPECT_EQ(stationOf(mdb, 35).mid(5), u"Lobby          "_s) << "a deletion leaves the caller ID";
    }
}

TEST_F(StationsCsvCommandLine, ValuesASpreadsheetReTypedAreImportedOnlyWithAcceptChanges)
{
    // Caller IDs as the configuration holds them, and as a spreadsheet writes
    // them back (default settings, "special numbers", a UTF-8 file opened as
    // Latin-1); the last is an ordinary edit.
    struct Case {
        int station;
        QString held;
        QByteArray written;
        QString why; // how the warning's reason ends; empty: no warning
    };
    const QList<Case> cases = {
        {1, u"2.10"_s, "2.1", u"as a number"_s},
        {2, u"+44"_s, "44", u"as a number"_s},
        {3, u"1,234"_s, "1234", u"as a number"_s},
        {4, u"0.50"_s, "0.5", u"as a number"_s},
        {5, u"1/2"_s, "01/02/26", u"as a date"_s},
        {6, u"12:30"_s, "12:30:00 PM", u"as a time"_s},
        {7, u"50%"_s, "50.00%", u"as a percentage"_s},
        {8, u"(5)"_s, "-5", u"as an amount"_s},
        {9, u"$5"_s, "5.00", u"as money"_s},
        {10, u"Caf\u00E9"_s, "Caf\xC3\x83\xC2\xA9", u"as Windows-1252 or Latin-1"_s},
        {11, u"Desk"_s, "Front desk", {}},
    };
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    // Every line is tab-separated with a CRLF end, board 0 and an empty arch number, so the caller
    // ID is the only field that can differ.
    QByteArray text = "Station\tBoard\tArchNumber\tCallerID\r\n";
    {
        Database db(mdb);
        for (const Case &c : cases) {
            // Each station is stored with no arch number and the held caller ID, which makes
            // exactly one caller-ID change per line.
            ASSERT_TRUE(ClidTable(db).write(c.station, {}, c.held));
            text += QByteArray::number(c.station) + "\t0\t\t" + c.written + "\r\n";
        }
    }
    const QByteArray before = readFile(mdb);
    const QString csv = writeFile(u"retyped.csv"_s, text);

    // The plain import is refused because ten of the eleven changes carry a reason. The eleventh,
    // Desk → Front desk, is listed but not flagged.
    const CliRun refused = stations(u"import"_s, mdb, csv);
    EXPECT_EQ(refused.status, 8);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.station);
        // Builds the change line as it is printed, from the held text to the written bytes read as
        // UTF-8, as in Station 2: caller ID "+44" → "44".
        const QString line =
            u"Station %1: caller ID \"%2\" \u2192 \"%3\""_s.arg(c.station).arg(c.held, QString::fromUtf8(c.written));
        EXPECT_TRUE(refused.out.contains(line + u'\n')) << refused.out.toStdString();
        // A warning is that same line after "warning: " and followed by a reason. Whether it
        // appears must match whether the case gives a reason.
        const qsizetype warning = refused.err.indexOf(u"warning: "_s + line + u": "_s);
        EXPECT_EQ(warning >= 0, !c.why.isEmpty()) << refused.err.toStdString();
        if (warning >= 0) {
            // The warning's own line is cut out so that endsWith checks only its reason, for
            // example "as a date" for 1/2 → 01/02/26.
            EXPECT_TRUE(refused.err.sliced(warning).section(u'\n', 0, 0).endsWith(c.why)) << refused.err.toStdString();
        }
    }
    // Ten cases carry a reason, so ten changes are counted. The leading newline makes the count
    // start its own line.
    EXPECT_TRUE(refused.err.contains(u"\n10 change(s) look like a spreadsheet's doing; nothing was imported."_s))
        << refused.err.toStdString();
    EXPECT_EQ(readFile(mdb), before);

    const CliRun accepted =
        runCli({u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, u"import"_s, u"--accept-changes"_s, mdb, csv});
    EXPECT_EQ(accepted.status, 0) << accepted.err.toStdString();
    // Once accepted, every station holds exactly the bytes the spreadsheet wrote, read as UTF-8
    // and padded to 15 characters, including the ordinary edit.
    for (const Case &c : cases)
        EXPECT_EQ(stationOf(mdb, c.station), u"    |"_s + QString::fromUtf8(c.written).leftJustified(15));
}

TEST_F(StationsCsvCommandLine, AHugeFileOrFieldIsRefusedAtOnceAndNeverEchoedWhole)
{
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    const QByteArray before = readFile(mdb);
    const QByteArray header = "Station,Board,ArchNumber,CallerID\r\n";
    // Makes one line for station 1 on board 0, with the given arch number and the caller ID Desk.
    const auto line = [](const QByteArray &archnum) { return "1,0,\"" + archnum + "\",\"Desk\"\r\n"; };
    QString hundredProblems;
    for (int i = 2; i <= 101; ++i)
        hundredProblems += u"line %1: 1 fields where 4 are expected\n"_s.arg(i);
    struct Case {
        const char *name;
        QByteArray data; // after the header line
        QString problems;
    };
    // Ten MB is above the 1048576-byte limit. The million-and-one-character field, with the header
    // and its quoting, stays just under that limit, so the file is parsed and its value shortened.
    const QList<Case> cases = {
        // Beyond any stations file: refused before it is parsed.
        {"a 10 MB field", line(QByteArray(10 * 1024 * 1024, '7')),
         u"%1 is too large for a stations file: more than 1048576 bytes (1 MB)\n"_s},
        // Within the file's limit: the value is quoted up to 40 characters.
        {"a field of a million characters", line(QByteArray(999'999, '7') + 'x'),
         u"line 2: the arch number \""_s + QString(40, u'7') + u"\u2026\" may hold only the digits 0-9\n"_s},
        {"300000 bad lines", QByteArray(300'000, '1').replace("1", "1\n"),
         hundredProblems + u"and 299900 more problems\n"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The header is put first so that parsing reaches the data lines, and huge.csv is
        // rewritten for each case.
        const QString csv = writeFile(u"huge.csv"_s, header + c.data);
        QElapsedTimer timer;
        timer.start();
        const CliRun run = stations(u"import"_s, mdb, csv);
        // Minutes before in the tool; well under a second now, given room for a busy machine.
        EXPECT_LT(timer.elapsed(), 10'000);
        EXPECT_EQ(run.status, 8);
        EXPECT_EQ(run.err, csv + u" was refused; nothing was imported:\n"_s + c.problems.arg(csv));
        EXPECT_EQ(readFile(mdb), before);
    }
}
