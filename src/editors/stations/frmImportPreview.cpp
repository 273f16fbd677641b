/*
 * Shows a stations import plan and decides whether it may be imported. The summary, a problems
 * list and a changes list are filled once from the plan. Changes with a reason are marked, shaded
 * in an attention colour and explained in full in a label that follows the current line. Import is
 * enabled only for a plan that is not refused, and only once the checkboxes for flagged values and
 * for conflicts are ticked; each checkbox is shown only when the plan has what it accepts.
 */
#include "editors/stations/frmImportPreview.h"

#include "config/stations/StationsCsv.h"
#include "ui/Contrast.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int kWidthTwips = 9000;
constexpr int kHeightTwips = 6000;
// Column 0 holds a change's text, this column its reason.
constexpr int kWhy = 1; // the column of a marked line's reason
} // namespace

frmImportPreview::frmImportPreview(const QString &file, const StationsImportPlan &plan, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmImportPreview"_s);
    setWindowTitle(u"Import Stations"_s);
    setModal(true);

    // These flags are kept for updateImport, which runs again on each checkbox toggle.
    m_refused = plan.refused();
    const qsizetype flagged = plan.flaggedCount();
    m_flagged = flagged > 0;
    m_conflicts = !plan.conflicts.isEmpty();
    const QString name = QFileInfo(file).fileName();
    QString summary;
    // A refused file still shows how many values its other lines would change, so the whole file
    // is seen at once.
    if (m_refused) {
        summary = u"%1 cannot be imported: it has %2 problem(s), listed first. Correct the file and import it "
                  u"again."_s.arg(name)
                      .arg(plan.problems.size());
        if (!plan.changes.isEmpty())
            summary += u"\nIts other lines would change %1 value(s) of the stations:"_s.arg(plan.changes.size());
    } else {
        summary = u"Importing %1 changes %2 value(s) of the stations:"_s.arg(name).arg(plan.changes.size());
        if (flagged > 0)
            summary +=
                u"\n%1 of them look like a spreadsheet's doing (marked); check them before importing."_s.arg(flagged);
        if (!plan.conflicts.isEmpty())
            summary += u"\n%1 of the file's Arch Numbers conflict with existing Arch Numbers (listed first); "
                       u"importing deletes the Arch Numbers of the conflicting stations (marked)."_s.arg(
                           plan.conflicts.size());
    }
    m_lblSummary = new QLabel(summary, this);
    m_lblSummary->setObjectName(u"lblSummary"_s);
    m_lblSummary->setWordWrap(true);

    // Every problem of the file at once: the refused lines, the conflicts the
    // import would bring, and the conflicts it leaves as they were.
    m_lstProblems = listView(u"lstProblems"_s, u"Problems"_s, {u"Problem"_s}, QAbstractItemView::NoSelection, this);
    // Each problem gets an icon by kind and a tooltip with its full text, since the single column
    // may cut long lines.
    const auto addProblems = [this](const QStringList &lines, QStyle::StandardPixmap icon) {
        for (const QString &line : lines) {
            auto *item = new QTreeWidgetItem({line});
            item->setIcon(0, style()->standardIcon(icon));
            item->setToolTip(0, line);
            m_lstProblems->addTopLevelItem(item);
        }
    };
    // Order: refused lines with the critical icon, then the plan's conflict lines with a warning,
    // then notes with an information icon.
    addProblems(plan.problems, QStyle::SP_MessageBoxCritical);
    addProblems(plan.conflictLines(), QStyle::SP_MessageBoxWarning);
    addProblems(plan.notes, QStyle::SP_MessageBoxInformation);
    // The problems list is hidden when it has no lines.
    m_lstProblems->setVisible(m_lstProblems->topLevelItemCount() > 0);

    m_lstChanges = listView(u"lstChanges"_s, u"Changes"_s, {u"Change"_s, u"Why it is marked"_s},
                            QAbstractItemView::NoSelection, this);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    QTreeWidgetItem *firstMarked = nullptr;
    for (const StationChange &change : plan.changes) {
        // A change that clears a conflicting station shows that as its reason, otherwise its flag;
        // a change with neither is not marked.
        const QString why = change.cleared.isEmpty() ? change.flag : change.cleared;
        auto *item = new QTreeWidgetItem({change.text(), why});
        if (!why.isEmpty()) {
            item->setIcon(0, warning);
            for (int c = 0; c <= kWhy; ++c)
                item->setToolTip(c, why);
            // Only the first marked change is kept; it becomes the current line so its reason
            // shows at once.
            firstMarked = firstMarked ? firstMarked : item;
        }
        m_lstChanges->addTopLevelItem(item);
    }
    m_lstChanges->resizeColumnToContents(0);
    shadeMarkedLines();

    // The reason column is cut where the window is narrow; the whole reason
    // of the current line is here, wrapped.
    m_lblReason = new QLabel(this);
    m_lblReason->setObjectName(u"lblReason"_s);
    m_lblReason->setWordWrap(true);
    m_lblReason->setTextFormat(Qt::PlainText);
    // The reason label is shown only when some line is marked.
    m_lblReason->setVisible(firstMarked != nullptr);
    if (firstMarked)
        m_lstChanges->setCurrentItem(firstMarked);
    // Called once directly because the current item was set above, before the signal was
    // connected.
    showReason();
    connect(m_lstChanges, &QTreeWidget::currentItemChanged, this, &frmImportPreview::showReason);

    m_chkAcceptChanges = new QCheckBox(u"Import the &marked values as they are"_s, this);
    m_chkAcceptChanges->setObjectName(u"chkAcceptChanges"_s);
    // A hidden checkbox stays unchecked; updateImport consults it only when its condition holds,
    // so it never blocks Import.
    m_chkAcceptChanges->setVisible(!m_refused && flagged > 0);
    // The stations editor's choice on a conflict, for all of the file's.
    m_chkClearConflicts =
        new QCheckBox(u"Save the file's Arch Numbers and &delete Arch Numbers for conflicting stations"_s, this);
    m_chkClearConflicts->setObjectName(u"chkClearConflicts"_s);
    m_chkClearConflicts->setVisible(!m_refused && !plan.conflicts.isEmpty());

    m_cmdImport = commandButton(u"&Import"_s, u"cmdImport"_s, this);
    m_cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    // Sets the button's first state before the toggles are connected.
    updateImport();
    connect(m_chkAcceptChanges, &QCheckBox::toggled, this, &frmImportPreview::updateImport);
    connect(m_chkClearConflicts, &QCheckBox::toggled, this, &frmImportPreview::updateImport);
    connect(m_cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The choices above the buttons rather than beside them: the conflicts'
    // choice is long, and the window must stay narrow enough for a small
    // screen at a large scale.
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_cmdImport);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblSummary);
    layout->addWidget(m_lstProblems, 1);
    layout->addWidget(m_lstChanges, 2);
    layout->addWidget(m_lblReason);
    layout->addWidget(m_chkAcceptChanges);
    layout->addWidget(m_chkClearConflicts);
    layout->addLayout(buttons);

    // Each dimension is the larger of the twips size and the size hint.
    const QSize hint = sizeHint();
    resizeWithinScreen(this,
                       QSize(std::max(twips(kWidthTwips), hint.width()), std::max(twips(kHeightTwips), hint.height())));
}

