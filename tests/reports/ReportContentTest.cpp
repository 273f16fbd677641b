/*
 * Checks what the reports say and how they print. grid() gets a report's content from the
 * fixture's printing(), lays out its body with ReportRenderer and reads each table row back as
 * "|"-joined cell text, so expected rows can be written as plain strings. The other tests print
 * reports to PDF, read the text back through the fixture's lines(), printedText() and pdfText(),
 * and skip under SKIP_WITHOUT_PDFTOTEXT. Tests that need data call fillKnownConfiguration() or
 * change tables through exec() before printing, because content is read from the database when
 * printed.
 */
#include "QtPrinters.h"
#include "ReportFixture.h"

#include "reports/ReportContent.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {
// Reads a cell's whole text. QTextCursor::selectedText marks a break between paragraphs with
// U+2029, so a cell of one paragraph compares as plain text.
QString cellText(const QTextTableCell &cell)
{
    QTextCursor c = cell.firstCursorPosition();
    // The anchor stays at the cell's first position while the cursor moves to the last, selecting
    // everything between them.
    c.setPosition(cell.lastCursorPosition().position(), QTextCursor::KeepAnchor);
    return c.selectedText();
}
} // namespace

// Extends the shared report fixture with a way to read a rendered report's tables back as text
// rows.
class ReportContentTest : public ReportFixture {
protected:
    // The report's table as laid out: one "|"-joined line per row (a group
    // line spans the row and is one cell).
    QStringList grid(int index)
    {
        QString error;
        const auto content = printing().content(index, &error);
        // EXPECT rather than ASSERT, because gtest's fatal assertions can only be used in
        // functions returning void; a failed build returns no rows, so the caller's comparison
        // fails too.
        EXPECT_TRUE(content) << error.toStdString();
        if (!content)
            return {};
        const ReportRenderer renderer(*content, {});
        const auto doc = renderer.body(nullptr);
        QStringList rows;
        // Only top-level frames that are tables are read; any other frame of the body is passed
        // over.
        for (QTextFrame *frame : doc->rootFrame()->childFrames()) {
            auto *table = qobject_cast<QTextTable *>(frame);
            if (!table)
                continue;
            for (int r = 0; r < table->rows(); ++r) {
                QStringList cells;
                // Stepping by the column span reads a spanned cell once. A caption spanning all
                // four columns of the events table gives one cell, so its row is "Schedule 1" with
                // no separators.
                for (int c = 0; c < table->columns(); c += table->cellAt(r, c).columnSpan())
                    cells << cellText(table->cellAt(r, c));
                rows << cells.join(u'|');
            }
        }
        return rows;
    }
};

