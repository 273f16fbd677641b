/*
 * Clears, in the working database, the EmergencyPG and TonesPG page-group flags of the boards that
 * are not fitted. Each failure is logged through the application's error log under the form name
 * frmMenu and the procedure the caller gives.
 */
#include "config/TonePageGroupDefaults.h"

#include "core/AppContext.h"
#include "platform/Database.h"
#include "platform/RecordSet.h"

void TonePageGroupDefaults::log(int number, const QString &description, const QString &procedure)
{
    const QString form = QStringLiteral("frmMenu");
    m_context.log.LogError(number, description, form, form, procedure);
}

void TonePageGroupDefaults::clearAbsentBoards(int boards, const QString &procedure)
{
    // Four page groups per board: those of the boards not fitted are cleared.
    QList<int> groups;
    // The groups are gathered from the top board down. For example, 2 boards clear groups 9 to 16,
    // and 1 board clears groups 5 to 16. With 4 or more boards there is nothing to clear, and the
    // method returns before opening the database.
    if (boards < 4)
        groups << 13 << 14 << 15 << 16;
    if (boards < 3)
        groups << 9 << 10 << 11 << 12;
    if (boards < 2)
        groups << 5 << 6 << 7 << 8;
    if (groups.isEmpty())
        return;
    Database db(m_context.paths.TempDbPath());
    if (!db.isOpen()) {
        log(ErrNo::CannotOpenDatabase, db.lastError(), procedure);
        return;
    }
    for (const QString &table : {QStringLiteral("EmergencyPG"), QStringLiteral("TonesPG")}) {
        RecordSet rows(db, table);
        // Both tables must have a row. The first failure stops the whole method, so a failure in
        // TonesPG comes after EmergencyPG has already been handled.
        if (rows.isEmpty()) {
            log(ErrNo::NoCurrentRecord, table + QStringLiteral(": ") + db.lastError(), procedure);
            return;
        }
        QList<QPair<int, QVariant>> values;
        for (int g : groups) {
            const int field = rows.fieldIndex(QStringLiteral("PageGroup%1").arg(g));
            if (field < 0) {
                log(ErrNo::ItemNotFound, QStringLiteral("%1 has no column PageGroup%2").arg(table).arg(g), procedure);
                return;
            }
            values.append({field, 0});
        }
        // Every group's column is set to 0 in the first row with one call.
        if (!rows.setValues(0, values)) {
            log(ErrNo::DatabaseError, db.lastError(), procedure);
            return;
        }
    }
}
