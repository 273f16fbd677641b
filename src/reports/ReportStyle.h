#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class QTextCharFormat;
class QTextTable;

// The type and cell style of a printed report: the fonts in points, the
// shades of the heading row and of a group's caption line, and how a table
// cell is written.
namespace ReportStyle {
constexpr int kBodyPoints = 9;
constexpr int kTitlePoints = 14;
constexpr int kSmallPoints = 8;
inline const QColor kHeadingShade{225, 225, 225};
inline const QColor kGroupShade{242, 242, 242};

QFont font(int points, bool bold = false);
// Writes text into the cell at row and column, aligned as given.
void setCell(QTextTable *table, int row, int column, const QString &text, const QTextCharFormat &format,
             Qt::Alignment alignment);
// Makes row a group's caption line: one shaded cell over every column, the
// caption in bold.
void setCaptionLine(QTextTable *table, int row, const QString &caption);
} // namespace ReportStyle
