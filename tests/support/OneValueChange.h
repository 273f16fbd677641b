#pragma once

#include "compare/SendBodies.h"
#include "config/Schema.h"
#include "platform/Database.h"

#include <QVariant>

#include <optional>

// One value of a configuration's table changed so that what a Send carries
// changes: the probe the rules over the record table use to give a table,
// any table a record is built from, a value that is not the template's.
namespace OneValueChange {

// Other values a stored value could take: a number one up and one down, a
// text with its last digit (or its first character) changed.
inline QVariantList otherValues(const QVariant &value)
{
    if (value.isNull())
        return {1, QStringLiteral("1")};
    if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int ||
        value.typeId() == QMetaType::Double)
        return {value.toLongLong() + 1, value.toLongLong() - 1};
    const QString text = value.toString();
    QVariantList others;
    for (qsizetype i = text.size() - 1; i >= 0; --i) {
        if (text[i].isDigit()) {
            QString other = text;
            other[i] = QChar(u'0' + (text[i].digitValue() + 1) % 10);
            others << other;
            break;
        }
    }
    others << (text.isEmpty() ? QStringLiteral("Q") : QStringLiteral("Q") + text.mid(1));
    return others;
}

// The table's first row (by rowid). Its name comes from the schema and its
// columns from the database, never from typed text.
inline QString firstRow(const QString &table)
{
    return QStringLiteral("(SELECT min(rowid) FROM \"%1\")").arg(table);
}
inline std::optional<QVariantList> firstRowValues(Database &db, const QString &table)
{
    const auto rows = db.rows(QStringLiteral("SELECT * FROM \"%1\" WHERE rowid = %2").arg(table, firstRow(table)));
    if (!rows || rows->isEmpty())
        return std::nullopt;
    return rows->first();
}
inline bool setFirstRow(Database &db, const QString &table, const QString &column, const QVariant &value)
{
    return db.exec(QStringLiteral("UPDATE \"%1\" SET \"%2\" = ? WHERE rowid = %3").arg(table, column, firstRow(table)),
                   {value});
}

struct Change {
    QString column;
    QVariant from, to;
};

// Changes the first value of the table's first row whose change the senders
// take and that changes the bodies of a Send; the change stays made.
// Nothing when no single value does.
inline std::optional<Change> changeOneSentValue(Database &db, const QString &table, ErrorLog &log)
{
    const auto values = firstRowValues(db, table);
    if (!values)
        return std::nullopt;
    const QStringList before = SendBodies::build(db, log).bodies;
    const QStringList columns = db.columns(table);
    for (qsizetype c = 0; c < columns.size() && c < values->size(); ++c) {
        for (const QVariant &other : otherValues((*values)[c])) {
            if (!setFirstRow(db, table, columns[c], other))
                continue;
            const SendBodies after = SendBodies::build(db, log);
            if (after.complete && after.bodies != before)
                return Change{columns[c], (*values)[c], other};
            setFirstRow(db, table, columns[c], (*values)[c]);
        }
    }
    return std::nullopt;
}

} // namespace OneValueChange
