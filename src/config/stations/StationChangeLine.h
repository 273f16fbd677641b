#pragma once

#include <QString>

// One changed value of a station in the words of the programming windows, as
// the comparison of two programmings and the stations import both show it:
//     Station 5: arch number "0035" → "35"
// what is "arch number" or "caller ID"; the values without their padding.
QString stationChangeLine(int station, const QString &what, const QString &from, const QString &to);
