#pragma once

#include "link/records/ProgrammingModel.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

// The differences between two programmings, one line each, in the words of the
// programming windows ("Station 12: caller ID "Room 12" → "Rm 12""). Areas come
// in the order of a send; within an area, by schedule and start time, weekday,
// dial code, station or group. "added" and "removed" are seen from the first
// programming: an event only the second holds is "added".
class ProgrammingDiff {
public:
    struct Difference {
        QString area; // "Boards", "Events", "Custom page groups", "Weekdays", "Stations",
                      // "Options", "Background music", "Emergency tone", "Time tone",
                      // "Clocks", "Class of service", "Records"
        QString text; // the line

        bool operator==(const Difference &) const = default;
    };

    static QList<Difference> compare(const ProgrammingModel &first, const ProgrammingModel &second);

    static QStringList lines(const QList<Difference> &differences);
    // {"equal": bool, "differences": [{"area": ..., "text": ...}, ...]}
    static QJsonObject toJson(const QList<Difference> &differences);
    // Page groups as the lines show them: "1-4, 7", "none".
    static QString pageGroupText(const ProgrammingModel::PageGroups &flags);
};