TEST_F(ReportContentTest, EachReportShowsTheKnownConfigurationInWords)
{
    fillKnownConfiguration();
    // Fifteen separators between sixteen empty strings.
    const QString none = u"|||||||||||||||"_s; // 16 empty page-group cells, joined
    // marks({2, 7}) gives an empty cell, "X", four empty cells, "X", then nine empty cells, all
    // joined by "|".
    const auto marks = [](QList<int> groups) {
        QStringList cells;
        for (int g = 1; g <= 16; ++g)
            cells << (groups.contains(g) ? u"X"_s : QString());
        return cells.join(u'|');
    };
    const struct {
        int index;
        QStringList rows; // rows expected, in order (the heading row included)
    } cases[] = {
        {0,
         {u"Audio source / page group|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"_s, u"Background music|"_s + marks({2, 7}),
          u"Time tone|"_s + marks({1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16}),
          u"Emergency tone|"_s + marks({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})}},
        {1,
         {u"Dial code / page group|1|2|3|4|5|6|7|8|9|10|11|12|13|14|15|16"_s, u"50|"_s + none, u"51|"_s + marks({5}),
          u"52|"_s + none, u"53|"_s + none}},
        {2, {u"Description|Phone Number"_s, u"Main office|5551234"_s, u"North School|555 0199"_s}},
        {3,
         {u"Schedule|Sunday|Monday|Tuesday|Wednesday|Thursday|Friday|Saturday"_s, u"1||Active||||Active|"_s,
          u"2|||||||"_s, u"3|||||||"_s, u"4|||||||"_s, u"5|||||||"_s, u"6|||||||"_s}},
        {4,
         {u"Time|Relay|Duration|Page Groups"_s, u"Schedule 1"_s, u"06:15|Relay 4|5 sec|"_s,
          u"07:30|Relay 2|10 sec|1,3,16"_s, u"Schedule 2"_s, u"12:00|Relay 3|30 sec|1,4"_s}},
        {6,
         {u"Group #|Stations|Class Of Service"_s, u"1|1 - 6|Normal Only"_s, u"2|7 - 12|Normal / Emergency"_s,
          u"3|13 - 18|Normal / Emergency"_s, u"4|19 - 24|Normal / Emergency"_s, u"5|25 - 30|Normal / Emergency"_s,
          u"6|31 - 36|Normal / Emergency"_s, u"7|37 - 42|Normal / Emergency"_s, u"8|43 - 48|Emergency Only!"_s}},
        {7,
         {u"Switch|Option|Setting|Position"_s, u"1|Low Priority Station 21|Normal priority|OFF"_s,
          u"2|Low Priority Station 22|Low priority|ON"_s, u"3|Low Priority Station 23|Normal priority|OFF"_s,
          u"4|Low Priority Station 24|Normal priority|OFF"_s, u"5|3 Digit Dial Plan|Not set by the tool|"_s,
          u"6|Queue Tone|On|ON"_s, u"7|Dial Tone|Off|OFF"_s, u"8|Handsfree Alert Tone|On|ON"_s,
          u"9|Page Alert Tone|On|ON"_s, u"10|Ringback Tone|On|ON"_s, u"11|Privacy Tone|On|ON"_s,
          u"12|Priority Phone Offhook|Global All Call|ON"_s, u"13|Override External Global All Call|Off|OFF"_s,
          u"14|Ring Pattern|Dutch|OFF"_s, u"15|Ring Pattern (second switch)||ON"_s, u"16|Tone Source|External|ON"_s}},
        {8,
         {u"Setting|Value"_s, u"Clock board|Installed"_s, u"Clock A type|Digital Code A"_s,
          u"Clock B type|None selected"_s, u"Direction|Output"_s, u"Digital code format|24 Hour Enhanced"_s}},
    };
    // Report 5 is left out here because its station list is long and is checked by position below.
    for (const auto &c : cases)
        EXPECT_EQ(grid(c.index), c.rows) << ReportList::stem(c.index).toStdString();

    // Stations of the existing boards only (one expansion board: 1-48), by board.
    const QStringList clid = grid(5);
    // One heading, two board captions and 48 stations make 51 rows.
    ASSERT_EQ(clid.size(), 1 + 2 + 48);
    EXPECT_EQ(clid[0], u"Station|ArchNumber|CLID"_s);
    EXPECT_EQ(clid[1], u"Main Board"_s);
    EXPECT_EQ(clid[2], u"1|2101|Front Office"_s);
    // Rows 2 to 25 hold the main board's 24 stations, so the expansion board's caption lands at
    // index 26 and station 48 at 50.
    EXPECT_EQ(clid[26], u"Expansion 1"_s);
    EXPECT_EQ(clid[50], u"48|48|Gym"_s);
    EXPECT_FALSE(clid.join(u'\n').contains(u"Not fitted"_s));
}

TEST_F(ReportContentTest, PagesCarryTitleDatabaseLineDateAndPageNumbers)
{
    SKIP_WITHOUT_PDFTOTEXT();
    fillKnownConfiguration();
    // Every report in the list, from 0 up to kCount.
    for (int i = 0; i < ReportList::kCount; ++i) {
        const QStringList text = lines(printedText(i));
        ASSERT_GE(text.size(), 3) << ReportList::stem(i).toStdString();
        EXPECT_EQ(text[0], ReportList::caption(i).trimmed());
        EXPECT_EQ(text[1], u"Database = 'Untitled'"_s);
        EXPECT_TRUE(text.last().startsWith(u"Printed "_s)) << text.last().toStdString();
        // The backreference requires the two numbers to be equal. "Page 2 of 2" matches but "Page
        // 1 of 2" does not, so this also proves the last line is on the last page.
        EXPECT_TRUE(text.last().contains(QRegularExpression(u"Page (\\d+) of \\1$"_s))) << text.last().toStdString();
    }
    // The rows reach the PDF, aligned in their columns.
    const QStringList events = lines(printedText(4));
    EXPECT_TRUE(events.contains(u"07:30 Relay 2 10 sec 1,3,16"_s)) << events.join(u'\n').toStdString();
    const QStringList dip = lines(printedText(7));
    EXPECT_TRUE(dip.contains(u"14 Ring Pattern Dutch OFF"_s)) << dip.join(u'\n').toStdString();
}

TEST_F(ReportContentTest, EmptyResultsPrintTheDefinitionsLine)
{
    SKIP_WITHOUT_PDFTOTEXT();
    exec(u"DELETE FROM DipSwitch"_s);
    const QStringList text = lines(printedText(7));
    EXPECT_TRUE(text.contains(u"The system options are missing."_s)) << text.join(u'\n').toStdString();
    EXPECT_TRUE(lines(printedText(4)).contains(u"No events are programmed."_s));
}

