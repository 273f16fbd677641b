/*
 * Checks report definitions, report lookup and database formula text, then prints through
 * ReportPrinting over a seeded working database. The parser tests feed ReportDefinition::parse
 * text directly. They check the parsed fields on success and the exact message on refusal. The
 * ReportQueryTest cases rewrite a seeded .rpt file or remove one. They then check which reports
 * print, which fails, and that a failure leaves the database unchanged and writes no PDF.
 */
#include "QtPrinters.h"
#include "ReportFixture.h"

#include "reports/ReportContent.h"
#include "reports/ReportDefinition.h"
#include "reports/ReportFormula.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

using namespace Qt::StringLiterals;

TEST(ReportDefinition, ReadsKeysCommentsContinuedLinesAndGroups)
{
    QString error;
    // Covers CRLF endings, a comment line, a blank line, blanks around values, and a backslash
    // continuation that keeps the newline and the next line's leading spaces.
    const auto def = ReportDefinition::parse(u"# comment\r\n"
                                             "title= Events \r\n"
                                             "query=SELECT a, \\\n  b FROM t\n"
                                             "\n"
                                             "group=b|Schedule \n"
                                             "column=a|Time|8\n"
                                             "column=b|Count|5|Right\n"
                                             "empty=Nothing here.\n"_s,
                                             &error);
    ASSERT_TRUE(def) << error.toStdString();
    EXPECT_EQ(def->title, u"Events"_s);
    EXPECT_EQ(def->query, u"SELECT a, \n  b FROM t"_s);
    EXPECT_EQ(def->groupField, u"b"_s);
    EXPECT_EQ(def->groupCaption, u"Schedule"_s);
    ASSERT_EQ(def->columns.size(), 2);
    EXPECT_EQ(def->columns[0].heading, u"Time"_s);
    EXPECT_EQ(def->columns[0].width, 8);
    EXPECT_FALSE(def->columns[0].alignRight);
    EXPECT_TRUE(def->columns[1].alignRight);
    EXPECT_EQ(def->emptyText, u"Nothing here."_s);
}

TEST(ReportDefinition, RefusesMalformedDefinitionsWithTheLine)
{
    const QString ok = u"title=T\nquery=SELECT 1 AS a\ncolumn=a|A|3\n"_s;
    const struct {
        QString text;
        QString error;
    } cases[] = {
        {u"title=T\nquery=SELECT 1\n"_s, u"a definition needs a title, a query and at least one column"_s},
        {u"query=SELECT 1 AS a\ncolumn=a|A|3\n"_s, u"a definition needs a title, a query and at least one column"_s},
        {ok + u"just text\n"_s, u"line 4: not a key=value line"_s},
        {ok + u"colour=red\n"_s, u"line 4: unknown key \"colour\""_s},
        {ok + u"column=b|B\n"_s, u"line 4: a column is field|heading|width[|right]"_s},
        {ok + u"column=b|B|0\n"_s, u"line 4: the column width must be a number from 1 to 200"_s},
        {ok + u"column=b|B|x\n"_s, u"line 4: the column width must be a number from 1 to 200"_s},
        {ok + u"column=b|B|4|centre\n"_s, u"line 4: the column's fourth part can only be \"right\""_s},
        {ok + u"column=|B|4\n"_s, u"line 4: the column has no result column"_s},
        {ok + u"group=|x\n"_s, u"line 4: a group is field|caption"_s},
        {ok + u"database=../errors\n"_s, u"line 4: the database must be a file name of the application folder"_s},
        {ok + u"database=/tmp/x\n"_s, u"line 4: the database must be a file name of the application folder"_s},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_FALSE(ReportDefinition::parse(c.text, &error)) << c.text.toStdString();
        EXPECT_EQ(error, c.error) << c.text.toStdString();
    }
}

// Lookup takes either an index or a stem compared without case, so "EVENT" finds 4. "phonelist" is
// not a near match for "phonlst" and gives -1, and "9" shows 8 is the last index accepted.
TEST(ReportList, FindsReportsByNumberOrNameInAnyCase)
{
    EXPECT_EQ(ReportList::find(u"0"_s), 0);
    EXPECT_EQ(ReportList::find(u"8"_s), 8);
    EXPECT_EQ(ReportList::find(u"9"_s), -1);
    EXPECT_EQ(ReportList::find(u"-1"_s), -1);
    EXPECT_EQ(ReportList::find(u"EVENT"_s), 4);
    EXPECT_EQ(ReportList::find(u"phonlst"_s), 2);
    EXPECT_EQ(ReportList::find(u"phonelist"_s), -1);
    EXPECT_EQ(ReportList::stem(1), u"PageGrp"_s);
    // Built as the folder, then "/reports/", then the stem, then ".rpt", so index 0 with stem Bgm
    // gives /app/reports/Bgm.rpt.
    EXPECT_EQ(ReportList::definitionPath(u"/app"_s, 0), u"/app/reports/Bgm.rpt"_s);
}

