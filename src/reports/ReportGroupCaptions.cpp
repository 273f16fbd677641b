#include "reports/ReportGroupCaptions.h"

#include "reports/ReportStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

using namespace Qt::StringLiterals;

QString ReportGroupCaptions::captionLine(const ReportDefinition &def, const QString &group)
{
    return def.groupCaption.isEmpty() ? group : def.groupCaption + u' ' + group;
}

namespace {
// A row of the body's table: the caption of the group it belongs to, and
// whether it is the group's caption line (the heading row belongs to none).
struct CaptionRow {
    QString caption;
    bool isCaption = false;
    bool repeated = false; // a caption put before a row that continues its group on a new page
};

// The rows of content's table as the renderer's body() makes them; empty when it has no groups.
QList<CaptionRow> captionRows(const ReportContent &content)
{
    const ReportDefinition &def = content.definition;
    if (def.groupField.isEmpty() || content.rows.isEmpty())
        return {};
    QList<CaptionRow> rows{CaptionRow{}};
    for (int i = 0; i < content.rows.size(); ++i) {
        const QString &group = content.rows[i].group;
        const QString caption = ReportGroupCaptions::captionLine(def, group);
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
    ReportStyle::setCaptionLine(table, row, caption);
}
} // namespace

void ReportGroupCaptions::repeat(QTextDocument &doc) const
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

bool ReportGroupCaptions::repeatAtOnce(QTextDocument &doc) const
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

    // The plan holds when, laid out, the table is what repeat()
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
