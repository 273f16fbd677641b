/*
 * Applies the board rules to a configuration database. Stations, class-of-service groups and
 * page-group columns past the expansion-board count are cleared, added boards get tone defaults,
 * and events are counted. beyondBoards runs read-only queries over the same ranges to list what
 * such a clearing would remove. Each board owns 24 stations and 4 page groups, with the base unit
 * counting as board 0, so the first station or group past the boards is (boards + 1) times that
 * size, plus 1.
 */
#include "config/ConfigRules.h"

#include "config/Schema.h"
#include "core/AppState.h"
#include "core/ErrorLog.h"
#include "platform/Database.h"

#include <algorithm>
#include <array>

namespace modProject {

namespace {
const QString kModule = QStringLiteral("modProject");
// With boards = 1, the first station beyond is (1+1)*24+1 = 49 and the first group is (1+1)*4+1 =
// 9. Both ends are passed to BETWEEN, which includes them.
constexpr int kStationsPerBoard = 24;
constexpr int kGroupsPerBoard = 4;
// One above the last station and the last class-of-service group.
constexpr int kStationLimit = 97;
constexpr int kGroupLimit = 17;

const QString kEditor = QStringLiteral("frmConfig");

// The statements run one after the other: a failing one is logged under the
// procedure's names and the next one still runs.
struct Statements {
    Database &db;
    ErrorLog &log;
    QString module;
    QString procedure;

