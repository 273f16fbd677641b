/*
 * Reads a configuration database into a ProgrammingModel through the same checks and bodies a send
 * uses, and compares two such models. A database that fails to open, ValidityCheck or ValueCheck
 * gives an empty model and its reasons in problems; databases compares only when neither database
 * gave any problem.
 */
#include "compare/ProgrammingCompare.h"

#include "compare/SendBodies.h"
#include "config/ValidityCheck.h"
#include "config/ValueCheck.h"
#include "platform/Database.h"

ProgrammingModel ProgrammingCompare::model(const QString &database, ErrorLog &log, QStringList *problems,
                                           const QString &name)
{
    // Problems name the database by name when given, otherwise by its path.
    const QString shown = name.isEmpty() ? database : name;
    const auto refuse = [&](const QStringList &why) {
        if (problems)
            *problems << why;
        return ProgrammingModel{};
    };
    Database db(database, Database::Mode::ReadOnly);
    if (!db.isOpen())
        return refuse({shown + QStringLiteral(": ") + db.lastError()});
    // Column names are matched without regard to case, as a send reads them,
    // so a file of an older format is read as its conversion would be.
    if (const ValidityCheck::Result validity = ValidityCheck::check(db, ValidityCheck::Names::Ignored); !validity.valid)
        return refuse(
            {shown + QStringLiteral(" is not a valid configuration: ") + validity.problems.join(QStringLiteral("; "))});
    if (const QList<ValueCheck::Problem> values = ValueCheck::check(db); !values.isEmpty())
        return refuse(QStringList{shown + QLatin1Char(':')} +
                      ValueCheck::message(values).split(QStringLiteral("\r\n")));
    const SendBodies bodies = SendBodies::build(db, log);
    QStringList found = bodies.problems;
    // An incomplete reading with no stated problem still gets one line, so the caller's
    // empty-problems test cannot pass.
    if (!bodies.complete && found.isEmpty())
        found << shown + QStringLiteral(": the programming could not be read whole");
    if (problems)
        *problems << found;
    // The model is built even when problems were added; databases then does not compare it.
    return ProgrammingModel::fromBodies(bodies.bodies);
}

ProgrammingCompare::Result ProgrammingCompare::databases(const QString &first, const QString &second, ErrorLog &log,
                                                         const QString &firstName, const QString &secondName)
{
    Result result;
    const ProgrammingModel a = model(first, log, &result.problems, firstName);
    const ProgrammingModel b = model(second, log, &result.problems, secondName);
    // read is true only if neither model call appended a problem.
    result.read = result.problems.isEmpty();
    // Half a reading would list differences that are not there.
    if (result.read)
        result.differences = ProgrammingDiff::compare(a, b);
    return result;
}
