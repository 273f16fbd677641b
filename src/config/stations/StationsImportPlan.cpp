#include "config/stations/StationsImportPlan.h"

#include "config/Schema.h"
#include "config/stations/SpreadsheetRetyping.h"
#include "config/stations/StationChangeLine.h"
#include "config/stations/StationsCsv.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <map>
#include <optional>

using namespace Qt::StringLiterals;

using CsvRecords::Record;

namespace {
const std::array<QString, 4> &kColumns = StationsCsv::columns();

QString describe(char32_t c)
{
    const QString code = u"U+"_s + QString::number(c, 16).toUpper().rightJustified(4, u'0');
    return QChar::isPrint(c) ? u"\""_s + QString::fromUcs4(&c, 1) + u"\" ("_s + code + u')' : code;
}

// A value of the file as a problem quotes it: at most kQuotedLength
// characters and "…", so that a huge field (a file that is no stations file,
// or a spreadsheet's runaway cell) cannot flood a message box or a terminal.
constexpr qsizetype kQuotedLength = 40;
// The problems listed of a file that is hardly a stations file at all (every
// line of a megabyte wrong): the first ones, then how many more, so that the
// preview and the terminal get a list a person can read.
constexpr qsizetype kListedProblems = 100;

QString quotable(const QString &value)
{
    if (value.size() <= kQuotedLength)
        return value;
    const qsizetype length = value.at(kQuotedLength - 1).isHighSurrogate() ? kQuotedLength - 1 : kQuotedLength;
    return value.left(length) + u'\u2026';
}

// The first character of text the controller cannot show.
std::optional<char32_t> firstRefused(const QString &text)
{
    for (const char32_t c : text.toUcs4())
        if (c > 0xFFFF || !Schema::isShownByController(QChar(static_cast<char16_t>(c))))
            return c;
    return std::nullopt;
}

// One station as a line of the import, once its values passed their checks.
struct Row {
    int line = 0;
    StationEntry entry;
};

struct Problem {
    int line = 0;
    QString text;
};

class RowChecker {
public:
    explicit RowChecker(int expansionBoards) : m_boards(expansionBoards) {}

    void check(const Record &record);

    void add(int line, const QString &text) { problems.append({line, u"line %1: "_s.arg(line) + text}); }

    QList<Problem> problems;
    QList<Row> rows;

private:
    int m_boards;
    std::array<int, Schema::kStations> m_lineOf{}; // index station - 1; 0: no line yet
};

void RowChecker::check(const Record &record)
{
    const int line = record.line;
    if (record.fields.size() != static_cast<qsizetype>(kColumns.size())) {
        add(line, u"%1 fields where %2 are expected"_s.arg(record.fields.size()).arg(kColumns.size()));
        return;
    }
    QStringList values;
    bool utf8Error = false;
    for (const QByteArray &field : record.fields) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        values << ClidTable::trimBlanks(utf8.decode(field));
        utf8Error = utf8Error || utf8.hasError();
    }
    const QString &stationText = values.at(0);
    bool numeric = false;
    const int station = stationText.toInt(&numeric);
    if (!numeric || station < 1 || station > Schema::kStations) {
        add(line, u"\"%1\" is not a station number from 1 to %2"_s.arg(quotable(stationText)).arg(Schema::kStations));
        return;
    }
    if (const int earlier = m_lineOf[station - 1]) {
        add(line, u"station %1 is also on line %2"_s.arg(station).arg(earlier));
        return;
    }
    m_lineOf[station - 1] = line;
    if (utf8Error) {
        add(line, u"the text is not UTF-8"_s);
        return;
    }

