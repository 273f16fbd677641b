#include "PrivateCups.h"
#include "QtPrinters.h"
#include "ReportFixture.h"
#include "ScriptedPrintSystem.h"

#include <QLibrary>
#include <QPrinter>

using namespace Qt::StringLiterals;

// A job on a printer of the print system: asked before and after.
class PrintJobTest : public ReportFixture {
protected:
    // A printer standing in for one of the print system: its pages go to job.pdf.
    void choose(QPrinter &printer)
    {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job());
        printer.setDocName(printing().jobTitle({0, 7}));
    }
    QString job() const { return out.filePath(u"job.pdf"_s); }
};

TEST_F(PrintJobTest, ThePrintSystemIsAskedBeforeAndAfterAndItsRefusalFailsTheWholeJob)
{
    const QString title = u"Audio Connections, System Options - Untitled"_s;
    const QString before = u"refusal office"_s;
    const QString mark = u"mark office"_s;
    const QString after = u"job office \"%1\" after 41"_s.arg(title);
    const struct {
        const char *what;
        QString refuse, fail;
        bool refused;
        bool painted;
        QStringList asked;
    } cases[] = {
        {"taken", {}, {}, false, true, {before, mark, after}},
        {"not accepting jobs", u"the printer \"office\" does not accept jobs"_s, {}, true, false, {before}},
        {"removed", u"the printer \"office\" no longer exists"_s, {}, true, false, {before}},
        {"lost after painting",
         {},
         u"the print system did not take the job for \"office\""_s,
         true,
         true,
         {before, mark, after}},
        {"aborted", {}, u"the print system aborted the job on \"office\""_s, true, true, {before, mark, after}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(job());
        ScriptedPrintSystem system;
        system.refuse = c.refuse;
        system.fail = c.fail;
        QPrinter printer(QPrinter::HighResolution);
        choose(printer);
        const PrintOutcome outcome = printing().printJob({7, 0}, printer, system);
        EXPECT_EQ(system.asked, c.asked);
        EXPECT_EQ(outcome.jobRefused, c.refused);
        EXPECT_EQ(QFile::exists(job()), c.painted) << "a refused printer gets no job";
        if (c.refused) {
            EXPECT_EQ(outcome.failed, 0);
            EXPECT_EQ(outcome.error, c.refuse + c.fail);
            EXPECT_TRUE(outcome.printed.isEmpty());
        } else {
            EXPECT_EQ(outcome.failed, -1);
            EXPECT_EQ(outcome.printed, (QList<int>{0, 7}));
        }
    }
}

// Pages that go to a file the user named are not the print system's.
TEST_F(PrintJobTest, AJobToAFileIsNotAskedAbout)
{
    ScriptedPrintSystem system;
    system.printer.clear();
    system.refuse = u"the printer \"office\" does not accept jobs"_s;
    QPrinter printer(QPrinter::HighResolution);
    choose(printer);
    const PrintOutcome outcome = printing().printJob({0}, printer, system);
    EXPECT_TRUE(system.asked.isEmpty());
    EXPECT_FALSE(outcome.jobRefused);
    EXPECT_EQ(outcome.printed, QList<int>{0});
    EXPECT_TRUE(QFile::exists(job()));

    // The system's own print system takes only jobs for a printer of it.
    EXPECT_EQ(PrintSystem::standard()->printerOf(printer), QString());
}

// The system's print system through libcups, with its server out of reach (a
// socket nobody listens on): a failure to ask is a failure, said with the
// library's reason, never a job taken.
TEST_F(PrintJobTest, AServerOutOfReachFailsTheJob)
{
    if (!QLibrary(u"cups"_s, 2).load())
        GTEST_SKIP() << "libcups is not installed";
    qputenv("CUPS_SERVER", out.filePath(u"nobody.sock"_s).toUtf8());
    const auto system = PrintSystem::standard();
    const QString refusal = system->refusal(u"office"_s);
    const QString failure = system->jobFailure(u"office"_s, u"Audio Connections - Untitled"_s, 0);
    qunsetenv("CUPS_SERVER");
    EXPECT_TRUE(refusal.startsWith(u"the print system cannot be reached ("_s)) << refusal.toStdString();
    EXPECT_TRUE(failure.startsWith(u"the print system cannot be reached ("_s)) << failure.toStdString();
}

// The system's print system against a real CUPS scheduler of the test's own:
// a printer that takes the job, one that refuses jobs (cupsreject) and one
// removed after it was chosen. The refused and the removed printer get no job
// and the whole print fails with the scheduler's reason.
TEST_F(PrintJobTest, ARealSchedulerTakesTheJobOrItsRefusalFailsIt)
{
    PrivateCups cups;
    if (!cups.running())
        GTEST_SKIP() << cups.error().toStdString();
    const auto system = PrintSystem::standard();
    const struct {
        const char *what;
        std::function<bool(PrivateCups &)> afterChoice;
        QString error;
    } cases[] = {
        {"taking jobs", [](PrivateCups &) { return true; }, {}},
        {"refusing jobs", [](PrivateCups &c) { return c.reject(u"office"_s); },
         u"the printer \"office\" does not accept jobs"_s},
        {"removed", [](PrivateCups &c) { return c.removePrinter(u"office"_s); },
         u"the printer \"office\" no longer exists"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(cups.addPrinter(u"office"_s)) << cups.log().toStdString();
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(u"office"_s);
        ASSERT_EQ(printer.printerName(), u"office"_s) << "Qt does not see the scheduler's printer";
        printer.setDocName(printing().jobTitle({0, 7}));
        ASSERT_TRUE(c.afterChoice(cups));
        const int jobsBefore = int(cups.jobs(u"office"_s).size());
        const PrintOutcome outcome = printing().printJob({7, 0}, printer, *system);
        EXPECT_EQ(outcome.error, c.error);
        EXPECT_EQ(outcome.jobRefused, !c.error.isEmpty());
        if (c.error.isEmpty()) {
            EXPECT_EQ(outcome.printed, (QList<int>{0, 7}));
            EXPECT_EQ(int(cups.jobs(u"office"_s).size()), jobsBefore + 1) << "the scheduler holds the job";
        } else {
            EXPECT_TRUE(outcome.printed.isEmpty());
        }
        cups.removePrinter(u"office"_s);
    }
}
