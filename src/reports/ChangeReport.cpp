/*
 * Builds a one-column report of the differences between two snapshots. The constructor turns each
 * (area, text) pair into a row grouped by area, and sets the title. render hands that content and
 * a heading naming both snapshots to the shared report renderer. print passes printPages a
 * callback that renders onto whatever paged device it supplies.
 */
#include "reports/ChangeReport.h"

#include "reports/ReportRenderer.h"

#include <QLocale>

using namespace Qt::StringLiterals;

namespace {
const QString kTitle = u"Site History: Changes"_s;
} // namespace

const QString ChangeReport::kPdfName = u"SiteChanges.pdf"_s;

ChangeReport::ChangeReport(Side first, Side second, QList<QPair<QString, QString>> changes, QString site)
    : m_first(std::move(first)), m_second(std::move(second)), m_site(std::move(site))
{
    ReportDefinition &def = m_content.definition;
    // A site name is added in parentheses, e.g. "North" gives "Site History: Changes (North)"; an
    // empty site leaves the plain title.
    def.title = m_site.isEmpty() ? kTitle : kTitle + u" ("_s + m_site + u')';
    def.columns = {{u"Change"_s, u"Change"_s, 100, false}};
    // The rows come grouped by area already, in the order of a send.
    def.groupField = u"Area"_s;
    def.emptyText = u"The two snapshots hold the same programming."_s;
    // Rows keep the order given, with the area as the row's group and the change text as its only
    // cell.
    for (const auto &[area, text] : changes)
        m_content.rows << ReportRow{area, {text}};
}

QString ChangeReport::sideText(const Side &side)
{
    // The snapshot time is converted to local time and written in the locale's short date and time
    // format.
    QString text = u"Snapshot %1, %2, %3"_s.arg(side.number)
                       .arg(QLocale().toString(side.taken.toLocalTime(), QLocale::ShortFormat), side.direction);
    // An empty revision reads "controller revision unknown" instead of leaving a bare comma.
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

bool ChangeReport::print(const PrintDestination &destination, const QDateTime &printed, QString *error,
                         QString *output) const
{
    return printPages(
        destination, m_content.definition.title, kPdfName,
        [this, &printed](QPagedPaintDevice &device, QString *why) { return render(device, printed, why); }, error,
        output);
}
