#include "QtPrinters.h"
#include "ReportFixture.h"
#include "ScriptedPrintSystem.h"
#include "WindowControls.h"

#include "editors/EditorsRegistration.h"
#include "editors/print/frmPrint.h"
#include "ui/WindowRegistry.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

// The Print dialog opened through the window registry as the main window opens
// it, printing to PDF files through LINNET_PRINT_TO_PDF.
class PrintDialogTest : public ReportFixture, protected WindowControls {
protected:
    void SetUp() override
    {
        ReportFixture::SetUp();
        registerEditorWindows(registry);
        qputenv(PrintDestination::kEnvironmentVariable, out.path().toUtf8());
    }
    void TearDown() override { qunsetenv(PrintDestination::kEnvironmentVariable); }

    std::unique_ptr<frmPrint> open()
    {
        auto *w = qobject_cast<frmPrint *>(registry.create(u"frmPrint"_s, ctx(), nullptr));
        EXPECT_NE(w, nullptr);
        return std::unique_ptr<frmPrint>(w);
    }

    static QList<bool> checked(frmPrint &dialog)
    {
        QList<bool> result;
        for (int i = 0; i < ReportList::kCount; ++i)
            result << control<QCheckBox>(&dialog, u"chkPrint%1"_s.arg(i))->isChecked();
        return result;
    }
    QStringList written() const { return QDir(out.path()).entryList(QDir::Files, QDir::Name); }
    int loggedErrors(const QString &where)
    {
        Database errors(ctx().paths.ErrorsDbPath());
        return errors
            .scalar(u"SELECT count(*) FROM Error WHERE ErrProgram = 'frmPrint' AND errmodule = 'frmPrint' AND "
                    "errfcn = ?"_s,
                    {where})
            .value_or(-1)
            .toInt();
    }

    WindowRegistry registry;
};

TEST_F(PrintDialogTest, ShowsTheNineReportsAndItsButtons)
{
    ctx().state.ClockBoard = true;
    auto dialog = open();
    dialog->show();
    EXPECT_EQ(dialog->windowTitle(), u"Print"_s);
    EXPECT_EQ(control<QWidget>(dialog.get(), u"Frame1"_s)->property("title").toString(), u"Select data to print"_s);
    for (int i = 0; i < ReportList::kCount; ++i) {
        auto *box = control<QCheckBox>(dialog.get(), u"chkPrint%1"_s.arg(i));
        EXPECT_EQ(box->text(), ReportList::caption(i));
        EXPECT_TRUE(box->isVisible());
        EXPECT_FALSE(box->isChecked());
    }
    EXPECT_EQ(control<QPushButton>(dialog.get(), u"cmdPrint"_s)->text(), u"Print"_s);
    EXPECT_EQ(control<QPushButton>(dialog.get(), u"cmdSelectAll"_s)->text(), u"Select All"_s);
    EXPECT_EQ(control<QPushButton>(dialog.get(), u"cmdCancel"_s)->text(), u"Cancel"_s);
    EXPECT_TRUE(control<QPushButton>(dialog.get(), u"cmdPrint"_s)->isEnabled());
    EXPECT_TRUE(folder.prompter().asked().isEmpty());
}

TEST_F(PrintDialogTest, WithoutAClockBoardTheClockReportIsHiddenAndLeftOutBySelectAll)
{
    ctx().state.ClockBoard = true;
    auto withClock = open();
    click(withClock.get(), u"cmdSelectAll"_s);
    EXPECT_EQ(checked(*withClock), QList<bool>(9, true));

    ctx().state.ClockBoard = false;
    auto dialog = open();
    dialog->show();
    EXPECT_FALSE(dialog->chkPrint(8)->isVisible());
    EXPECT_EQ(withClock->height() - dialog->height(), twips(300));
    click(dialog.get(), u"cmdSelectAll"_s);
    QList<bool> expected(9, true);
    expected[8] = false;
    EXPECT_EQ(checked(*dialog), expected);

    click(dialog.get(), u"cmdPrint"_s);
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(written(), (QStringList{u"ArchNumber - CLID.pdf"_s, u"Audio Connections.pdf"_s, u"Class of Service.pdf"_s,
                                      u"Custom Page Groups.pdf"_s, u"Phone List.pdf"_s, u"Schedule - Active Days.pdf"_s,
                                      u"Schedule - Events.pdf"_s, u"System Options.pdf"_s}));
}

