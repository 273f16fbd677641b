/*
 * Formats one changed station value as a line with both values quoted; filling the three texts in
 * one arg() call keeps a "%" inside a value literal.
 */
#include "config/stations/StationChangeLine.h"

using namespace Qt::StringLiterals;

QString stationChangeLine(int station, const QString &what, const QString &from, const QString &to)
{
    return u"Station %1: %2 \"%3\" \u2192 \"%4\""_s.arg(station).arg(what, from, to);
}
