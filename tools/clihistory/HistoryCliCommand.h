#pragma once

#include "CliCommand.h"

// linnet-cli history [--json] FILE.mdb: the snapshots of FILE's site, newest first.
// linnet-cli history [--json] FILE.mdb --diff N M: what changed from snapshot N to M.
// linnet-cli history FILE.mdb --restore N OUT.mdb: snapshot N written to OUT as Save As writes.
class HistoryCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("history"); }
    QString summary() const override
    {
        return QStringLiteral("[--json] FILE.mdb [--diff N M | --restore N OUT.mdb]  the site's snapshots, the "
                              "changes between two, or one restored to a file");
    }
    int run(CliSession &session, const QStringList &args) override;
    // The history is only read, and a restore writes OUT alone: these run
    // while the tool has the folder open or a transfer is storing a snapshot.
    bool onlyReads() const override { return true; }
};