TEST_F(PrintDialogTest, PrintsOnlyTheCheckedReportsForTheOpenConfiguration)
{
    SKIP_WITHOUT_PDFTOTEXT();
    auto dialog = open();
    dialog->chkPrint(7)->setChecked(true);
    dialog->chkPrint(3)->setChecked(true);
    click(dialog.get(), u"cmdPrint"_s);
    EXPECT_EQ(written(), (QStringList{u"Schedule - Active Days.pdf"_s, u"System Options.pdf"_s}));
    EXPECT_EQ(lines(pdfText(out.filePath(u"Schedule - Active Days.pdf"_s))).value(1), u"Database = 'Untitled'"_s);
    EXPECT_TRUE(folder.prompter().asked().isEmpty());

    // A saved configuration is named with its file's date.
    const QString file = folder.copyTemplate(u"DEFAULT"_s, u"school.mdb"_s);
    ctx().state.CurrentFileName = file;
    auto again = open();
    again->chkPrint(3)->setChecked(true);
    click(again.get(), u"cmdPrint"_s);
    EXPECT_EQ(lines(pdfText(out.filePath(u"Schedule - Active Days.pdf"_s))).value(1), databaseLine(file));
}

TEST_F(PrintDialogTest, NothingCheckedPrintsNothingAndCloses)
{
    auto dialog = open();
    dialog->show();
    click(dialog.get(), u"cmdPrint"_s);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(PrintDialogTest, AMissingDefinitionIsReportedOnceAndPrintStaysDisabled)
{
    // Also the clock report's file, although its box is hidden without a clock board.
    for (const QString &name : {u"clocks.rpt"_s, u"event.rpt"_s}) {
        folder.prompter().clear();
        const QString path = ctx().paths.file(u"reports/"_s + name);
        ASSERT_TRUE(QFile::rename(path, path + u".away"_s));
        auto dialog = open();
        ASSERT_EQ(folder.prompter().asked().size(), 1) << name.toStdString();
        const auto &prompt = folder.prompter().asked().first();
        EXPECT_EQ(prompt.text, u"Cannot print data because print files not found."_s);
        EXPECT_EQ(prompt.title, u"Print"_s);
        EXPECT_EQ(prompt.icon, Prompter::Exclamation);
        EXPECT_FALSE(control<QPushButton>(dialog.get(), u"cmdPrint"_s)->isEnabled());
        EXPECT_TRUE(control<QPushButton>(dialog.get(), u"cmdCancel"_s)->isEnabled());
        ASSERT_TRUE(QFile::rename(path + u".away"_s, path));
    }
}

TEST_F(PrintDialogTest, AFailingReportEndsThePrintingIsLoggedAndSaid)
{
    {
        QFile f(ctx().paths.file(u"reports/event.rpt"_s));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("title=Broken\nquery=SELECT nothing FROM nowhere\ncolumn=nothing|N|3\n");
    }
    auto dialog = open();
    dialog->show();
    for (int i : {0, 4, 6})
        dialog->chkPrint(i)->setChecked(true);
    click(dialog.get(), u"cmdPrint"_s);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(written(), QStringList{u"Audio Connections.pdf"_s});
    EXPECT_EQ(loggedErrors(u"cmdPrint"_s), 1);
    ASSERT_EQ(folder.prompter().asked().size(), 1);
    EXPECT_TRUE(folder.prompter().asked().first().text.startsWith(
        u"\"Schedule - Events\" could not be printed: the query failed: "_s))
        << folder.prompter().asked().first().text.toStdString();
    EXPECT_EQ(folder.prompter().asked().first().icon, Prompter::Exclamation);
}

// The dialog names no default button: Enter in a box presses none.
TEST_F(PrintDialogTest, EnterInABoxPressesNoButtonAndEscapeCancels)
{
    auto dialog = open();
    dialog->chkPrint(0)->setChecked(true);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    for (const QString &name : {u"chkPrint0"_s, u"chkPrint1"_s}) {
        auto *w = control<QWidget>(dialog.get(), name);
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Return);
        QTest::keyClick(w, Qt::Key_Enter);
    }
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_TRUE(written().isEmpty());
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), QDialog::Rejected);
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(PrintDialogTest, TabFollowsTheBoxesThenTheButtons)
{
    ctx().state.ClockBoard = true;
    auto dialog = open();
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog.get()));
    dialog->chkPrint(0)->setFocus();
    QStringList order;
    for (int i = 0; i < 13; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    EXPECT_EQ(order, (QStringList{u"chkPrint0"_s, u"chkPrint1"_s, u"chkPrint2"_s, u"chkPrint3"_s, u"chkPrint4"_s,
                                  u"chkPrint5"_s, u"chkPrint6"_s, u"chkPrint7"_s, u"chkPrint8"_s, u"cmdPrint"_s,
                                  u"cmdPreview"_s, u"cmdSelectAll"_s, u"cmdCancel"_s}));
}

