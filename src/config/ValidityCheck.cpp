/*
 * Decides whether a configuration database may be opened, and collects the event total, board
 * count and clock-board flag that it holds. check runs the integrity check, then compares each
 * Schema::Table with its expected shape, then the fixed row counts and the single values of Config
 * and ClockDef. Each failed rule adds one line instead of stopping the check. A file is valid only
 * when every shape matched and no problem was listed.
 */
#include "config/ValidityCheck.h"

#include <cmath>

#include "config/Schema.h"
#include "platform/Database.h"

namespace {
struct TableShape {
    QString table;
    // Column names in physical order; "" marks a position whose name is free.
    QStringList columns;
    // Read by position: the names must stand at these positions. Otherwise
    // they are only looked up by name.
    bool positional;
};

// Gives one name per page group, counting from PageGroup1.
QStringList pageGroupColumns()
{
    QStringList out;
    for (int n = 1; n <= Schema::kPageGroups; ++n)
        out << QStringLiteral("PageGroup%1").arg(n);
    return out;
}

// The shape of each table of the configuration, for every entry of
// Schema::Table (the switch has no default, so a new table without a shape
// is a compiler warning).
TableShape shapeOf(Schema::Table t)
{
    const QString name = Schema::tableName(t);
    switch (t) {
    case Schema::Clid: return {name, {"clid_station", "archnum", "clid_string"}, true};
    // The flag columns of PageGroup may have any names, and only their number is checked:
    // DialCode, then one unnamed position per page group.
    case Schema::PageGroup: return {name, QStringList{"DialCode"} + QStringList(Schema::kPageGroups, QString()), true};
    // SchedDays has Schedule followed by one column per weekday, whose names are free.
    case Schema::SchedDays: return {name, QStringList{"Schedule"} + QStringList(7, QString()), true};
    case Schema::Event:
        // The page-group flags start at index 4, in line with Schema::eventPageGroupColumn(n) = n
        // + 3. For example, page group 1 is at column 4.
        return {name, QStringList{"Schedule", "StartTime", "Tone", "Duration"} + pageGroupColumns(), true};
    case Schema::Config: return {name, {"System_Config"}, false};
    case Schema::ClockDef: return {name, {"ClockEnabled", "ClockA", "ClockB", "Direction", "BCD_Type"}, false};
    case Schema::Bgm: return {name, pageGroupColumns(), true};
    case Schema::DipSwitch:
        // The fifth position is left free; the other names must stand exactly where listed.
        return {name,
                {"LowStn21", "LowStn22", "LowStn23", "LowStn24", "", "QueueTone", "DialTone", "HfAlertTone",
                 "PageAlertTone", "RingbackTone", "PrivacyTone", "PriorityGlobal", "PriorityOverride", "RingPattern",
                 "ExtToneSource"},
                true};
    case Schema::EmergencyPG: return {name, pageGroupColumns(), true};
    case Schema::TonesPG: return {name, pageGroupColumns(), true};
    case Schema::Rev: return {name, {"rev"}, false};
    case Schema::ClassService: return {name, {"Group", "Service"}, false};
    case Schema::Clocks: return {name, {"CIndex", "CCorrected"}, false};
    // TableCount is not a table. It falls through to an empty shape, which only requires the table
    // to have columns.
    case Schema::TableCount: break;
    }
    return {name, {}, false};
}

// Empty when the table has the shape the tool reads, else the reason. A table
// the connection finds no columns for is missing (SQLite matches the ASCII
// letters of its name without regard to case).
QString shapeProblem(Database &db, const TableShape &shape, ValidityCheck::Names names)
{
    const QString &table = shape.table;
    const QStringList actual = db.columns(table);
    if (actual.isEmpty())
        return QStringLiteral("table %1 is missing").arg(table);
    // Extra columns are accepted, and too few is reported before any name is compared. For
    // example, Clid passes with 3 or more columns and fails with 2.
    if (actual.size() < shape.columns.size())
        return QStringLiteral("table %1 has %2 columns, %3 expected")
            .arg(table)
            .arg(actual.size())
            .arg(shape.columns.size());
    // For older formats the check stops here, once the column count is enough.
    if (names == ValidityCheck::Names::Ignored)
        return {};
    for (int i = 0; i < shape.columns.size(); ++i) {
        const QString &want = shape.columns[i];
        if (want.isEmpty())
            continue;
        // Index i exists because the size check has passed. A positional name must stand exactly
        // at i, while other shapes accept the name anywhere.
        const bool found = shape.positional ? actual[i].compare(want, Qt::CaseInsensitive) == 0
                                            : actual.contains(want, Qt::CaseInsensitive);
        if (!found)
            return shape.positional
                       ? QStringLiteral("table %1 has no column %2 at position %3").arg(table, want).arg(i + 1)
                       : QStringLiteral("table %1 has no column %2").arg(table, want);
    }
    return {};
}
} // namespace

