#include "platform/RecordSet.h"

#include "platform/Database.h"

RecordSet::RecordSet(Database &db, const QString &table, const QString &where, const QVariantList &binds,
                     const QString &orderBy)
    : m_db(db), m_table(table), m_quotedTable(Database::quoted(table)), m_where(where), m_binds(binds),
      m_orderBy(orderBy)
{
    // SQLite finds a table whatever the letter case of the ASCII letters of its
    // name. Only when that fails is the file's own spelling looked up, for a
    // name that differs beyond ASCII.
    if (reload())
        return;
    const QString stored = db.tableName(table);
    if (stored.isEmpty() || stored == table)
        return;
    m_table = stored;
    m_quotedTable = Database::quoted(stored);
    reload();
}

QString RecordSet::table() const
{
    const QString stored = m_db.tableName(m_table);
    return stored.isEmpty() ? m_table : stored;
}

bool RecordSet::reload()
{
    m_quotedFields.clear();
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
    auto rows = m_db.rows(sql, m_binds, &names);
    if (!rows) {
        m_fields = m_db.columns(m_table);
        return false;
    }
    m_fields = names.mid(1);
    if (m_fields.isEmpty())
        return false;
    // Each row is the only owner of its values here, so taking the rowid off
    // its front copies nothing.
    m_rowIds.reserve(rows->size());
    m_rows.reserve(rows->size());
    for (QVariantList &r : *rows) {
        m_rowIds << r.takeFirst().toLongLong();
        m_rows.append(std::move(r));
    }
    m_ok = true;
    return true;
}

const QString &RecordSet::quotedField(int field)
{
    if (m_quotedFields.isEmpty())
        m_quotedFields.resize(m_fields.size());
    QString &quoted = m_quotedFields[field];
    if (quoted.isEmpty())
        quoted = Database::quoted(m_fields[field]);
    return quoted;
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
    QString sql = QStringLiteral("UPDATE ") + m_quotedTable + QStringLiteral(" SET ");
    QVariantList binds;
    binds.reserve(values.size() + 1);
    for (const auto &[field, v] : values) {
        if (field < 0 || field >= m_fields.size())
            return false;
        if (!binds.isEmpty())
            sql += u", ";
        sql += quotedField(field);
        sql += u" = ?";
        binds << v;
    }
    sql += QStringLiteral(" WHERE rowid = ?");
    binds << m_rowIds[row];
    if (!m_db.exec(sql, binds))
        return false;
    for (const auto &[field, v] : values)
        m_rows[row][field] = v;
    return true;
}

bool RecordSet::addNew(const QVariantList &values)
{
    if (values.size() > m_fields.size())
        return false;
    QString sql = QStringLiteral("INSERT INTO ") + m_quotedTable;
    if (values.isEmpty()) {
        sql += QStringLiteral(" DEFAULT VALUES");
    } else {
        QString marks;
        for (int i = 0; i < values.size(); ++i) {
            sql += i == 0 ? u" (" : u", ";
            sql += quotedField(i);
            marks += i == 0 ? u"?" : u", ?";
        }
        sql += QStringLiteral(") VALUES (") + marks + u')';
    }
    // The new row comes back as stored (defaults filled in, values converted
    // to the columns' types) from the statement that adds it.
    sql += QStringLiteral(" RETURNING rowid, *");
    auto added = m_db.rows(sql, values);
    if (!added)
        return false;
    // Rows are kept in rowid order, where a new row always comes last; other
    // orders are rebuilt from the table.
    if (added->size() != 1 || m_orderBy != QLatin1String("rowid") || !m_where.isEmpty())
        return reload();
    QVariantList &row = added->first();
    m_rowIds << row.takeFirst().toLongLong();
    m_rows.append(std::move(row));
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
