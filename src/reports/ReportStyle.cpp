#include "reports/ReportStyle.h"

#include <QTextCursor>
#include <QTextTable>

using namespace Qt::StringLiterals;

QFont ReportStyle::font(int points, bool bold)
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

void ReportStyle::setCell(QTextTable *table, int row, int column, const QString &text, const QTextCharFormat &format,
                          Qt::Alignment alignment)
{
    QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
    QTextBlockFormat block = cursor.blockFormat();
    block.setAlignment(alignment);
    cursor.setBlockFormat(block);
    cursor.insertText(text, format);
}

void ReportStyle::setCaptionLine(QTextTable *table, int row, const QString &caption)
{
    table->mergeCells(row, 0, 1, table->columns());
    QTextCharFormat shade = table->cellAt(row, 0).format();
    shade.setBackground(kGroupShade);
    table->cellAt(row, 0).setFormat(shade);
    QTextCharFormat bold;
    bold.setFont(font(kBodyPoints, true));
    setCell(table, row, 0, caption, bold, Qt::AlignLeft);
}
