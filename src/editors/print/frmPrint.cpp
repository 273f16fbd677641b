/*
 * Builds the Print dialog and carries out its commands. The constructor lays out one box per
 * report and four buttons. It then installs the default printer chooser, print system and folder
 * opener, which the setters can replace, before Form_Load picks the destination, sizes the dialog
 * and checks the report definition files. Print gathers the checked report indexes in list order.
 * It sends them either to a printer as one job through printOnPrinter or to PDF files through
 * printToPdf, then accepts the dialog. Preview renders the same reports into a preview and stays
 * open. Failures go through reportFailure, which logs them and tells the user.
 */
#include "editors/print/frmPrint.h"

#include "core/AppContext.h"
#include "reports/PrintSystem.h"
#include "ui/PrintChoice.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QCheckBox>
#include <QDesktopServices>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPrinter>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
const QString kWindowName = u"frmPrint"_s;
const QString kTitle = u"Print"_s;
constexpr int kWidthTwips = 4800;
constexpr int kHeightTwips = 3900;
// Without the clock report's box the dialog and its frame are this much lower.
constexpr int kClockRowTwips = 300;

} // namespace

frmPrint::frmPrint(AppContext &context, QWidget *parent) : QDialog(parent), m_context(context)
{
    setObjectName(kWindowName);
    setWindowTitle(kTitle);
    setModal(true);

    m_frame = new QGroupBox(u"Select data to print"_s, this);
    m_frame->setObjectName(u"Frame1"_s);
    auto *boxes = new QVBoxLayout(m_frame);
    boxes->setSpacing(2);
    for (int i = 0; i < ReportList::kCount; ++i) {
        m_chkPrint[i] = new QCheckBox(ReportList::caption(i), m_frame);
        m_chkPrint[i]->setObjectName(u"chkPrint"_s + QString::number(i));
        boxes->addWidget(m_chkPrint[i]);
    }
    boxes->addStretch();

    m_cmdPrint = commandButton(u"Print"_s, u"cmdPrint"_s, this);
    m_cmdPreview = commandButton(u"Pre&view"_s, u"cmdPreview"_s, this);
    m_cmdSelectAll = commandButton(u"Select All"_s, u"cmdSelectAll"_s, this);
    m_cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    connect(m_cmdPrint, &QPushButton::clicked, this, &frmPrint::cmdPrint_Click);
    connect(m_cmdPreview, &QPushButton::clicked, this, &frmPrint::cmdPreview_Click);
    connect(m_cmdSelectAll, &QPushButton::clicked, this, &frmPrint::cmdSelectAll_Click);
    connect(m_cmdCancel, &QPushButton::clicked, this, &frmPrint::cmdCancel_Click);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_cmdPrint);
    buttons->addWidget(m_cmdPreview);
    buttons->addWidget(m_cmdSelectAll);
    buttons->addWidget(m_cmdCancel);
    buttons->addStretch();
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(9, 9, 9, 9);
    layout->addWidget(m_frame, 1);
    layout->addLayout(buttons);

    // These defaults are in place before Form_Load runs. Tests swap them through the setters after
    // construction.
    m_choosePrinter = [this](QPrinter &printer) { return PrintChoice::choosePrinter(this, printer, kTitle); };
    m_printSystem = PrintSystem::standard();
    m_openFolder = [](const QString &folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    Form_Load();
}

void frmPrint::Form_Load()
{
    // The destination is resolved once, from the application directory. cmdPrint uses its
    // toPrinter() to choose between a printer job and PDF files.
    m_destination = PrintDestination::resolve(m_context.paths.appDir());
    int height = kHeightTwips;
    // Without a clock board the clock report's box is hidden and the design height shrinks. For
    // example, 3900 - 300 gives 3600 twips.
    if (!m_context.state.ClockBoard) {
        m_chkPrint[ReportList::kClockOptions]->hide();
        height -= kClockRowTwips;
    }
    // The layout's own size wins where the fonts need more room (a larger
    // scale or font than the design's).
    const QSize hint = sizeHint();
    setFixedSize(std::max(twips(kWidthTwips), hint.width()), std::max(twips(height), hint.height()));
    CenterScreen(this);

    // The loop stops at the first missing definition file, so the message is shown once. Nothing
    // in this file enables Print or Preview again afterwards.
    for (int i = 0; i < ReportList::kCount; ++i) {
        if (!m_context.files.IsFile(ReportList::definitionPath(m_context.paths.appDir(), i))) {
            m_cmdPrint->setEnabled(false);
            m_cmdPreview->setEnabled(false);
            m_context.prompter.message(u"Cannot print data because print files not found."_s, kTitle,
                                       Prompter::Exclamation);
            break;
        }
    }
}

void frmPrint::cmdSelectAll_Click()
{
    for (int i = 0; i < ReportList::kCount; ++i)
        m_chkPrint[i]->setChecked(i != ReportList::kClockOptions || m_context.state.ClockBoard);
}

QList<int> frmPrint::checkedReports() const
{
    // Indexes are collected in ascending order, which is the order the reports are printed in.
    QList<int> checked;
    for (int i = 0; i < ReportList::kCount; ++i)
        if (m_chkPrint[i]->isChecked())
            checked << i;
    return checked;
}