// The formula is the file name followed by two blanks and the file's modification time in the
// locale's short format; a name with no file behind it, such as Untitled, gets no date.
TEST(ReportFormula, NamesTheFileWithItsDateOrUntitled)
{
    EXPECT_EQ(ReportFormula::text(u"Untitled"_s), u"Database = 'Untitled'"_s);
    QTemporaryDir dir;
    const QString file = dir.filePath(u"site.mdb"_s);
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // A fixed modification time makes the expected date text the same on every run, apart from the
    // locale's format.
    const QDateTime stamp(QDate(2023, 11, 28), QTime(9, 41));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(ReportFormula::text(file),
              u"Database = '"_s + file + u"  "_s + QLocale().toString(stamp, QLocale::ShortFormat) + u"'"_s);
    // A file gone since it was opened is still named, without a date.
    EXPECT_EQ(ReportFormula::text(dir.filePath(u"gone.mdb"_s)),
              u"Database = '"_s + dir.filePath(u"gone.mdb"_s) + u"'"_s);
}

class ReportQueryTest : public ReportFixture {};

// Each index from 0 to kCount - 1 must load its committed definition and run its query against the
// copied default database.
TEST_F(ReportQueryTest, EveryCommittedDefinitionReadsTheDefaultConfiguration)
{
    for (int i = 0; i < ReportList::kCount; ++i) {
        QString error;
        const auto content = printing().content(i, &error);
        EXPECT_TRUE(content) << ReportList::stem(i).toStdString() << ": " << error.toStdString();
    }
}

TEST_F(ReportQueryTest, DefinitionsAreFoundWithoutRegardToLetterCase)
{
    // The seeded files are lower case; the list names some in mixed case.
    const QString dir = ctx().paths.file(u"reports"_s);
    // The list names this report EVENT while the seeded file is event.rpt, so renaming it to upper
    // case shows that either spelling is found.
    ASSERT_TRUE(QFile::rename(dir + u"/event.rpt"_s, dir + u"/EVENT.RPT"_s));
    QString error;
    EXPECT_TRUE(printing().content(4, &error)) << error.toStdString();
}

TEST_F(ReportQueryTest, QueryProblemsAreReportedAndWriteNothing)
{
    const QString dir = ctx().paths.file(u"reports"_s);
    // An ASSERT failure inside the lambda returns only from the lambda, so the loop still runs the
    // print and its checks.
    const auto write = [&](const QString &text) {
        QFile f(dir + u"/class.rpt"_s);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text.toUtf8());
    };
    const struct {
        QString definition;
        QString error;
    } cases[] = {
        {u"title=T\nquery=SELECT Nothing FROM Nowhere\ncolumn=Nothing|N|4\n"_s, u"the query failed: "_s},
        {u"title=T\nquery=SELECT \"Group\" FROM ClassService\ncolumn=Service|S|4\n"_s,
         u"the query gives no column \"Service\""_s},
        {u"title=T\nquery=SELECT 1 AS a\ngroup=b|B\ncolumn=a|A|4\n"_s, u"the query gives no column \"b\""_s},
        // Definitions only read: the working database is opened read-only.
        {u"title=T\nquery=DELETE FROM ClassService\ncolumn=a|A|4\n"_s, u"the query failed: "_s},
        {u"title=T\ndatabase=nosuchfile\nquery=SELECT 1 AS a\ncolumn=a|A|4\n"_s, u"the database "_s},
    };
    // Each case overwrites class.rpt and prints index 6, which reads that file here. Every case
    // must fail before any output is written.
    for (const auto &c : cases) {
        write(c.definition);
        QString error;
        EXPECT_FALSE(printing().print(6, PrintDestination::pdf(out.path()), &error)) << c.definition.toStdString();
        // Only the prefix is compared, because the rest of the message is the database's own error
        // text.
        EXPECT_TRUE(error.startsWith(c.error)) << error.toStdString();
    }
    // All 16 rows are still there, so the DELETE definition removed nothing.
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM ClassService"_s).value_or(0).toInt(), 16);
    EXPECT_TRUE(QDir(out.path()).isEmpty()) << "a failed report leaves no PDF file";
}

TEST_F(ReportQueryTest, PrintsEachReportOnceInListOrderAndStopsAtTheFirstFailure)
{
    // The request {7, 0, 4, 0} prints as {0, 4, 7}: sorted into list order, with the repeated 0
    // printed once.
    PrintOutcome outcome = printing().printAll({7, 0, 4, 0}, PrintDestination::pdf(out.path()));
    EXPECT_EQ(outcome.printed, (QList<int>{0, 4, 7}));
    EXPECT_EQ(outcome.failed, -1);
    // Outputs follow the printed order, so entry 1 is the PDF of index 4.
    EXPECT_EQ(outcome.outputs.value(1), out.filePath(u"Schedule - Events.pdf"_s));

    // Without clid.rpt, index 5 cannot be read. Sorted, {6, 5, 3} runs 3, then 5, where it stops,
    // so index 6 never prints and leaves no PDF.
    QFile::remove(ctx().paths.file(u"reports/clid.rpt"_s));
    QDir(out.path()).removeRecursively();
    outcome = printing().printAll({6, 5, 3}, PrintDestination::pdf(out.path()));
    EXPECT_EQ(outcome.printed, QList<int>{3});
    EXPECT_EQ(outcome.failed, 5);
    EXPECT_TRUE(outcome.error.startsWith(u"cannot read "_s)) << outcome.error.toStdString();
    EXPECT_FALSE(QFileInfo::exists(out.filePath(u"Class of Service.pdf"_s)));
}
