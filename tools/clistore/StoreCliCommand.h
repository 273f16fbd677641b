#pragma once

#include "CliCommand.h"

#include <functional>
#include <vector>

// linnet-cli store SUBCOMMAND ...: the team store.
//   store init URI    makes or upgrades the store's schema (run by its owner)
//   store report [--json] [--not-verified-since DATE] [--site NAME] [--by USER]
//   store history SITE [--json] [--diff N M]
// The store is --store URI, else settings.ini's [Linnet Tools] SiteStore
// (init names its own). A failure of the store is status StoreFailed.
class StoreCliCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("store"); }
    QString summary() const override;
    int run(CliSession &session, const QStringList &args) override;
    // The store is another machine's; of the application folder only the
    // settings are read.
    bool onlyReads() const override { return true; }

    struct Subcommand {
        QString name;
        QString usage; // its arguments, as the usage text shows them
        std::function<int(CliSession &, const QStringList &)> run;
    };
    // Every sub-command, in the order the usage text lists them.
    static std::vector<Subcommand> subcommands();
    // The store the command names: --store, else the settings' ("" for none).
    static QString storeOf(CliSession &session);
};
