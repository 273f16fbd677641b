/*
 * Converts between a station's number, arch number and caller ID and the tab-separated, padded
 * line text the station lists store, reading the fields back by fixed positions.
 */
#include "editors/stations/StationLine.h"

#include "config/Schema.h"
#include "config/stations/ClidTable.h"
#include "core/Utility.h"

namespace StationLine {

QString format(int station, const QString &archnum, const QString &clid)
{
    return Utility::PadLeft(QString::number(station), 2) + u'\t' + Utility::PadRight(archnum, Schema::kArchNumWidth) +
           u'\t' + Utility::PadRight(clid, Schema::kClidWidth);
}

int station(const QString &line)
{
    return trimBlanks(line.left(2)).toInt();
}

QString archnum(const QString &line)
{
    // Position 3 follows the two-character station and its tab; the fields are found only on lines
    // laid out by format.
    return trimBlanks(line.mid(3, Schema::kArchNumWidth));
}

QString clid(const QString &line)
{
    return trimBlanks(line.right(Schema::kClidWidth));
}

QString trimBlanks(const QString &text)
{
    return ClidTable::trimBlanks(text);
}

} // namespace StationLine
