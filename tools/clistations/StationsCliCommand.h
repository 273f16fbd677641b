#pragma once

#include "CliCommand.h"

// linnet-cli stations export FILE.mdb OUT.csv: the 96 stations of a
// configuration written as CSV.
// linnet-cli stations import [--dry-run] [--accept-changes] FILE.mdb IN.csv:
// the stations of a CSV file checked against the configuration; the changes
// are printed one a line in the words of the programming windows, written into
// the configuration, which is then saved as Save does (atomically). A CSV
// with any bad line changes nothing; --dry-run prints the changes and changes
// nothing; a change that looks like a spreadsheet's doing is printed as a
// warning and refuses the import unless --accept-changes is given.
class StationsCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("stations"); }
    QString summary() const override
    {
        return QStringLiteral(
            "export|import [--dry-run] [--accept-changes] FILE.mdb FILE.csv  write or read the stations as CSV");
    }
    int run(CliSession &session, const QStringList &args) override;
};
