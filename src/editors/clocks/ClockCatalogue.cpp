/*
 * Reads the clock type names from the Clocks table in rowid order and looks up a type's correction
 * text. Its static helpers turn a stored 1-based position into a list index and name positions the
 * table lacks.
 */
#include "editors/clocks/ClockCatalogue.h"

#include "platform/Database.h"

using namespace Qt::StringLiterals;

bool ClockCatalogue::load()
{
    m_names.clear();
    const auto rows = m_db.rows(u"SELECT CIndex FROM Clocks ORDER BY rowid"_s);
    if (!rows) {
        m_lastError = m_db.lastError();
        return false;
    }
    for (const QVariantList &row : *rows)
        m_names << row.value(0).toString();
    return true;
}

std::optional<QString> ClockCatalogue::correction(const QString &name)
{
    // The name is a bound value: type names may hold quotes.
    const auto rows = m_db.rows(u"SELECT CCorrected FROM Clocks WHERE CIndex = ? ORDER BY rowid LIMIT 1"_s, {name});
    if (!rows) {
        m_lastError = m_db.lastError();
        return std::nullopt;
    }
    if (rows->isEmpty())
        return std::nullopt;
    return rows->first().value(0).toString();
}

int ClockCatalogue::entryIndex(int position, int count, bool *outOfRange)
{
    // With 5 types, position 3 gives index 2, position 0 gives -1 with no fault, and position 7
    // gives -1 with outOfRange set.
    const bool inList = position >= 1 && position <= count;
    if (outOfRange)
        *outOfRange = !inList && position != 0;
    return inList ? position - 1 : -1;
}

QString ClockCatalogue::unlistedName(int position)
{
    return u"Type %1 (not in this tool's list)"_s.arg(position);
}
