#pragma once

#include "reports/ReportList.h"
#include "reports/ReportPrinting.h"

#include <QDialog>

#include <array>
#include <functional>
#include <memory>

class PrintSystem;
class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
struct AppContext;

// The Print dialog: one box per report of the list, Print, Preview, Select
// All and Cancel. Print asks for the printer (the default one preselected) and
// sends the checked reports, in list order, to it as one job, or writes them
// to PDF files when the system has no printer (see PrintDestination, which
// then offers to open their folder), and closes the dialog. A job the print
// system refuses (a printer that does not accept jobs, or one removed after
// it was chosen) is said and logged, and another printer or PDF files are
// offered instead. Preview shows the
// checked reports' pages as they would print and leaves the dialog open. The
// clock report's box is hidden without a clock board. When a definition file
// is missing the dialog says so once and Print and Preview stay disabled.
class frmPrint : public QDialog {
    Q_OBJECT
public:
    explicit frmPrint(AppContext &context, QWidget *parent = nullptr);

    QCheckBox *chkPrint(int index) const { return m_chkPrint.at(index); }
    const PrintDestination &destination() const { return m_destination; }
    void setDestination(const PrintDestination &destination) { m_destination = destination; }
    // Asks for the printer; false when cancelled. Tests replace the print dialog.
    using PrinterChooser = std::function<bool(QPrinter &printer)>;
    void setPrinterChooser(PrinterChooser chooser) { m_choosePrinter = std::move(chooser); }
    // The print system asked whether a printer takes the job and whether it
    // took it. Tests replace it.
    void setPrintSystem(std::shared_ptr<PrintSystem> system) { m_printSystem = std::move(system); }
    // Opens a folder in the desktop's file manager. Tests replace it.
    void setFolderOpener(std::function<void(const QString &)> opener) { m_openFolder = std::move(opener); }

    void cmdPrint_Click();
    void cmdPreview_Click();
    void cmdSelectAll_Click();
    void cmdCancel_Click();

public slots:
    // Escape and the window frame's close act as Cancel.
    void reject() override;

private:
    void Form_Load();
    QList<int> checkedReports() const;
    ReportPrinting printing() const;
    void reportFailure(const PrintOutcome &outcome, const QString &procedure);
    // Prints the checked reports on a printer the user chooses; a job the
    // print system refuses is said and logged, and another printer or PDF
    // files are offered. false when the user cancelled the printer's choice.
    bool printOnPrinter(const QList<int> &checked);
    // Writes the checked reports as PDF files in destination's folder; with
    // offerFolder, offers to open it, the question led by lead.
    void printToPdf(const QList<int> &checked, const PrintDestination &destination, bool offerFolder,
                    const QString &lead = {});

    AppContext &m_context;
    PrintDestination m_destination;
    QGroupBox *m_frame = nullptr;
    std::array<QCheckBox *, ReportList::kCount> m_chkPrint{};
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdPreview = nullptr;
    PrinterChooser m_choosePrinter;
    std::shared_ptr<PrintSystem> m_printSystem;
    std::function<void(const QString &)> m_openFolder;
    QPushButton *m_cmdSelectAll = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
