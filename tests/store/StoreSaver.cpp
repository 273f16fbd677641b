// Saves a configuration to a team store once and prints the outcome, so a test
// can run two saves of one site from two processes:
//   store_test_saver CONNINFO SITE BASED_ON SAVED_BY CONTENT
// prints "Saved VERSION", "Conflict SAVED_BY VERSION" or "Failed: WHY".
#include "store/StoreConfigurations.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6)
        return 2;
    SiteStore store;
    if (!store.open(args[1])) {
        std::printf("Failed: %s\n", qPrintable(store.lastError()));
        return 1;
    }
    SiteStore::Configuration configuration;
    configuration.site = args[2];
    configuration.name = QStringLiteral("Site ") + args[2];
    configuration.fileName = args[2] + QStringLiteral(".mdb");
    configuration.content = args[5].toUtf8();
    configuration.savedBy = args[4];
    const SiteStore::SaveResult saved = StoreConfigurations(store).saveConfiguration(configuration, args[3].toInt());
    switch (saved.outcome) {
    case SiteStore::SaveOutcome::Saved: std::printf("Saved %d\n", saved.version); return 0;
    case SiteStore::SaveOutcome::Conflict:
        std::printf("Conflict %s %d\n", qPrintable(saved.savedBy), saved.version);
        return 0;
    case SiteStore::SaveOutcome::Failed: break;
    }
    std::printf("Failed: %s\n", qPrintable(store.lastError()));
    return 1;
}
