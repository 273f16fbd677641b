#pragma once

#include "CliCommand.h"

// linnet-cli import IN.mdb OUT.mdb: a Jet (Access) configuration file into a
// new file of the tool's own format, as File > Open imports it and Save As
// then saves it. IN is only read.
class ImportCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("import"); }
    QString summary() const override
    {
        return QStringLiteral("IN.mdb OUT.mdb  import a Jet (Access) configuration file into a new file OUT");
    }
    int run(CliSession &session, const QStringList &args) override;
};
