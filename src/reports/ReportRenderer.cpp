/*
 * Lays a report out as a QTextDocument table and paints it page by page, with a header and a
 * footer on each page. body() builds the table for a given device and page size, taking its column
 * widths from the device's font metrics. render() works out the body area from the header and
 * footer heights, has ReportGroupCaptions repeat the group captions, then paints each page by
 * shifting the painter so that the document's slice for that page lands in the body rectangle. The
 * database line is wrapped once and reused on every page.
 */
#include "reports/ReportRenderer.h"

#include "reports/ReportGroupCaptions.h"
#include "reports/ReportStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {
using ReportStyle::font;
using ReportStyle::kBodyPoints;
using ReportStyle::setCell;

// Device pixels of one typographic point on the device.
double pointSize(const QPaintDevice *device)
{
    // With no device, 96 dpi is assumed. On a 300-dpi PDF, one point is 300 / 72 ≈ 4.17 pixels.
    return device ? device->logicalDpiY() / 72.0 : 96.0 / 72.0;
}

// The text layout takes lengths (column widths, padding, borders, margins) in
// pixels of a 96-dpi screen and scales them to its device itself.
constexpr double kLayoutPoint = 96.0 / 72.0;

// The width of one character of body text in layout pixels: the widest of a
// digit and the average character, as measured on the device.
double characterWidth(const QPaintDevice *device)
{
    const QFont body = font(kBodyPoints);
    const QFontMetricsF metrics = device ? QFontMetricsF(body, device) : QFontMetricsF(body);
    const double onDevice = std::max(metrics.averageCharWidth(), metrics.horizontalAdvance(u'0'));
    // Device pixels are converted back to 96-dpi layout pixels: 25 pixels at 300 dpi become 25 ×
    // 96 / 300 = 8 layout pixels.
    return device ? onDevice * 96.0 / device->logicalDpiX() : onDevice;
}

// The width of a column heading in bold, in layout pixels.
double headingWidth(const QString &heading, const QPaintDevice *device)
{
    const QFont bold = font(kBodyPoints, true);
    const QFontMetricsF metrics = device ? QFontMetricsF(bold, device) : QFontMetricsF(bold);
    const double onDevice = metrics.horizontalAdvance(heading);
    return device ? onDevice * 96.0 / device->logicalDpiX() : onDevice;
}
} // namespace

ReportRenderer::ReportRenderer(const ReportContent &content, PageTexts texts)
    : m_content(content), m_texts(std::move(texts))
{
}

ReportRenderer::~ReportRenderer() = default;

