#include "compare/ProgrammingCompare.h"

#include "compare/SendBodies.h"
#include "platform/Database.h"

ProgrammingModel ProgrammingCompare::model(const QString &database, ErrorLog &log, QStringList *problems)
{
    Database db(database, Database::Mode::ReadOnly);
    if (!db.isOpen()) {
        if (problems)
            *problems << database + QStringLiteral(": ") + db.lastError();
        return {};
    }
    const SendBodies bodies = SendBodies::build(db, log);
    if (problems)
        *problems << bodies.problems;
    if (!bodies.complete && problems && bodies.problems.isEmpty())
        *problems << database + QStringLiteral(": the programming could not be read whole");
    return ProgrammingModel::fromBodies(bodies.bodies);
}

ProgrammingCompare::Result ProgrammingCompare::databases(const QString &first, const QString &second, ErrorLog &log)
{
    Result result;
    const ProgrammingModel a = model(first, log, &result.problems);
    const ProgrammingModel b = model(second, log, &result.problems);
    result.read = result.problems.isEmpty();
    result.differences = ProgrammingDiff::compare(a, b);
    return result;
}
