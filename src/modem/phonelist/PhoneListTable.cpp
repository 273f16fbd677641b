/*
 * Keeps one list's entries in a table of a database opened from a file, and mirrors them in
 * m_entries, read in description, value, rowid order without regard to letter case. open must
 * succeed and setTable must name the table and its two columns before requery or any change can
 * work. Each change runs one bound SQL statement through exec, then calls requery, so the mirror
 * matches what is stored even after a failed statement. Row numbers given out are 1-based
 * positions in m_entries. Every failure goes to the error log under the list window's name and the
 * procedure given.
 */
#include "modem/phonelist/PhoneListTable.h"

#include "core/ErrorLog.h"
#include "platform/Database.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

const QString PhoneListTable::kFormName = u"frmPhoneList"_s;

PhoneListTable::PhoneListTable(ErrorLog &log) : m_log(log)
{
}

PhoneListTable::~PhoneListTable() = default;

void PhoneListTable::logError(const QString &procedure, const QString &description, int number)
{
    m_log.LogError(number, description, kFormName, kFormName, procedure);
}

bool PhoneListTable::open(const QString &path, const QString &procedure)
{
    // Closing first drops the old database and its entries, so after a failed open the table is
    // closed and empty rather than still showing the previous file.
    close();
    auto db = std::make_unique<Database>(path);
    if (!db->isOpen()) {
        // A file that is not there is reported with its path; any other failure is reported with
        // the database's own error text.
        const bool missing = !QFileInfo::exists(path);
        logError(procedure, missing ? path + u" not found"_s : db->lastError(),
                 missing ? ErrNo::FileNotFound : ErrNo::CannotOpenDatabase);
        return false;
    }
    // m_db is set only on success, so isOpen tells whether the last open worked.
    m_db = std::move(db);
    return true;
}

void PhoneListTable::close()
{
    m_entries.clear();
    m_db.reset();
}

bool PhoneListTable::isOpen() const
{
    return m_db != nullptr;
}

void PhoneListTable::setTable(const QString &table, const QString &descriptionField, const QString &valueField)
{
    m_table = table;
    m_descriptionField = descriptionField;
    m_valueField = valueField;
}

bool PhoneListTable::exec(const QString &sql, const QVariantList &binds, const QString &procedure)
{
    // Without a database nothing runs and the error is logged as a missing object; each caller
    // still requeries afterwards.
    if (!m_db) {
        logError(procedure, u"The list's database is not open"_s, ErrNo::ObjectRequired);
        return false;
    }
    if (m_db->exec(sql, binds))
        return true;
    logError(procedure, m_db->lastError(), ErrNo::DatabaseError);
    return false;
}

bool PhoneListTable::requery(const QString &procedure)
{
    // Cleared first, so every failure below leaves the list empty rather than stale.
    m_entries.clear();
    if (!m_db) {
        logError(procedure, u"The list's database is not open"_s, ErrNo::ObjectRequired);
        return false;
    }
    const QString d = Database::quoted(m_descriptionField);
    const QString v = Database::quoted(m_valueField);
    // Text sorts without regard to letter case, as the list always has; the
    // rowid keeps equal entries in a stable order.
    const auto rows =
        m_db->rows(u"SELECT rowid, %1, %2 FROM %3 ORDER BY %1 COLLATE NOCASE, %2 COLLATE NOCASE, rowid"_s.arg(
            d, v, Database::quoted(m_table)));
    if (!rows) {
        logError(procedure, m_db->lastError(), ErrNo::DatabaseError);
        return false;
    }
    m_entries.reserve(rows->size());
    for (const QVariantList &r : *rows)
        m_entries.append({r.value(0).toLongLong(), r.value(1).toString(), r.value(2).toString()});
    return true;
}

PhoneEntry PhoneListTable::entry(int row) const
{
    // Rows count from 1: row 1 is m_entries[0] and row N the last; 0, negatives and N+1 give an
    // entry with rowId 0 and empty texts.
    return row >= 1 && row <= count() ? m_entries.at(row - 1) : PhoneEntry{};
}