TEST_F(PrintDialogTest, PreviewShowsThePagesOfTheCheckedReportsAsThePdfsHaveThem)
{
    SKIP_WITHOUT_PDFTOTEXT();
    ASSERT_TRUE(db->transaction());
    for (int e = 0; e < 120; ++e)
        addEvent(e % 3 + 1, QTime(6, 0).addSecs(60 * e).toString(u"hh:mm"_s), 1, 5, {1});
    ASSERT_TRUE(db->commit());
    auto dialog = open();
    dialog->show();
    for (int i : {4, 0, 5})
        dialog->chkPrint(i)->setChecked(true);
    int previewPages = -1;
    QString previewTitle;
    QTimer::singleShot(0, [&] {
        auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->objectName(), u"dlgPrintPreview"_s);
        previewTitle = preview->windowTitle();
        if (auto *widget = preview->findChild<QPrintPreviewWidget *>())
            previewPages = widget->pageCount();
        preview->reject();
    });
    click(dialog.get(), u"cmdPreview"_s);
    EXPECT_EQ(previewTitle, u"Print Preview"_s);
    EXPECT_TRUE(dialog->isVisible()) << "the dialog stays open after the preview";
    EXPECT_TRUE(written().isEmpty());

    click(dialog.get(), u"cmdPrint"_s);
    ASSERT_EQ(written().size(), 3);
    int pdf = 0;
    for (const QString &file : written())
        pdf += int(lines(pdfText(out.filePath(file))).filter(QRegularExpression(u"Page \\d+ of \\d+$"_s)).size());
    EXPECT_GT(pdf, 3);
    EXPECT_EQ(previewPages, pdf);
}

TEST_F(PrintDialogTest, ThePrinterIsAskedForAndTakesTheCheckedReportsAsOneJob)
{
    SKIP_WITHOUT_PDFTOTEXT();
    ctx().state.CurrentFileName = folder.copyTemplate(u"DEFAULT"_s, u"north.mdb"_s);
    auto dialog = open();
    dialog->show();
    dialog->setDestination(PrintDestination{});
    const QString job = out.filePath(u"job.pdf"_s);
    bool choose = false;
    int asked = 0;
    dialog->setPrinterChooser([&](QPrinter &printer) {
        ++asked;
        // Standing in for the printer the user picks.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(job);
        return choose;
    });
    dialog->chkPrint(7)->setChecked(true);
    dialog->chkPrint(0)->setChecked(true);
    click(dialog.get(), u"cmdPrint"_s);
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(dialog->isVisible()) << "cancelling the printer leaves the dialog open";
    EXPECT_TRUE(written().isEmpty());

    choose = true;
    click(dialog.get(), u"cmdPrint"_s);
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_EQ(written(), QStringList{u"job.pdf"_s});
    const QStringList text = lines(pdfText(job));
    EXPECT_EQ(text.filter(u"Page 1 of"_s).size(), 2) << "both reports, each with its own pages";
    EXPECT_EQ(text.value(0), u"Audio Connections"_s);
    EXPECT_TRUE(text.contains(u"System Options"_s));
    // The print queue names the job by its reports and the file.
    EXPECT_EQ(pdfTitle(job), u"Audio Connections, System Options - north.mdb"_s);
    EXPECT_TRUE(folder.prompter().asked().isEmpty());
}

TEST_F(PrintDialogTest, WithoutAPrinterThePdfFolderIsOfferedToOpen)
{
    QString opened;
    for (const auto answer : {Prompter::AnswerNo, Prompter::AnswerYes}) {
        folder.prompter().clear();
        folder.prompter().answer(answer);
        auto dialog = open();
        dialog->setDestination({out.path(), true});
        dialog->setFolderOpener([&](const QString &dir) { opened = dir; });
        dialog->chkPrint(6)->setChecked(true);
        click(dialog.get(), u"cmdPrint"_s);
        ASSERT_EQ(folder.prompter().asked().size(), 1);
        EXPECT_EQ(folder.prompter().texts().first(),
                  u"No printer is available. The reports were saved as PDF files in "_s + out.path() +
                      u".\r\nDo you want to open the folder?"_s);
        EXPECT_EQ(opened.isEmpty(), answer == Prompter::AnswerNo);
    }
    EXPECT_EQ(opened, out.path());
    EXPECT_EQ(written(), QStringList{u"Class of Service.pdf"_s});
}