TEST_F(ReportContentTest, LongReportsRunOverPagesWithTheirHeadingsOnEachPage)
{
    SKIP_WITHOUT_PDFTOTEXT();
    exec(u"UPDATE Config SET System_Config = 3"_s);
    // One transaction for all 256 inserts, so they are committed together.
    ASSERT_TRUE(db->transaction());
    for (int e = 0; e < 256; ++e)
        addEvent(e % 6 + 1, QTime(0, 0).addSecs(60 * (e / 6 * 23 + e % 6 + 1)).toString(u"hh:mm"_s), e % 4 + 1,
                 e % 59 + 1, {1, 16});
    ASSERT_TRUE(db->commit());
    QString error, pdf;
    ASSERT_TRUE(printing().print(4, PrintDestination::pdf(out.path()), &error, &pdf)) << error.toStdString();
    const QStringList all = lines(pdfText(pdf));
    // Pages are counted by their footer lines.
    const qsizetype pages = all.filter(QRegularExpression(u"Page \\d+ of \\d+$"_s)).size();
    ASSERT_GT(pages, 3);
    EXPECT_TRUE(all.last().endsWith(u"Page %1 of %1"_s.arg(pages))) << all.last().toStdString();
    EXPECT_EQ(all.filter(QRegularExpression(u"^\\d\\d:\\d\\d Relay \\d \\d+ sec 1,16$"_s)).size(), 256);
    for (int p = 1; p <= pages; ++p) {
        const QStringList page = lines(pdfText(pdf, p, p));
        EXPECT_EQ(page.value(0), u"Schedule - Events"_s) << "page " << p;
        EXPECT_EQ(page.value(2), u"Time Relay Duration Page Groups"_s) << "page " << p;
        // Every page starts with a schedule's caption, the one it continues or a new one.
        EXPECT_TRUE(page.value(3).contains(QRegularExpression(u"^Schedule [1-6]$"_s)))
            << "page " << p << ": " << page.value(3).toStdString();
    }
    // Each of the six schedules is named once where it begins, and again on each page it continues on.
    EXPECT_GT(all.filter(QRegularExpression(u"^Schedule [1-6]$"_s)).size(), 6);

    ASSERT_TRUE(printing().print(5, PrintDestination::pdf(out.path()), &error, &pdf)) << error.toStdString();
    const QStringList stations = lines(pdfText(pdf));
    // With the configuration set above, the station report lists 96 stations.
    EXPECT_EQ(stations.filter(QRegularExpression(u"^\\d+$"_s)).size(), 96) << "every station of four boards";
    EXPECT_TRUE(stations.last().contains(QRegularExpression(u"Page ([2-9]) of \\1$"_s)))
        << stations.last().toStdString();
}

TEST_F(ReportContentTest, RowsOfUnevenHeightStillStartEveryContinuedPageWithItsGroupsCaption)
{
    SKIP_WITHOUT_PDFTOTEXT();
    // Four boards of stations, every fifth description long enough to wrap
    // onto more lines, so that rows differ in height and pages in rows.
    exec(u"UPDATE Config SET System_Config = 3"_s);
    // Stations 5, 10, and so on up to 95 get the long description, 19 in all, and ArchNumber
    // equals the station number so rows can be matched by the pattern below.
    exec(u"UPDATE Clid SET archnum = clid_station, clid_string = CASE WHEN clid_station % 5 = 0 "
         "THEN 'Station ' || clid_station || ' has a description far too long for its column' "
         "ELSE 'Room ' || clid_station END"_s);
    QString error, pdf;
    ASSERT_TRUE(printing().print(5, PrintDestination::pdf(out.path()), &error, &pdf)) << error.toStdString();
    const QStringList all = lines(pdfText(pdf));
    const qsizetype pages = all.filter(QRegularExpression(u"Page \\d+ of \\d+$"_s)).size();
    ASSERT_GT(pages, 2);
    // A row split over two pages may put the rest of its description first;
    // the first station of every page still comes after its board's caption.
    const QRegularExpression caption(u"^(Main Board|Expansion [1-3])$"_s);
    for (int p = 1; p <= pages; ++p) {
        const QStringList page = lines(pdfText(pdf, p, p));
        const qsizetype heading = page.indexOf(u"Station ArchNumber CLID"_s);
        // The backreference matches a station row, whose first two numbers are equal.
        const qsizetype firstStation = page.indexOf(QRegularExpression(u"(\\d+) \\1 .*"_s));
        ASSERT_GE(heading, 0) << "page " << p;
        ASSERT_GT(firstStation, heading) << "page " << p;
        // The last board caption before the page's first station must come after the column
        // heading, so each page names the board it is in.
        EXPECT_GE(page.lastIndexOf(caption, firstStation), heading) << "page " << p << ":\n"
                                                                    << page.join(u'\n').toStdString();
    }
    // Every station once, the long descriptions whole.
    EXPECT_EQ(all.filter(QRegularExpression(u"^(\\d+) \\1 (Room|Station) \\1( |$)"_s)).size(), 96)
        << all.join(u'\n').toStdString();
    // Each of the 19 long descriptions ends in "column", and this word must appear once for each
    // of them, which shows none was cut off or printed twice.
    EXPECT_EQ(all.filter(u"column"_s).size(), 19);
    // A caption is repeated only where a board continues on a new page.
    const qsizetype captions = all.filter(caption).size();
    EXPECT_GT(captions, 4);
    // There are four first captions, plus at most one repeat for each page break.
    EXPECT_LE(captions, 4 + pages - 1);
}