std::unique_ptr<QTextDocument> ReportRenderer::body(QPaintDevice *device, const QSizeF &pageSize) const
{
    const ReportDefinition &def = m_content.definition;
    // Layout points, not device points: the document scales these lengths to the device itself.
    const double pt = kLayoutPoint;
    const double charWidth = characterWidth(device);
    auto doc = std::make_unique<QTextDocument>();
    doc->setDefaultFont(font(kBodyPoints));
    doc->setDocumentMargin(0);
    doc->setUndoRedoEnabled(false);
    // The device and the pages are known before the first layout, which is
    // made only once the table is complete: fonts in points become the
    // device's pixels.
    if (device)
        doc->documentLayout()->setPaintDevice(device);
    // An empty page size leaves the document unpaginated, as one page without end.
    if (!pageSize.isEmpty())
        doc->setPageSize(pageSize);

    // 3 points are 4 layout pixels, on each side of every cell.
    const double padding = 3 * pt;
    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setCellPadding(padding);
    tableFormat.setCellSpacing(0);
    tableFormat.setBorder(0.5 * pt);
    tableFormat.setBorderCollapse(true);
    tableFormat.setBorderBrush(Qt::gray);
    QList<QTextLength> widths;
    // Example: a column 10 characters wide at 8 layout pixels per character gives 80. If the bold
    // heading plus one point is wider, that width is used instead. Both paddings are then added,
    // giving 80 + 8 = 88.
    for (const ReportColumn &column : def.columns)
        // A heading never wraps: the column is at least as wide as its heading.
        widths << QTextLength(QTextLength::FixedLength,
                              std::max(column.width * charWidth, headingWidth(column.heading, device) + pt) +
                                  2 * padding);
    tableFormat.setColumnWidthConstraints(widths);

    const int columns = int(def.columns.size());
    int groups = 0;
    QString previous;
    // Counts the caption lines the table needs. A group starts at the first row and wherever the
    // value changes from the row before, so values A, A, B, A give three groups. This test must
    // match the one in the filling loop below.
    for (int i = 0; i < m_content.rows.size(); ++i) {
        if (!def.groupField.isEmpty() && (i == 0 || m_content.rows[i].group != previous))
            ++groups;
        previous = m_content.rows[i].group;
    }
    QTextCursor cursor(doc.get());
    // One edit block: the table is laid out once at the end, not after every cell.
    cursor.beginEditBlock();
    // One heading row, one line per group and one per data row; the loop below fills rows from 1
    // onward to exactly this count.
    QTextTable *table = cursor.insertTable(1 + groups + int(m_content.rows.size()), columns, tableFormat);

    QTextCharFormat heading;
    heading.setFont(font(kBodyPoints, true));
    QTextCharFormat plain;
    plain.setFont(font(kBodyPoints));
    for (int c = 0; c < columns; ++c) {
        // The shade is added on top of the cell's existing format, so the table's own cell
        // settings are kept.
        table->cellAt(0, c).setFormat([&] {
            QTextCharFormat f = table->cellAt(0, c).format();
            f.setBackground(ReportStyle::kHeadingShade);
            return f;
        }());
        setCell(table, 0, c, def.columns[c].heading, heading,
                def.columns[c].alignRight ? Qt::AlignRight : Qt::AlignLeft);
    }
    int row = 1;
    for (int i = 0; i < m_content.rows.size(); ++i) {
        const ReportRow &r = m_content.rows[i];
        if (!def.groupField.isEmpty() && (i == 0 || r.group != m_content.rows[i - 1].group)) {
            ReportStyle::setCaptionLine(table, row, ReportGroupCaptions::captionLine(def, r.group));
            ++row;
        }
        for (int c = 0; c < columns; ++c)
            setCell(table, row, c, r.cells.value(c), plain, def.columns[c].alignRight ? Qt::AlignRight : Qt::AlignLeft);
        ++row;
    }
    // With no rows, the table keeps only its heading row, and the message goes in a spaced
    // paragraph below it.
    if (m_content.rows.isEmpty()) {
        cursor.movePosition(QTextCursor::End);
        QTextBlockFormat spaced;
        spaced.setTopMargin(6 * pt);
        cursor.insertBlock(spaced);
        cursor.insertText(def.emptyText.isEmpty() ? u"(nothing to print)"_s : def.emptyText, plain);
    }
    cursor.endEditBlock();
    return doc;
}

QString ReportRenderer::footerLeft() const
{
    return u"Printed "_s + QLocale().toString(m_texts.printed, QLocale::ShortFormat);
}

QString ReportRenderer::pageText(int page, int pages)
{
    return u"Page %1 of %2"_s.arg(page).arg(pages);
}

int ReportRenderer::render(QPagedPaintDevice &device, QString *error) const
{
    QPainter painter;
    if (!painter.begin(&device)) {
        if (error)
            *error = u"the printer or file could not be opened"_s;
        return 0;
    }
    const int pages = render(painter, device, false, error);
    painter.end();
    return pages;
}

