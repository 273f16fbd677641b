#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include <QList>
#include <QStringList>

#include <functional>

class PrintSystem;
class QPagedPaintDevice;
class QPrinter;
struct ReportContent;

// The outcome of printing several reports one after the other.
struct PrintOutcome {
    QList<int> printed;  // entries printed, in order
    QStringList outputs; // the PDF files written ("" for each report sent to the printer)
    int failed = -1;     // the first entry whose printing failed, or -1
    QString error;       // why it failed
    // Every entry that failed with its reason, when the run went on after a failure.
    QList<QPair<int, QString>> failures;
    // The print system refused or lost the whole job: nothing was printed.
    bool jobRefused = false;
};

// Where the printed reports go: the system's default printer, or one PDF file
// per report in a folder.
struct PrintDestination {
    static constexpr const char *kEnvironmentVariable = "LINNET_PRINT_TO_PDF";

    QString pdfDir;         // empty: the default printer
    bool noPrinter = false; // PDF files because the system has no printer

    bool toPrinter() const { return pdfDir.isEmpty(); }

    // The folder in LINNET_PRINT_TO_PDF when it is set; else the default
    // printer when there is one; else PDF files in the application folder's
    // "printed" folder.
    static PrintDestination resolve(const QString &appDir);
    static PrintDestination pdf(const QString &dir) { return {dir, false}; }
};

// Prints the reports of the list: reads the definition, runs its query on
// the working database, lays out its pages with the database line of the open
// configuration and sends them to the destination. The definition files and
// the databases are only read.
// Draws every page on the device it is given (not painted yet); the page
// count, 0 with the reason in error.
using PagePainter = std::function<int(QPagedPaintDevice &device, QString *error)>;

// Prints pages titled title at the destination: on the default printer, or as
// the PDF file pdfName in its folder, written beside it and renamed over it
// once complete so that a failure never leaves half a file under that name.
// output gets the PDF file's path ("" for the printer).
bool printPages(const PrintDestination &destination, const QString &title, const QString &pdfName,
                const PagePainter &paint, QString *error, QString *output = nullptr);

class ReportPrinting {
public:
    // currentFileName: the open configuration's path, or "Untitled".
    ReportPrinting(QString appDir, QString workingDbPath, QString currentFileName, QDateTime printed);

    // The report of entry index (0-8) read and queried; nothing, with the
    // reason in error, when its definition or query fails.
    std::optional<ReportContent> content(int index, QString *error) const;

    // Prints entry index; false with the reason in error. output: the PDF
    // file written, or "" for the printer.
    bool print(int index, const PrintDestination &destination, QString *error, QString *output = nullptr) const;

    // Prints the entries in list order, each once, whatever order they are
    // given in; the first failure ends the run unless keepGoing, when every
    // other report is still printed. between runs after each report, so that
    // the user interface can process its events.
    PrintOutcome printAll(QList<int> indices, const PrintDestination &destination,
                          const std::function<void()> &between = {}, bool keepGoing = false) const;

    // Lays the report out on device; the page count, 0 on failure.
    int renderTo(const ReportContent &content, QPagedPaintDevice &device, QString *error) const;

    // Lays the entries out in list order, each once and from a new page, as
    // one job on device (a printer the user chose, or a print preview); the
    // first failure ends it. pages: the pages painted.
    PrintOutcome renderAll(QList<int> indices, QPagedPaintDevice &device, int *pages = nullptr) const;

    // Prints the entries as renderAll does on printer, a printer the user
    // chose. When the job goes to the print system, it is first asked whether
    // the printer takes jobs, and afterwards whether it took this one; a
    // refusal fails the whole job (jobRefused) with the print system's reason.
    PrintOutcome printJob(QList<int> indices, QPrinter &printer, const PrintSystem &system) const;

    // The name of a print job (what a print queue lists) or a PDF file's
    // title: the reports' captions, then the configuration's file name
    // ("Audio Connections, System Options - north.mdb"; "... - Untitled").
    QString jobTitle(QList<int> indices) const;

    // The PDF file of entry index in dir: the report's caption with ".pdf"
    // ("Audio Connections.pdf"; "/" written as "-": "ArchNumber - CLID.pdf").
    static QString pdfPath(const QString &dir, int index);

    const QString &databaseLine() const { return m_databaseLine; }

private:
    QString m_appDir;
    QString m_workingDb;
    QString m_databaseLine;
    QString m_fileName; // the open configuration's, without its folder
    QDateTime m_printed;
};
