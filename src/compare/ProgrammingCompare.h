#pragma once

#include "compare/ProgrammingDiff.h"

#include <QString>
#include <QStringList>

class ErrorLog;

// Two configuration databases compared as a controller would hold them: each
// is read into the bodies its send would carry (SendBodies), decoded
// (ProgrammingModel) and compared (ProgrammingDiff). The databases are read
// as they are: the open steps and the value check are the caller's.
class ProgrammingCompare {
public:
    struct Result {
        bool read = false;    // both databases gave every body of a send
        QStringList problems; // why one could not be read, when it could not
        QList<ProgrammingDiff::Difference> differences;
    };

    static Result databases(const QString &first, const QString &second, ErrorLog &log);
    // The model of one database; problems gets why it could not be read whole.
    static ProgrammingModel model(const QString &database, ErrorLog &log, QStringList *problems);
};
