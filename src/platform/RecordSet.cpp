#include "platform/RecordSet.h"

#include "platform/Database.h"

RecordSet::RecordSet(Database &db, const QString &table, const QString &where, const QVariantList &binds,
                     const QString &orderBy)
    : m_db(db), m_where(where), m_binds(binds), m_orderBy(orderBy)
{
    m_table = db.tableName(table);
    if (m_table.isEmpty())
        m_table = table;
    m_quotedTable = Database::quoted(m_table);
    reload();
}

bool RecordSet::reload()
{
    m_rows.clear();
    m_rowIds.clear();
    m_ok = false;
    QString sql = QStringLiteral("SELECT rowid, * FROM ") + m_quotedTable;
    if (!m_where.isEmpty())
        sql += QStringLiteral(" WHERE ") + m_where;
    if (!m_orderBy.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + m_orderBy;
    // The field names come with the rows (the statement's columns after the
    // rowid), which saves asking the table for them apart.
    QStringList names;
    const auto rows = m_db.rows(sql, m_binds, &names);
    if (!rows) {
        setFields(m_db.columns(m_table));
        return false;
    }
    setFields(names.mid(1));
    if (m_fields.isEmpty())
        return false;
    for (QVariantList r : *rows) {
        m_rowIds << r.takeFirst().toLongLong();
        m_rows << r;
    }
    m_ok = true;
    return true;
}

void RecordSet::setFields(const QStringList &fields)
{
    m_fields = fields;
    m_quotedFields.clear();
    for (const QString &field : fields)
        m_quotedFields << Database::quoted(field);
}

int RecordSet::fieldIndex(const QString &name) const
{
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant RecordSet::value(int row, int field) const
{
    if (row < 0 || row >= m_rows.size())
        return {};
    return m_rows[row].value(field);
}

QVariant RecordSet::value(int row, const QString &field) const
{
    return value(row, fieldIndex(field));
}

QVariantList RecordSet::row(int row) const
{
    return m_rows.value(row);
}

qint64 RecordSet::rowId(int row) const
{
    return m_rowIds.value(row, -1);
}

bool RecordSet::setValue(int row, int field, const QVariant &value)
{
    return setValues(row, {{field, value}});
}

bool RecordSet::setValue(int row, const QString &field, const QVariant &value)
{
    return setValue(row, fieldIndex(field), value);
}

bool RecordSet::setValues(int row, const QList<QPair<int, QVariant>> &values)
{
    if (row < 0 || row >= m_rows.size() || values.isEmpty())
        return false;
    QStringList sets;
    QVariantList binds;
    for (const auto &[field, v] : values) {
        if (field < 0 || field >= m_fields.size())
            return false;
        sets << m_quotedFields[field] + QStringLiteral(" = ?");
        binds << v;
    }
    binds << m_rowIds[row];
    if (!m_db.exec(QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(m_quotedTable, sets.join(u", ")), binds))
        return false;
    for (const auto &[field, v] : values)
        m_rows[row][field] = v;
    return true;
}

bool RecordSet::addNew(const QVariantList &values)
{
    if (values.size() > m_fields.size())
        return false;
    QStringList names, marks;
    for (int i = 0; i < values.size(); ++i) {
        names << m_quotedFields[i];
        marks << QStringLiteral("?");
    }
    const QString sql = values.isEmpty() ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(m_quotedTable)
                                         : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                               .arg(m_quotedTable, names.join(u", "), marks.join(u", "));
    const std::optional<qint64> id = m_db.insert(sql, values);
    if (!id)
        return false;
    // Rows are kept in rowid order, where a new row always comes last; other
    // orders are rebuilt from the table.
    if (m_orderBy != QLatin1String("rowid") || !m_where.isEmpty())
        return reload();
    const auto added = m_db.rows(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(m_quotedTable), {*id});
    if (!added || added->size() != 1)
        return reload();
    m_rowIds << *id;
    m_rows << added->first();
    return true;
}

bool RecordSet::remove(int row)
{
    if (row < 0 || row >= m_rows.size())
        return false;
    if (!m_db.exec(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(m_quotedTable), {m_rowIds[row]}))
        return false;
    m_rows.removeAt(row);
    m_rowIds.removeAt(row);
    return true;
}
