/*
 * Builds and parses the record bodies, one pair of functions per type letter. Each body function
 * concatenates a row's stored values at the positions the controller reads, and each parse
 * function reads those positions back with the field helpers, returning the error of the first bad
 * field. The tone page groups and the class-of-service values depend on the expansion-board count
 * through pageGroupCount, so groups beyond the installed boards are cleared or sent as 1.
 * bodyFault checks a built body against its type's received length and the characters its
 * RecordTypes row allows.
 */
#include "link/records/RecordMessages.h"

#include "config/Schema.h"
#include "core/ErrorLog.h"
#include "core/Utility.h"
#include "link/records/RecordTypes.h"

namespace RecordMessages {

namespace {
const QString kOne = QStringLiteral("1");
const QString kZero = QStringLiteral("0");
} // namespace

QString schedBody(int weekday, const QList<QVariantList> &schedDays)
{
    // Column 0 of a SchedDays row holds the schedule and column weekday holds that day's flag; the
    // last row whose flag is set wins, so weekday 2 with schedule 3 gives "W23".
    QString schedule = kZero;
    for (const QVariantList &row : schedDays)
        if (isTrue(row.value(weekday)))
            schedule = text(row.value(0));
    return QStringLiteral("W") + QString::number(weekday) + schedule;
}

Parsed<SchedRecord> parseSched(const QString &body)
{
    // Only the schedule can fail the record: "W2x" fails with 13, while "Wx3" gives weekday -1 and
    // schedule 3.
    const auto schedule = toNumber(at(body, 3));
    if (!schedule)
        return Parsed<SchedRecord>::fail(schedule.error);
    const auto weekday = toNumber(at(body, 2));
    return Parsed<SchedRecord>::ok({weekday ? *weekday : -1, *schedule});
}

QString eventBody(const QVariantList &eventRow)
{
    // The duration is padded to two digits (5 becomes "05"), which keeps the layout parseEvent
    // reads: schedule at 2, start time 3-7, tone 8, duration 9-10, flags from 11.
    QString body = QStringLiteral("E") + text(eventRow.value(0)) + text(eventRow.value(1)) + text(eventRow.value(2)) +
                   Utility::LeadingZeroes(text(eventRow.value(3)), 2);
    for (int k = 1; k <= kPageGroups; ++k)
        body += flag(eventRow.value(3 + k));
    return body;
}

Parsed<QVariantList> parseEvent(const QString &body)
{
    const auto schedule = toNumber(at(body, 2));
    const auto tone = toNumber(at(body, 8));
    const auto duration = toNumber(at(body, 9, 2));
    // Fields are checked in the order schedule, tone, duration, and the first failure's error is
    // returned.
    for (const auto *number : {&schedule, &tone, &duration})
        if (!*number)
            return Parsed<QVariantList>::fail(number->error);
    QVariantList row{*schedule, at(body, 3, 5), *tone, *duration};
    row += flagsAt(body, 11, kPageGroups);
    return Parsed<QVariantList>::ok(row);
}

QString clockBody(const ClockValues &clock)
{
    const auto twoDigits = [](const QVariant &value) {
        // Blanks are removed and one digit is padded, so " 7" becomes "07"; an empty value stays
        // empty.
        const QString digits = text(value).remove(u' ');
        return digits.size() == 1 ? kZero + digits : digits;
    };
    return QStringLiteral("I") + text(clock.direction).remove(u' ') + text(clock.bcdType).remove(u' ') +
           twoDigits(clock.clockA) + twoDigits(clock.clockB) + (clock.enabled ? kOne : kZero);
}

Parsed<ClockRecord> parseClock(const QString &body)
{
    const auto direction = toNumber(at(body, 2));
    const auto bcdType = toNumber(at(body, 3));
    const auto clockA = toNumber(at(body, 4, 2));
    const auto clockB = toNumber(at(body, 6, 2));
    for (const auto *number : {&direction, &bcdType, &clockA, &clockB})
        if (!*number)
            return Parsed<ClockRecord>::fail(number->error);
    // The enabled flag goes through Val, so a non-digit reads as disabled instead of failing the
    // record.
    return Parsed<ClockRecord>::ok({*direction, *bcdType, *clockA, *clockB, Val(at(body, 8)) != 0});
}

QString tonePageGroupsBody(QChar type, const QVariantList &row)
{
    QString body(type);
    for (int k = 0; k < kPageGroups; ++k)
        body += flag(row.value(k));
    return body;
}

QVariantList parseTonePageGroups(const QString &body, int expansionBoards)
{
    // With one board, eight groups are read from positions 2-9 and the other eight stored as 0;
    // the clamp keeps the count within the sixteen columns.
    const int existing = std::clamp(pageGroupCount(expansionBoards), 0, kPageGroups);
    QVariantList flags = flagsAt(body, 2, existing);
    while (flags.size() < kPageGroups)
        flags << 0;
    return flags;
}

QString clidBody(const QVariantList &clidRow)
{
    // Station 2 digits, archnum 4 and text 15 characters, padded on the right: the positions
    // parseClid reads back (2-3, 4-7, 8-22).
    return QStringLiteral("C") + Utility::LeadingZeroes(text(clidRow.value(0)), 2) +
           Utility::PadRight(text(clidRow.value(1)), 4) + Utility::PadRight(text(clidRow.value(2)), 15);
}

Parsed<ClidRecord> parseClid(const QString &body)
{
    // byteVal is lenient, so a station written as letters reads as 0.
    const auto station = byteVal(at(body, 2, 2));
    if (!station)
        return Parsed<ClidRecord>::fail(station.error);
    return Parsed<ClidRecord>::ok({*station, at(body, 4, 4), at(body, 8, 15)});
}

QString groupBody(const QVariantList &pageGroupRow)
{
    QString body = QStringLiteral("G") + text(pageGroupRow.value(0));
    for (int k = 1; k <= kPageGroups; ++k)
        body += flag(pageGroupRow.value(k));
    return body;
}

Parsed<GroupRecord> parseGroup(const QString &body)
{
    const auto dialCode = byteVal(at(body, 2));
    if (!dialCode)
        return Parsed<GroupRecord>::fail(dialCode.error);
    return Parsed<GroupRecord>::ok({*dialCode, flagsAt(body, 3, kPageGroups)});
}

QString classServiceBody(const QList<QVariantList> &rows, int expansionBoards)
{
    const int lastGroup = pageGroupCount(expansionBoards);
    QString body = QStringLiteral("P");
    bool beyondLast = false;
    // With no boards the last group is 4: the rows up to and including Group 4 send their service
    // and every later row sends "1", since beyondLast is set after that row's value is appended.
    for (const QVariantList &row : rows) {
        const QString service = text(row.value(1));
        body += beyondLast || service == u"-1" ? kOne : service;
        const auto group = toNumber(text(row.value(0)));
        if (group && *group == lastGroup)
            beyondLast = true;
    }
    return body;
}

Parsed<int> classServiceOf(const QString &body, const QVariant &group)
{
    const auto number = toNumber(text(group));
    if (!number)
        return Parsed<int>::fail(number.error);
    // Group n is the character at position n + 1 because the P letter takes position 1; group 0
    // reads that letter and fails with type mismatch, a negative group fails with 5.
    if (*number + 1 < 1)
        return Parsed<int>::fail(ErrNo::InvalidProcedureCall);
    return toNumber(at(body, *number + 1));
}

QString ringPatternPair(const QVariant &ringPattern)
{
    const auto pattern = toNumber(text(ringPattern));
    if (!pattern)
        return {};
    switch (*pattern) {
    case 0: return QStringLiteral("11");
    case 1: return QStringLiteral("10");
    case 2: return QStringLiteral("01");
    default: return {};
    }
}

std::optional<int> ringPatternOf(const QString &pair)
{
    if (pair == u"11")
        return 0;
    if (pair == u"10")
        return 1;
    if (pair == u"01")
        return 2;
    return std::nullopt;
}

QString dipBody(const QVariantList &dipRow)
{
    QString body = QStringLiteral("D");
    for (int c = 0; c < kDipFlags; ++c)
        body += invertedFlag(dipRow.value(c));
    body += ringPatternPair(dipRow.value(kDipRingPatternColumn));
    body += invertedFlag(dipRow.value(kDipColumns - 1));
    return body;
}

DipRecord parseDip(const QString &body)
{
    // Positions 2-14 are the inverted flags, 15-16 the ring pattern pair and 17 the tone source,
    // stored as 1 when its character is not "1".
    return {invertedFlagsAt(body, 2, kDipFlags), ringPatternOf(at(body, 15, 2)), int(at(body, 17) != kOne)};
}

QString bgmBody(const QVariantList &bgmRow)
{
    QString body = QStringLiteral("M");
    for (int k = 0; k < kPageGroups; ++k)
        body += invertedFlag(bgmRow.value(k));
    return body;
}

QVariantList parseBgm(const QString &body)
{
    return invertedFlagsAt(body, 2, kPageGroups);
}

QString configBody(int expansionBoards)
{
    return QStringLiteral("X") + QString::number(expansionBoards);
}

Parsed<int> parseConfig(const QString &body)
{
    // Only one character is read: "X" alone gives 0 boards, "X7" fails with 5.
    const int boards = Val(at(body, 2));
    if (boards < 0 || boards > 3)
        return Parsed<int>::fail(ErrNo::InvalidProcedureCall);
    return Parsed<int>::ok(boards);
}

QString allDoneBody()
{
    return QStringLiteral("A");
}

QString bodyFault(const QString &body)
{
    if (body.isEmpty())
        return QStringLiteral("empty body");
    const MessageFormat *format = MessageFormats::find(char(body.front().unicode()));
    // A non-ASCII type letter is treated as unknown, as its char value would not be the letter.
    const int expected = format && body.front().unicode() < 128 ? format->receivedLength : 0;
    if (expected == 0)
        return QStringLiteral("unknown message type");
    if (body.size() != expected)
        return QStringLiteral("%1 characters where %2 are needed").arg(body.size()).arg(expected);
    const RecordType *type = RecordTypes::find(body.front());
    // Every field is digits, but for the free text (a station's two texts) and
    // the colon (of a start time) the row names.
    for (int i = 1; i < body.size(); ++i) {
        const QChar c = body[i];
        // i is a 0-based index, compared against the row's textFrom and colonAt as it is; the
        // message reports i + 1, the 1-based position.
        const bool text = type && type->textFrom > 0 && i >= type->textFrom;
        const bool colon = type && type->colonAt > 0 && i == type->colonAt;
        const bool fits = text ? Schema::isShownByController(c) : colon ? c == u':' : (c >= u'0' && c <= u'9');
        // A letter "a" in a digit field is reported as "character U+0061" with its position.
        if (!fits)
            return QStringLiteral("character U+%1 at position %2")
                .arg(QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0'))
                .arg(i + 1);
    }
    return {};
}

} // namespace RecordMessages
