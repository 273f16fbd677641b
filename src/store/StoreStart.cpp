/*
 * Runs the start-up clean-up of team-store files on a worker thread and reports back on the UI
 * thread. begin() copies the records, the connection string and the holder into a lambda. That
 * lambda runs work() and stores its Report in m_report. finish() joins the thread, shows the
 * problems and clears the report; the destructor only joins. work() keeps the records of this
 * store, uploads each changed file against the version it came from, and checks in the sites this
 * holder holds, writing back each record it touched.
 */
#include "store/StoreStart.h"

#include "core/AppContext.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreCheckOuts.h"
#include "store/StoreConfigurations.h"
#include "store/StoreContext.h"
#include "store/StoreFiles.h"

#include <QFileInfo>
#include <QThread>

using namespace Qt::StringLiterals;

StoreStart::~StoreStart()
{
    // The thread is joined before it is deleted, because the lambda may still be writing into
    // m_report of this object.
    if (m_thread) {
        m_thread->wait();
        delete m_thread;
    }
}

StoreStart::Report StoreStart::work(const StoreFiles &given, const QString &conninfo, const QString &holder,
                                    int timeoutSeconds)
{
    Report report;
    // The given set is const, so a copy is made; load() and put() work on this copy.
    StoreFiles files = given;
    if (!files.load()) {
        report.problems << files.lastError();
        return report;
    }
    const QString shown = PgConnection::withoutPassword(conninfo);
    QList<StoreFiles::Entry> ours;
    for (const StoreFiles::Entry &e : files.entries())
        if (e.store == shown)
            ours << e;
    // There are no records for this store, so the database is never contacted and the report stays
    // empty.
    if (ours.isEmpty())
        return report;
    SiteStore store;
    if (!store.open(conninfo, timeoutSeconds)) {
        // The store is unreachable: only error is set and problems stays empty, so finish() shows
        // nothing. The records keep their check-outs for a later start.
        report.error = store.lastError().trimmed();
        return report;
    }
    // What the store says this user@host holds, beside what the record says:
    // a run that ended between the store's check-out and the record's write
    // left one the record does not know.
    const QStringList held = StoreCheckOuts(store).checkedOutBy(holder).value_or(QStringList());
    // e is a copy, so its new version, hash and checkedOut reach the records only through put().
    for (StoreFiles::Entry e : std::as_const(ours)) {
        const std::optional<QByteArray> content =
            StoreFiles::changedSince(e) ? StoreContext::readFile(e.file) : std::optional<QByteArray>();
        if (content) {
            SiteStore::Configuration configuration;
            configuration.site = e.site;
            configuration.name = e.name;
            configuration.fileName = QFileInfo(e.file).fileName();
            configuration.content = *content;
            configuration.savedBy = holder;
            // The save is made against e.version, the version the file came from.
            const SiteStore::SaveResult result = StoreConfigurations(store).saveConfiguration(configuration, e.version);
            if (result.outcome == SiteStore::SaveOutcome::Saved) {
                // The version and hash move on together, so the file no longer counts as changed.
                e.version = result.version;
                e.hash = StoreFiles::hashOf(*content);
                ++report.uploaded;
            } else if (result.outcome == SiteStore::SaveOutcome::Conflict) {
                report.problems << u"%1 holds work saved while the team store could not be reached, but %2 saved %3 "
                                   "there at %4 since. Open the file and use Save As to keep your work."_s.arg(
                                       e.file, result.savedBy, e.name, StoreContext::when(result.savedAt));
            } else {
                report.problems << u"%1 could not be uploaded: %2"_s.arg(e.file, store.lastError());
            }
        }
        // Nothing of the last run is open yet: its check-outs are released.
        const bool holding = e.checkedOut || held.contains(e.site);
        // A failed check-in leaves checkedOut as it was.
        if (holding && StoreCheckOuts(store).checkIn(e.site, holder)) {
            e.checkedOut = false;
            ++report.released;
        }
        // Only records that were uploaded or were being held are written back.
        if (content || holding)
            files.put(e);
    }
    return report;
}

void StoreStart::begin()
{
    const QString conninfo = m_context.store();
    // With no store set, or with a clean-up already running, nothing starts, so there is at most
    // one thread.
    if (conninfo.isEmpty() || m_thread)
        return;
    const StoreFiles files(m_context.app().paths);
    const QString holder = m_context.holder();
    // work() runs with its default five-second timeout.
    m_thread = QThread::create([this, files, conninfo, holder] { m_report = work(files, conninfo, holder); });
    m_thread->start();
}

void StoreStart::finish()
{
    // If nothing was started, or it was finished already, a second call does nothing.
    if (!m_thread)
        return;
    m_thread->wait();
    delete m_thread;
    m_thread = nullptr;
    if (!m_report.problems.isEmpty())
        m_context.tell(m_report.problems.join(StoreContext::kCrLf + StoreContext::kCrLf), Prompter::Exclamation);
    m_report = {};
}
