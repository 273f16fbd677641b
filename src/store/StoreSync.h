#pragma once

#include <QString>

class AppPaths;
class ErrorLog;

// The laptop's side of the team store: the snapshots the site history queued
// for it (in the history database, in the same transaction that stored them
// locally) are uploaded here, in batches, and marked uploaded only after the
// store committed them; a kill between the two uploads them again, which the
// store takes as already stored. Uploading never blocks a transfer: the tool
// runs it off the UI thread, the command line after the transfer is done.
//
// The store is a setting (none: no store, and nothing is queued):
//   [Linnet Tools]
//   SiteStore=postgresql://tech1@office.example.com/linnet?sslmode=verify-full
class StoreSync {
public:
    static const QString kSection; // "Linnet Tools"
    static const QString kKey;     // "SiteStore"

    // The store named by the application folder's settings ("" for none).
    static QString storeOf(const AppPaths &paths);

    struct Outcome {
        int uploaded = 0; // snapshots the store now holds that it did not
        int waiting = 0;  // still queued after this run
        QString error;    // why the store could not be reached or refused them ("" when none)
    };
    // Uploads what waits in the history at historyPath to the store named by
    // conninfo, waiting at most timeoutSeconds to connect.
    static Outcome run(const QString &historyPath, const QString &conninfo, int timeoutSeconds = 5);
    // How many snapshots wait to be uploaded (0 when there is no history).
    static int waiting(const QString &historyPath);
};
