#pragma once

#include "compare/ProgrammingDiff.h"
#include "compare/history/SiteHistory.h"
#include "link/transfer/TransferCommands.h"

#include <QString>
#include <QStringList>

class AppPaths;
class FileCommands;
struct AppContext;
struct AppState;

// The site history's procedures, shared by the tool and the command line:
// storing the snapshot of a completed transfer, finding a file's site,
// comparing two snapshots, and restoring one into a configuration database.
//
// The count of snapshots kept per site is a setting (0 or none: every one):
//   [Linnet Tools]
//   HistoryLimit=200
// While a team store is set (SiteStore, see StoreSync), every snapshot is
// also queued for it.
class SiteSnapshots {
public:
    static const QString kSection;  // "Linnet Tools"
    static const QString kLimitKey; // "HistoryLimit"
    static const QString kStoreKey; // "SiteStore"

    // The history database of the application folder.
    static QString databasePath(const AppPaths &paths);
    static int limit(const AppPaths &paths);
    // The team store's connection string in settings.ini ("" for none), and
    // the one this run uses: the command line's --store, else the setting.
    static QString storeSetting(const AppPaths &paths);
    static QString storeOf(const AppContext &context);
    static QString direction(TransferCommands::Completed::Kind kind);
    // The link a transfer used, as its snapshot names it: "Modem NUMBER"
    // while a call is up, else the device given on the command line
    // ("/dev/pts/5"), else the network port of the settings, else "Port N"
    // of the Com Port setting.
    static QString linkName(const AppState &state);

    // The site of a configuration file: the id it holds, else that of the
    // newest snapshot taken of it (a file written by a tool that kept no id);
    // "" when it has none.
    static QString siteOfFile(SiteHistory &history, const QString &file);

    // Stores the snapshot of a transfer that completed: the programming the
    // controller holds (the read-back, else the working copy's), under the
    // working copy's site (given one, from siteFile or anew, when it has
    // none). A snapshot that cannot be stored does not undo the transfer: the
    // user is told so and the reason is logged.
    static SiteHistory::Stored record(AppContext &context, const TransferCommands::Completed &completed);
    // The Send and Receive commands' hook that calls record().
    static TransferCommands::Snapshot hook(AppContext &context);

    // The differences from the first programming to the second, in the editors' words.
    static QList<ProgrammingDiff::Difference> compare(const QStringList &first, const QStringList &second);

    // Writes exactly the programming into target (a copy of the template,
    // each record through the receive's readers, no board rule applied) and
    // gives it site; false with the reason in error. The expansion boards and
    // clock board it holds go to boards and clock; what those boards do not
    // use (the board rules of a receive would clear it) to beyondBoards, one
    // line each.
    static bool restore(AppContext &context, const QStringList &bodies, const QString &site, const QString &target,
                        QString *error, int *boards = nullptr, bool *clock = nullptr,
                        QStringList *beyondBoards = nullptr);
    // "Open as Untitled": closes the open configuration (the user may keep it
    // by cancelling), then restores snapshot number into the working copy as
    // a new, unsaved configuration, and lists what its boards do not use.
    // False when nothing was opened (the user has been told why, unless they
    // cancelled).
    static bool openAsUntitled(AppContext &context, FileCommands *files, SiteHistory &history, qint64 number);
    // The message that lists what a restored programming holds beyond its boards.
    static QString beyondBoardsMessage(int boards, const QStringList &lines);

    // Who is logged in, for the snapshots' "who".
    static QString loginName();
    // The login name and this machine, user@host: who a snapshot is in the team store.
    static QString loginAtHost();
};
