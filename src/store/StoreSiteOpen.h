#pragma once

#include "store/SiteStore.h"

#include <QByteArray>
#include <QString>

#include <optional>

class FileCommands;
class StoreContext;
class StoreFiles;
class StoreStart;
struct AppContext;

// Opening a site of the team store: the site is checked out to this
// user@host (asking, when another holds it, whether to open it read-only or
// take it over), its latest configuration written to its local file and
// opened through the normal open; and a file of the store opened by its name
// is checked out again the same way.
class StoreSiteOpen {
public:
    StoreSiteOpen(StoreContext &context, StoreStart &start);

    // File > Open from Team Store: closes the open configuration (with
    // Close's question), checks the site out, writes the site's latest
    // configuration to its local file (asking before it replaces saved work
    // the store has not had) and opens that. A site without a configuration
    // opens its newest snapshot, restored into the local file; its first
    // Save stores it. False when nothing was opened.
    bool openSite(const QString &site);
    // After an Open by the file's name (a recent file, File > Open) of a file
    // taken from the store: the site is checked out again, asking as
    // openSite() does when another holds it; Cancel closes the file again.
    void opened();

private:
    // What checking a site out came to: checked out (or refused, with why in
    // checkOut), kept read-only, or cancelled by the user.
    struct Held {
        SiteStore::CheckOut checkOut;
        bool readOnly = false;
        bool cancelled = false;
    };
    // Checks siteId out to this user@host. Held by another: asks whether to
    // "Open it" / "Keep it open" (keep) read-only or take it over, and takes
    // it over when told to.
    Held checkOutAsking(SiteStore &store, const QString &siteId, const QString &name, const QString &keep);
    std::optional<QByteArray> newestSnapshotFile(SiteStore &store, const SiteStore::Site &site, QString *note);

    StoreContext &m_ctx;
    StoreStart &m_start;
    AppContext &m_context;
    FileCommands &m_files;
    StoreFiles &m_records;
    const QString &m_holder;
};