ReportPrinting frmPrint::printing() const
{
    // A fresh ReportPrinting is built on each call, so it carries the current file name and the
    // wall-clock time at that moment.
    return ReportPrinting(m_context.paths.appDir(), m_context.paths.TempDbPath(), m_context.state.CurrentFileName,
                          m_context.clock.wallNow());
}

void frmPrint::reportFailure(const PrintOutcome &outcome, const QString &procedure)
{
    // A negative failed means no report failed. Otherwise failed is the index of the failing
    // report, and its trimmed caption goes into the message.
    if (outcome.failed < 0)
        return;
    m_context.log.LogError(ErrNo::InvalidProcedureCall, outcome.error, kWindowName, kWindowName, procedure);
    m_context.prompter.message(u"\""_s + ReportList::caption(outcome.failed).trimmed() +
                                   u"\" could not be printed: "_s + outcome.error + u"."_s,
                               kTitle, Prompter::Exclamation);
}

void frmPrint::cmdPrint_Click()
{
    // With nothing checked, nothing is printed but the dialog still closes through accept().
    const QList<int> checked = checkedReports();
    if (!checked.isEmpty()) {
        if (m_destination.toPrinter()) {
            // Cancelling the printer's choice leaves the dialog open.
            if (!printOnPrinter(checked))
                return;
        } else {
            // A folder set aside because there is no printer is offered to open.
            printToPdf(checked, m_destination, m_destination.noPrinter, u"No printer is available. "_s);
        }
    }
    accept();
}

bool frmPrint::printOnPrinter(const QList<int> &checked)
{
    // The same QPrinter is handed to the chooser on every pass of the loop, along with the job
    // name set here.
    QPrinter printer(QPrinter::HighResolution);
    // The print queue names the job by its reports and file.
    printer.setDocName(printing().jobTitle(checked));
    // The loop repeats only when a refused job's question is answered with Yes, meaning another
    // printer.
    for (;;) {
        if (!m_choosePrinter(printer))
            return false;
        // The dialog is disabled and the wait cursor shown while the job runs. Both are restored
        // before the outcome is examined.
        setEnabled(false);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const PrintOutcome outcome = printing().printJob(checked, printer, *m_printSystem);
        QApplication::restoreOverrideCursor();
        setEnabled(true);
        // A job that was not refused ends here. Any single report's failure is reported, and true
        // lets cmdPrint close the dialog.
        if (!outcome.jobRefused) {
            reportFailure(outcome, u"cmdPrint"_s);
            return true;
        }
        m_context.log.LogError(ErrNo::InvalidProcedureCall, outcome.error, kWindowName, kWindowName, u"cmdPrint"_s);
        // A refused job covers all the checked reports, so the message names each of their
        // captions, joined by commas.
        QStringList captions;
        for (int index : checked)
            captions << ReportList::caption(index).trimmed();
        const Prompter::Answer answer =
            m_context.prompter.ask(u"\""_s + captions.join(u", "_s) + u"\" could not be printed: "_s + outcome.error +
                                       u".\r\nChoose another printer, or save the reports as PDF files."_s,
                                   kTitle, Prompter::OtherPrinterPdf, Prompter::Exclamation);
        // No writes PDF files into the "printed" folder under the application directory and offers
        // to open it. Any answer other than Yes then returns true, so the dialog closes.
        if (answer == Prompter::AnswerNo)
            printToPdf(checked, PrintDestination::pdf(QDir(m_context.paths.appDir()).filePath(u"printed"_s)), true);
        if (answer != Prompter::AnswerYes)
            return true;
    }
}

void frmPrint::printToPdf(const QList<int> &checked, const PrintDestination &destination, bool offerFolder,
                          const QString &lead)
{
    setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // printAll is given a callback that processes pending events, letting the application keep
    // handling events while it works.
    const PrintOutcome outcome = printing().printAll(checked, destination, [] { QCoreApplication::processEvents(); });
    QApplication::restoreOverrideCursor();
    setEnabled(true);
    reportFailure(outcome, u"cmdPrint"_s);
    // The folder is offered only when asked for and at least one report was written. lead prefixes
    // the question, as with "No printer is available. " from cmdPrint.
    if (offerFolder && !outcome.printed.isEmpty() &&
        m_context.prompter.ask(lead + u"The reports were saved as PDF files in "_s + destination.pdfDir +
                                   u".\r\nDo you want to open the folder?"_s,
                               kTitle, Prompter::YesNo, Prompter::Information) == Prompter::AnswerYes)
        m_openFolder(destination.pdfDir);
}

void frmPrint::cmdPreview_Click()
{
    const QList<int> checked = checkedReports();
    // With nothing checked, Preview does nothing and the dialog stays open.
    if (checked.isEmpty())
        return;
    const ReportPrinting reports = printing();
    PrintOutcome outcome;
    // The render callback returns the page count to the preview and stores the outcome through the
    // reference. That outcome is reported once preview returns.
    PrintChoice::preview(this, u"Print Preview"_s, reports.jobTitle(checked), [&](QPrinter &printer) {
        int pages = 0;
        outcome = reports.renderAll(checked, printer, &pages);
        return pages;
    });
    reportFailure(outcome, u"cmdPreview"_s);
}

void frmPrint::cmdCancel_Click()
{
    // QDialog::reject is called by its qualified name because reject() here calls back into this
    // method, and an unqualified call would recurse without end.
    QDialog::reject();
}

void frmPrint::reject()
{
    cmdCancel_Click();
}