bool PhoneListTable::UpdatePhoneList(const QString &oldValue, const QString &description, const QString &value)
{
    const QString procedure = u"UpdatePhoneList"_s;
    const QString v = Database::quoted(m_valueField);
    // A Null field shows as "" in the list, so it matches ""; an empty text
    // (bound as Null when it is a null string) is stored as "".
    const bool ok =
        exec(u"UPDATE %1 SET %2 = COALESCE(?, ''), %3 = COALESCE(?, '') WHERE COALESCE(%2, '') = COALESCE(?, '')"_s.arg(
                 Database::quoted(m_table), v, Database::quoted(m_descriptionField)),
             {value, description, oldValue}, procedure);
    // requery runs before ok is looked at, so the entries are read again even when the UPDATE
    // failed; the result is true only when both worked.
    return requery(procedure) && ok;
}

bool PhoneListTable::InsertNewPhone(const QString &description, const QString &value)
{
    const QString procedure = u"InsertNewPhone"_s;
    const QString table = Database::quoted(m_table);
    const QString d = Database::quoted(m_descriptionField);
    const QString v = Database::quoted(m_valueField);
    bool ok = false;
    // The test uses the entries of the last requery. One entry with empty description and value is
    // the blank row that deleting the only entry leaves, so it is filled in by its rowid instead
    // of gaining a second row. Example: after the only entry is deleted, count() is 1 with both
    // texts "", and adding "A"/"1" updates that row, leaving one entry.
    if (count() == 1 && m_entries.first().description.isEmpty() && m_entries.first().value.isEmpty())
        ok = exec(u"UPDATE %1 SET %2 = COALESCE(?, ''), %3 = COALESCE(?, '') WHERE rowid = ?"_s.arg(table, d, v),
                  {description, value, m_entries.first().rowId}, procedure);
    else
        ok = exec(u"INSERT INTO %1 (%2, %3) VALUES (COALESCE(?, ''), COALESCE(?, ''))"_s.arg(table, d, v),
                  {description, value}, procedure);
    return requery(procedure) && ok;
}

bool PhoneListTable::deleteEntry(const QString &description, const QString &value)
{
    const QString procedure = u"cmdDelete"_s;
    const QString table = Database::quoted(m_table);
    const QString d = Database::quoted(m_descriptionField);
    const QString v = Database::quoted(m_valueField);
    bool ok = false;
    // The only entry is blanked rather than deleted, so the table keeps a row that InsertNewPhone
    // can fill again. When the database is not open, neither branch runs and requery logs it.
    if (count() == 1) {
        ok = exec(u"UPDATE %1 SET %2 = '', %3 = ''"_s.arg(table, v, d), {}, procedure);
    } else if (m_db) {
        // Among entries with the same description and value, the one picked sorts as requery does
        // (description, value, rowid, ignoring case), so it is the first of them in list order,
        // and only that row is deleted.
        const auto found = m_db->scalar(
            u"SELECT rowid FROM %1 WHERE COALESCE(%2, '') = COALESCE(?, '') AND COALESCE(%3, '') = COALESCE(?, '') "
            u"ORDER BY %3 COLLATE NOCASE, %2 COLLATE NOCASE, rowid LIMIT 1"_s.arg(table, v, d),
            {value, description});
        // No row means either that nothing matches (lastError empty, logged as "No current
        // record.") or that the query failed, logged with its error.
        if (found)
            ok = exec(u"DELETE FROM %1 WHERE rowid = ?"_s.arg(table), {found->toLongLong()}, procedure);
        else
            logError(procedure, m_db->lastError().isEmpty() ? u"No current record."_s : m_db->lastError(),
                     ErrNo::NoCurrentRecord);
    }
    // As in the other changes, the list is read again whatever the statement did.
    return requery(procedure) && ok;
}

int PhoneListTable::FindRow(const QString &value) const
{
    // QString == is used, so letter case and spaces count, while the list's order ignores case;
    // the row found is the first match in list order.
    for (int i = 0; i < count(); ++i)
        if (m_entries.at(i).value == value)
            return i + 1;
    return 0;
}

int PhoneListTable::rowAfterDelete(int removedRow, int rowsLeft)
{
    // Example: deleting row 5 of 5 leaves 4, so row 4 is selected; deleting row 2 of 5 keeps row
    // 2, now the entry that followed. With no rows left the result is 0.
    return std::min(removedRow, rowsLeft);
}