    bool passed = true;
    const int board = (station - 1) / StationsCsv::kStationsPerBoard;
    if (values.at(1) != QString::number(board)) {
        add(line, u"station %1 is on board %2, not \"%3\""_s.arg(station).arg(board).arg(quotable(values.at(1))));
        passed = false;
    }
    const QString &archnum = values.at(2);
    const QString &clid = values.at(3);
    if (board > m_boards && (!archnum.isEmpty() || !clid.isEmpty())) {
        add(line,
            u"station %1 is on expansion board %2, which this configuration does not have"_s.arg(station).arg(board));
        passed = false;
    }
    if (std::any_of(archnum.begin(), archnum.end(), [](QChar c) { return c < u'0' || c > u'9'; })) {
        add(line, u"the arch number \"%1\" may hold only the digits 0-9"_s.arg(quotable(archnum)));
        passed = false;
    } else if (archnum.size() > Schema::kArchNumWidth) {
        add(line,
            u"the arch number \"%1\" is longer than %2 digits"_s.arg(quotable(archnum)).arg(Schema::kArchNumWidth));
        passed = false;
    }
    if (const auto refused = firstRefused(clid)) {
        add(line,
            u"the caller-ID text holds the character %1, which the controller cannot show"_s.arg(describe(*refused)));
        passed = false;
    } else if (clid.size() > Schema::kClidWidth) {
        add(line, u"the caller-ID text is %1 characters long; %2 at most"_s.arg(clid.size()).arg(Schema::kClidWidth));
        passed = false;
    }
    if (passed)
        rows.append({line, {0, station, archnum, clid}});
}

// Why a changed text needs the user's word: a spreadsheet may have re-typed
// it, or it came from a file that is not UTF-8 and was read as Windows-1252
// (right for a spreadsheet's "Western" export, wrong for any other code page).
QString flagOf(const QString &from, const QString &to, CsvTextEncoding encoding)
{
    if (const QString retyped = spreadsheetRetyping(from, to); !retyped.isEmpty())
        return retyped;
    if (encoding == CsvTextEncoding::Windows1252 &&
        std::any_of(to.begin(), to.end(), [](QChar c) { return c.unicode() >= 0x80; }))
        return u"the file is not UTF-8: this text was read as Windows-1252 (Western European)"_s;
    return {};
}

// The file's stations that passed their checks compared with the table: the
// changes, the conflicts the import would bring (with numbers the table keeps:
// the user's choice; among the file's own new numbers: a problem of the file)
// and the conflicts the table holds already among numbers the import leaves as
// they are (noted only). A station without a row in the table cannot be
// written and is left out.
void compare(const QList<StationEntry> &current, RowChecker &checker, CsvTextEncoding encoding,
             StationsImportPlan &plan)
{
    std::map<int, StationEntry> held; // by station, values without their padding
    for (const StationEntry &row : current)
        if (row.station >= 1 && row.station <= Schema::kStations)
            held.try_emplace(row.station, StationEntry{0, row.station, ClidTable::trimBlanks(row.archnum),
                                                       ClidTable::trimBlanks(row.clid)});
    std::map<int, Row> given;
    for (const Row &row : std::as_const(checker.rows))
        if (held.contains(row.entry.station))
            given.emplace(row.entry.station, row);
    const auto newNumber = [&](int station) {
        const auto it = given.find(station);
        return it != given.end() && it->second.entry.archnum != held.at(station).archnum;
    };

    QList<StationEntry> after; // the table as the file's values leave it
    for (const auto &[station, entry] : held)
        after.append(given.contains(station) ? given.at(station).entry : entry);

    struct Deletion {
        int line = 0;
        QString why;
    };
    std::map<int, Deletion> deleted; // the stations whose numbers the user's choice would delete
    for (const auto &[station, row] : given) {
        if (!newNumber(station))
            continue;
        StationConflict conflict{station, row.line, row.entry.archnum, {}};
        for (const Conflict &other : Find_Conflicts(after, station, row.entry.archnum)) {
            if (!newNumber(other.Station)) {
                conflict.conflicts.append(other);
                deleted.try_emplace(
                    other.Station,
                    Deletion{row.line,
                             u"deleted: it conflicts with \"%1\" of station %2"_s.arg(row.entry.archnum).arg(station)});
                continue;
            }
            // Two numbers the file changes conflict: the file contradicts
            // itself, and deleting either would go against it. The rule is
            // symmetric, so the pair is named once: on the later line.
            const int otherLine = given.at(other.Station).line;
            if (otherLine < row.line)
                checker.add(row.line, u"the arch number \"%1\" of station %2 conflicts with \"%3\" of station %4 "
                                      u"(line %5)"_s.arg(row.entry.archnum)
                                          .arg(station)
                                          .arg(other.Archnum)
                                          .arg(other.Station)
                                          .arg(otherLine));
        }
        if (!conflict.conflicts.isEmpty())
            plan.conflicts.append(conflict);
    }

    QList<StationEntry> chosen; // the table once the user chose to delete the conflicting numbers
    for (const auto &[station, now] : held) {
        const auto file = given.find(station);
        const auto gone = deleted.find(station);
        StationEntry next = file != given.end() ? file->second.entry : now;
        if (gone != deleted.end())
            next.archnum.clear();
        chosen.append(next);
        const int line = file != given.end() ? file->second.line : 0;
        bool changed = false;
        if (now.archnum != next.archnum) {
            if (gone != deleted.end())
                plan.changes.append(
                    {station, gone->second.line, u"arch number"_s, now.archnum, next.archnum, {}, gone->second.why});
            else
                plan.changes.append({station,
                                     line,
                                     u"arch number"_s,
                                     now.archnum,
                                     next.archnum,
                                     flagOf(now.archnum, next.archnum, encoding),
                                     {}});
            changed = true;
        }
        if (now.clid != next.clid) {
            plan.changes.append(
                {station, line, u"caller ID"_s, now.clid, next.clid, flagOf(now.clid, next.clid, encoding), {}});
            changed = true;
        }
        if (changed)
            plan.rows.append({0, station, next.archnum, next.clid});
    }

    // Each pair once: on the lower station.
    for (const StationEntry &entry : std::as_const(chosen)) {
        if (entry.archnum.isEmpty() || newNumber(entry.station))
            continue;
        QStringList others;
        for (const Conflict &other : Find_Conflicts(chosen, entry.station, entry.archnum))
            if (other.Station > entry.station && !newNumber(other.Station))
                others << u"station %1 \"%2\""_s.arg(other.Station).arg(other.Archnum);
        if (!others.isEmpty())
            plan.notes << u"Station %1: arch number \"%2\" already conflicts with existing Arch Numbers: %3; the "
                          u"import leaves them as they are"_s.arg(entry.station)
                              .arg(entry.archnum, others.join(u", "_s));
    }
}
} // namespace

