/*
 * Turns report list entries into printed pages or PDF files. content() loads an entry's definition
 * and runs its query. renderTo() and renderAll() hand that content to ReportRenderer, together
 * with the database line and print time fixed at construction. print() wraps one report in
 * printPages(), which opens either a high-resolution printer or a PDF writer over a QSaveFile.
 * printAll() calls print() once per entry, while renderAll() paints several reports on one device
 * with a single painter. Index lists are sorted and deduplicated first, so the order in which
 * entries are given never matters.
 */
#include "reports/ReportPrinting.h"

#include "reports/ReportContent.h"
#include "reports/ReportFormula.h"
#include "reports/ReportList.h"
#include "reports/ReportRenderer.h"

#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// Left, top, right and bottom margins in millimetres, applied to the printer, the PDF writer and
// any device passed to renderAll().
const QMarginsF kMarginsMm(15, 12, 15, 12);
// The PDF writer's resolution, which sets the page's pixel size and the font metrics that the
// layout measures on it.
constexpr int kPdfDpi = 300;
} // namespace

PrintDestination PrintDestination::resolve(const QString &appDir)
{
    // A set variable wins even when a printer exists; a relative folder is made absolute against
    // the current working directory.
    const QString asked = qEnvironmentVariable(kEnvironmentVariable);
    if (!asked.isEmpty())
        return pdf(QDir(asked).absolutePath());
    if (!QPrinterInfo::defaultPrinter().isNull())
        return {};
    // Only this fallback sets noPrinter, so callers can tell it apart from a PDF folder that was
    // asked for.
    return {QDir(appDir).filePath(u"printed"_s), true};
}

