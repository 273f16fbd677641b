#include "link/records/RecordTypes.h"

#include "link/records/ProgrammingModel.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordSenders.h"

#include <algorithm>

using namespace RecordMessages;

namespace {
using Model = ProgrammingModel;

Model::PageGroups toInts(const QVariantList &flags)
{
    Model::PageGroups values;
    for (const QVariant &flag : flags)
        values << flag.toInt();
    return values;
}

// The model's decoders, one a record type. The tone page groups are read as a
// receive stores them: the page groups of absent boards are not kept.
bool nothingToKeep(Model &, const QString &)
{
    return true;
}
bool boardsKnown(Model &model, const QString &)
{
    return model.boards.has_value(); // set from the X body before the others are decoded
}
bool decodeEvent(Model &model, const QString &body)
{
    const auto row = parseEvent(body);
    if (row)
        model.events[{(*row)[0].toInt(), (*row)[1].toString()}]
            << Model::Event{(*row)[2].toInt(), (*row)[3].toInt(), toInts(row->mid(4))};
    return bool(row);
}
bool decodeGroup(Model &model, const QString &body)
{
    const auto group = parseGroup(body);
    if (group)
        model.customGroups[group->dialCode] = toInts(group->pageGroups);
    return bool(group);
}
bool decodeWeekday(Model &model, const QString &body)
{
    const auto day = parseSched(body);
    const bool read = day && day->weekday >= 1;
    if (read)
        model.weekdays[day->weekday] = day->schedule;
    return read;
}
bool decodeStation(Model &model, const QString &body)
{
    const auto clid = parseClid(body);
    if (clid)
        model.stations[clid->station] = {clid->archnum.trimmed(), clid->clidString.trimmed()};
    return bool(clid);
}
bool decodeOptions(Model &model, const QString &body)
{
    const DipRecord dip = parseDip(body);
    model.options = Model::Options{toInts(dip.flags), dip.ringPattern, dip.extToneSource};
    return true;
}
bool decodeBackgroundMusic(Model &model, const QString &body)
{
    model.backgroundMusic = toInts(parseBgm(body));
    return true;
}
bool decodeEmergencyTone(Model &model, const QString &body)
{
    model.emergencyTone = toInts(parseTonePageGroups(body, model.boards.value_or(0)));
    return true;
}
bool decodeTimeTone(Model &model, const QString &body)
{
    model.timeTone = toInts(parseTonePageGroups(body, model.boards.value_or(0)));
    return true;
}
bool decodeClock(Model &model, const QString &body)
{
    const auto clock = parseClock(body);
    if (clock)
        model.clock = Model::Clock{clock->enabled, clock->direction, clock->bcdType, clock->clockA, clock->clockB};
    return bool(clock);
}
bool decodeClassService(Model &model, const QString &body)
{
    for (int group = 1; group <= kClassServiceGroups; ++group)
        if (const auto service = classServiceOf(body, group))
            model.classOfService[group] = *service;
    return true;
}

using S = RecordSenders;
using R = RecordReaders;

// The records of a send in the order the controller expects them after the
// start request S, then the messages that are not records.
// clang-format off
const RecordType kTypes[] = {
    {.letter = 'X', .receivedLength = 2, .tracedReceived = true,
     .send = &S::SendConfig, .sender = "SendConfig", .sendPercent = 3, .sendItem = "Events",
     .read = &R::ReadConfig,
     .decode = boardsKnown, .controllerPosition = 1},
    {.letter = 'E', .receivedLength = 26, .tracedReceived = true,
     .send = &S::SendEvents, .sender = "SendEvents", .sendPercent = 10, .sendItem = "Events",
     .read = &R::ReadEvent, .receiveItem = "Events", .receivePercent = 30,
     .decode = decodeEvent, .colonAt = 4, .controllerPosition = 10},
    {.letter = 'G', .receivedLength = 18, .tracedReceived = true,
     .send = &S::SendGroups, .sender = "SendGroups", .sendPercent = 20, .sendItem = "Custom Page Groups",
     .read = &R::ReadGroup, .receiveItem = "Custom Page Groups", .receivePercent = 40,
     .decode = decodeGroup, .controllerPosition = 8},
    {.letter = 'W', .receivedLength = 3, .tracedReceived = true,
     .send = &S::SendSched, .sender = "SendSched",
     .read = &R::ReadSched,
     .decode = decodeWeekday, .controllerPosition = 9},
    {.letter = 'C', .receivedLength = 22, .tracedReceived = true,
     .send = &S::SendClid, .sender = "SendClid", .sendPercent = 30, .sendItem = "CLID",
     .read = &R::ReadClid, .receiveItem = "CLID", .receivePercent = 50, .stationsPerPercent = 3,
     .decode = decodeStation, .textFrom = 3, .controllerPosition = 11},
    {.letter = 'D', .receivedLength = 17, .tracedReceived = true,
     .send = &S::SendDip, .sender = "SendDip", .sendPercent = 75, .sendItem = "Dipswiches",
     .read = &R::ReadDip, .receiveItem = "Dipswiches", .receivePercent = 90,
     .decode = decodeOptions, .controllerPosition = 2},
    {.letter = 'M', .receivedLength = 17, .tracedReceived = true,
     .send = &S::SendBGM, .sender = "SendBGM", .sendPercent = 80, .sendItem = "Background Music",
     .read = &R::ReadBGM, .receiveItem = "Background Music", .receivePercent = 95,
     .decode = decodeBackgroundMusic, .controllerPosition = 3},
    {.letter = 'N', .receivedLength = 17,
     .send = &S::SendEmer, .sender = "SendEmer",
     .read = &R::ReadEmer,
     .decode = decodeEmergencyTone, .controllerPosition = 7},
    {.letter = 'K', .receivedLength = 17,
     .send = &S::SendCT, .sender = "SendCT",
     .read = &R::ReadCT,
     .decode = decodeTimeTone, .controllerPosition = 6},
    {.letter = 'I', .receivedLength = 8,
     .send = &S::SendClock, .sender = "SendClock",
     .read = &R::REadClock,
     .decode = decodeClock, .controllerPosition = 5},
    {.letter = 'P', .receivedLength = 17, .tracedReceived = true,
     .send = &S::SendClassService, .sender = "SendClassService", .sendPercent = 90, .sendItem = "Class Of Service",
     .read = &R::ReadClassService, .receiveItem = "Class Of Service", .receivePercent = 85,
     .decode = decodeClassService, .controllerPosition = 4},
    {.letter = 'A', .receivedLength = 1, .tracedReceived = true,
     .send = &S::SendAllDone, .sender = "SendAllDone", .sendPercent = 98, .sendItem = "All Done", .endOfData = true,
     .receiveItem = "All Done", .receivePercent = 100,
     .decode = nothingToKeep, .controllerPosition = 12},
    // The requests: start of a send, start of a receive, revisions.
    {.letter = 'S', .decode = nothingToKeep},
    {.letter = 'R', .tracedSent = false},
    {.letter = 'H', .tracedSent = false},
    {.letter = 'J', .receivedLength = 15}, // the revisions' reply
    // Date, time and daylight saving: asked by Q and Z, answered and set by T and U.
    {.letter = 'Q', .tracedSent = false},
    {.letter = 'T', .receivedLength = 13, .tracedSent = false},
    {.letter = 'Z', .tracedSent = false},
    {.letter = 'U', .receivedLength = 3, .tracedSent = false},
};
// clang-format on
} // namespace

namespace RecordTypes {

std::span<const RecordType> all()
{
    return kTypes;
}

const RecordType *find(char letter)
{
    for (const RecordType &type : kTypes)
        if (type.letter == letter)
            return &type;
    return nullptr;
}

const RecordType *find(QChar letter)
{
    return letter.unicode() < 128 ? find(char(letter.unicode())) : nullptr;
}

QList<const RecordType *> sendOrder()
{
    QList<const RecordType *> rows;
    for (const RecordType &type : kTypes)
        if (type.send)
            rows << &type;
    return rows;
}

QList<const RecordType *> controllerOrder()
{
    QList<const RecordType *> rows;
    for (const RecordType &type : kTypes)
        if (type.controllerPosition > 0)
            rows << &type;
    std::sort(rows.begin(), rows.end(),
              [](const RecordType *a, const RecordType *b) { return a->controllerPosition < b->controllerPosition; });
    return rows;
}

} // namespace RecordTypes
