#pragma once

#include "CliCommand.h"

// linnet-cli stations export FILE.mdb OUT.csv: the 96 stations of a
// configuration written as CSV.
// linnet-cli stations import FILE.mdb IN.csv: the stations of a CSV file
// checked and written into the configuration, which is then saved as Save
// does (atomically); a CSV with any bad line changes nothing.
class StationsCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("stations"); }
    QString summary() const override
    {
        return QStringLiteral("export|import FILE.mdb FILE.csv  write or read the stations as CSV");
    }
    int run(CliSession &session, const QStringList &args) override;
};
