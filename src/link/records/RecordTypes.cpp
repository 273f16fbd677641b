/*
 * Defines kTypes, the one table that ties each record letter to its database table, sender and
 * reader members, log and progress wording, and a decoder into a ProgrammingModel. RecordReaders
 * and RecordSenders look rows up by letter through find. Callers walk the table in send order
 * (table order, rows with a sender) or in controller order (sorted by controllerPosition). The K
 * and N decoders read model.boards, which is set from the X body, so X has to be decoded before
 * them; boardsKnown only reports whether that has happened.
 */
#include "link/records/RecordTypes.h"

#include "link/records/ProgrammingModel.h"
#include "link/records/RecordMessages.h"
#include "link/records/RecordReaders.h"
#include "link/records/RecordSenders.h"

#include <algorithm>

using namespace RecordMessages;

namespace {
using Model = ProgrammingModel;

// QVariant::toInt gives 0 for a value that does not convert, so such a flag reads as 0.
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
    // A and S carry no data, so any body is accepted.
    return true;
}
bool boardsKnown(Model &model, const QString &)
{
    // The body is not parsed here; this is false until boards has been set.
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
    // A weekday below 1 makes the body count as not read, and the model is left unchanged.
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
    // The DIP body always decodes; an unknown ring pattern is kept as an empty optional.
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
    // With no X decoded yet, value_or(0) reads the body as for zero boards.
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
    // Groups the body does not give are left out of the map, and the decode still succeeds.
    for (int group = 1; group <= kClassServiceGroups; ++group)
        if (const auto service = classServiceOf(body, group))
            model.classOfService[group] = *service;
    return true;
}

using S = RecordSenders;
using R = RecordReaders;

// A sender or reader is named once: its member and the name its log lines give.
#define LINNET_SENDER(name) .send = &S::name, .sender = #name
// Each macro fills two designated fields from one name, so the member pointer and the logged name
// cannot differ.
#define LINNET_READER(name) .read = &R::name, .reader = #name

