#pragma once

#include "CliCommand.h"

// linnet-cli stations export FILE.mdb OUT.csv: the 96 stations of a
// configuration written as CSV.
// linnet-cli stations import [--dry-run] [--accept-changes] [--clear-conflicts]
// FILE.mdb IN.csv: the stations of a CSV file checked against the
// configuration; the changes are printed one a line in the words of the
// programming windows, written into the configuration, which is then saved as
// Save does (atomically). A CSV with any bad line changes nothing, and every
// problem of the file is printed; --dry-run prints the changes and changes
// nothing; a change that looks like a spreadsheet's doing is printed as a
// warning and refuses the import unless --accept-changes is given; a number of
// the file that conflicts with an existing one is printed as a conflict and
// refuses the import unless --clear-conflicts is given (the stations editor's
// choice: the file's number saved, the conflicting ones deleted). Conflicts the
// configuration already holds among numbers the import leaves as they are are
// printed as notes and do not refuse it.
class StationsCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("stations"); }
    QString summary() const override
    {
        return QStringLiteral(
            "export|import [--dry-run] [--accept-changes] [--clear-conflicts] FILE.mdb FILE.csv  write or read the "
            "stations as CSV");
    }
    int run(CliSession &session, const QStringList &args) override;
};
