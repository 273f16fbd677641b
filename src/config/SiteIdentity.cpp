/*
 * Reads and writes a configuration's site id, a UUID text kept as the single row of a small table
 * inside the file. The path overloads open their own Database, read-only for reading, and hand it
 * to the connection overloads. read answers nothing for any table, row count or text it does not
 * accept. write replaces the table's content inside one transaction.
 */
#include "config/SiteIdentity.h"

#include "platform/Database.h"

#include <QUuid>

const QString SiteIdentity::kTable = QStringLiteral("LinnetSite");
const QString SiteIdentity::kColumn = QStringLiteral("SiteId");

bool SiteIdentity::wellFormed(const QString &text)
{
    // 36 is the length of the braceless form that fresh() makes, so a braced UUID is refused even
    // though QUuid parses it.
    return text.size() == 36 && !QUuid::fromString(text).isNull();
}

QString SiteIdentity::fresh()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

std::optional<QString> SiteIdentity::read(Database &db)
{
    if (!db.isOpen() || db.tableName(kTable).isEmpty())
        return std::nullopt;
    const auto rows = db.rows(QStringLiteral("SELECT %1 FROM %2").arg(kColumn, kTable));
    // No row, several rows, or a row without a column each read as no id.
    if (!rows || rows->size() != 1 || rows->first().isEmpty())
        return std::nullopt;
    const QString id = rows->first().first().toString();
    if (!wellFormed(id))
        return std::nullopt;
    return id;
}

std::optional<QString> SiteIdentity::read(const QString &databasePath)
{
    Database db(databasePath, Database::Mode::ReadOnly);
    return read(db);
}

bool SiteIdentity::write(Database &db, const QString &id)
{
    if (!db.isOpen() || !wellFormed(id) || !db.transaction())
        return false;
    // A table of another shape (made by hand, say) is replaced: only ours is read.
    const bool ours = db.tableName(kTable).isEmpty() || db.columns(kTable).contains(kColumn, Qt::CaseInsensitive);
    // The && chain stops at the first failing statement. DELETE followed by INSERT leaves exactly
    // one row.
    const bool ok = (ours || db.exec(QStringLiteral("DROP TABLE %1").arg(kTable))) &&
                    db.exec(QStringLiteral("CREATE TABLE IF NOT EXISTS %1 (%2 TEXT NOT NULL)").arg(kTable, kColumn)) &&
                    db.exec(QStringLiteral("DELETE FROM %1").arg(kTable)) &&
                    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (?)").arg(kTable, kColumn), {id});
    if (!ok) {
        db.rollback();
        return false;
    }
    return db.commit();
}

bool SiteIdentity::write(const QString &databasePath, const QString &id)
{
    Database db(databasePath);
    return write(db, id);
}
