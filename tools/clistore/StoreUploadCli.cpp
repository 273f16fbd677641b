/*
 * Lets the command line upload the snapshots a command queued for the team store. waiting records
 * the queue length before the command, and afterCommand runs StoreSync only when the queue has
 * grown since then.
 */
#include "StoreUploadCli.h"

#include "CliSession.h"
#include "compare/history/SiteSnapshots.h"
#include "store/StoreSync.h"
#include "store/StoreUploader.h"

int StoreUploadCli::waiting(CliSession &session)
{
    if (StoreSync::storeOf(session.context()).isEmpty())
        return 0;
    return StoreSync::waiting(SiteSnapshots::databasePath(session.context().paths));
}

void StoreUploadCli::afterCommand(CliSession &session, int waitingBefore, int timeoutSeconds)
{
    const QString store = StoreSync::storeOf(session.context());
    if (store.isEmpty())
        return;
    const QString history = SiteSnapshots::databasePath(session.context().paths);
    // Equal or fewer waiting means this command queued nothing, so snapshots left by earlier runs
    // are left for store sync.
    if (StoreSync::waiting(history) <= waitingBefore)
        return;
    const StoreSync::Outcome outcome = StoreSync::run(history, store, timeoutSeconds);
    if (outcome.error.isEmpty())
        return;
    session.progress().end();
    session.err() << "linnet-cli: " << outcome.error.simplified();
    if (outcome.waiting > 0)
        session.err() << "; " << StoreUploader::waitingText(outcome.waiting)
                      << " (linnet-cli store sync uploads them when it can be reached)";
    session.err() << Qt::endl;
}
