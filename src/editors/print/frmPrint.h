#pragma once

#include "reports/ReportList.h"
#include "reports/ReportPrinting.h"

#include <QDialog>

#include <array>
#include <functional>

class QCheckBox;
class QGroupBox;
class QPrinter;
class QPushButton;
struct AppContext;

// The Print dialog: one box per report of the list, Print, Preview, Select
// All and Cancel. Print asks for the printer (the default one preselected) and
// sends the checked reports, in list order, to it as one job, or writes them
// to PDF files when the system has no printer (see PrintDestination, which
// then offers to open their folder), and closes the dialog. Preview shows the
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

    AppContext &m_context;
    PrintDestination m_destination;
    QGroupBox *m_frame = nullptr;
    std::array<QCheckBox *, ReportList::kCount> m_chkPrint{};
    QPushButton *m_cmdPrint = nullptr;
    QPushButton *m_cmdPreview = nullptr;
    PrinterChooser m_choosePrinter;
    std::function<void(const QString &)> m_openFolder;
    QPushButton *m_cmdSelectAll = nullptr;
    QPushButton *m_cmdCancel = nullptr;
};
