/*
 * Copies an older-format configuration into a database of the current format inside one
 * transaction. Each source table, except system tables and the site id, is matched through the
 * target's tableName and written by column position. A column-count difference refuses the whole
 * import. Other failures are logged and end in Failed without a commit.
 */
#include "config/FormatImport.h"

#include "config/SiteIdentity.h"
#include "core/AppContext.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

void FormatImport::log(int number, const QString &description, const QString &procedure)
{
    const QString form = QStringLiteral("frmMenu");
    m_context.log.LogError(number, description, form, form, procedure);
}

FormatImport::Result FormatImport::ImportData(const QString &source, const QString &target)
{
    const QString procedure = QStringLiteral("ImportData");
    Database from(source, Database::Mode::ReadOnly);
    Database to(target);
    if (!from.isOpen() || !to.isOpen()) {
        // Logs the error of whichever connection failed, the source's when both did.
        log(ErrNo::CannotOpenDatabase, from.isOpen() ? to.lastError() : from.lastError(), procedure);
        return Result::Failed;
    }
    // All or nothing: a half-imported copy must never be written anywhere.
    to.transaction();
    bool failed = false;
    // A failing table sets failed and the loop goes on, so every bad table is logged while nothing
    // is committed.
    for (const QString &table : from.tables()) {
        // The site id is not a table of the template: the conversion carries it itself.
        if (table.left(4).toUpper() == QLatin1String("MSYS") ||
            table.compare(SiteIdentity::kTable, Qt::CaseInsensitive) == 0)
            continue;
        const QString targetTable = to.tableName(table);
        if (targetTable.isEmpty()) {
            log(ErrNo::CouldNotFindTable, QStringLiteral("table %1 is not in the default database").arg(table),
                procedure);
            continue;
        }
        const int columns = int(from.columns(table).size());
        if (columns != to.columns(targetTable).size()) {
            // Rolls back at once and tells the user, so no later table is looked at.
            to.rollback();
            m_context.prompter.message(QStringLiteral("Invalid Database"), m_context.state.variant.ProductTitle);
            return Result::ColumnMismatch;
        }
        const auto sourceRows =
            from.rows(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(Database::quoted(table)));
        RecordSet targetRows(to, targetTable);
        if (!sourceRows || !targetRows.ok()) {
            // The error comes from whichever side could not be read.
            log(ErrNo::DatabaseError, table + QStringLiteral(": ") + (sourceRows ? to.lastError() : from.lastError()),
                procedure);
            failed = true;
            continue;
        }
        // An empty target takes every row; otherwise the source rows overwrite
        // the target's in order and rows beyond the target's count are dropped.
        const QString insert = QStringLiteral("INSERT INTO %1 VALUES (%2)")
                                   .arg(Database::quoted(targetTable),
                                        QStringList(columns, QStringLiteral("?")).join(QLatin1String(", ")));
        const bool targetEmpty = targetRows.isEmpty();
        for (int r = 0; r < sourceRows->size(); ++r) {
            const QVariantList &row = sourceRows->at(r);
            bool ok = true;
            if (targetEmpty) {
                ok = to.exec(insert, row);
            } else {
                // With 5 source rows and 3 target rows, rows 0 to 2 overwrite the target's and
                // rows 3 and 4 are dropped.
                if (r >= targetRows.count())
                    break;
                QList<QPair<int, QVariant>> values;
                for (int c = 0; c < columns; ++c)
                    values.append({c, row.value(c)});
                ok = targetRows.setValues(r, values);
            }
            if (!ok) {
                log(ErrNo::DatabaseError, table + QStringLiteral(": ") + to.lastError(), procedure);
                failed = true;
                break;
            }
        }
    }
    // A failed commit is rolled back too, so the target keeps its template rows.
    if (failed || !to.commit()) {
        to.rollback();
        return Result::Failed;
    }
    return Result::Imported;
}
