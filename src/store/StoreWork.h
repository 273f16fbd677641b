#pragma once

#include "store/SiteStore.h"
#include "store/StoreContext.h"
#include "store/StoreFiles.h"
#include "store/StoreSiteOpen.h"
#include "store/StoreStart.h"
#include "store/StoreUpload.h"

#include <QString>

#include <optional>

class FileCommands;
class QThread;
struct AppContext;

// The open configuration's life with the team store, as the File commands
// and the menu ask for it: opening a site (StoreSiteOpen), uploading on Save
// and releasing on Close and Check In (StoreUpload), and the start's clean-up
// (StoreStart), all sharing one StoreContext. No widgets: questions and
// messages go through the prompter. The file commands given are those the
// menu uses, so that a Close asked for here releases the check-out too.
class StoreWork {
public:
    static inline const QString &kTitle = StoreContext::kTitle; // "Team Store"

    StoreWork(AppContext &context, FileCommands &files, QString holder = SiteStore::holderName())
        : m_context(context, files, std::move(holder)), m_start(m_context), m_open(m_context, m_start),
          m_upload(m_context, m_start)
    {
    }
    StoreWork(const StoreWork &) = delete;
    StoreWork &operator=(const StoreWork &) = delete;

    QString store() const { return m_context.store(); }
    const QString &holder() const { return m_context.holder(); }
    bool connect(SiteStore &store, QString *error) const { return m_context.connect(store, error); }
    std::optional<StoreFiles::Entry> openEntry() const { return m_context.openEntry(); }
    QString captionMark() const { return m_context.captionMark(); }

    bool openSite(const QString &site) { return m_open.openSite(site); }
    void opened() { m_open.opened(); }

    void saved(const QString &before) { m_upload.saved(before); }
    void closed(const std::optional<StoreFiles::Entry> &entry) { m_upload.closed(entry); }
    bool checkIn() { return m_upload.checkIn(); }

    void beginStart() { m_start.begin(); }
    void finishStart() { m_start.finish(); }
    QThread *startThread() const { return m_start.thread(); }

    using StartReport = StoreStart::Report;
    static StartReport startWork(const StoreFiles &files, const QString &store, const QString &holder,
                                 int timeoutSeconds = 5)
    {
        return StoreStart::work(files, store, holder, timeoutSeconds);
    }

private:
    StoreContext m_context;
    StoreStart m_start;
    StoreSiteOpen m_open;
    StoreUpload m_upload;
};
