/*
 * Shows one check box per page group in a grid, with Include All and Remove All buttons under it.
 * Owners call setAvailable to enable only the first count boxes, showFlags to put stored flags up
 * without raising boxChanged, and flags() to read them back. The two buttons and user clicks
 * change boxes through setChecked or toggling, so each box whose state actually changes emits
 * boxChanged with its 0-based index.
 */
#include "editors/common/PageGroupPanel.h"
#include "ui/AccessibleNames.h"
#include "ui/WindowUtil.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PageGroupPanel::PageGroupPanel(const Names &names, QWidget *parent) : QWidget(parent)
{
    m_frame = new QGroupBox(names.frameCaption, this);
    m_frame->setObjectName(names.frame);
    auto *grid = new QGridLayout(m_frame);
    grid->setHorizontalSpacing(12);
    for (int k = 0; k < PageGroups::kCount; ++k) {
        m_boxes[k] = new QCheckBox(u" "_s + QString::number(k + 1), m_frame);
        m_boxes[k]->setObjectName(names.boxPrefix + QString::number(names.boxOffset + k));
        // Box k sits at row k / kPerBoard, column k % kPerBoard; with four per row, k = 5 lands in
        // row 1, column 1.
        grid->addWidget(m_boxes[k], k / PageGroups::kPerBoard, k % PageGroups::kPerBoard);
        connect(m_boxes[k], &QCheckBox::toggled, this, [this, k] {
            // Set only while showFlags runs, so boxes changed from stored data report nothing.
            if (!m_showing)
                emit boxChanged(k);
        });
    }

    AccessibleNames::numbered({m_boxes.begin(), m_boxes.end()}, u"Page group %1"_s);

    m_include = commandButton(names.includeCaption, names.include, this);
    m_remove = commandButton(names.removeCaption, names.remove, this);
    connect(m_include, &QPushButton::clicked, this, &PageGroupPanel::includeAll);
    connect(m_remove, &QPushButton::clicked, this, &PageGroupPanel::removeAll);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_include);
    buttons->addWidget(m_remove);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_frame);
    layout->addLayout(buttons);
    layout->addStretch();
}

void PageGroupPanel::setAvailable(int count)
{
    m_available = count;
    // Boxes at index count and above are disabled but keep their check; a count of 0 disables all
    // of them.
    for (int k = 0; k < PageGroups::kCount; ++k)
        m_boxes[k]->setEnabled(k < count);
}

void PageGroupPanel::showFlags(const PageGroups::Flags &flags)
{
    m_showing = true;
    setFlags(flags);
    m_showing = false;
}

void PageGroupPanel::setFlags(const PageGroups::Flags &flags)
{
    for (int k = 0; k < PageGroups::kCount; ++k)
        m_boxes[k]->setChecked(flags[k]);
}

PageGroups::Flags PageGroupPanel::flags() const
{
    PageGroups::Flags result{};
    for (int k = 0; k < PageGroups::kCount; ++k)
        result[k] = m_boxes[k]->isChecked();
    return result;
}

// Unlike showFlags, the setFlags calls here leave m_showing false, so each box they flip emits
// boxChanged.
void PageGroupPanel::includeAll()
{
    setFlags(PageGroups::includeAll(flags(), m_available));
}

void PageGroupPanel::removeAll()
{
    setFlags(PageGroups::removeAll());
}

void PageGroupPanel::setButtonsEnabled(bool enabled)
{
    m_include->setEnabled(enabled);
    m_remove->setEnabled(enabled);
}
