/*
 * Runs store sync and store import-history. Each refuses any argument and finds the store through
 * storeOf, which explains on standard error when none is set. It then hands the application
 * folder's history database and the store to StoreSync and turns the returned Outcome into
 * messages and an exit status. A missing store gives Usage, and an Outcome carrying an error gives
 * StoreFailed.
 */
#include "StoreSyncCli.h"

#include "CliCommand.h"
#include "CliSession.h"
#include "compare/history/SiteSnapshots.h"
#include "store/StoreSync.h"
#include "store/StoreUploader.h"

namespace {
// The store this run uses; "" (said on standard error) when none is set.
QString storeOf(CliSession &session)
{
    const QString store = StoreSync::storeOf(session.context());
    if (store.isEmpty())
        session.err() << "No team store is set: give --store URI, or set SiteStore in the [Linnet Tools] section of "
                         "settings.ini."
                      << Qt::endl;
    return store;
}

// The singular applies only to 1: snapshots(1) is "1 snapshot", while 0 and 2 give "0 snapshots"
// and "2 snapshots".
QString snapshots(int count)
{
    return count == 1 ? QStringLiteral("1 snapshot") : QStringLiteral("%1 snapshots").arg(count);
}
} // namespace

int StoreSyncCli::sync(CliSession &session, const QStringList &args)
{
    if (!args.isEmpty()) {
        session.err() << "usage: store sync" << Qt::endl;
        return CliExit::Usage;
    }
    const QString store = storeOf(session);
    if (store.isEmpty())
        return CliExit::Usage;
    const StoreSync::Outcome outcome = StoreSync::run(SiteSnapshots::databasePath(session.context().paths), store);
    if (!outcome.error.isEmpty()) {
        session.err() << outcome.error << Qt::endl;
        // After an error, a partial upload is still reported on standard output, followed by how
        // many snapshots wait, so the person learns what reached the store.
        if (outcome.uploaded > 0)
            session.out() << snapshots(outcome.uploaded) << " uploaded to the team store." << Qt::endl;
        session.err() << StoreUploader::waitingText(outcome.waiting) << Qt::endl;
        return CliExit::StoreFailed;
    }
    if (outcome.uploaded == 0)
        session.out() << "No snapshot waits for the team store." << Qt::endl;
    else
        session.out() << snapshots(outcome.uploaded) << " uploaded to the team store." << Qt::endl;
    return CliExit::Ok;
}

int StoreSyncCli::importHistory(CliSession &session, const QStringList &args)
{
    if (!args.isEmpty()) {
        session.err() << "usage: store import-history" << Qt::endl;
        return CliExit::Usage;
    }
    const QString store = storeOf(session);
    if (store.isEmpty())
        return CliExit::Usage;
    const StoreSync::Outcome outcome =
        StoreSync::importHistory(SiteSnapshots::databasePath(session.context().paths), store);
    // The counts are printed when something was uploaded or nothing failed. A failure with no
    // upload skips them and prints only the error.
    if (outcome.uploaded > 0 || outcome.error.isEmpty())
        session.out() << snapshots(outcome.uploaded) << " of the site history uploaded to the team store; "
                      << snapshots(outcome.held) << " it held already." << Qt::endl;
    if (!outcome.error.isEmpty()) {
        session.err() << outcome.error << Qt::endl;
        // refused changes the advice: running again cannot help until the login has the grant,
        // whereas any other interruption is cured by a second run.
        if (outcome.waiting > 0 && outcome.refused)
            session.err() << snapshots(outcome.waiting)
                          << " not uploaded: the store's administrator must grant your login linnet_technician."
                          << Qt::endl;
        else if (outcome.waiting > 0)
            session.err() << snapshots(outcome.waiting)
                          << " not uploaded: run store import-history again to upload them." << Qt::endl;
        return CliExit::StoreFailed;
    }
    return CliExit::Ok;
}
