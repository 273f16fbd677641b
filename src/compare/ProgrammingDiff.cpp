/*
 * Turns two ProgrammingModels into a list of differences, each an area and a line of text, walking
 * the areas in a fixed order: boards, events, custom page groups, weekdays, stations, options,
 * background music, emergency tone, time tone, clocks, class of service, then unreadable records.
 * Keyed areas go through compareMaps, which visits the union of both maps' keys in ascending order
 * and passes null for the side lacking a key; a Collector gathers the lines in that order. Most
 * lines read "what from → to", with page-group flags shown as runs by pageGroupText; lines and
 * toJson reshape a finished list.
 */
#include "compare/ProgrammingDiff.h"

#include "config/ConfigRules.h"
#include "config/stations/StationChangeLine.h"

#include <QJsonArray>

#include <set>

namespace {
const QString kArrow = QStringLiteral(" \u2192 ");

// change("relay", "2", "3") gives "relay 2 → 3".
QString change(const QString &what, const QString &from, const QString &to)
{
    return what + QLatin1Char(' ') + from + kArrow + to;
}

QString quoted(const QString &text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString onOff(int flag)
{
    return flag ? QStringLiteral("on") : QStringLiteral("off");
}

// Schedule 0 reads as none; 4 reads as "schedule 4".
QString scheduleText(int schedule)
{
    return schedule == 0 ? QStringLiteral("none") : QStringLiteral("schedule ") + QString::number(schedule);
}

// An absent pattern reads none; 0 and 1 have their own names and every other value reads British.
QString ringPatternText(const std::optional<int> &pattern)
{
    if (!pattern)
        return QStringLiteral("none");
    switch (*pattern) {
    case 0: return QStringLiteral("American");
    case 1: return QStringLiteral("Dutch");
    default: return QStringLiteral("British");
    }
}

// Weekday 1 is Sunday through 7 Saturday; any other number is shown as "Day n", so the table is
// only indexed within its bounds.
QString weekdayText(int weekday)
{
    static const char *const names[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    return weekday >= 1 && weekday <= 7 ? QString::fromLatin1(names[weekday - 1])
                                        : QStringLiteral("Day ") + QString::number(weekday);
}

// The thirteen switch flags of the options, in column order; the priority
// phone's flag reads as its two choices.
QString optionLine(int column, int from, int to)
{
    // Indexed by column, so column must lie in 0 to 12.
    static const char *const names[] = {"Low Priority Station 21",
                                        "Low Priority Station 22",
                                        "Low Priority Station 23",
                                        "Low Priority Station 24",
                                        "3 Digit Dial Plan",
                                        "Queue Tone",
                                        "Dial Tone",
                                        "Handsfree Alert Tone",
                                        "Page Alert Tone",
                                        "Ringback Tone",
                                        "Privacy Tone",
                                        "Priority Phone",
                                        "Override External Global"};
    // Column 11, the priority phone, has no on/off line: its flag chooses between the local and
    // the global All Call.
    constexpr int kPriorityGlobal = 11;
    if (column == kPriorityGlobal) {
        const auto call = [](int global) {
            return global ? QStringLiteral("Global All Call") : QStringLiteral("Local All Call");
        };
        return change(QStringLiteral("Options: Offhook generates"), call(from), call(to));
    }
    return change(QStringLiteral("Options: ") + QString::fromLatin1(names[column]), onOff(from), onOff(to));
}

template <typename Key, typename Value, typename Describe>
void compareMaps(const std::map<Key, Value> &first, const std::map<Key, Value> &second, Describe describe)
{
    // The set merges and orders the keys, so each key is described once, in ascending order, even
    // when both maps hold it.
    std::set<Key> keys;
    for (const auto &entry : first)
        keys.insert(entry.first);
    for (const auto &entry : second)
        keys.insert(entry.first);
    for (const Key &key : keys) {
        const auto a = first.find(key);
        const auto b = second.find(key);
        // A null pointer marks the side that lacks the key; describe decides what added, removed
        // or equal means for its area.
        describe(key, a == first.end() ? nullptr : &a->second, b == second.end() ? nullptr : &b->second);
    }
}

class Collector {
public:
    void add(const QString &area, const QString &text) { m_list.append({area, text}); }
    // Moves the list out; compare calls it once, as its last step.
    QList<ProgrammingDiff::Difference> take() { return std::move(m_list); }

private:
    QList<ProgrammingDiff::Difference> m_list;
};

void compareEvents(const ProgrammingModel &first, const ProgrammingModel &second, Collector &out)
{
    const QString area = QStringLiteral("Events");
    compareMaps(first.events, second.events,
                [&](const std::pair<int, QString> &key, const QList<ProgrammingModel::Event> *a,
                    const QList<ProgrammingModel::Event> *b) {
                    // Events are keyed by schedule and event name; for schedule 2 and event Bell
                    // the prefix is "Schedule 2, event Bell: ".
                    const QString prefix = QStringLiteral("Schedule %1, event %2: ").arg(key.first).arg(key.second);
                    const qsizetype countA = a ? a->size() : 0;
                    const qsizetype countB = b ? b->size() : 0;
                    // Events under one key are paired by position: with three on the first side
                    // and one on the second, the first pair is compared field by field and the
                    // other two give removed lines.
                    for (qsizetype i = 0; i < std::max(countA, countB); ++i) {
                        if (i >= countA) {
                            out.add(area, prefix + QStringLiteral("added"));
                            continue;
                        }
                        if (i >= countB) {
                            out.add(area, prefix + QStringLiteral("removed"));
                            continue;
                        }
                        const ProgrammingModel::Event &x = (*a)[i];
                        const ProgrammingModel::Event &y = (*b)[i];
                        if (x.relay != y.relay)
                            out.add(area, prefix + change(QStringLiteral("relay"), QString::number(x.relay),
                                                          QString::number(y.relay)));
                        if (x.duration != y.duration)
                            out.add(area, prefix + change(QStringLiteral("duration"),
                                                          QString::number(x.duration) + QStringLiteral(" s"),
                                                          QString::number(y.duration) + QStringLiteral(" s")));
                        if (x.pageGroups != y.pageGroups)
                            out.add(area, prefix + change(QStringLiteral("page groups"),
                                                          ProgrammingDiff::pageGroupText(x.pageGroups),
                                                          ProgrammingDiff::pageGroupText(y.pageGroups)));
                    }
                });
}

void comparePageGroups(const QString &area, const std::optional<ProgrammingModel::PageGroups> &a,
                       const std::optional<ProgrammingModel::PageGroups> &b, Collector &out)
{
    // Two unset optionals, or equal flags, give no line; an unset side is shown as not sent.
    if (a == b)
        return;
    const auto text = [](const std::optional<ProgrammingModel::PageGroups> &flags) {
        return flags ? ProgrammingDiff::pageGroupText(*flags) : QStringLiteral("not sent");
    };
    out.add(area, area + QStringLiteral(": ") + change(QStringLiteral("page groups"), text(a), text(b)));
}
} // namespace

// Runs of set flags collapse: flags on, on, on, off, on give "1-3, 5", numbered from 1; no set
// flag gives none.
QString ProgrammingDiff::pageGroupText(const ProgrammingModel::PageGroups &flags)
{
    QStringList parts;
    for (qsizetype i = 0; i < flags.size(); ++i) {
        if (!flags[i])
            continue;
        qsizetype last = i;
        while (last + 1 < flags.size() && flags[last + 1])
            ++last;
        parts << (last == i ? QString::number(i + 1) : QStringLiteral("%1-%2").arg(i + 1).arg(last + 1));
        // Jumping to the run's end lets the loop's increment step past it, so each flag is visited
        // once.
        i = last;
    }
    return parts.isEmpty() ? QStringLiteral("none") : parts.join(QStringLiteral(", "));
}

QList<ProgrammingDiff::Difference> ProgrammingDiff::compare(const ProgrammingModel &first,
                                                            const ProgrammingModel &second)
{
    Collector out;
    if (first.boards != second.boards) {
        // The first side is written with boardsText; the second is a bare number unless the first
        // was not sent, so the noun appears once in the line.
        const auto text = [](const std::optional<int> &boards, bool withNoun) {
            if (!boards)
                return QStringLiteral("not sent");
            return withNoun ? modProject::boardsText(*boards) : QString::number(*boards);
        };
        out.add(QStringLiteral("Boards"), QStringLiteral("Boards: ") + text(first.boards, true) + kArrow +
                                              text(second.boards, !first.boards.has_value()));
    }

    compareEvents(first, second, out);

    compareMaps(first.customGroups, second.customGroups,
                [&](int dialDigit, const ProgrammingModel::PageGroups *a, const ProgrammingModel::PageGroups *b) {
                    const auto text = [](const ProgrammingModel::PageGroups *flags) {
                        return flags ? pageGroupText(*flags) : QStringLiteral("not sent");
                    };
                    // Only equal lists on both sides are skipped; a key present on one side only
                    // gives a line with not sent on the other.
                    if (a && b && *a == *b)
                        return;
                    // Dial digit d is shown as group 50 + d, so digit 3 reads Custom page group
                    // 53.
                    out.add(QStringLiteral("Custom page groups"),
                            QStringLiteral("Custom page group %1: ").arg(50 + dialDigit) +
                                change(QStringLiteral("page groups"), text(a), text(b)));
                });

    compareMaps(first.weekdays, second.weekdays, [&](int weekday, const int *a, const int *b) {
        // As with custom groups, a missing side reads not sent.
        if (a && b && *a == *b)
            return;
        const auto text = [](const int *schedule) {
            return schedule ? scheduleText(*schedule) : QStringLiteral("not sent");
        };
        out.add(QStringLiteral("Weekdays"), QStringLiteral("Weekdays, ") + weekdayText(weekday) + QStringLiteral(": ") +
                                                text(a) + kArrow + text(b));
    });

    compareMaps(
        first.stations, second.stations,
        [&](int station, const ProgrammingModel::Station *a, const ProgrammingModel::Station *b) {
            const QString prefix = QStringLiteral("Station %1: ").arg(station);
            const QString area = QStringLiteral("Stations");
            // A station present on one side only gives a single added or removed line, with no
            // field comparison.
            if (!a || !b) {
                out.add(area, prefix + (a ? QStringLiteral("removed") : QStringLiteral("added")));
                return;
            }
            // The same words as the stations import's preview.
            if (a->archnum != b->archnum)
                out.add(area, stationChangeLine(station, QStringLiteral("arch number"), a->archnum, b->archnum));
            // The arch number and the caller ID string are the only station fields compared.
            if (a->clidString != b->clidString)
                out.add(area, stationChangeLine(station, QStringLiteral("caller ID"), a->clidString, b->clidString));
        });

    if (first.options && second.options) {
        const ProgrammingModel::Options &a = *first.options;
        const ProgrammingModel::Options &b = *second.options;
        // Flags are compared over the shorter list only; for 13 flags against 12, column 12 gives
        // no line.
        for (qsizetype c = 0; c < std::min(a.flags.size(), b.flags.size()); ++c)
            if (a.flags[c] != b.flags[c])
                out.add(QStringLiteral("Options"), optionLine(int(c), a.flags[c], b.flags[c]));
        if (a.ringPattern != b.ringPattern)
            out.add(QStringLiteral("Options"), change(QStringLiteral("Options: Ring Pattern"),
                                                      ringPatternText(a.ringPattern), ringPatternText(b.ringPattern)));
        if (a.toneSource != b.toneSource) {
            const auto source = [](int external) {
                return external ? QStringLiteral("External") : QStringLiteral("Internal");
            };
            out.add(QStringLiteral("Options"),
                    change(QStringLiteral("Options: Tone Source"), source(a.toneSource), source(b.toneSource)));
        }
    } else if (first.options.has_value() != second.options.has_value()) {
        // Reached when exactly one side has options: that side decides removed or added; neither
        // having them gives nothing.
        out.add(QStringLiteral("Options"),
                first.options ? QStringLiteral("Options: removed") : QStringLiteral("Options: added"));
    }

    // Each of these three areas is an optional flag list compared whole by comparePageGroups.
    comparePageGroups(QStringLiteral("Background music"), first.backgroundMusic, second.backgroundMusic, out);
    comparePageGroups(QStringLiteral("Emergency tone"), first.emergencyTone, second.emergencyTone, out);
    comparePageGroups(QStringLiteral("Time tone"), first.timeTone, second.timeTone, out);

    // Clock fields are compared only when both sides carry a clock; direction and the board flag
    // are named, the other fields shown as numbers.
    if (first.clock && second.clock) {
        const ProgrammingModel::Clock &a = *first.clock;
        const ProgrammingModel::Clock &b = *second.clock;
        const QString area = QStringLiteral("Clocks");
        const auto number = [](int value) { return QString::number(value); };
        if (a.installed != b.installed) {
            const auto board = [](bool on) {
                return on ? QStringLiteral("installed") : QStringLiteral("not installed");
            };
            out.add(area, change(QStringLiteral("Clocks: clock board"), board(a.installed), board(b.installed)));
        }
        if (a.direction != b.direction) {
            const auto direction = [](int output) {
                return output ? QStringLiteral("output") : QStringLiteral("input");
            };
            out.add(area, change(QStringLiteral("Clocks: direction"), direction(a.direction), direction(b.direction)));
        }
        if (a.codeFormat != b.codeFormat)
            out.add(area, change(QStringLiteral("Clocks: code format"), number(a.codeFormat), number(b.codeFormat)));
        if (a.lineA != b.lineA)
            out.add(area, change(QStringLiteral("Clocks: line A type"), number(a.lineA), number(b.lineA)));
        if (a.lineB != b.lineB)
            out.add(area, change(QStringLiteral("Clocks: line B type"), number(a.lineB), number(b.lineB)));
    } else if (first.clock.has_value() != second.clock.has_value()) {
        // As with options, one missing clock gives a single removed or added line.
        out.add(QStringLiteral("Clocks"),
                first.clock ? QStringLiteral("Clocks: removed") : QStringLiteral("Clocks: added"));
    }

    compareMaps(first.classOfService, second.classOfService, [&](int group, const int *a, const int *b) {
        if (a && b && *a == *b)
            return;
        const auto text = [](const int *service) {
            return service ? modProject::serviceText(*service) : QStringLiteral("not sent");
        };
        // The service text comes from modProject::serviceText, or not sent when a side lacks the
        // group.
        out.add(QStringLiteral("Class of service"),
                QStringLiteral("Class of service, group %1: ").arg(group) + text(a) + kArrow + text(b));
    });

    // Bodies that decode to nothing are compared as they are.
    for (const QString &body : first.unreadable)
        if (!second.unreadable.contains(body))
            out.add(QStringLiteral("Records"), QStringLiteral("Record ") + quoted(body) + QStringLiteral(": removed"));
    // Unreadable bodies are matched by exact text and presence only, so a body listed twice on one
    // side and once on the other gives no line; the pass above reports removed bodies, this one
    // added.
    for (const QString &body : second.unreadable)
        if (!first.unreadable.contains(body))
            out.add(QStringLiteral("Records"), QStringLiteral("Record ") + quoted(body) + QStringLiteral(": added"));
    return out.take();
}

QStringList ProgrammingDiff::lines(const QList<Difference> &differences)
{
    QStringList result;
    for (const Difference &difference : differences)
        result << difference.text;
    return result;
}

// equal is true exactly when the list is empty, beside the list of area and text pairs.
QJsonObject ProgrammingDiff::toJson(const QList<Difference> &differences)
{
    QJsonArray list;
    for (const Difference &difference : differences)
        list.append(QJsonObject{{QStringLiteral("area"), difference.area}, {QStringLiteral("text"), difference.text}});
    return QJsonObject{{QStringLiteral("equal"), differences.isEmpty()}, {QStringLiteral("differences"), list}};
}
