#pragma once

#include "store/SiteStore.h"
#include "store/StoreFiles.h"

#include <QString>
#include <QStringList>

#include <optional>

class FileCommands;
class QThread;
struct AppContext;

// The open configuration's life with the team store: opening a site's latest
// configuration as a local file checked out to this user@host, uploading it
// on Save (based on the version it came from, so that a save made elsewhere
// in between is refused, never overwritten), releasing the check-out on Close
// and Check In, and, at start, uploading what waited and releasing what the
// last run left checked out. No widgets: questions and messages go through the
// prompter. The file commands given are those the menu uses, so that a Close
// this class asks for releases the check-out too.
class StoreWork {
public:
    static const QString kTitle; // "Team Store"

    StoreWork(AppContext &context, FileCommands &files, QString holder = SiteStore::holderName());
    ~StoreWork();
    StoreWork(const StoreWork &) = delete;
    StoreWork &operator=(const StoreWork &) = delete;

    // The store of the settings ("" for none), read at each use so that a
    // change in Tools > Team Store holds at once.
    QString store() const;
    const QString &holder() const { return m_holder; }
    // Connects to the store; false with the reason in error.
    bool connect(SiteStore &store, QString *error) const;

    // File > Open from Team Store: closes the open configuration (with
    // Close's question), checks the site out (asking, when another holds it,
    // whether to open it read-only or take it over), writes the site's latest
    // configuration to its local file (asking before it replaces saved work
    // the store has not had) and opens that through the normal open. A site
    // without a configuration opens its newest snapshot, restored into the
    // local file; its first Save stores it. False when nothing was opened.
    bool openSite(const QString &site);

    // The entry of the open configuration, when it came from the store.
    std::optional<StoreFiles::Entry> openEntry() const;
    // What the main window's title adds for the open configuration ("" for none).
    QString captionMark() const;

    // After a Save or Save As that wrote the file (before: the file open before it).
    void saved(const QString &before);
    // After a Close that closed entry's file.
    void closed(const std::optional<StoreFiles::Entry> &entry);
    // After an Open by the file's name (a recent file, File > Open) of a file
    // taken from the store: the site is checked out again, asking as
    // openSite() does when another holds it; Cancel closes the file again.
    void opened();
    // File > Check In: saves (asked) and uploads the open configuration,
    // releases its check-out and keeps it open read-only.
    bool checkIn();

    // At start, off the UI thread: uploads the files saved while the store
    // could not be reached and releases the check-outs the last run left
    // (none of its files is open yet). What it could not do is told on the UI
    // thread by finishStart().
    void beginStart();
    // Waits for the start's work, then tells what it could not do. Every
    // command of this class calls it first.
    void finishStart();
    // The start's work while it runs (nullptr before and after), for the
    // window to call finishStart() when it ends.
    QThread *startThread() const { return m_start; }

    struct StartReport {
        int uploaded = 0;
        int released = 0;
        QStringList problems; // for the user
        QString error;        // the store could not be reached
    };
    static StartReport startWork(const StoreFiles &files, const QString &store, const QString &holder,
                                 int timeoutSeconds = 5);

private:
    enum class Upload { Done, Waiting, Conflict, Refused };
    // Uploads entry's file when it holds saved work the store has not had.
    Upload upload(StoreFiles::Entry entry, bool offerSaveAs);
    void release(StoreFiles::Entry entry);
    void refresh();
    void tell(const QString &text, int icon) const;
    std::optional<QByteArray> newestSnapshotFile(SiteStore &store, const SiteStore::Site &site, QString *note);

    AppContext &m_context;
    FileCommands &m_files;
    QString m_holder;
    StoreFiles m_records;
    QThread *m_start = nullptr;
    StartReport m_startReport;
};
