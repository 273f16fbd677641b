/*
 * Turns a list of record bodies into a ProgrammingModel that can be compared area by area. It
 * makes two passes over the bodies. The first takes only the board count from an X record, because
 * the N and K tone records are parsed against it. The second dispatches each body on its first
 * character to a RecordMessages parser and files the result in the model's maps and fields. Bodies
 * that no parser accepts are kept whole in unreadable rather than dropped.
 */
#include "compare/ProgrammingModel.h"

#include "link/records/RecordMessages.h"

namespace {
// Each flag goes through QVariant::toInt, so a flag that is not a number becomes 0; an empty list
// gives empty page groups.
ProgrammingModel::PageGroups toInts(const QVariantList &flags)
{
    ProgrammingModel::PageGroups values;
    for (const QVariant &flag : flags)
        values << flag.toInt();
    return values;
}
} // namespace

ProgrammingModel ProgrammingModel::fromBodies(const QStringList &bodies)
{
    using namespace RecordMessages;
    ProgrammingModel model;
    // The tone page groups are read as a receive stores them: the page groups
    // of absent boards are not kept, so they need the boards of the X record,
    // which a send puts first.
    for (const QString &body : bodies) {
        if (body.startsWith(u'X'))
            if (const auto boards = parseConfig(body))
                model.boards = *boards;
    }
    // With no X record that parses, the tone page groups are read against 0 boards.
    const int boards = model.boards.value_or(0);
    for (const QString &body : bodies) {
        // An empty body gets a null type, which falls to default and is counted unreadable.
        const QChar type = body.isEmpty() ? QChar() : body.front();
        bool read = true;
        switch (type.unicode()) {
        // S and A bodies carry nothing the model compares; they are accepted and nothing is
        // stored.
        case 'S':
        case 'A': break;
        case 'X': read = model.boards.has_value(); break;
        case 'E':
            if (const auto row = parseEvent(body)) {
                // Fields 2 and 3 build the event and fields from 4 on become its page groups,
                // under the key of fields 0 and 1; << appends, so rows with the same key gather in
                // one list, e.g. [1, "0800", 3, 5, 2, 7] adds Event{3, 5, {2, 7}} under {1,
                // "0800"}.
                Event event{(*row)[2].toInt(), (*row)[3].toInt(), toInts(row->mid(4))};
                model.events[{(*row)[0].toInt(), (*row)[1].toString()}] << event;
            } else {
                read = false;
            }
            break;
        case 'G':
            if (const auto group = parseGroup(body))
                model.customGroups[group->dialCode] = toInts(group->pageGroups);
            else
                read = false;
            break;
        case 'W':
            // A weekday of 0 or below counts as unreadable; a later W body for the same weekday
            // replaces the earlier one.
            if (const auto day = parseSched(body); day && day->weekday >= 1)
                model.weekdays[day->weekday] = day->schedule;
            else
                read = false;
            break;
        case 'C':
            // Both fields are trimmed, so a value padded with spaces in one record equals the bare
            // value in the other.
            if (const auto clid = parseClid(body))
                model.stations[clid->station] = {clid->archnum.trimmed(), clid->clidString.trimmed()};
            else
                read = false;
            break;
        case 'D': {
            // parseDip returns a record for any body, so a D body is never unreadable; a later D
            // replaces the options.
            const DipRecord dip = parseDip(body);
            model.options = Options{toInts(dip.flags), dip.ringPattern, dip.extToneSource};
            break;
        }
        case 'M': model.backgroundMusic = toInts(parseBgm(body)); break;
        case 'N': model.emergencyTone = toInts(parseTonePageGroups(body, boards)); break;
        case 'K': model.timeTone = toInts(parseTonePageGroups(body, boards)); break;
        case 'I':
            if (const auto clock = parseClock(body))
                model.clock = Clock{clock->enabled, clock->direction, clock->bcdType, clock->clockA, clock->clockB};
            else
                read = false;
            break;
        case 'P':
            // Each group from 1 to kClassServiceGroups is tried; groups classServiceOf gives
            // nothing for keep whatever an earlier P stored.
            for (int group = 1; group <= kClassServiceGroups; ++group)
                if (const auto service = classServiceOf(body, group))
                    model.classOfService[group] = *service;
            break;
        default: read = false;
        }
        if (!read)
            model.unreadable << body;
    }
    return model;
}