    // Returns nothing, so a failure shows only in the log; the batch carries on with the next
    // statement.
    void run(const QString &sql, const QVariantList &binds = {})
    {
        if (!db.exec(sql, binds))
            log.LogError(ErrNo::DatabaseError, db.lastError(), module, module, procedure);
    }
};

// The four page-group columns of one board set to value.
QString makeBoardClause(int board, bool value)
{
    // Board 0 maps to PageGroup1-4, board 1 to PageGroup5-8 and board 3 to PageGroup13-16. The
    // last arg fills every %5 at once.
    const int first = 4 * board + 1;
    return QStringLiteral(" SET PageGroup%1 = %5, PageGroup%2 = %5, PageGroup%3 = %5, PageGroup%4 = %5")
        .arg(first)
        .arg(first + 1)
        .arg(first + 2)
        .arg(first + 3)
        .arg(value ? 1 : 0);
}

// The same for an expansion board (1-3) from texts made once: a receive runs a
// dozen of them.
QString boardClause(int board, bool value)
{
    // Built once, on the first call, indexed by value and then by board - 1. Boards outside 1-3
    // get a clause built afresh on each call.
    static const auto clauses = [] {
        std::array<std::array<QString, 3>, 2> out;
        for (int v = 0; v <= 1; ++v)
            for (int b = 1; b <= 3; ++b)
                out[v][b - 1] = makeBoardClause(b, v != 0);
        return out;
    }();
    if (board < 1 || board > 3)
        return makeBoardClause(board, value);
    return clauses[value ? 1 : 0][board - 1];
}

// PageGroup1, ..., PageGroup16.
QString pageGroupColumns()
{
    QStringList columns;
    for (int k = 1; k <= Schema::kPageGroups; ++k)
        columns << QStringLiteral("PageGroup%1").arg(k);
    return columns.join(QStringLiteral(", "));
}

// The page groups from first on that flags (page group 1 first) holds, as
// ranges: "9-12, 14"; "" when none. Any value but 0 is a page group held.
QString pageGroupsFrom(const QVariantList &flags, int first)
{
    QStringList parts;
    // flags[group - 1] is page group group, so flags[last] is the group after last. The inner loop
    // extends last over a run of held groups, and the outer loop then resumes after it. With
    // groups 9-12 and 14 held and first = 9, this yields "9-12", skips 13, then gives "14".
    for (int group = first; group <= flags.size(); ++group) {
        if (flags[group - 1].toInt() == 0)
            continue;
        int last = group;
        while (last < flags.size() && flags[last].toInt() != 0)
            ++last;
        parts << (last == group ? QString::number(group) : QStringLiteral("%1-%2").arg(group).arg(last));
        group = last;
    }
    return parts.join(QStringLiteral(", "));
}

void deleteEventsWithoutPageGroups(Statements &statements)
{
    // Built once. It deletes an event only when every one of its page-group columns is 0.
    static const QString sql = [] {
        QStringList none;
        for (int k = 1; k <= Schema::kPageGroups; ++k)
            none << QStringLiteral("PageGroup%1 = 0").arg(k);
        return QStringLiteral("DELETE FROM Event WHERE ") + none.join(QStringLiteral(" AND "));
    }();
    statements.run(sql);
}
} // namespace

void Validate_Config(const QString &databasePath, const AppState &state, ErrorLog &log)
{
    Database db(databasePath);
    Validate_Config(db, state, log);
}

void Validate_Config(Database &db, const AppState &state, ErrorLog &log)
{
    Validate_Config(db, state.ExpansionBoards, log);
}

void Validate_Config(Database &db, int boards, ErrorLog &log)
{
    // Unlike a failing statement inside the batch, a database that does not open stops the whole
    // procedure after one log entry.
    if (!db.isOpen()) {
        log.LogError(ErrNo::CannotOpenDatabase, db.lastError(), kModule, kModule, QStringLiteral("Validate_Config"));
        return;
    }
    Statements statements{db, log, kModule, QStringLiteral("Validate_Config")};
    const int firstStation = (boards + 1) * kStationsPerBoard + 1;
    const int firstGroup = (boards + 1) * kGroupsPerBoard + 1;
    // Stations beyond the boards lose their caller ID and arch number, and their class-of-service
    // groups return to Service 1, the value beyondBoards does not report.
    statements.run(QStringLiteral("UPDATE Clid SET clid_string = '' WHERE clid_station BETWEEN ? AND ?"),
                   {firstStation, kStationLimit});
    statements.run(QStringLiteral("UPDATE Clid SET archnum = '' WHERE clid_station BETWEEN ? AND ?"),
                   {firstStation, kStationLimit});
    statements.run(QStringLiteral("UPDATE ClassService SET Service = 1 WHERE \"Group\" BETWEEN ? AND ?"),
                   {firstGroup, kGroupLimit});
    // Every page-group table clears the columns of boards boards+1 to 3; with 3 boards the inner
    // loop runs zero times. Events are deleted only after their columns are cleared, so an event
    // that used only removed boards disappears.
    for (const char *table : {"PageGroup", "Event", "Bgm", "EmergencyPG", "TonesPG"})
        for (int board = boards + 1; board <= 3; ++board)
            statements.run(QStringLiteral("UPDATE ") + QString::fromLatin1(table) + boardClause(board, false));
    deleteEventsWithoutPageGroups(statements);
}

QString serviceText(int service)
{
    switch (service) {
    case 0: return QStringLiteral("Normal Only");
    case 1: return QStringLiteral("Normal / Emergency");
    case 2: return QStringLiteral("Emergency Only!");
    // Any other number is shown as the number itself.
    default: return QString::number(service);
    }
}

QString boardsText(int boards)
{
    return QString::number(boards) +
           (boards == 1 ? QStringLiteral(" expansion board") : QStringLiteral(" expansion boards"));
}

QStringList beyondBoards(Database &db, int boards)
{
    QStringList out;
    if (!db.isOpen())
        return out;
    // These must match Validate_Config's ranges, or the list would disagree with what is actually
    // cleared.
    const int firstStation = (boards + 1) * kStationsPerBoard + 1;
    const int firstGroup = (boards + 1) * kGroupsPerBoard + 1;
    const QString flags = pageGroupColumns();
    // A failed query counts as no rows, so a table that cannot be read adds nothing to the list
    // rather than an error.
    const auto rows = [&db](const QString &sql, const QVariantList &binds = {}) {
        return db.rows(sql, binds).value_or(QList<QVariantList>{});
    };

    for (const QVariantList &row :
         rows(QStringLiteral("SELECT clid_station, archnum, clid_string FROM Clid WHERE clid_station BETWEEN ? AND ? "
                             "ORDER BY clid_station"),
              {firstStation, kStationLimit})) {
        QStringList held;
        // Values are trimmed, so a station that holds only spaces is not listed.
        if (const QString archnum = row.value(1).toString().trimmed(); !archnum.isEmpty())
            held << QStringLiteral("arch number \"%1\"").arg(archnum);
        if (const QString clid = row.value(2).toString().trimmed(); !clid.isEmpty())
            held << QStringLiteral("caller ID \"%1\"").arg(clid);
        if (!held.isEmpty())
            out << QStringLiteral("Station %1: ").arg(row.value(0).toInt()) + held.join(QStringLiteral(", "));
    }
    for (const QVariantList &row :
         rows(QStringLiteral("SELECT \"Group\", Service FROM ClassService WHERE \"Group\" BETWEEN ? AND ? AND "
                             "Service <> 1 ORDER BY \"Group\""),
              {firstGroup, kGroupLimit}))
        out << QStringLiteral("Class of service, group %1: %2")
                   .arg(row.value(0).toInt())
                   .arg(serviceText(row.value(1).toInt()));
    // row.mid(1) drops DialCode, so index 0 is page group 1. Custom page groups are shown as
    // DialCode plus 50.
    for (const QVariantList &row :
         rows(QStringLiteral("SELECT DialCode, %1 FROM PageGroup ORDER BY DialCode").arg(flags)))
        if (const QString beyond = pageGroupsFrom(row.mid(1), firstGroup); !beyond.isEmpty())
            out << QStringLiteral("Custom page group %1: page groups ").arg(50 + row.value(0).toInt()) + beyond;
    for (const QVariantList &row :
         rows(QStringLiteral("SELECT Schedule, StartTime, %1 FROM Event ORDER BY Schedule, StartTime, rowid")
                  .arg(flags))) {
        // kept tells whether the event holds any page group below firstGroup. With boards = 1,
        // groups.mid(0, 8) covers groups 1-8. Without one, Validate_Config would delete the event,
        // so the whole event is reported.
        const QVariantList groups = row.mid(2);
        const QString beyond = pageGroupsFrom(groups, firstGroup);
        const bool kept = !pageGroupsFrom(groups.mid(0, firstGroup - 1), 1).isEmpty();
        const QString prefix =
            QStringLiteral("Schedule %1, event %2: ").arg(row.value(0).toInt()).arg(row.value(1).toString());
        if (!kept)
            out << prefix + QStringLiteral("the whole event (") +
                       (beyond.isEmpty() ? QStringLiteral("no page group") : QStringLiteral("page groups ") + beyond) +
                       u')';
        else if (!beyond.isEmpty())
            out << prefix + QStringLiteral("page groups ") + beyond;
    }
    for (const auto &[table, area] : {std::pair{"Bgm", "Background music"}, std::pair{"EmergencyPG", "Emergency tone"},
                                      std::pair{"TonesPG", "Time tone"}}) {
        // Only each table's first row by rowid is examined; a table with no rows is skipped.
        const QList<QVariantList> first =
            rows(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid LIMIT 1").arg(flags, QString::fromLatin1(table)));
        if (first.isEmpty())
            continue;
        if (const QString beyond = pageGroupsFrom(first.first(), firstGroup); !beyond.isEmpty())
            out << QString::fromLatin1(area) + QStringLiteral(": page groups ") + beyond;
    }
    return out;
}

void UpdateDefaults(const QString &databasePath, int firstBoard, int lastBoard, ErrorLog &log)
{
    const QString procedure = QStringLiteral("UpdateDefaults");
    Database db(databasePath);
    if (!db.isOpen()) {
        log.LogError(ErrNo::CannotOpenDatabase, db.lastError(), kEditor, kEditor, procedure);
        return;
    }
    Statements statements{db, log, kEditor, procedure};
    // Board numbers are clipped to 1-3. For example, firstBoard 0 and lastBoard 5 set boards 1 to
    // 3, and firstBoard greater than lastBoard sets none. The Bgm and PageGroup tables are not
    // touched here.
    for (const char *table : {"EmergencyPG", "TonesPG"})
        for (int board = std::max(firstBoard, 1); board <= std::min(lastBoard, 3); ++board)
            statements.run(QStringLiteral("UPDATE ") + QString::fromLatin1(table) + boardClause(board, true));
    deleteEventsWithoutPageGroups(statements);
}

void GetTotalEvents(const QString &databasePath, AppState &state, ErrorLog &log)
{
    Database db(databasePath);
    GetTotalEvents(db, state, log);
}

void GetTotalEvents(Database &db, AppState &state, ErrorLog &log)
{
    // A database that did not open and a failing count both end with TotalEvents at 0 and a log
    // entry, so the value is always reset.
    const auto count = db.isOpen() ? db.rowCount(QStringLiteral("Event")) : std::nullopt;
    if (!count) {
        log.LogError(ErrNo::CouldNotFindTable, db.lastError(), kModule, kModule, QStringLiteral("GetTotalEvents"));
        state.TotalEvents = 0;
        return;
    }
    state.TotalEvents = *count;
}

} // namespace modProject
