/*
 * Reads and writes the Clid table through the Database it is given. Reads go through select, which
 * turns each row into a StationEntry and returns nothing, rather than an empty list, when the
 * query fails. Writes by station number store the trimmed and padded forms, and the batch writes
 * run inside inTransaction so a failed statement rolls back the others.
 */
#include "config/stations/ClidTable.h"

#include "config/Schema.h"
#include "core/Utility.h"
#include "platform/Database.h"

#include <functional>

using namespace Qt::StringLiterals;

QString ClidTable::trimBlanks(const QString &text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    // Only the space character counts as a blank: "  A1\t " becomes "A1\t", because the trailing
    // loop stops at the tab.
    while (first < last && text.at(first) == u' ')
        ++first;
    while (last > first && text.at(last - 1) == u' ')
        --last;
    return text.mid(first, last - first);
}

QString ClidTable::storedArchnum(const QString &archnum)
{
    return Utility::PadRight(trimBlanks(archnum), Schema::kArchNumWidth);
}

QString ClidTable::storedClid(const QString &clid)
{
    return Utility::PadRight(trimBlanks(clid), Schema::kClidWidth);
}

std::optional<QList<StationEntry>> ClidTable::select(const QString &sql, const QVariantList &binds) const
{
    // A failed query gives nullopt, so callers can tell an unreadable table from an empty one.
    const auto rows = m_db.rows(sql, binds);
    if (!rows)
        return std::nullopt;
    QList<StationEntry> result;
    result.reserve(rows->size());
    for (const QVariantList &r : *rows)
        result.append({r.value(0).toLongLong(), r.value(1).toInt(), r.value(2).toString(), r.value(3).toString()});
    return result;
}

std::optional<QList<StationEntry>> ClidTable::load() const
{
    return select(u"SELECT rowid, clid_station, archnum, clid_string FROM Clid ORDER BY rowid"_s, {});
}

std::optional<QList<StationEntry>> ClidTable::outside(int first, int last) const
{
    // BETWEEN is inclusive, so stations equal to first or last are not returned.
    return select(u"SELECT rowid, clid_station, archnum, clid_string FROM Clid "
                  u"WHERE clid_station NOT BETWEEN ? AND ? ORDER BY archnum, rowid"_s,
                  {first, last});
}

bool ClidTable::write(int station, const QString &archnum, const QString &clid)
{
    return m_db.exec(u"UPDATE Clid SET archnum = ?, clid_string = ? WHERE clid_station = ?"_s,
                     {storedArchnum(archnum), storedClid(clid), station});
}

bool ClidTable::clearArchnum(int station)
{
    // An empty arch number is stored in the same padded form write would give it.
    return m_db.exec(u"UPDATE Clid SET archnum = ? WHERE clid_station = ?"_s, {storedArchnum({}), station});
}

bool ClidTable::clearStation(int station)
{
    return write(station, {}, {});
}

bool ClidTable::inTransaction(const std::function<bool()> &writes)
{
    // When no transaction can be started, writes is never called.
    if (!m_db.transaction())
        return false;
    if (!writes()) {
        // The rollback's own result is not checked; false is returned either way.
        m_db.rollback();
        return false;
    }
    // A failed commit also reports false.
    return m_db.commit();
}

bool ClidTable::writeArchnums(const QList<QPair<int, QString>> &numbers)
{
    return inTransaction([&] {
        for (const auto &[station, archnum] : numbers)
            if (!m_db.exec(u"UPDATE Clid SET archnum = ? WHERE clid_station = ?"_s, {storedArchnum(archnum), station}))
                return false;
        return true;
    });
}

bool ClidTable::writeStations(const QList<StationEntry> &rows)
{
    return inTransaction([&] {
        for (const StationEntry &row : rows)
            if (!m_db.exec(u"UPDATE Clid SET archnum = ?, clid_string = ? WHERE clid_station = ?"_s,
                           {storedArchnum(row.archnum), storedClid(row.clid), row.station}))
                return false;
        return true;
    });
}

bool ClidTable::restore(const QList<StationEntry> &rows)
{
    return inTransaction([&] {
        for (const StationEntry &row : rows)
            if (!m_db.exec(u"UPDATE Clid SET archnum = ?, clid_string = ? WHERE rowid = ?"_s,
                           {row.archnum, row.clid, row.rowId}))
                return false;
        return true;
    });
}