int ReportRenderer::render(QPainter &painter, QPagedPaintDevice &device, bool newPageFirst, QString *error) const
{
    // Device pixels per point, unlike the layout points used in body().
    const double pt = pointSize(&device);
    const QRectF page(0, 0, device.width(), device.height());
    const QFont titleFont = font(ReportStyle::kTitlePoints, true);
    const QFont smallFont = font(ReportStyle::kSmallPoints);
    const QFontMetricsF titleMetrics(titleFont, &device);
    const QFontMetricsF smallMetrics(smallFont, &device);

    // A long path wraps, at a blank where it can and anywhere where it must,
    // so that the file's date and time stay on the page.
    const QStringList databaseLines = wrapped(m_texts.database, smallFont, &device, page.width());
    const double databaseHeight = databaseLines.size() * smallMetrics.lineSpacing();
    // Title, a 2-point gap, the wrapped database lines, then 8 points for the rule and spacing. At
    // 300 dpi, 8 points are about 33 pixels.
    const double headerHeight = titleMetrics.height() + 2 * pt + databaseHeight + 8 * pt;
    const double footerHeight = smallMetrics.height() + 8 * pt;
    const QRectF bodyRect(page.left(), page.top() + headerHeight, page.width(),
                          page.height() - headerHeight - footerHeight);

    // repeatAtOnce() is tried first. When its single-pass plan no longer matches the layout, a
    // fresh document gets the captions one at a time, with a layout after each.
    std::unique_ptr<QTextDocument> doc = body(&device, bodyRect.size());
    const ReportGroupCaptions captions(m_content);
    if (!captions.repeatAtOnce(*doc)) {
        doc = body(&device, bodyRect.size());
        captions.repeat(*doc);
    }
    // At least one page, so an empty document still prints a header and a footer.
    const int pages = std::max(1, doc->pageCount());
    const QString title = m_content.definition.title;
    const QString printed = footerLeft();

    for (int p = 0; p < pages; ++p) {
        // A new page comes before every page except the first, and before the first as well when
        // newPageFirst is set. A failure returns 0 even though earlier pages were painted.
        if ((p > 0 || newPageFirst) && !device.newPage()) {
            if (error)
                *error = u"a new page could not be started"_s;
            return 0;
        }
        painter.setPen(Qt::black);
        painter.setFont(titleFont);
        painter.drawText(QRectF(page.left(), page.top(), page.width(), titleMetrics.height()),
                         Qt::AlignLeft | Qt::AlignTop, title);
        painter.setFont(smallFont);
        double y = page.top() + titleMetrics.height() + 2 * pt;
        for (const QString &line : databaseLines) {
            painter.drawText(QRectF(page.left(), y, page.width(), smallMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                             line);
            y += smallMetrics.lineSpacing();
        }
        // The rule sits 3 points below the last database line, inside the 8 points reserved above
        // the body.
        const double rule = y + 3 * pt;
        painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));

        const QRectF footer(page.left(), page.bottom() - smallMetrics.height(), page.width(), smallMetrics.height());
        // This line sits 3 points above the footer text, inside the 8 points of the footer's
        // height.
        painter.drawLine(QPointF(page.left(), footer.top() - 3 * pt), QPointF(page.right(), footer.top() - 3 * pt));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, printed);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, pageText(p + 1, pages));

        painter.save();
        // The document's page p starts at y = p × body height. Shifting the painter up by that
        // amount and drawing only that slice puts it at the body's top. With a body 3000 pixels
        // high, p = 1 shows document y 3000 to 6000. This relies on body() having been given
        // bodyRect's size as its page size.
        painter.translate(bodyRect.left(), bodyRect.top() - p * bodyRect.height());
        doc->drawContents(&painter, QRectF(0, p * bodyRect.height(), bodyRect.width(), bodyRect.height()));
        painter.restore();
    }
    return pages;
}

QStringList ReportRenderer::wrapped(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    // Breaks at a blank where possible and mid-word otherwise, so no line exceeds the width.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // Each line gets the full width, and its text is copied out by its start and length.
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    // When the layout yields no lines, the text is returned as a single line.
    return lines.isEmpty() ? QStringList{text} : lines;
}
