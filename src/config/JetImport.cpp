#include "config/JetImport.h"

#include "config/Schema.h"
#include "platform/Database.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <utility>

namespace {
const QString kCrLf = QStringLiteral("\r\n");

// The tables a send reads: a configuration without one of them is not one.
const QStringList kRequiredTables{
    QStringLiteral("Event"),     QStringLiteral("SchedDays"),    QStringLiteral("Clid"),
    QStringLiteral("PageGroup"), QStringLiteral("ClassService"), QStringLiteral("DipSwitch"),
    QStringLiteral("Bgm"),       QStringLiteral("EmergencyPG"),  QStringLiteral("TonesPG"),
    QStringLiteral("Config"),    QStringLiteral("ClockDef"),
};
// Tables whose columns the tool looks up by name; the others it reads by position.
const QStringList kTablesByName{QStringLiteral("Config"), QStringLiteral("ClockDef"), QStringLiteral("Rev"),
                                QStringLiteral("ClassService"), QStringLiteral("Clocks")};

bool isSystemTable(const QString &name)
{
    return name.left(4).compare(QLatin1String("MSYS"), Qt::CaseInsensitive) == 0;
}

// "A", "A and B", "A, B and C".
QString listed(const QStringList &names)
{
    if (names.size() < 2)
        return names.join(QString());
    return names.mid(0, names.size() - 1).join(QLatin1String(", ")) + QStringLiteral(" and ") + names.last();
}

int indexOf(const QStringList &names, const QString &name)
{
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant ourValue(const QVariant &value, JetReader::ColumnType type)
{
    if (value.isNull())
        return value;
    // A Jet Boolean is -1 for yes; our yes/no columns hold 1.
    if (type == JetReader::ColumnType::YesNo)
        return value.toBool() ? 1 : 0;
    return value;
}

JetImport::Result result(JetImport::Outcome outcome, const QString &reason, const QString &detail = {})
{
    JetImport::Result r;
    r.outcome = outcome;
    r.reason = reason;
    r.detail = detail;
    return r;
}

// Cells the configuration cannot open without, and what stands in an empty
// one: the most boards, so that the open clears no board's page groups.
// Every other empty cell stays empty for the value check.
struct StandIn {
    QString table;
    QString column;
    int value;
    QString why;
};
const QList<StandIn> kNeededToOpen{
    {QStringLiteral("Config"), QStringLiteral("System_Config"), Schema::kMaxExpansionBoards,
     QStringLiteral("so that no board's page groups are cleared")},
};

struct Plan {
    const JetReader::Table *source = nullptr;
    QString target;
    QList<int> sourceColumn;        // for each target column, the source column it takes
    QList<bool> required;           // for each target column: it takes no NULL
    QList<const StandIn *> standIn; // for each target column: what stands in an empty cell, if anything
};

// For each column of table: whether it requires a value, and what stands in an empty cell.
void readRequirements(Database &target, const QString &table, Plan &plan)
{
    const auto info =
        target.rows(QStringLiteral("SELECT name, \"notnull\" FROM pragma_table_info(?) ORDER BY cid"), {table});
    for (const QVariantList &column : info.value_or(QList<QVariantList>{})) {
        const auto needed = std::find_if(kNeededToOpen.begin(), kNeededToOpen.end(), [&](const StandIn &cell) {
            return cell.table.compare(table, Qt::CaseInsensitive) == 0 &&
                   cell.column.compare(column.value(0).toString(), Qt::CaseInsensitive) == 0;
        });
        plan.required << (column.value(1).toInt() != 0);
        plan.standIn << (needed == kNeededToOpen.end() ? nullptr : &*needed);
    }
}

// The working copy could not be written: locked by another program (another
// run of the tool or the command line on the same application folder, a
// backup or a file browser), or failing for a reason of its own.
JetImport::Result notWritten(const QString &error)
{
    if (JetImport::isLocked(error))
        return result(JetImport::Outcome::Locked,
                      QStringLiteral("another program has the working copy open and locked"), error);
    return result(JetImport::Outcome::Failed, QStringLiteral("the new configuration cannot be written"), error);
}

JetImport::Outcome outcomeOf(JetReader::Failure failure)
{
    switch (failure) {
    case JetReader::Failure::None:
    case JetReader::Failure::Damaged: return JetImport::Outcome::Damaged;
    case JetReader::Failure::NotJet: return JetImport::Outcome::NotJet;
    case JetReader::Failure::CutShort: return JetImport::Outcome::CutShort;
    case JetReader::Failure::TooLarge: return JetImport::Outcome::NotAConfiguration;
    case JetReader::Failure::System: return JetImport::Outcome::Failed;
    }
    return JetImport::Outcome::Damaged;
}
} // namespace

JetImport::Result JetImport::importFile(const QString &file, Database &target)
{
    const JetReader::Header header = JetReader::readHeader(file);
    Result r;
    switch (header.format) {
    case JetReader::Format::NotJet:
        r = result(Outcome::NotJet, QStringLiteral("it is not a Jet (Access) database"));
        break;
    case JetReader::Format::Ace:
        r = result(Outcome::NotJet, QStringLiteral("it is an Access 2007 or later database; save it in the Access "
                                                   "2002-2003 format (.mdb) to import it"));
        break;
    case JetReader::Format::Jet3:
    case JetReader::Format::Jet4:
    case JetReader::Format::BadVersion: // the reader says what is wrong with the header
        if (header.passwordProtected) {
            r = result(Outcome::PasswordProtected, QStringLiteral("it is protected by a database password"));
            break;
        }
        {
            // Only the tables a configuration has are read: another
            // program's tables beside them are never looked at.
            const JetReader::Result read = JetReader::read(file, target.tables());
            if (!read.contents) {
                r = result(outcomeOf(read.kind), read.failure, read.detail);
                break;
            }
            r = importContents(*read.contents, target);
            if (r.detail.isEmpty())
                r.detail = read.detail;
        }
        break;
    }
    r.format = header.format;
    return r;
}

JetImport::Result JetImport::importContents(const JetReader::Contents &contents, Database &target)
{
    QHash<QString, const JetReader::Table *> sources;
    QStringList sourceNames;
    for (const JetReader::Table &table : contents.tables) {
        if (isSystemTable(table.name))
            continue;
        if (table.read)
            sources.insert(table.name.toUpper(), &table);
        sourceNames << table.name;
    }
    QStringList missing;
    for (const QString &table : kRequiredTables)
        if (!sources.contains(table.toUpper()))
            missing << table;
    if (!missing.isEmpty()) {
        const QString lacks = missing.size() == 1 ? QStringLiteral("it lacks the table ") + missing.first()
                                                  : QStringLiteral("it lacks the tables ") + listed(missing);
        const QString has = sourceNames.isEmpty()     ? QStringLiteral("it has no tables")
                            : sourceNames.size() == 1 ? QStringLiteral("its only table is ") + sourceNames.first()
                                                      : QStringLiteral("its tables are ") + listed(sourceNames);
        return result(Outcome::NotAConfiguration, lacks + QStringLiteral(" (") + has + QStringLiteral(")"));
    }

    // A target that cannot even be read (locked, or no database) takes nothing.
    const QStringList targetTables = target.tables();
    if (targetTables.isEmpty())
        return notWritten(target.lastError().isEmpty() ? QStringLiteral("the working copy has no tables")
                                                       : target.lastError());

    // Every table is checked before anything is written.
    QList<Plan> plans;
    for (const QString &table : targetTables) {
        const JetReader::Table *source = sources.value(table.toUpper());
        if (!source)
            continue; // a table the configuration may lack: the template's rows stay
        const QStringList ours = target.columns(table);
        QStringList theirs;
        for (const JetReader::Column &column : source->columns)
            theirs << column.name;
        if (theirs.size() != ours.size())
            return result(Outcome::NotAConfiguration, QStringLiteral("the table %1 has %2 columns where a "
                                                                     "configuration's has %3")
                                                          .arg(source->name)
                                                          .arg(theirs.size())
                                                          .arg(ours.size()));
        Plan plan{source, table, {}, {}, {}};
        readRequirements(target, table, plan);
        const bool byName = kTablesByName.contains(table, Qt::CaseInsensitive);
        for (int i = 0; i < ours.size(); ++i) {
            const int j = indexOf(theirs, ours[i]);
            if (byName && j < 0)
                return result(Outcome::NotAConfiguration,
                              QStringLiteral("the table %1 has no column %2").arg(source->name, ours[i]));
            const int elsewhere = indexOf(ours, theirs[i]);
            if (!byName && elsewhere >= 0 && elsewhere != i)
                return result(Outcome::NotAConfiguration,
                              QStringLiteral("the columns of the table %1 are not in a configuration's order (%2 "
                                             "stands at position %3, not %4)")
                                  .arg(source->name, theirs[i])
                                  .arg(i + 1)
                                  .arg(elsewhere + 1));
            plan.sourceColumn << (byName ? j : i);
        }
        plans << plan;
    }

    QList<ValueCheck::Problem> notes;
    if (!target.transaction())
        return notWritten(target.lastError());
    for (const Plan &plan : std::as_const(plans)) {
        if (plan.source->rowCount > plan.source->rows.size())
            notes << ValueCheck::Problem{
                plan.source->name,
                0,
                {},
                QStringLiteral("%1 rows in the file").arg(plan.source->rowCount),
                QStringLiteral("only the first %1 were imported").arg(plan.source->rows.size()),
                {}};
        const QString table = Database::quoted(plan.target);
        const QString insert =
            QStringLiteral("INSERT INTO %1 VALUES (%2)")
                .arg(table, QStringList(plan.sourceColumn.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        bool ok = target.exec(QStringLiteral("DELETE FROM ") + table);
        for (int r = 0; ok && r < plan.source->rows.size(); ++r) {
            const QVariantList &row = plan.source->rows[r];
            QVariantList values;
            for (int i = 0; i < plan.sourceColumn.size(); ++i) {
                const int c = plan.sourceColumn[i];
                QVariant value = ourValue(row.value(c), plan.source->columns[c].type);
                if (value.isNull() && plan.required.value(i)) {
                    // An empty cell where ours requires a value: kept empty
                    // (an empty text, not a null one, which would bind as
                    // NULL) for the value check to list, unless the
                    // configuration cannot open without one.
                    value = QString(QLatin1String(""));
                    if (const StandIn *standIn = plan.standIn.value(i)) {
                        value = standIn->value;
                        notes << ValueCheck::Problem{
                            plan.source->name,
                            r + 1,
                            plan.source->columns[c].name,
                            QStringLiteral("no value"),
                            QStringLiteral("imported as %1, %2").arg(standIn->value).arg(standIn->why),
                            {}};
                    }
                }
                values << value;
            }
            if (!target.exec(insert, values)) {
                const QString why = target.lastError();
                target.rollback();
                if (isLocked(why))
                    return notWritten(why);
                return result(
                    Outcome::NotAConfiguration,
                    QStringLiteral("row %1 of the table %2 cannot be taken").arg(r + 1).arg(plan.source->name), why);
            }
        }
        if (!ok) {
            const QString why = target.lastError();
            target.rollback();
            return notWritten(why);
        }
    }
    if (!target.commit()) {
        const QString why = target.lastError();
        target.rollback();
        return notWritten(why);
    }
    Result imported = result(Outcome::Imported, {});
    imported.notes = notes;
    return imported;
}

bool JetImport::isLocked(const QString &error)
{
    // SQLite's words for a database another connection holds locked
    // (SQLITE_BUSY and SQLITE_LOCKED).
    return error.contains(QLatin1String("database is locked"), Qt::CaseInsensitive) ||
           error.contains(QLatin1String("database table is locked"), Qt::CaseInsensitive);
}

QString JetImport::refusal(const QString &file, const Result &result)
{
    switch (result.outcome) {
    case Outcome::Imported: return {};
    case Outcome::NotJet: return file + kCrLf + QStringLiteral(" cannot be imported: ") + result.reason + '.';
    case Outcome::PasswordProtected:
        return file + kCrLf +
               QStringLiteral(" is protected by a database password. Remove the password in Access, then import the "
                              "file again.");
    case Outcome::CutShort:
        return file + kCrLf + QStringLiteral(" is cut short: ") + result.reason +
               QStringLiteral(". Nothing was imported. Copy the whole file again, then import it.");
    case Outcome::Damaged:
        return file + kCrLf + QStringLiteral(" is a damaged Jet (Access) database: ") + result.reason +
               QStringLiteral(". Nothing was imported.");
    case Outcome::NotAConfiguration:
        return file + kCrLf + QStringLiteral(" is a Jet (Access) database, but not a configuration file: ") +
               result.reason + '.';
    case Outcome::Locked:
        return file + kCrLf + QStringLiteral(" could not be imported: ") + result.reason +
               QStringLiteral(". Close the other program (or wait until it has finished), then open the file again.");
    case Outcome::Failed: return file + kCrLf + QStringLiteral(" could not be imported: ") + result.reason + '.';
    }
    return {};
}