bool printPages(const PrintDestination &destination, const QString &title, const QString &pdfName,
                const PagePainter &paint, QString *error, QString *output)
{
    if (output)
        output->clear();
    if (destination.toPrinter()) {
        QPrinter printer(QPrinter::HighResolution);
        if (!printer.isValid()) {
            if (error)
                *error = u"no printer is available"_s;
            return false;
        }
        printer.setDocName(title);
        printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
        // Success means at least one page was painted; paint fills in error itself.
        return paint(printer, error) > 0;
    }
    if (!QDir().mkpath(destination.pdfDir)) {
        if (error)
            *error = u"cannot create the folder %1"_s.arg(destination.pdfDir);
        return false;
    }
    const QString path = QDir(destination.pdfDir).filePath(pdfName);
    // QSaveFile writes to a temporary file and only replaces path on commit(), so a failed run
    // leaves any earlier PDF of that name untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    {
        // The writer is scoped so that it is destroyed before commit() below.
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
        writer.setTitle(title);
        writer.setCreator(u"Linnet Programming Tool"_s);
        if (paint(writer, error) == 0) {
            // Drops the temporary file; nothing is written under path.
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    if (output)
        *output = path;
    return true;
}

ReportPrinting::ReportPrinting(QString appDir, QString workingDbPath, QString currentFileName, QDateTime printed)
    : m_appDir(std::move(appDir)), m_workingDb(std::move(workingDbPath)),
      m_databaseLine(ReportFormula::text(currentFileName)), m_fileName(QFileInfo(currentFileName).fileName()),
      m_printed(std::move(printed))
{
}

QString ReportPrinting::jobTitle(QList<int> indices) const
{
    // Sorting and dropping duplicates puts the captions in list order: {3, 0, 3} gives the
    // captions of entries 0 and 3, joined by ", ".
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    QStringList captions;
    for (int index : std::as_const(indices))
        captions << ReportList::caption(index).trimmed();
    return captions.join(u", "_s) + u" - "_s + m_fileName;
}

std::optional<ReportContent> ReportPrinting::content(int index, QString *error) const
{
    // The range is checked before ReportList is asked for a definition path.
    if (index < 0 || index >= ReportList::kCount) {
        if (error)
            *error = u"there is no report %1"_s.arg(index);
        return std::nullopt;
    }
    const auto definition = ReportDefinition::load(ReportList::resolvedDefinitionPath(m_appDir, index), error);
    if (!definition)
        return std::nullopt;
    return ReportQuery(m_workingDb, m_appDir).run(*definition, error);
}

int ReportPrinting::renderTo(const ReportContent &content, QPagedPaintDevice &device, QString *error) const
{
    return ReportRenderer(content, {m_databaseLine, m_printed}).render(device, error);
}

QString ReportPrinting::pdfPath(const QString &dir, int index)
{
    // Only "/" is replaced; the trimmed caption is otherwise used unchanged as the file name.
    return QDir(dir).filePath(ReportList::caption(index).trimmed().replace(u'/', u'-') + u".pdf"_s);
}

PrintOutcome ReportPrinting::renderAll(QList<int> indices, QPagedPaintDevice &device, int *pages) const
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    PrintOutcome outcome;
    int painted = 0;
    const auto fail = [&](int index, const QString &error) {
        outcome.failed = index;
        outcome.error = error;
        outcome.failures.append({index, error});
    };
    // Every report is read before the device is opened: a printer job is not
    // started for reports that cannot be printed.
    QList<ReportContent> contents;
    for (int index : std::as_const(indices)) {
        QString error;
        auto report = content(index, &error);
        if (!report) {
            fail(index, error);
            // Reading stops at the first report that fails; contents keeps the reports read before
            // it, and those are still painted.
            break;
        }
        contents << std::move(*report);
    }
    if (!contents.isEmpty()) {
        // The margins are set before the painter begins, so the first page already has them.
        device.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
        QPainter painter;
        if (!painter.begin(&device)) {
            // The failure is charged to the first entry, and clearing contents skips the painting
            // loop.
            fail(indices.first(), u"the printer or file could not be opened"_s);
            contents.clear();
        }
        for (qsizetype i = 0; i < contents.size(); ++i) {
            QString error;
            // i > 0 starts each later report on a new page. indices[i] matches contents[i] because
            // contents was filled in the same order without gaps.
            const int n =
                ReportRenderer(contents[i], {m_databaseLine, m_printed}).render(painter, device, i > 0, &error);
            if (n == 0) {
                fail(indices[i], error);
                break;
            }
            painted += n;
            outcome.printed << indices[i];
            // An empty output for each report keeps outputs the same length as printed.
            outcome.outputs << QString();
        }
        // begin() may have failed above, leaving nothing to end.
        if (painter.isActive())
            painter.end();
    }
    if (pages)
        *pages = painted;
    return outcome;
}

bool ReportPrinting::print(int index, const PrintDestination &destination, QString *error, QString *output) const
{
    const auto report = content(index, error);
    if (!report)
        return false;
    const ReportContent &pages = *report;
    // pdfPath is stripped back to a file name because printPages joins it with destination.pdfDir
    // again; the lambda holds pages by reference, and report outlives the call.
    return printPages(
        destination, jobTitle({index}), QFileInfo(pdfPath(destination.pdfDir, index)).fileName(),
        [this, &pages](QPagedPaintDevice &device, QString *why) { return renderTo(pages, device, why); }, error,
        output);
}

PrintOutcome ReportPrinting::printAll(QList<int> indices, const PrintDestination &destination,
                                      const std::function<void()> &between, bool keepGoing) const
{
    std::sort(indices.begin(), indices.end());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    PrintOutcome outcome;
    for (int index : indices) {
        QString output;
        QString error;
        if (!print(index, destination, &error, &output)) {
            // Only the first failure goes into failed and error; failures collects every one.
            if (outcome.failed < 0) {
                outcome.failed = index;
                outcome.error = error;
            }
            outcome.failures.append({index, error});
            if (!keepGoing)
                return outcome;
            continue;
        }
        outcome.printed << index;
        outcome.outputs << output;
        // between runs only after a report printed successfully.
        if (between)
            between();
    }
    return outcome;
}
