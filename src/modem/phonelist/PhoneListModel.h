#pragma once

#include "modem/phonelist/PhoneListMode.h"
#include "modem/phonelist/PhoneListTable.h"

#include <QAbstractTableModel>

class ErrorLog;

// The rows of the list window's grid: the entries of one list in list order
// (see PhoneListTable), in three read-only columns: the entry's number
// (counting from 1), its description and its value. The two text columns
// carry the titles of the list's definition; the number column has none.
//
// Every change writes the database and reads the whole list again inside a
// model reset, so a view always shows the list as stored. A view loses its
// current index at a reset; whoever wants it kept remembers it at
// modelAboutToBeReset. Failures are logged by the table (with the list
// window's name) and returned as false.
class PhoneListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { NumberColumn, DescriptionColumn, ValueColumn, ColumnCount };
    // The width of the number column, wide enough for its title row.
    static constexpr int kNumberTwips = 150;

    PhoneListModel(ErrorLog &log, PhoneListDefinition definition, QObject *parent = nullptr);
    ~PhoneListModel() override;

    const PhoneListDefinition &definition() const { return m_definition; }

    // Opens the list's database (the file at path), closing one already
    // open, and reads the list; false, logged under procedure, when either
    // step fails (the model then has no rows).
    bool open(const QString &path, const QString &procedure);
    // Closes the database; no rows until it is opened again.
    void close();
    bool isOpen() const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // A column's width in twips; 0 outside the three columns.
    int columnTwips(int column) const;
    // The first row whose value equals value exactly (letter case counts),
    // -1 when none does.
    int rowOf(const QString &value) const;

    // Adds an entry (filling the blank one that deleting the only entry
    // leaves), as PhoneListTable::InsertNewPhone.
    bool add(const QString &description, const QString &value);
    // Gives every entry whose value is oldValue the new description and value.
    bool change(const QString &oldValue, const QString &description, const QString &value);
    // Deletes the first entry with this description and value; the only
    // entry is blanked instead.
    bool remove(const QString &description, const QString &value);

private:
    template <typename Step> bool resetAround(Step step);

    PhoneListDefinition m_definition;
    PhoneListTable m_table;
};