ValidityCheck::Result ValidityCheck::check(Database &db, Names names)
{
    Result r;
    if (!db.isOpen()) {
        r.problems << QStringLiteral("cannot open the database: ") + db.lastError();
        return r;
    }
    // A damaged file is listed and the checks go on, so every problem is reported together.
    if (!db.integrityCheck(true))
        r.problems << QStringLiteral("the file is damaged: ") + db.lastError();

    bool shapesOk = true;
    for (int t = 0; t < Schema::TableCount; ++t) {
        const QString problem = shapeProblem(db, shapeOf(Schema::Table(t)), names);
        if (!problem.isEmpty()) {
            r.problems << problem;
            shapesOk = false;
        }
    }

    // A count that fails and a count that differs from the expected one give different messages.
    const auto expectRows = [&](const QString &table, int expected) {
        const auto count = db.rowCount(table);
        if (!count)
            r.problems << QStringLiteral("cannot count %1: %2").arg(table, db.lastError());
        else if (*count != expected)
            r.problems << QStringLiteral("%1 has %2 rows, %3 expected").arg(table).arg(*count).arg(expected);
    };
    expectRows(QStringLiteral("Clid"), Schema::kStations);
    expectRows(QStringLiteral("PageGroup"), Schema::kCustomPageGroups);
    expectRows(QStringLiteral("SchedDays"), Schema::kSchedules);

    // Event has no fixed count; its row total is only recorded for the rest of the tool.
    if (const auto events = db.rowCount(QStringLiteral("Event")))
        r.totalEvents = *events;
    else
        r.problems << QStringLiteral("cannot count Event: ") + db.lastError();

    // The SQLite storage class is read together with the first row's value, because boardCount
    // accepts only stored integers and whole reals.
    const auto boards =
        db.rows(QStringLiteral("SELECT System_Config, typeof(System_Config) FROM Config ORDER BY rowid LIMIT 1"));
    // A missing row and a failing query are reported with different reasons.
    if (!boards || boards->isEmpty()) {
        r.problems << QStringLiteral("cannot read Config.System_Config: ") +
                          (boards ? QStringLiteral("the table has no row") : db.lastError());
    } else {
        const QVariant &stored = boards->first().at(0);
        const QString type = boards->first().at(1).toString();
        if (const std::optional<int> count = ValidityCheck::boardCount(stored, type))
            r.expansionBoards = *count;
        else
            r.problems << QStringLiteral("Config.System_Config holds %1; the board count is a whole number from 0 "
                                         "to %2")
                              .arg(ValidityCheck::describeStored(stored, type))
                              .arg(Schema::kMaxExpansionBoards);
    }

    // ClockDef must hold exactly one row. Any nonzero ClockEnabled counts as fitted, so the -1 of
    // older files reads as true.
    expectRows(QStringLiteral("ClockDef"), 1);
    if (const auto clock = db.scalar(QStringLiteral("SELECT ClockEnabled FROM ClockDef ORDER BY rowid LIMIT 1")))
        r.clockBoard = clock->toInt() != 0;
    else
        r.problems << QStringLiteral("cannot read ClockDef.ClockEnabled: ") + db.lastError();

    // Every shape problem is also in problems, so the empty list alone decides validity in
    // practice.
    r.valid = shapesOk && r.problems.isEmpty();
    return r;
}

// For example, integer 2 gives 2 and real 3.0 gives 3. Real 2.7, integer 5, real -1 and the text
// "2" each give nothing.
std::optional<int> ValidityCheck::boardCount(const QVariant &stored, const QString &type)
{
    // Only a stored whole number counts: a conversion would read 1e300 or inf
    // as 0 and 2.7 as 3, and open a file no controller was ever programmed from.
    qint64 whole = 0;
    if (type == QLatin1String("integer")) {
        // An integer out of range, such as 5, passes this step and is refused by the range test
        // below.
        whole = stored.toLongLong();
    } else if (type == QLatin1String("real")) {
        const double value = stored.toDouble();
        // The value is tested before the cast, because converting a non-finite or out-of-range
        // double to qint64 is undefined behaviour.
        if (!std::isfinite(value) || value != std::trunc(value) || value < 0 || value > Schema::kMaxExpansionBoards)
            return std::nullopt;
        whole = qint64(value);
    } else {
        return std::nullopt;
    }
    if (whole < 0 || whole > Schema::kMaxExpansionBoards)
        return std::nullopt;
    return int(whole);
}

// Names the value by its SQLite storage class. Texts are cut to 40 characters. Reals use 17
// significant digits, so a value just off a whole number is not shown as that number. Integers and
// unknown types appear as their own text.
QString ValidityCheck::describeStored(const QVariant &stored, const QString &type)
{
    if (type == QLatin1String("null"))
        return QStringLiteral("no value (NULL)");
    if (type == QLatin1String("blob"))
        return QStringLiteral("binary data (%1 bytes)").arg(stored.toByteArray().size());
    if (type == QLatin1String("text"))
        return QStringLiteral("the text \"%1\"").arg(stored.toString().left(40));
    if (type == QLatin1String("real"))
        return QString::number(stored.toDouble(), 'g', 17);
    return stored.toString();
}
