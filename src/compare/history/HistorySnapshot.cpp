/*
 * Converts a history snapshot between database rows and bind values. columns() and fromRow() share
 * one column order with Number first; values() gives the bind order used by inserts, which omit
 * Number. Text is normalised so a stored text column is never NULL, and the time is written as UTC
 * ISO text with milliseconds.
 */
#include "compare/history/HistorySnapshot.h"

namespace {
QString text(const QString &value)
{
    // A null QString would bind as SQL NULL; the empty literal stores '' instead.
    return value.isNull() ? QStringLiteral("") : value;
}
} // namespace

const QString &HistorySnapshot::columns()
{
    // A function-local static, built once on first use and shared by every later caller.
    static const QString columns =
        QStringLiteral("Number, SiteId, TakenAt, Direction, Revision, Link, FileName, Who, Hash");
    return columns;
}

HistorySnapshot HistorySnapshot::fromRow(const QVariantList &row)
{
    HistorySnapshot s;
    // QVariantList::value() gives an empty QVariant past the end, so a short row leaves the later
    // fields 0 or empty.
    s.number = row.value(0).toLongLong();
    s.site = row.value(1).toString();
    // Reads the same ISO format with milliseconds that values() writes; unparsable text yields an
    // invalid QDateTime.
    s.taken = QDateTime::fromString(row.value(2).toString(), Qt::ISODateWithMs);
    s.direction = row.value(3).toString();
    s.revision = row.value(4).toString();
    s.link = row.value(5).toString();
    s.file = row.value(6).toString();
    s.who = row.value(7).toString();
    s.hash = row.value(8).toByteArray();
    return s;
}

QVariantList HistorySnapshot::values() const
{
    // The hex hash is stored as Latin-1 text, which is why lookups by hash elsewhere bind
    // QString::fromLatin1(hash).
    return {text(site),      taken.toUTC().toString(Qt::ISODateWithMs),
            text(direction), text(revision),
            text(link),      text(file),
            text(who),       QString::fromLatin1(hash)};
}
