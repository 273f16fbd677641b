#pragma once

#include "compare/ProgrammingDiff.h"

#include <QString>
#include <QStringList>

class ErrorLog;

// Two configuration databases compared as a controller would hold them: each
// is read into the bodies its send would carry (SendBodies), decoded
// (ProgrammingModel) and compared (ProgrammingDiff). A database that a send
// would refuse (not a valid configuration, or values the controller cannot
// take) is not compared: the controller would never hold it. The open steps
// are the caller's.
class ProgrammingCompare {
public:
    struct Result {
        bool read = false;    // both databases gave every body of a send
        QStringList problems; // why one could not be read, when it could not
        QList<ProgrammingDiff::Difference> differences;
    };

    // The names are what the problems call the databases (a scratch copy's
    // user file, say); the paths when empty.
    static Result databases(const QString &first, const QString &second, ErrorLog &log, const QString &firstName = {},
                            const QString &secondName = {});
    // The model of one database; problems gets why it could not be read whole.
    static ProgrammingModel model(const QString &database, ErrorLog &log, QStringList *problems,
                                  const QString &name = {});
};
