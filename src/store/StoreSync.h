#pragma once

#include <QString>

#include <functional>

class AppPaths;
class ErrorLog;
struct AppContext;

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
    // The store this run uses: linnet-cli's --store, else the settings'.
    static QString storeOf(const AppContext &context);

    struct Outcome {
        int uploaded = 0;     // snapshots sent and committed by the store in this run (run: also one it held already,
                              // sent again after a crash before the queue was marked; importHistory: only new ones)
        int waiting = 0;      // still queued after this run
        QString error;        // why the store could not be reached or refused them ("" when none)
        int held = 0;         // importHistory: snapshots the store held already
        bool refused = false; // the login's role may not add snapshots: trying again will not help
    };
    // Uploads what waits in the history at historyPath to the store named by
    // conninfo, waiting at most timeoutSeconds to connect.
    static Outcome run(const QString &historyPath, const QString &conninfo, int timeoutSeconds = 5);
    // The same, calling observer with each step's name ("uploaded": the store
    // has committed a batch, the queue still holds it; "unqueued"); tests end
    // the process there to show what a kill leaves.
    using StepObserver = std::function<void(const char *step)>;
    static Outcome run(const QString &historyPath, const QString &conninfo, int timeoutSeconds,
                       const StepObserver &observer);
    // Uploads every snapshot of the history at historyPath that the store does
    // not hold yet, each under the uid the history gives its number, so that
    // an import run twice, or after the snapshot was queued and uploaded,
    // stores it once. waiting: those not uploaded when it stopped.
    static Outcome importHistory(const QString &historyPath, const QString &conninfo, int timeoutSeconds = 5);
    // How many snapshots wait to be uploaded (0 when there is no history).
    static int waiting(const QString &historyPath);
};
