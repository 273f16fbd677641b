/*
 * Maps the window's row numbers onto a table view and its phone-list model: grid row 0 is the
 * header and row r is model row r-1. It remembers the current cell when the model is about to
 * reset, so reload() can put it back. Changes of the view's current cell become valueSelected
 * signals while no reload holds them back.
 */
#include "modemui/phonelist/PhoneListGrid.h"

#include "modem/phonelist/PhoneListModel.h"

#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>

PhoneListGrid::PhoneListGrid(QTableView &grid, PhoneListModel &model, QObject *parent)
    : QObject(parent), m_grid(grid), m_model(model)
{
    connect(&m_model, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        const QModelIndex current = m_grid.currentIndex();
        m_rowBeforeReset = current.row();
        m_columnBeforeReset = current.column();
    });
    connect(m_grid.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &current) { selectionChanged(current.row() + 1); });
}

int PhoneListGrid::rows() const
{
    return m_model.rowCount() + 1;
}

QString PhoneListGrid::cellText(int row, int column) const
{
    if (row == 0)
        return m_model.headerData(column, Qt::Horizontal).toString();
    return m_model.index(row - 1, column).data().toString();
}

int PhoneListGrid::selectedRow() const
{
    const QModelIndex current = m_grid.currentIndex();
    return current.isValid() ? current.row() + 1 : 0;
}

void PhoneListGrid::selectRow(int row)
{
    if (row >= 1 && row < rows())
        m_grid.setCurrentIndex(m_model.index(row - 1, PhoneListModel::ValueColumn));
}

void PhoneListGrid::select(int row)
{
    selectRow(row);
    selectionChanged(row);
}

void PhoneListGrid::selectionChanged(int row)
{
    if (m_loading || row < 1 || row >= rows())
        return;
    emit valueSelected(cellText(row, PhoneListModel::ValueColumn));
}

int PhoneListGrid::findRow(const QString &value)
{
    // A model row of 2 becomes grid row 3 and is selected; a negative model result gives 0 or less
    // and selects nothing.
    const int row = m_model.rowOf(value) + 1;
    if (row > 0)
        select(row);
    return row;
}

bool PhoneListGrid::reload()
{
    m_loading = true;
    const int n = m_model.rowCount();
    if (n == 0)
        return false;
    if (!m_grid.currentIndex().isValid()) {
        // Current row 5 before the reset and 3 entries now: not still there, so row clamp(5, 0, 2)
        // = 2 in the value column, the last entry. With no current cell before the reset (-1), the
        // first entry is chosen.
        const bool stillThere = m_rowBeforeReset >= 0 && m_rowBeforeReset < n;
        m_grid.setCurrentIndex(
            stillThere ? m_model.index(m_rowBeforeReset, m_columnBeforeReset)
                       : m_model.index(std::clamp(m_rowBeforeReset, 0, n - 1), PhoneListModel::ValueColumn));
    }
    m_loading = false;
    return true;
}
