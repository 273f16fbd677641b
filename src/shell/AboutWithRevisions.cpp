/*
 * Extends the About dialog with a read-only, two-column table of revision lines and an optional
 * selectable note, both placed above the OK button. Each non-blank line is split at its first tab
 * into the two columns. The table's height is fixed to the sum of its row heights, so it is sized
 * to show every row.
 */
#include "shell/AboutWithRevisions.h"

#include "ui/WindowUtil.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {
constexpr int kFirstColumnTwips = 1700;
constexpr int kSecondColumnTwips = 1795;
} // namespace

AboutWithRevisions::AboutWithRevisions(AppContext &context, const QStringList &revisionLines, QWidget *parent,
                                       const QString &nextStep)
    : frmAbout(context, parent)
{
    m_grid = new QTableWidget(0, 2, this);
    m_grid->setObjectName(QStringLiteral("flexAbout"));
    m_grid->setAccessibleName(QStringLiteral("Revisions"));
    m_grid->horizontalHeader()->hide();
    m_grid->verticalHeader()->hide();
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->setSelectionMode(QAbstractItemView::NoSelection);
    m_grid->setFocusPolicy(Qt::NoFocus);
    m_grid->setColumnWidth(0, twips(kFirstColumnTwips));
    m_grid->setColumnWidth(1, twips(kSecondColumnTwips));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    for (const QString &line : revisionLines) {
        if (line.trimmed().isEmpty())
            continue;
        const int row = m_grid->rowCount();
        m_grid->insertRow(row);
        // A line without a tab fills only the first column.
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        m_grid->setItem(row, 0, new QTableWidgetItem(tab < 0 ? line : line.left(tab)));
        if (tab >= 0)
            m_grid->setItem(row, 1, new QTableWidgetItem(line.mid(tab + 1)));
    }
    m_grid->resizeRowsToContents();
    int height = 2 * m_grid->frameWidth();
    for (int r = 0; r < m_grid->rowCount(); ++r)
        height += m_grid->rowHeight(r);
    // At least one line's height plus the frame, so an empty list still leaves a visible strip.
    m_grid->setFixedHeight(std::max(height, m_grid->fontMetrics().lineSpacing() + 2 * m_grid->frameWidth()));

    QLabel *next = nullptr;
    if (!nextStep.isEmpty()) {
        next = new QLabel(nextStep, this);
        next->setObjectName(QStringLiteral("lblNextStep"));
        next->setWordWrap(true);
        next->setTextInteractionFlags(Qt::TextSelectableByMouse);
    }

    // Below the release texts, above the OK button.
    if (auto *layout = qobject_cast<QGridLayout *>(this->layout())) {
        auto *ok = findChild<QPushButton *>(QStringLiteral("cmdOK"));
        // New rows go after the existing ones. OK is taken out and re-added in the last row,
        // right-aligned in column 1, so it ends up below the table and note. When the layout is
        // not a grid, neither widget is placed in any layout.
        int row = layout->rowCount();
        if (ok)
            layout->removeWidget(ok);
        layout->addWidget(m_grid, row++, 0, 1, 2);
        if (next)
            layout->addWidget(next, row++, 0, 1, 2);
        if (ok)
            layout->addWidget(ok, row, 1, Qt::AlignRight);
    }
    // adjustSize() runs first so that the dialog's final size is known before CenterScreen.
    adjustSize();
    CenterScreen(this);
}
