#pragma once

#include <QObject>
#include <QString>

class PhoneListModel;
class QTableView;

// The phone list's grid over its model, addressed as rows 0 (titles) .. N
// (entries) and columns 0 (row number), 1 (description), 2 (value). The
// selected entry's value is handed on (valueSelected) for the window's value
// box. A reset of the model loses the grid's current cell; reload() brings it
// back.
class PhoneListGrid : public QObject {
    Q_OBJECT
public:
    PhoneListGrid(QTableView &grid, PhoneListModel &model, QObject *parent = nullptr);

    int rows() const;
    QString cellText(int row, int column) const;
    // The selected entry row, 0 when none.
    int selectedRow() const;
    // Makes an entry row current (its value cell); other rows are ignored.
    void selectRow(int row);
    // selectRow, and the value is handed on even when the row was current already.
    void select(int row);
    // Selects and returns the first row holding value exactly, 0 when none.
    int findRow(const QString &value);
    // After the model was read again: a grid always has a current row while it
    // has entries, the cell current before the reset or the last row of a
    // shorter list. False when the list is empty: selection changes are then
    // not handed on until a reload that has entries.
    bool reload();

signals:
    void valueSelected(const QString &value);

private:
    void selectionChanged(int row);

    QTableView &m_grid;
    PhoneListModel &m_model;
    // The grid's current cell when the model was last reset.
    int m_rowBeforeReset = -1;
    int m_columnBeforeReset = -1;
    bool m_loading = false;
};