void frmImportPreview::updateImport()
{
    // Example: a plan not refused, with two flagged values and no conflicts, keeps Import disabled
    // until the marked-values box is checked.
    m_cmdImport->setEnabled(!m_refused && (!m_flagged || m_chkAcceptChanges->isChecked()) &&
                            (!m_conflicts || m_chkClearConflicts->isChecked()));
}

void frmImportPreview::changeEvent(QEvent *event)
{
    QDialog::changeEvent(event);
    // The null check skips palette changes that arrive before the changes list exists.
    if (event->type() == QEvent::PaletteChange && m_lstChanges)
        shadeMarkedLines();
}

void frmImportPreview::shadeMarkedLines()
{
    // The window's palette: on a change it reaches the window before the list.
    const Contrast::Shade shade = Contrast::attention(palette());
    // Only lines with a reason are shaded, in both columns; other lines keep the list's own
    // colours.
    for (int i = 0; i < m_lstChanges->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = m_lstChanges->topLevelItem(i);
        if (item->text(kWhy).isEmpty())
            continue;
        for (int c = 0; c <= kWhy; ++c) {
            item->setBackground(c, shade.background);
            item->setForeground(c, shade.foreground);
        }
    }
}

void frmImportPreview::showReason()
{
    const QTreeWidgetItem *item = m_lstChanges->currentItem();
    // With no current line or an unmarked one the label is cleared; otherwise it reads the change
    // text, a colon, then the reason.
    const QString why = item ? item->text(kWhy) : QString();
    m_lblReason->setText(why.isEmpty() ? QString() : item->text(0) + u": "_s + why);
}
