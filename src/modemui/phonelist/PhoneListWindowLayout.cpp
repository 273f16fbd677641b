/*
 * Creates the controls of the phone-list window as children of the window and lays them out: the
 * instruction on top, then the value box with its label and action button, then the grid with a
 * column of command buttons beside it. The action button starts without a caption and Help starts
 * hidden; the window sets both for its mode. showInGrid is called once the model exists, to attach
 * it and size the columns and the grid from the model's twip widths.
 */
#include "modemui/phonelist/PhoneListWindowLayout.h"

#include "modem/phonelist/PhoneListModel.h"
#include "ui/WindowUtil.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {
// The number of entry rows the grid's minimum height leaves room for under its title row.
constexpr int kVisibleRows = 8;
} // namespace

PhoneListWindowLayout::PhoneListWindowLayout(QWidget &window)
{
    QWidget *parent = &window;
    label11 = new QLabel(parent);
    label11->setObjectName(u"Label11"_s);
    label11->setWordWrap(false);
    label10 = new QLabel(parent);
    label10->setObjectName(u"Label10"_s);
    txtNumber = new QLineEdit(parent);
    txtNumber->setObjectName(u"txtNumber"_s);
    // The buddy ties the label to the value box, so a mnemonic in the label's text moves focus to
    // the box.
    label10->setBuddy(txtNumber);
    cmdDial = commandButton(QString(), u"cmdDial"_s, parent);

    grid1 = new QTableView(parent);
    grid1->setObjectName(u"grid1"_s);
    grid1->setAccessibleName(u"List"_s);
    grid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid1->setSelectionMode(QAbstractItemView::SingleSelection);
    grid1->verticalHeader()->hide();
    grid1->setWordWrap(false);
    // Tab leaves the list for its buttons; the arrow keys move in it.
    grid1->setTabKeyNavigation(false);
    // The title row only names the columns: clicking it selects nothing.
    grid1->horizontalHeader()->setSectionsClickable(false);
    grid1->horizontalHeader()->setHighlightSections(false);
    grid1->horizontalHeader()->setStretchLastSection(true);

    cmdInsert = commandButton(u"Add"_s, u"cmdInsert"_s, parent);
    cmdEdit = commandButton(u"Edit"_s, u"cmdEdit"_s, parent);
    cmdDelete = commandButton(u"Delete"_s, u"cmdDelete"_s, parent);
    cmdHelp = commandButton(u"Help"_s, u"cmdHelp"_s, parent);
    cmdHelp->hide();
    cmdClose = commandButton(u"Close"_s, u"cmdClose"_s, parent);

    auto *valueRow = new QHBoxLayout;
    valueRow->addWidget(label10);
    valueRow->addWidget(txtNumber, 1);
    valueRow->addWidget(cmdDial);

    auto *commands = new QVBoxLayout;
    commands->addWidget(cmdInsert);
    commands->addWidget(cmdEdit);
    commands->addWidget(cmdDelete);
    commands->addStretch();
    commands->addWidget(cmdHelp);
    commands->addWidget(cmdClose);

    auto *listRow = new QHBoxLayout;
    listRow->addWidget(grid1, 1);
    listRow->addLayout(commands);

    auto *layout = new QVBoxLayout(parent);
    layout->addWidget(label11);
    layout->addLayout(valueRow);
    // The list row gets the stretch, so extra height goes to the grid; the value box and the grid
    // likewise take the extra width of their rows.
    layout->addLayout(listRow, 1);

    // Tab runs from the value box to the action, the list, then the buttons top to bottom, Close
    // last.
    QWidget::setTabOrder(txtNumber, cmdDial);
    QWidget::setTabOrder(cmdDial, grid1);
    QWidget::setTabOrder(grid1, cmdInsert);
    QWidget::setTabOrder(cmdInsert, cmdEdit);
    QWidget::setTabOrder(cmdEdit, cmdDelete);
    QWidget::setTabOrder(cmdDelete, cmdHelp);
    QWidget::setTabOrder(cmdHelp, cmdClose);
}

void PhoneListWindowLayout::showInGrid(PhoneListModel &model)
{
    // setModel gives the view a new selection model, so anything connected to the old one must be
    // connected after this call.
    grid1->setModel(&model);
    // The number column fits three digits of the window's font also where
    // twips make it narrower.
    const int numbers = std::max(twips(model.columnTwips(PhoneListModel::NumberColumn)),
                                 grid1->parentWidget()->fontMetrics().horizontalAdvance(u"000"_s) + 8);
    // If the number column's twips convert to 20 pixels and "000" measures 21, the column is
    // max(20, 29) = 29 pixels; the width starts from it and adds the other two columns.
    int width = numbers;
    grid1->setColumnWidth(PhoneListModel::NumberColumn, numbers);
    for (const int column : {PhoneListModel::DescriptionColumn, PhoneListModel::ValueColumn}) {
        grid1->setColumnWidth(column, twips(model.columnTwips(column)));
        width += twips(model.columnTwips(column));
    }
    // The minimum sizes count the frame on both sides, and the height takes the hidden vertical
    // header's default section size as the row height.
    grid1->setMinimumWidth(width + grid1->verticalScrollBar()->sizeHint().width() + 2 * grid1->frameWidth());
    grid1->setMinimumHeight(grid1->horizontalHeader()->sizeHint().height() +
                            kVisibleRows * grid1->verticalHeader()->defaultSectionSize() + 2 * grid1->frameWidth());
}