TEST_F(ReportContentTest, ALongPathWrapsAndKeepsItsFileNameDateAndTime)
{
    SKIP_WITHOUT_PDFTOTEXT();
    // A folder path padded so that the whole file path is 190 characters.
    const QString name = u"north-school-bells.mdb"_s;
    QString dir = out.filePath(u"sites"_s);
    // The sizes add up to 190. With a folder of 60 characters and the 22-character name, padding
    // is 107, so 106 x's are added, and 60 + 1 + 106 + 1 + 22 = 190.
    const qsizetype padding = 190 - dir.size() - 1 - name.size();
    ASSERT_GT(padding, 20);
    dir += u'/' + QString(padding - 1, u'x');
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + u'/' + name;
    ASSERT_EQ(file.size(), 190);
    ASSERT_TRUE(QFile::copy(ctx().paths.DefaultDbPath(), file));
    // The printed database line shows this file.
    ctx().state.CurrentFileName = file;

    const QStringList text = lines(printedText(4));
    const qsizetype heading = text.indexOf(u"Time Relay Duration Page Groups"_s);
    ASSERT_GT(heading, 2) << text.join(u'\n').toStdString();
    // The lines between the title and the body are the whole database line.
    QString header = text.mid(1, heading - 1).join(QString());
    // Spaces are removed on both sides so the comparison does not depend on where the line was
    // broken.
    header.remove(u' ');
    QString expected = databaseLine(file);
    expected.remove(u' ');
    EXPECT_EQ(header, expected) << text.join(u'\n').toStdString();
    EXPECT_GT(heading, 2) << "wrapped onto a second line";
    // The modification time, in the locale's short format, must appear unbroken within one line.
    EXPECT_TRUE(text.join(u'\n').contains(QLocale().toString(QFileInfo(file).lastModified(), QLocale::ShortFormat)))
        << "the date and time on one line";
}

// Text in a PDF is found by searching and copied as typed: "fi", "ff", "fl"
// and "ffi" are letters, not the one glyph of a ligature, in the rows and in
// the database line alike (a file's path read "programming ﬁles").
TEST_F(ReportContentTest, PdfTextReadsBackWithoutLigatures)
{
    SKIP_WITHOUT_PDFTOTEXT();
    // "files" holds "fi", and the file name below holds "ffi" and "fl", all in the database line.
    const QString dir = out.filePath(u"programming files"_s);
    ASSERT_TRUE(QDir().mkpath(dir));
    const QString file = dir + u"/offices-flat.mdb"_s;
    ASSERT_TRUE(QFile::copy(ctx().paths.DefaultDbPath(), file));
    ctx().state.CurrentFileName = file;
    // Row 12 then reads "Global All Call" beside "Offhook", which holds "ff".
    exec(u"UPDATE DipSwitch SET PriorityGlobal = 1"_s);

    const QString text = printedText(7);
    // U+FB00 to U+FB06 are Unicode's Latin ligature presentation forms.
    static const QRegularExpression ligature(u"[\\x{FB00}-\\x{FB06}]"_s);
    EXPECT_FALSE(text.contains(ligature)) << text.toStdString();
    const QStringList rows = lines(text);
    EXPECT_TRUE(rows.contains(u"12 Priority Phone Offhook Global All Call ON"_s)) << text.toStdString();
    // The path is short enough that the database line stays on one line.
    EXPECT_EQ(rows.value(1), databaseLine(file));
}
