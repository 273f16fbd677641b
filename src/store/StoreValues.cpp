/*
 * Converts the server's text times to UTC QDateTime values and turns local times and dates into
 * UTC values or NULL for the queries.
 */
#include "StoreValues.h"

#include <QTime>

namespace StoreValues {

QDateTime fromServer(const QVariant &value)
{
    if (!value.isValid())
        return {};
    QString text = value.toString();
    const qsizetype offset = text.lastIndexOf(QLatin1Char('+'));
    // A '+' past the date part starts the zone suffix: "2026-03-04 05:06:07.5+00" becomes
    // "2026-03-04T05:06:07.5".
    if (offset > 10)
        text.truncate(offset);
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    // Fractions are cut or padded to milliseconds for Qt::ISODateWithMs: ".5" becomes ".500",
    // ".123456" becomes ".123".
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0)
        text = text.left(dot + 4).leftJustified(dot + 4, QLatin1Char('0'));
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    // Marks the parsed time as UTC without shifting its fields, since the server sends UTC.
    time.setTimeSpec(Qt::UTC);
    return time;
}

QVariant toServer(const QDateTime &time)
{
    return time.isValid() ? QVariant(time.toUTC()) : QVariant();
}

QVariant startOf(const QDate &date)
{
    return date.isValid() ? toServer(QDateTime(date, QTime(0, 0))) : QVariant();
}

QString text(const QVariant &value)
{
    return value.isValid() ? value.toString() : QString();
}

} // namespace StoreValues
