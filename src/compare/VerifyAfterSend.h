#pragma once

#include "compare/ProgrammingCompare.h"
#include "link/transfer/TransferCommands.h"

class AppPaths;
class ErrorLog;
class ProgressSink;
class TransferEngine;
struct AppContext;

// Verify after Send: once a send has been acknowledged record by record, the
// controller's programming is received into a scratch copy of the default
// configuration (never the working database or the user's file) and compared
// with the working database. The option is kept in settings.ini:
//   [Linnet Tools]
//   VerifyAfterSend=1
// The Send command gets the step through its hooks:
//   hooks.verify = VerifyAfterSend::hook(context);           // follows the setting
//   hooks.verify = VerifyAfterSend::hook(context, true);     // always (send --verify)
// and its lastVerify() holds what the read-back found.
class VerifyAfterSend {
public:
    static const QString kSection; // "Linnet Tools"
    static const QString kKey;     // "VerifyAfterSend"

    static bool enabled(const AppPaths &paths);
    // False when settings.ini cannot be written.
    static bool setEnabled(const AppPaths &paths, bool on);

    // The scratch database the programming is read back into.
    static QString scratchPath(const AppPaths &paths);

    struct Result {
        bool received = false;
        QStringList problems; // why the comparison could not be made
        QList<ProgrammingDiff::Difference> differences;
        // The controller's programming as it sent it, when it was received
        // (for the site history).
        QStringList bodies;
        QString revision; // the controller's, as given to run()
    };
    // Receives the controller's programming (R) into the scratch copy and
    // compares the working database with it; the scratch copy is removed
    // afterwards. Runs where the link lives.
    static Result run(AppContext &context, TransferEngine &engine, const QString &revision, ProgressSink *progress);

    // The hook for TransferCommands: always when force, else while the setting is on.
    static TransferCommands::Verify hook(AppContext &context, bool force = false);
};