// A printer that will not take the job: the dialog says so, logs it, and
// offers another printer or PDF files; it never closes as if printed.
class RefusedJobTest : public PrintDialogTest {
protected:
    std::unique_ptr<frmPrint> openForPrinter()
    {
        auto dialog = open();
        dialog->show();
        dialog->setDestination(PrintDestination{});
        dialog->setPrintSystem(system);
        dialog->setFolderOpener([this](const QString &dir) { opened = dir; });
        dialog->setPrinterChooser([this](QPrinter &printer) {
            // Standing in for the printer the user picks: the first is
            // "office", another one "hall".
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(out.filePath(u"job.pdf"_s));
            system->printer = chosen++ == 0 ? u"office"_s : u"hall"_s;
            return true;
        });
        dialog->chkPrint(7)->setChecked(true);
        dialog->chkPrint(0)->setChecked(true);
        return dialog;
    }
    QString printedFolder() { return ctx().paths.file(u"printed"_s); }

    std::shared_ptr<ScriptedPrintSystem> system = std::make_shared<ScriptedPrintSystem>();
    int chosen = 0;
    QString opened;
};

TEST_F(RefusedJobTest, TheRefusalIsSaidAndLoggedAndAnotherPrinterTakesTheJob)
{
    system->refuse = u"the printer \"office\" does not accept jobs"_s;
    system->refusing = u"office"_s;
    auto dialog = openForPrinter();
    folder.prompter().answer(Prompter::AnswerYes); // another printer: "hall"
    click(dialog.get(), u"cmdPrint"_s);
    ASSERT_EQ(folder.prompter().asked().size(), 1);
    const auto &prompt = folder.prompter().asked().first();
    EXPECT_EQ(prompt.text, u"\"Audio Connections, System Options\" could not be printed: the printer \"office\" does "
                           "not accept jobs.\r\nChoose another printer, or save the reports as PDF files."_s);
    EXPECT_EQ(prompt.title, u"Print"_s);
    EXPECT_EQ(prompt.buttons, Prompter::OtherPrinterPdf);
    EXPECT_EQ(prompt.icon, Prompter::Exclamation);
    EXPECT_EQ(loggedErrors(u"cmdPrint"_s), 1);
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(system->asked.first(), u"refusal office"_s);
    EXPECT_TRUE(system->asked.contains(u"refusal hall"_s));
    EXPECT_TRUE(QFile::exists(out.filePath(u"job.pdf"_s)));
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(RefusedJobTest, AJobLostAfterPrintingOffersPdfFilesOrNothing)
{
    system->fail = u"the print system did not take the job for \"office\""_s;
    for (const auto answer : {Prompter::AnswerNo, Prompter::AnswerCancel}) {
        SCOPED_TRACE(answer == Prompter::AnswerNo ? "Save as PDF" : "Cancel");
        folder.prompter().clear();
        QDir(printedFolder()).removeRecursively();
        folder.prompter().answer(answer);
        folder.prompter().answer(Prompter::AnswerYes); // open the folder
        chosen = 0;
        opened.clear();
        auto dialog = openForPrinter();
        click(dialog.get(), u"cmdPrint"_s);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(chosen, 1);
        const QStringList texts = folder.prompter().texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_TRUE(texts.first().startsWith(u"\"Audio Connections, System Options\" could not be printed: the print "
                                             "system did not take the job for \"office\".\r\n"_s))
            << texts.first().toStdString();
        const QStringList pdfs = QDir(printedFolder()).entryList(QDir::Files, QDir::Name);
        if (answer == Prompter::AnswerNo) {
            EXPECT_EQ(pdfs, (QStringList{u"Audio Connections.pdf"_s, u"System Options.pdf"_s}));
            EXPECT_EQ(texts.value(1), u"The reports were saved as PDF files in "_s + printedFolder() +
                                          u".\r\nDo you want to open the folder?"_s);
            EXPECT_EQ(opened, printedFolder());
        } else {
            EXPECT_TRUE(pdfs.isEmpty());
            EXPECT_EQ(texts.size(), 1);
        }
    }
    EXPECT_EQ(loggedErrors(u"cmdPrint"_s), 2);
}