// The records of a send in the order the controller expects them after the
// start request S, then S itself.
// clang-format off
const RecordType kTypes[] = {
    {.letter = 'X', .table = Schema::Config,
     LINNET_SENDER(SendConfig), .sendPercent = 3, .sendItem = "Events",
     LINNET_READER(ReadConfig), .readFailure = " RECEIVING CONFIG: ",
     .decode = boardsKnown, .controllerPosition = 1},
    {.letter = 'E', .table = Schema::Event,
     LINNET_SENDER(SendEvents), .sendPercent = 10, .sendItem = "Events",
     LINNET_READER(ReadEvent), .readFailure = " RECEIVING Events:  ",
     .receiveItem = "Events", .receivePercent = 30,
     .decode = decodeEvent, .colonAt = 4, .controllerPosition = 10},
    {.letter = 'G', .table = Schema::PageGroup,
     LINNET_SENDER(SendGroups), .sendPercent = 20, .sendItem = "Custom Page Groups",
     LINNET_READER(ReadGroup), .readFailure = " RECEIVING Custom Page Group:  ",
     .receiveItem = "Custom Page Groups", .receivePercent = 40,
     .decode = decodeGroup, .controllerPosition = 8},
    {.letter = 'W', .table = Schema::SchedDays,
     LINNET_SENDER(SendSched),
     LINNET_READER(ReadSched), .readFailure = " RECEIVING Schedules:  ",
     .decode = decodeWeekday, .controllerPosition = 9},
    {.letter = 'C', .table = Schema::Clid,
     LINNET_SENDER(SendClid), .sendPercent = 30, .sendItem = "CLID",
     LINNET_READER(ReadClid), .readFailure = " RECEIVING CLID: ",
     .receiveItem = "CLID", .receivePercent = 50, .stationsPerPercent = 3,
     .decode = decodeStation, .textFrom = 3, .controllerPosition = 11},
    {.letter = 'D', .table = Schema::DipSwitch,
     LINNET_SENDER(SendDip), .sendPercent = 75, .sendItem = "Dipswiches",
     LINNET_READER(ReadDip), .readFailure = " RECEIVING Dipswitch: ",
     .receiveItem = "Dipswiches", .receivePercent = 90,
     .decode = decodeOptions, .controllerPosition = 2},
    {.letter = 'M', .table = Schema::Bgm,
     LINNET_SENDER(SendBGM), .sendPercent = 80, .sendItem = "Background Music",
     LINNET_READER(ReadBGM), .readFailure = " RECEIVING BACKGROUND MUSIC: ",
     .receiveItem = "Background Music", .receivePercent = 95,
     .decode = decodeBackgroundMusic, .controllerPosition = 3},
    {.letter = 'N', .table = Schema::EmergencyPG,
     LINNET_SENDER(SendEmer),
     LINNET_READER(ReadEmer), .readFailure = " RECEIVING Emergency Tones: ", .readFailureDescribed = true,
     .decode = decodeEmergencyTone, .controllerPosition = 7},
    {.letter = 'K', .table = Schema::TonesPG,
     LINNET_SENDER(SendCT),
     LINNET_READER(ReadCT), .readFailure = " RECEIVING Time Tones: ", .readFailureDescribed = true,
     .decode = decodeTimeTone, .controllerPosition = 6},
    {.letter = 'I', .table = Schema::ClockDef,
     LINNET_SENDER(SendClock),
     LINNET_READER(REadClock), .readFailure = " Reading MESSAGE (SendClock): ", .readFailureDescribed = true,
     .decode = decodeClock, .controllerPosition = 5},
    {.letter = 'P', .table = Schema::ClassService,
     LINNET_SENDER(SendClassService), .sendPercent = 90, .sendItem = "Class Of Service",
     LINNET_READER(ReadClassService), .readFailure = " RECEIVING CLASS OF SERVICE: ",
     .receiveItem = "Class Of Service", .receivePercent = 85,
     .decode = decodeClassService, .controllerPosition = 4},
    {.letter = 'A',
     LINNET_SENDER(SendAllDone), .sendPercent = 98, .sendItem = "All Done", .endOfData = true,
     .receiveItem = "All Done", .receivePercent = 100,
     .decode = nothingToKeep, .controllerPosition = 12},
    // The start of a send: no record, but the first body of every send.
    {.letter = 'S', .decode = nothingToKeep},
};
// clang-format on
#undef LINNET_SENDER
#undef LINNET_READER
} // namespace

namespace RecordTypes {

std::span<const RecordType> all()
{
    return kTypes;
}

const RecordType *find(char letter)
{
    // Linear scan in table order; the first row with the letter is returned.
    for (const RecordType &type : kTypes)
        if (type.letter == letter)
            return &type;
    return nullptr;
}

const RecordType *find(QChar letter)
{
    // A non-ASCII character returns null instead of being cut down to a char that could match
    // another letter.
    return letter.unicode() < 128 ? find(char(letter.unicode())) : nullptr;
}

QList<const RecordType *> sendOrder()
{
    QList<const RecordType *> rows;
    // Gives X, E, G, W, C, D, M, N, K, I, P, A; S is left out because it has no sender.
    for (const RecordType &type : kTypes)
        if (type.send)
            rows << &type;
    return rows;
}

QList<const RecordType *> controllerOrder()
{
    QList<const RecordType *> rows;
    // S has no controllerPosition and is dropped.
    for (const RecordType &type : kTypes)
        if (type.controllerPosition > 0)
            rows << &type;
    // Ascending by position, giving X, D, M, P, I, K, N, G, W, E, C, A; the positions are all
    // distinct, so the unstable sort still gives a single order.
    std::sort(rows.begin(), rows.end(),
              [](const RecordType *a, const RecordType *b) { return a->controllerPosition < b->controllerPosition; });
    return rows;
}

} // namespace RecordTypes
