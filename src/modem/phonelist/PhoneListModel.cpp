/*
 * Presents a phone or modem-command table as a three-column Qt table model: a row number, the
 * description and the value, with titles and widths taken from the PhoneListDefinition. Reads and
 * edits go to m_table. Every change runs inside a model reset, so attached views reload the whole
 * list.
 */
#include "modem/phonelist/PhoneListModel.h"

PhoneListModel::PhoneListModel(ErrorLog &log, PhoneListDefinition definition, QObject *parent)
    : QAbstractTableModel(parent), m_definition(std::move(definition)), m_table(log)
{
    m_table.setTable(m_definition.table, m_definition.descriptionField, m_definition.valueField);
}

PhoneListModel::~PhoneListModel() = default;

// The reset brackets the step even when the step fails, so views never keep rows from before a
// failed open or edit.
template <typename Step> bool PhoneListModel::resetAround(Step step)
{
    beginResetModel();
    const bool ok = step();
    endResetModel();
    return ok;
}

bool PhoneListModel::open(const QString &path, const QString &procedure)
{
    // True only when both the open and the read succeeded.
    return resetAround([&] {
        const bool opened = m_table.open(path, procedure);
        // Read also after a failed open: the table logs that it has no database.
        return m_table.requery(procedure) && opened;
    });
}

void PhoneListModel::close()
{
    resetAround([this] {
        m_table.close();
        return true;
    });
}

bool PhoneListModel::isOpen() const
{
    return m_table.isOpen();
}

int PhoneListModel::rowCount(const QModelIndex &parent) const
{
    // A table model has no child rows, so only the root has rows.
    return parent.isValid() ? 0 : m_table.count();
}

int PhoneListModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PhoneListModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // Table rows count from 1 and model rows from 0. Model row 0 therefore reads entry 1, and its
    // number column shows "1".
    const int row = index.row() + 1;
    switch (index.column()) {
    case NumberColumn: return QString::number(row);
    case DescriptionColumn: return m_table.entry(row).description;
    case ValueColumn: return m_table.entry(row).value;
    default: return {};
    }
}

QVariant PhoneListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case NumberColumn: return QString();
    case DescriptionColumn: return m_definition.descriptionTitle;
    case ValueColumn: return m_definition.valueTitle;
    default: return {};
    }
}

int PhoneListModel::columnTwips(int column) const
{
    switch (column) {
    case NumberColumn: return kNumberTwips;
    case DescriptionColumn: return m_definition.descriptionTwips;
    case ValueColumn: return m_definition.valueTwips;
    default: return 0;
    }
}

int PhoneListModel::rowOf(const QString &value) const
{
    // The reverse shift: table row 1 gives model row 0, and a FindRow result of 0 gives -1.
    return m_table.FindRow(value) - 1;
}

bool PhoneListModel::add(const QString &description, const QString &value)
{
    return resetAround([&] { return m_table.InsertNewPhone(description, value); });
}

bool PhoneListModel::change(const QString &oldValue, const QString &description, const QString &value)
{
    return resetAround([&] { return m_table.UpdatePhoneList(oldValue, description, value); });
}

bool PhoneListModel::remove(const QString &description, const QString &value)
{
    return resetAround([&] { return m_table.deleteEntry(description, value); });
}
