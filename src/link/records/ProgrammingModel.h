#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>
#include <utility>

// What a controller holds after a send, decoded from the send's bodies area by
// area (each record type's decoder is in its row of RecordTypes): the form
// the compare module compares two programmings in. Two configurations whose
// bodies are the same make the same model, whatever their files hold.
class ProgrammingModel {
public:
    using PageGroups = QList<int>; // sixteen 0/1, page group 1 first

    struct Event {
        int relay = 0;    // the relay type ("tone")
        int duration = 0; // seconds
        PageGroups pageGroups;
    };
    struct Station {
        QString archnum;    // blanks trimmed
        QString clidString; // blanks trimmed
    };
    struct Clock {
        bool installed = false;
        int direction = 0, codeFormat = 0, lineA = 0, lineB = 0;
    };
    struct Options {
        QList<int> flags;               // the thirteen switch flags, in column order
        std::optional<int> ringPattern; // 0 American, 1 Dutch, 2 British
        int toneSource = 0;             // 0 internal, 1 external
    };

    std::optional<int> boards;
    // By schedule and start time; more than one only when a file holds the
    // same start time twice in a schedule.
    std::map<std::pair<int, QString>, QList<Event>> events;
    std::map<int, int> weekdays;            // 1 = Sunday ... 7 = Saturday → schedule, 0 for none
    std::map<int, PageGroups> customGroups; // the dial code's last digit → page groups
    std::map<int, Station> stations;        // 1-96
    std::optional<Options> options;
    std::optional<PageGroups> backgroundMusic, emergencyTone, timeTone;
    std::optional<Clock> clock;
    std::map<int, int> classOfService; // group 1-16 → service
    QStringList unreadable;            // bodies that decode to nothing, as sent

    static ProgrammingModel fromBodies(const QStringList &bodies);
};
