#pragma once

#include <QStringList>

class CliSession;

// linnet-cli store sync: uploads the snapshots that wait in the application
// folder's queue to the team store (--store, else settings.ini's SiteStore).
// linnet-cli store import-history: uploads every snapshot of the application
// folder's history the store does not hold yet; run twice, it stores each once.
// Both return the exit status; args are what follows the sub-command.
namespace StoreSyncCli {
int sync(CliSession &session, const QStringList &args);
int importHistory(CliSession &session, const QStringList &args);
} // namespace StoreSyncCli