QString StationChange::text() const
{
    return stationChangeLine(station, field, from, to);
}

qsizetype StationsImportPlan::flaggedCount() const
{
    return std::count_if(changes.begin(), changes.end(), [](const StationChange &c) { return !c.flag.isEmpty(); });
}

QStringList StationsImportPlan::lines() const
{
    QStringList result;
    for (const StationChange &change : changes)
        result << change.text();
    return result;
}

QStringList StationsImportPlan::flaggedLines() const
{
    QStringList result;
    for (const StationChange &change : changes)
        if (!change.flag.isEmpty())
            result << change.text() + u": "_s + change.flag;
    return result;
}

QStringList StationsImportPlan::conflictLines() const
{
    QStringList result;
    for (const StationConflict &conflict : conflicts)
        result << conflict.text();
    return result;
}

QString StationConflict::text() const
{
    QStringList others;
    for (const Conflict &other : conflicts)
        others << u"station %1 \"%2\""_s.arg(other.Station).arg(ClidTable::trimBlanks(other.Archnum));
    return u"Station %1: arch number \"%2\" conflicts with existing Arch Numbers: %3"_s.arg(station).arg(
        archnum, others.join(u", "_s));
}

StationsImportPlan planStationsImport(const QList<Record> &records, const QList<StationEntry> &current,
                                      int expansionBoards, CsvTextEncoding encoding)
{
    StationsImportPlan plan;
    if (encoding == CsvTextEncoding::Windows1252)
        plan.notes << u"The file is not UTF-8: it was read as Windows-1252 (Western European), and its changed texts "
                      u"beyond ASCII are marked; save it as UTF-8 to avoid the question"_s;
    RowChecker checker(expansionBoards);
    for (const Record &record : records)
        checker.check(record);
    compare(current, checker, encoding, plan);
    std::stable_sort(checker.problems.begin(), checker.problems.end(),
                     [](const Problem &a, const Problem &b) { return a.line < b.line; });
    for (qsizetype i = 0; i < checker.problems.size() && i < kListedProblems; ++i)
        plan.problems << checker.problems.at(i).text;
    if (checker.problems.size() > kListedProblems)
        plan.problems << u"and %1 more problems"_s.arg(checker.problems.size() - kListedProblems);
    return plan;
}
