#include "reports/ReportRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QLocale>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextLayout>
#include <QTextTable>

using namespace Qt::StringLiterals;

namespace {
constexpr int kBodyPoints = 9;
constexpr int kTitlePoints = 14;
constexpr int kSmallPoints = 8;
const QColor kHeadingShade(225, 225, 225);
const QColor kGroupShade(242, 242, 242);

QFont font(int points, bool bold = false)
{
    QFont f(u"DejaVu Sans"_s, points);
    f.setStyleHint(QFont::SansSerif);
    // Latin text is set without shaping, so without ligatures: a PDF's text
    // then reads back as typed ("files", not the one glyph of "fi"), and
    // searching or copying it finds the words.
    f.setStyleStrategy(QFont::PreferNoShaping);
    f.setBold(bold);
    return f;
}

// Device pixels of one typographic point on the device.
double pointSize(const QPaintDevice *device)
{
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

void setCell(QTextTable *table, int row, int column, const QString &text, const QTextCharFormat &format,
             Qt::Alignment alignment)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    cursor.insertText(text, format);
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
    if (!pageSize.isEmpty())
        doc->setPageSize(pageSize);

    const double padding = 3 * pt;
    QTextTableFormat tableFormat;
    tableFormat.setHeaderRowCount(1);
    tableFormat.setCellPadding(padding);
    tableFormat.setCellSpacing(0);
    tableFormat.setBorder(0.5 * pt);
    tableFormat.setBorderCollapse(true);
    tableFormat.setBorderBrush(Qt::gray);
    QList<QTextLength> widths;
    for (const ReportColumn &column : def.columns)
        // A heading never wraps: the column is at least as wide as its heading.
        widths << QTextLength(QTextLength::FixedLength,
                              std::max(column.width * charWidth, headingWidth(column.heading, device) + pt) +
                                  2 * padding);
    tableFormat.setColumnWidthConstraints(widths);

    const int columns = int(def.columns.size());
    int groups = 0;
    QString previous;
    for (int i = 0; i < m_content.rows.size(); ++i) {
        if (!def.groupField.isEmpty() && (i == 0 || m_content.rows[i].group != previous))
            ++groups;
        previous = m_content.rows[i].group;
    }
    QTextCursor cursor(doc.get());
    // One edit block: the table is laid out once at the end, not after every cell.
    cursor.beginEditBlock();
    QTextTable *table = cursor.insertTable(1 + groups + int(m_content.rows.size()), columns, tableFormat);

    QTextCharFormat heading;
    heading.setFont(font(kBodyPoints, true));
    QTextCharFormat plain;
    plain.setFont(font(kBodyPoints));
    for (int c = 0; c < columns; ++c) {
        table->cellAt(0, c).setFormat([&] {
            QTextCharFormat f = table->cellAt(0, c).format();
            f.setBackground(kHeadingShade);
            return f;
        }());
        setCell(table, 0, c, def.columns[c].heading, heading,
                def.columns[c].alignRight ? Qt::AlignRight : Qt::AlignLeft);
    }
    int row = 1;
    for (int i = 0; i < m_content.rows.size(); ++i) {
        const ReportRow &r = m_content.rows[i];
        if (!def.groupField.isEmpty() && (i == 0 || r.group != m_content.rows[i - 1].group)) {
            table->mergeCells(row, 0, 1, columns);
            QTextCharFormat shade = table->cellAt(row, 0).format();
            shade.setBackground(kGroupShade);
            table->cellAt(row, 0).setFormat(shade);
            const QString line = def.groupCaption.isEmpty() ? r.group : def.groupCaption + u' ' + r.group;
            setCell(table, row, 0, line, heading, Qt::AlignLeft);
            ++row;
        }
        for (int c = 0; c < columns; ++c)
            setCell(table, row, c, r.cells.value(c), plain, def.columns[c].alignRight ? Qt::AlignRight : Qt::AlignLeft);
        ++row;
    }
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
    const double pt = pointSize(&device);
    const QRectF page(0, 0, device.width(), device.height());
    const QFont titleFont = font(kTitlePoints, true);
    const QFont smallFont = font(kSmallPoints);
    const QFontMetricsF titleMetrics(titleFont, &device);
    const QFontMetricsF smallMetrics(smallFont, &device);

    // A long path wraps, at a blank where it can and anywhere where it must,
    // so that the file's date and time stay on the page.
    const QStringList databaseLines = wrapped(m_texts.database, smallFont, &device, page.width());
    const double databaseHeight = databaseLines.size() * smallMetrics.lineSpacing();
    const double headerHeight = titleMetrics.height() + 2 * pt + databaseHeight + 8 * pt;
    const double footerHeight = smallMetrics.height() + 8 * pt;
    const QRectF bodyRect(page.left(), page.top() + headerHeight, page.width(),
                          page.height() - headerHeight - footerHeight);

    std::unique_ptr<QTextDocument> doc = body(&device, bodyRect.size());
    if (!repeatGroupCaptionsAtOnce(*doc)) {
        doc = body(&device, bodyRect.size());
        repeatGroupCaptions(*doc);
    }
    const int pages = std::max(1, doc->pageCount());
    const QString title = m_content.definition.title;
    const QString printed = footerLeft();

    for (int p = 0; p < pages; ++p) {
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
        const double rule = y + 3 * pt;
        painter.drawLine(QPointF(page.left(), rule), QPointF(page.right(), rule));

        const QRectF footer(page.left(), page.bottom() - smallMetrics.height(), page.width(), smallMetrics.height());
        painter.drawLine(QPointF(page.left(), footer.top() - 3 * pt), QPointF(page.right(), footer.top() - 3 * pt));
        painter.drawText(footer, Qt::AlignLeft | Qt::AlignVCenter, printed);
        painter.drawText(footer, Qt::AlignRight | Qt::AlignVCenter, pageText(p + 1, pages));

        painter.save();
        painter.translate(bodyRect.left(), bodyRect.top() - p * bodyRect.height());
        doc->drawContents(&painter, QRectF(0, p * bodyRect.height(), bodyRect.width(), bodyRect.height()));
        painter.restore();
    }
    return pages;
}

namespace {
// A row of the body's table: the caption of the group it belongs to, and
// whether it is the group's caption line (the heading row belongs to none).
struct CaptionRow {
    QString caption;
    bool isCaption = false;
    bool repeated = false; // a caption put before a row that continues its group on a new page
};

// The rows of content's table as body() makes them; empty when it has no groups.
QList<CaptionRow> captionRows(const ReportContent &content)
{
    const ReportDefinition &def = content.definition;
    if (def.groupField.isEmpty() || content.rows.isEmpty())
        return {};
    QList<CaptionRow> rows{CaptionRow{}};
    for (int i = 0; i < content.rows.size(); ++i) {
        const QString &group = content.rows[i].group;
        const QString caption = def.groupCaption.isEmpty() ? group : def.groupCaption + u' ' + group;
        if (i == 0 || group != content.rows[i - 1].group)
            rows.append({caption, true});
        rows.append({caption, false});
    }
    return rows;
}

QTextTable *firstTable(QTextDocument &doc)
{
    for (QTextFrame *frame : doc.rootFrame()->childFrames())
        if (auto *table = qobject_cast<QTextTable *>(frame))
            return table;
    return nullptr;
}

// Where the rows of a laid-out table are: the page of a row and the height of
// its tallest cell's text.
class RowGeometry {
public:
    RowGeometry(QTextDocument &doc, QTextTable *table)
        : m_layout(doc.documentLayout()), m_table(table), m_pageHeight(doc.pageSize().height())
    {
    }
    int page(int row) const { return int(cellRect(row, 0).top() / m_pageHeight); }
    double height(int row) const
    {
        double tallest = 0;
        for (int c = 0; c < m_table->columns(); c += m_table->cellAt(row, c).columnSpan())
            tallest = std::max(tallest, cellRect(row, c).height());
        return tallest;
    }

private:
    QRectF cellRect(int row, int column) const
    {
        return m_layout->blockBoundingRect(m_table->cellAt(row, column).firstCursorPosition().block());
    }
    QAbstractTextDocumentLayout *m_layout;
    QTextTable *m_table;
    double m_pageHeight;
};

// A group's caption line as a new row before row.
void insertCaption(QTextTable *table, int row, const QString &caption)
{
    table->insertRows(row, 1);
    table->mergeCells(row, 0, 1, table->columns());
    QTextCharFormat shade = table->cellAt(row, 0).format();
    shade.setBackground(kGroupShade);
    table->cellAt(row, 0).setFormat(shade);
    QTextCharFormat bold;
    bold.setFont(font(kBodyPoints, true));
    setCell(table, row, 0, caption, bold, Qt::AlignLeft);
}
} // namespace

void ReportRenderer::repeatGroupCaptions(QTextDocument &doc) const
{
    QList<CaptionRow> rows = captionRows(m_content);
    QTextTable *table = firstTable(doc);
    if (rows.isEmpty() || !table || rows.size() != table->rows())
        return;
    const RowGeometry geometry(doc, table);
    // Each caption is one edit block: the document is laid out again once for
    // it, not after each of its steps (a table is laid out whole each time).
    QTextCursor edit(&doc);
    // Inserting a caption moves the rows after it, so the pages are found
    // again after each one. A caption that still ends up at the foot of the
    // page before is not inserted twice.
    for (int row = 2; row < table->rows(); ++row) {
        if (rows[row].isCaption || rows[row - 1].isCaption || geometry.page(row) == geometry.page(row - 1))
            continue;
        edit.beginEditBlock();
        insertCaption(table, row, rows[row].caption);
        edit.endEditBlock();
        rows.insert(row, {rows[row].caption, true, true});
        ++row;
    }
}

bool ReportRenderer::repeatGroupCaptionsAtOnce(QTextDocument &doc) const
{
    QList<CaptionRow> rows = captionRows(m_content);
    QTextTable *table = firstTable(doc);
    if (rows.isEmpty() || !table || rows.size() != table->rows())
        return true;
    const RowGeometry geometry(doc, table);
    // How many rows each page holds without the repeated captions (the first
    // page's heading row is a row of the table; the heading repeated on the
    // pages after it is not).
    QList<int> perPage;
    for (int row = 0; row < rows.size(); ++row) {
        const int page = geometry.page(row);
        if (page < 0 || page > rows.size())
            return false;
        perPage.resize(std::max<qsizetype>(perPage.size(), page + 1));
        ++perPage[page];
    }
    if (perPage.size() < 2)
        return true; // one page: nothing continues
    // A page past the last full one holds as many rows as the last full one.
    const int lastFull = int(perPage.size()) - 2;
    const int fullPage = lastFull > 0 ? perPage[lastFull] : perPage[0] - 1;
    const auto holds = [&](int page) { return page <= lastFull ? perPage[page] : fullPage; };

    // Where the captions go when every row is as tall as the row it displaces:
    // the rows are dealt out to the pages in order, and a row that starts a
    // page in the middle of its group gets a caption before it.
    QList<CaptionRow> planned;
    int page = 0;
    int used = 0;
    int previousPage = 0;
    const auto place = [&] {
        if (used == holds(page)) {
            ++page;
            used = 0;
        }
        ++used;
        return page;
    };
    for (int row = 0; row < rows.size(); ++row) {
        int onPage = place();
        if (planned.size() >= 2 && !rows[row].isCaption && !planned.last().isCaption && onPage != previousPage) {
            planned.append({rows[row].caption, true, true});
            onPage = place();
        }
        planned.append(rows[row]);
        previousPage = onPage;
    }
    QTextCursor edit(&doc);
    edit.beginEditBlock();
    for (int row = 0; row < planned.size(); ++row)
        if (planned[row].repeated)
            insertCaption(table, row, planned[row].caption);
    edit.endEditBlock();

    // The plan holds when, laid out, the table is what repeatGroupCaptions
    // makes: every planned caption starts a new page where the row after it
    // would have (that row being exactly as tall as the caption, so placed
    // alike: a taller row may be split over the pages instead), and no other
    // row starts a page in the middle of its group.
    for (int row = 2; row < planned.size(); ++row) {
        const bool newPage = geometry.page(row) != geometry.page(row - 1);
        if (planned[row].repeated) {
            if (!newPage || geometry.height(row + 1) != geometry.height(row))
                return false;
        } else if (newPage && !planned[row].isCaption && !planned[row - 1].isCaption) {
            return false;
        }
    }
    return true;
}

QStringList ReportRenderer::wrapped(const QString &text, const QFont &font, QPaintDevice *device, double width)
{
    QTextLayout layout(text, font, device);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    QStringList lines;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        lines << text.mid(line.textStart(), line.textLength());
    }
    layout.endLayout();
    return lines.isEmpty() ? QStringList{text} : lines;
}
