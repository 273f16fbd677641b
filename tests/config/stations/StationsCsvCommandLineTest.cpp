// linnet-cli stations export and import on a configuration file.
#include "LargestConfiguration.h"
#include "Programs.h"
#include "StationsCsvFixture.h"

using namespace Qt::StringLiterals;

namespace {
class StationsCsvCommandLine : public StationsCsvFixture {
protected:
    CliRun stations(const QString &action, const QString &mdb, const QString &csv)
    {
        return runCli({u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, action, mdb, csv});
    }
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
    ASSERT_TRUE(makeLargest(mdb));
    const QString csv = folder.file(u"site.csv"_s);
    const CliRun exported = stations(u"export"_s, mdb, csv);
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    QByteArray text = readFile(csv);
    EXPECT_EQ(text.count("\r\n"), 97);

    text.replace("\"Room 5 East Win\"", "\"Lobby, \"\"A\"\"\"");
    writeFile(u"site.csv"_s, text);
    const CliRun imported = stations(u"import"_s, mdb, csv);
    ASSERT_EQ(imported.status, 0) << imported.err.toStdString();
    EXPECT_EQ(stationOf(mdb, 5), u"1005|Lobby, \"A\"     "_s);
    EXPECT_EQ(stationOf(mdb, 6), u"1006|Room 6 East Win"_s);
}

TEST_F(StationsCsvCommandLine, ARefusedCsvLeavesTheFileAsItWasAndPrintsItsProblems)
{
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    const QByteArray before = readFile(mdb);
    const QString csv = writeFile(u"bad.csv"_s, stationsCsv({{4, "3,0,\"1012\",\"\""}, {31, "30,1,\"1x\",\"\""}}));
    const CliRun run = stations(u"import"_s, mdb, csv);
    EXPECT_EQ(run.status, 8);
    // DEFAULT has no expansion boards: stations 25-72 of the file are refused too.
    EXPECT_TRUE(run.err.contains(u"\nline 31: station 30 is on expansion board 1, which this configuration does not "
                                 u"have\nline 31: the arch number \"1x\" may hold only the digits 0-9\n"_s))
        << run.err.toStdString();
    EXPECT_TRUE(
        run.err.contains(u"\nline 13: the arch number \"1012\" of station 12 conflicts with \"1012\" of station 3 "
                         u"(line 4)\n"_s))
        << run.err.toStdString();
    EXPECT_EQ(readFile(mdb), before);

    const CliRun missing = stations(u"import"_s, folder.file(u"none.mdb"_s), csv);
    EXPECT_EQ(missing.status, 5);
    const CliRun usage = stations(u"merge"_s, mdb, csv);
    EXPECT_EQ(usage.status, 2);
}

TEST_F(StationsCsvCommandLine, ADryRunPrintsTheChangesAndSpreadsheetChangesNeedAccepting)
{
    const QString mdb = folder.copyTemplate(u"DEFAULT"_s, u"site.mdb"_s);
    {
        Database db(mdb);
        ASSERT_TRUE(ClidTable(db).write(1, u"0035"_s, u"Front Office"_s));
    }
    const QByteArray before = readFile(mdb);
    const QString csv = writeFile(u"in.csv"_s, "Station;Board;ArchNumber;CallerID\n1;0;35;Office\n");
    const QString lines = u"Station 1: arch number \"0035\" \u2192 \"35\"\nStation 1: caller ID \"Front Office\" "
                          u"\u2192 \"Office\"\n"_s;
    const QString warning = u"warning: Station 1: arch number \"0035\" \u2192 \"35\": the leading zeros are gone, as "
                            u"when a spreadsheet reads the text as a number\n"_s;

    const CliRun dry =
        runCli({u"--app-dir"_s, folder.file(u"cli"_s), u"stations"_s, u"import"_s, u"--dry-run"_s, mdb, csv});
    EXPECT_EQ(dry.status, 0) << dry.err.toStdString();
    EXPECT_EQ(dry.out, lines + u"2 change(s); --dry-run: nothing was changed.\n"_s);
    EXPECT_EQ(dry.err, warning);
    EXPECT_EQ(readFile(mdb), before);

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
    EXPECT_EQ(stationOf(mdb, 1), u"35  |Office         "_s);
    EXPECT_EQ(stationOf(mdb, 2), u"    |               "_s);

    const CliRun again = stations(u"import"_s, mdb, csv);
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, csv + u" holds the stations of "_s + mdb + u"; nothing to change.\n"_s);
}
