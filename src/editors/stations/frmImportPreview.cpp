#include "editors/stations/frmImportPreview.h"

#include "config/stations/StationsCsv.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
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
const QColor kFlaggedShade(255, 243, 205);
} // namespace

frmImportPreview::frmImportPreview(const QString &file, const StationsImportPlan &plan, QWidget *parent)
    : QDialog(parent)
{
    setObjectName(u"frmImportPreview"_s);
    setWindowTitle(u"Import Stations"_s);
    setModal(true);

    const qsizetype flagged = plan.flaggedCount();
    QString summary =
        u"Importing %1 changes %2 value(s) of the stations:"_s.arg(QFileInfo(file).fileName()).arg(plan.changes.size());
    if (flagged > 0)
        summary +=
            u"\n%1 of them look like a spreadsheet's doing (marked); check them before importing."_s.arg(flagged);
    m_lblSummary = new QLabel(summary, this);
    m_lblSummary->setObjectName(u"lblSummary"_s);
    m_lblSummary->setWordWrap(true);

    m_lstChanges = listView(u"lstChanges"_s, u"Changes"_s, {u"Change"_s, u"Why it is marked"_s},
                            QAbstractItemView::NoSelection, this);
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    for (const StationChange &change : plan.changes) {
        auto *item = new QTreeWidgetItem({change.text(), change.flag});
        if (!change.flag.isEmpty()) {
            item->setIcon(0, warning);
            for (int c = 0; c < 2; ++c) {
                item->setBackground(c, kFlaggedShade);
                item->setToolTip(c, change.flag);
            }
        }
        m_lstChanges->addTopLevelItem(item);
    }
    m_lstChanges->resizeColumnToContents(0);

    m_chkAcceptChanges = new QCheckBox(u"Import the &marked values as they are"_s, this);
    m_chkAcceptChanges->setObjectName(u"chkAcceptChanges"_s);
    m_chkAcceptChanges->setVisible(flagged > 0);

    m_cmdImport = commandButton(u"&Import"_s, u"cmdImport"_s, this);
    m_cmdCancel = commandButton(u"Cancel"_s, u"cmdCancel"_s, this);
    m_cmdImport->setEnabled(flagged == 0);
    connect(m_chkAcceptChanges, &QCheckBox::toggled, m_cmdImport, &QPushButton::setEnabled);
    connect(m_cmdImport, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cmdCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_chkAcceptChanges);
    buttons->addStretch();
    buttons->addWidget(m_cmdImport);
    buttons->addWidget(m_cmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lblSummary);
    layout->addWidget(m_lstChanges, 1);
    layout->addLayout(buttons);

    const QSize hint = sizeHint();
    resize(std::max(twips(kWidthTwips), hint.width()), std::max(twips(kHeightTwips), hint.height()));
}
