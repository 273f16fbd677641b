#include "reports/ChangeReport.h"

#include "reports/ReportRenderer.h"

#include <QDir>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {
const QMarginsF kMarginsMm(15, 12, 15, 12);
constexpr int kPdfDpi = 300;
const QString kTitle = u"Site History: Changes"_s;
} // namespace

const QString ChangeReport::kPdfName = u"SiteChanges.pdf"_s;

ChangeReport::ChangeReport(Side first, Side second, QList<QPair<QString, QString>> changes, QString site)
    : m_first(std::move(first)), m_second(std::move(second)), m_site(std::move(site))
{
    ReportDefinition &def = m_content.definition;
    def.title = m_site.isEmpty() ? kTitle : kTitle + u" ("_s + m_site + u')';
    def.columns = {{u"Change"_s, u"Change"_s, 100, false}};
    // The rows come grouped by area already, in the order of a send.
    def.groupField = u"Area"_s;
    def.emptyText = u"The two snapshots hold the same programming."_s;
    for (const auto &[area, text] : changes)
        m_content.rows << ReportRow{area, {text}};
}

QString ChangeReport::sideText(const Side &side)
{
    QString text = u"Snapshot %1, %2, %3"_s.arg(side.number)
                       .arg(QLocale().toString(side.taken.toLocalTime(), QLocale::ShortFormat), side.direction);
    text += side.revision.isEmpty() ? u", controller revision unknown"_s : u", controller "_s + side.revision;
    return text;
}

QString ChangeReport::heading() const
{
    return sideText(m_first) + u" \u2192 "_s + sideText(m_second);
}

int ChangeReport::render(QPagedPaintDevice &device, const QDateTime &printed, QString *error) const
{
    return ReportRenderer(m_content, {heading(), printed}).render(device, error);
}

bool ChangeReport::printToPdf(const QString &path, const QDateTime &printed, QString *error) const
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfDpi);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
        writer.setTitle(m_content.definition.title);
        writer.setCreator(u"Linnet Programming Tool"_s);
        if (render(writer, printed, error) == 0) {
            file.cancelWriting();
            return false;
        }
    }
    if (!file.commit()) {
        if (error)
            *error = u"cannot write %1: %2"_s.arg(path, file.errorString());
        return false;
    }
    return true;
}

bool ChangeReport::print(const PrintDestination &destination, const QDateTime &printed, QString *error,
                         QString *output) const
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
        printer.setDocName(m_content.definition.title);
        printer.setPageMargins(kMarginsMm, QPageLayout::Millimeter);
        return render(printer, printed, error) > 0;
    }
    if (!QDir().mkpath(destination.pdfDir)) {
        if (error)
            *error = u"cannot create the folder %1"_s.arg(destination.pdfDir);
        return false;
    }
    const QString path = QDir(destination.pdfDir).filePath(kPdfName);
    if (!printToPdf(path, printed, error))
        return false;
    if (output)
        *output = path;
    return true;
}
