/*
 * Adds to an open configuration the tables and columns that the template has and the file lacks.
 * apply checks the connection and the template file, attaches the template as current_format, and
 * runs Upgrade inside one transaction. Upgrade walks the template's tables in rowid order. It
 * creates each missing table with the template's rows, or adds each missing column, filled from
 * the template row with the same rowid. Any failure rolls back, clears the list of additions and
 * leaves the reason in the Result. Once the template is attached, it is detached before apply
 * returns.
 */
#include "config/SchemaUpgrade.h"

#include "platform/Database.h"

#include <QFileInfo>

// The template is attached to the file's connection as "current_format".
namespace {
// A column as the template declares it, written for ALTER TABLE ADD COLUMN.
// SQLite adds a NOT NULL column only with a default; without one the column
// is added nullable and filled from the template's rows.
QString columnDefinition(const QVariantList &column)
{
    const QString name = column[0].toString();
    const QString type = column[1].toString();
    const bool notNull = column[2].toInt() != 0;
    const QVariant dflt = column[3];
    QString out = Database::quoted(name);
    if (!type.isEmpty())
        out += u' ' + type;
    // NOT NULL is kept only together with a default, because SQLite refuses to add a NOT NULL
    // column that has none. The default is SQL text, appended as it stands. For example, (Tone,
    // INTEGER, 1, 0) gives the quoted name followed by INTEGER NOT NULL DEFAULT 0.
    if (!dflt.isNull()) {
        if (notNull)
            out += QStringLiteral(" NOT NULL");
        out += QStringLiteral(" DEFAULT ") + dflt.toString();
    }
    return out;
}

class Upgrade {
public:
    explicit Upgrade(Database &db) : m_db(db) {}

    bool run(SchemaUpgrade::Result &r)
    {
        // Reads the template's user tables and skips SQLite's own sqlite_ tables; the underscore
        // is escaped so LIKE does not read it as a wildcard. The rowid order is what puts
        // Result::added in the template's order.
        const auto tables =
            m_db.rows(QStringLiteral("SELECT name, sql FROM current_format.sqlite_master WHERE type = "
                                     "'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY rowid"));
        if (!tables)
            return fail(r, QStringLiteral("cannot read the template: ") + m_db.lastError());
        if (tables->isEmpty())
            return fail(r, QStringLiteral("the template holds no tables"));
        for (const QVariantList &table : *tables) {
            const QString name = table[0].toString();
            // This is the name the file has for the table, empty when the file lacks it. The
            // file's spelling is used for its own columns, and the template is read by the
            // template's name.
            const QString present = m_db.tableName(name);
            if (!(present.isEmpty() ? addTable(name, table[1].toString(), r) : addColumns(present, name, r)))
                return false;
        }
        // ok is set only once every table has passed, and apply commits only then.
        r.ok = true;
        return true;
    }

private:
    bool fail(SchemaUpgrade::Result &r, const QString &error)
    {
        r.error = error;
        return false;
    }

    bool addTable(const QString &name, const QString &createSql, SchemaUpgrade::Result &r)
    {
        // The template's own statement: an unqualified CREATE TABLE makes the
        // table in the file (main), with the template's columns and defaults.
        if (!m_db.exec(createSql))
            return fail(r, QStringLiteral("cannot add table %1: %2").arg(name, m_db.lastError()));
        const QString q = Database::quoted(name);
        // SELECT * lines up column for column because the table was just created from the
        // template's own statement.
        if (!m_db.exec(QStringLiteral("INSERT INTO main.%1 SELECT * FROM current_format.%1").arg(q)))
            return fail(r, QStringLiteral("cannot fill table %1: %2").arg(name, m_db.lastError()));
        // A failed count reads as 0, and it is used only in the message.
        const int rows = m_db.rowCount(name).value_or(0);
        // For example, a table Clocks holding one row is listed as "table Clocks with 1 row".
        r.added << QStringLiteral("table %1 with %2 %3").arg(name).arg(rows).arg(rows == 1 ? u"row" : u"rows");
        return true;
    }

    bool addColumns(const QString &present, const QString &templateName, SchemaUpgrade::Result &r)
    {
        const auto want = m_db.rows(
            QStringLiteral("SELECT name, type, \"notnull\", dflt_value FROM pragma_table_info(?, 'current_format')"),
            {templateName});
        if (!want)
            return fail(r,
                        QStringLiteral("cannot read table %1 of the template: %2").arg(templateName, m_db.lastError()));
        const QStringList have = m_db.columns(present);
        const QString table = Database::quoted(present);
        for (const QVariantList &column : *want) {
            const QString name = column[0].toString();
            // Names are compared without regard to case, as SQLite matches them, so a column the
            // file spells differently is not added twice.
            if (have.contains(name, Qt::CaseInsensitive))
                continue;
            if (!m_db.exec(QStringLiteral("ALTER TABLE main.%1 ADD COLUMN %2").arg(table, columnDefinition(column))))
                return fail(r, QStringLiteral("cannot add column %1.%2: %3").arg(present, name, m_db.lastError()));
            const QString c = Database::quoted(name);
            // Each file row takes the value of the template row with the same rowid. WHERE EXISTS
            // keeps rows that the template lacks at the default that ALTER TABLE gave them,
            // instead of setting them to NULL.
            const QString from = QStringLiteral("current_format.%1 AS t WHERE t.rowid = main.%2.rowid")
                                     .arg(Database::quoted(templateName), table);
            if (!m_db.exec(
                    QStringLiteral("UPDATE main.%1 SET %2 = (SELECT t.%2 FROM %3) WHERE EXISTS (SELECT 1 FROM %3)")
                        .arg(table, c, from)))
                return fail(r, QStringLiteral("cannot fill column %1.%2: %3").arg(present, name, m_db.lastError()));
            // The file's spelling of the table is listed, together with the template's name of the
            // column.
            r.added << QStringLiteral("column %1.%2").arg(present, name);
        }
        return true;
    }

    Database &m_db;
};
} // namespace

SchemaUpgrade::Result SchemaUpgrade::apply(Database &db, const QString &templatePath)
{
    Result r;
    if (!db.isOpen()) {
        r.error = QStringLiteral("cannot open the database: ") + db.lastError();
        return r;
    }
    // ATTACH would create a missing file: an absent template is an error.
    if (!QFileInfo(templatePath).isFile()) {
        r.error = QStringLiteral("the template %1 does not exist").arg(templatePath);
        return r;
    }
    // The path is bound as a parameter, so any quotes in it cannot break the statement.
    if (!db.exec(QStringLiteral("ATTACH DATABASE ? AS current_format"), {templatePath})) {
        r.error = QStringLiteral("cannot read the template %1: %2").arg(templatePath, db.lastError());
        return r;
    }
    if (!db.transaction()) {
        r.error = db.lastError();
    } else if (Upgrade(db).run(r)) {
        // A failed commit undoes the success that run reported.
        if (!db.commit()) {
            r.ok = false;
            r.error = db.lastError();
        }
    } else {
        // The rollback removes the tables and columns that were added before the failing step.
        db.rollback();
    }
    // Nothing is listed after a failure, since the rollback removed whatever had been added.
    if (!r.ok)
        r.added.clear();
    // The result of DETACH is not looked at; the Result already holds the outcome.
    db.exec(QStringLiteral("DETACH DATABASE current_format"));
    return r;
}
