/*
 * Brings a site's configuration from the team store into a local file and opens it. openSite()
 * reaches the store and reads the site and its latest configuration, or restores the newest
 * snapshot when there is none. It then closes the open configuration and checks the site out,
 * asking when someone else holds it. It writes the local file unless the user keeps local work,
 * records the entry, and opens the file through the File commands. Each failure after the
 * check-out gives the check-out back. opened() does the check-out for a store file opened some
 * other way, and both first call m_start.finish().
 */
#include "store/StoreSiteOpen.h"

#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "core/AppContext.h"
#include "core/FileCommands.h"
#include "core/MainWindowHost.h"
#include "platform/PgConnection.h"
#include "store/StoreCheckOuts.h"
#include "store/StoreConfigurations.h"
#include "store/StoreContext.h"
#include "store/StoreStart.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {
const QString &kCrLf = StoreContext::kCrLf;

QString when(const QDateTime &time)
{
    return StoreContext::when(time);
}

bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    // A folder that cannot be made shows up as the open failure just below.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    // QSaveFile replaces the file only when every byte was written and commit() succeeds;
    // otherwise the old file stays.
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    *error = path + u": "_s + file.errorString();
    return false;
}
} // namespace

StoreSiteOpen::StoreSiteOpen(StoreContext &context, StoreStart &start)
    : m_ctx(context), m_start(start), m_context(context.app()), m_files(context.files()), m_records(context.records()),
      m_holder(context.holder())
{
}

StoreSiteOpen::Held StoreSiteOpen::checkOutAsking(SiteStore &store, const QString &siteId, const QString &name,
                                                  const QString &keep)
{
    Held held;
    // The first attempt never takes over. Only HeldByOther leads to the question; any other
    // outcome goes back for the caller to judge.
    held.checkOut = StoreCheckOuts(store).checkOut(siteId, m_holder);
    if (held.checkOut.outcome != SiteStore::CheckOutOutcome::HeldByOther)
        return held;
    const Prompter::Answer answer = m_context.prompter.ask(
        u"%1 is checked out to %2 since %3."_s.arg(name, held.checkOut.holder, when(held.checkOut.since)) + kCrLf +
            kCrLf +
            u"%1 read-only (Save keeps your changes on this computer and does not upload them), or take it over "
            "from %2 (the team store records that you did)?"_s.arg(keep, held.checkOut.holder),
        StoreContext::kTitle, Prompter::ReadOnlyTakeOver, Prompter::Question);
    // Yes keeps the site read-only, and checkOut still says HeldByOther. No retries with
    // take-over. Any other answer cancels.
    if (answer == Prompter::AnswerYes)
        held.readOnly = true;
    else if (answer == Prompter::AnswerNo)
        held.checkOut = StoreCheckOuts(store).checkOut(siteId, m_holder, true);
    else
        held.cancelled = true;
    return held;
}

std::optional<QByteArray> StoreSiteOpen::newestSnapshotFile(SiteStore &store, const SiteStore::Site &site,
                                                            QString *note)
{
    const auto history = store.history(site.id);
    if (!history) {
        *note = u"The site's snapshots could not be read from the team store:"_s + kCrLf + store.lastError();
        return std::nullopt;
    }
    if (history->isEmpty()) {
        *note = u"%1 has neither a configuration nor a snapshot in the team store: there is nothing to open."_s.arg(
            site.name);
        return std::nullopt;
    }
    // The first snapshot of the history is taken as the newest.
    const SiteStore::Snapshot &newest = history->first();
    const auto packed = store.programming(newest.hash);
    // Unpacking is attempted only when the programming could be read.
    const auto bodies = packed ? SiteHistory::unpack(*packed) : std::nullopt;
    if (!bodies) {
        *note = u"The newest snapshot of %1 could not be read from the team store:"_s.arg(site.name) + kCrLf +
                store.lastError();
        return std::nullopt;
    }
    // The snapshot is restored through a scratch file in the record's folder. The file is removed
    // whatever the outcome, and only its content is kept.
    const QString scratch = QDir(m_records.folder()).filePath(u"~restore.mdb"_s);
    QDir().mkpath(m_records.folder());
    QString error;
    const bool restored = SiteSnapshots::restore(m_context, *bodies, site.id, scratch, &error);
    const std::optional<QByteArray> content = restored ? StoreContext::readFile(scratch) : std::nullopt;
    QFile::remove(scratch);
    if (!content) {
        *note = u"The newest snapshot of %1 could not be restored:"_s.arg(site.name) + kCrLf + error;
        return std::nullopt;
    }
    *note = u"%1 has no configuration in the team store yet: its newest snapshot (%2 of %3 by %4) is open. Save "
            "stores it as the site's first configuration."_s.arg(site.name, newest.direction, when(newest.taken),
                                                                 newest.who);
    return content;
}

bool StoreSiteOpen::openSite(const QString &siteId)
{
    m_start.finish();
    SiteStore store;
    QString error;
    if (!m_ctx.connect(store, &error)) {
        m_ctx.tell(u"The team store cannot be reached:"_s + kCrLf + error, Prompter::Exclamation);
        return false;
    }
    const std::optional<SiteStore::Site> site = store.site(siteId);
    if (!site) {
        m_ctx.tell(u"The site could not be read from the team store:"_s + kCrLf + store.lastError(),
                   Prompter::Exclamation);
        return false;
    }
    std::optional<SiteStore::Configuration> configuration = StoreConfigurations(store).configuration(siteId);
    // No configuration with an empty lastError() means the site simply has none yet, so the
    // snapshot path follows.
    if (!configuration && !store.lastError().isEmpty()) {
        m_ctx.tell(u"The configuration of %1 could not be read from the team store:"_s.arg(site->name) + kCrLf +
                       store.lastError(),
                   Prompter::Exclamation);
        return false;
    }

    // The open configuration is closed first, with Close's question; a
    // cancel keeps it and takes nothing from the store.
    AppState &state = m_context.state;
    // Closing comes before the check-out, so a cancelled Close leaves the store as it was.
    if (state.configurationOpen() && !m_files.mnuFileClose_Click())
        return false;

    const Held held = checkOutAsking(store, siteId, site->name, u"Open it"_s);
    if (held.cancelled)
        return false;
    const bool readOnly = held.readOnly;
    const SiteStore::CheckOut &checkOut = held.checkOut;
    // A read-only open needs no check-out; otherwise only Granted lets it go on.
    if (!readOnly && checkOut.outcome != SiteStore::CheckOutOutcome::Granted) {
        m_ctx.tell(u"%1 could not be checked out:"_s.arg(site->name) + kCrLf +
                       (checkOut.outcome == SiteStore::CheckOutOutcome::HeldByOther
                            ? u"%1 has it since %2."_s.arg(checkOut.holder, when(checkOut.since))
                            : store.lastError()),
                   Prompter::Exclamation);
        return false;
    }
    // Checks in only a check-out this call made, so a read-only open leaves the other holder's
    // alone.
    const auto giveBack = [&] {
        if (!readOnly)
            StoreCheckOuts(store).checkIn(siteId, m_holder);
    };

    // Reloaded so bySite() sees entries written since the last refresh.
    m_ctx.refresh();
    const std::optional<StoreFiles::Entry> known = m_records.bySite(siteId);
    StoreFiles::Entry entry;
    entry.site = siteId;
    entry.name = site->name;
    // A site already on record keeps its file, even if its name has changed since.
    entry.file = known ? known->file : m_records.fileFor(site->name);
    entry.store = PgConnection::withoutPassword(m_ctx.store());
    entry.readOnly = readOnly;
    entry.checkedOut = !readOnly;

    QString note;
    QByteArray content;
    if (configuration) {
        content = configuration->content;
        entry.version = configuration->version;
    } else {
        const std::optional<QByteArray> restored = newestSnapshotFile(store, *site, &note);
        if (!restored) {
            giveBack();
            m_ctx.tell(note, Prompter::Exclamation);
            return false;
        }
        content = *restored;
        entry.version = 0;
    }
    entry.hash = StoreFiles::hashOf(content);

    // A local file holding saved work the store has not had is not written
    // over without asking: the user may keep it and open it as it is.
    // (A save made read-only or while the store could not be reached.)
    bool write = true;
    const QByteArray onDisk = QFileInfo::exists(entry.file) ? StoreFiles::hashOf(entry.file) : QByteArray();
    // The question comes only when the local file is readable and differs from the store's content
    // and from the hash on record, which means local saves since it was taken. With recorded hash
    // A and store content B, a file at A is replaced silently, while a file at C gets the
    // question. With no entry, any differing file gets it.
    if (!onDisk.isEmpty() && onDisk != entry.hash && (!known || onDisk != known->hash)) {
        const QString from = configuration ? u"the team store's version %1 (saved by %2 at %3)"_s.arg(
                                                 QString::number(configuration->version), configuration->savedBy,
                                                 when(configuration->savedAt))
                                           : u"the team store's newest snapshot"_s;
        const Prompter::Answer answer = m_context.prompter.ask(
            u"%1 holds work the team store does not have."_s.arg(entry.file) + kCrLf + kCrLf +
                u"Yes: replace it with %1."_s.arg(from) + kCrLf +
                u"No: open your file as it is (its next Save is uploaded unless someone saved the site since "
                "it was taken)."_s +
                kCrLf + u"Cancel: open nothing."_s,
            StoreContext::kTitle, Prompter::YesNoCancel, Prompter::Question);
        if (answer == Prompter::AnswerCancel) {
            giveBack();
            return false;
        }
        if (answer == Prompter::AnswerNo) {
            write = false;
            // The entry keeps the version and hash it had, so the next Save uploads against that
            // version. With no earlier entry it gets version 0 and hash "", so changedSince()
            // counts the file as changed.
            entry.version = known ? known->version : 0;
            entry.hash = known ? known->hash : QByteArray();
            // Cleared so the kept file is neither marked unsaved nor given the snapshot message.
            note.clear();
        }
    }
    QString writeError;
    if (write && !writeFile(entry.file, content, &writeError)) {
        giveBack();
        m_ctx.tell(u"The configuration could not be written:"_s + kCrLf + writeError, Prompter::Exclamation);
        return false;
    }
    // The record is written before the open, so opened(), which finds the entry checked out or
    // read-only, leaves it to this call.
    if (!m_records.put(entry)) {
        giveBack();
        m_ctx.tell(u"The record of the team store's files could not be written:"_s + kCrLf + m_records.lastError(),
                   Prompter::Exclamation);
        return false;
    }
    if (!m_files.OpenDatabase(entry.file)) {
        giveBack();
        // The entry stays on record but no longer claims a check-out that was given back.
        entry.checkedOut = false;
        m_records.put(entry);
        return false;
    }
    if (MainWindowHost *host = m_context.host)
        host->setCaption(host->caption() + m_ctx.captionMark());
    if (!note.isEmpty()) {
        // Only the snapshot case leaves a note, and marking the configuration unsaved lets Save
        // store it as the first configuration.
        state.markUnsaved();
        m_ctx.tell(note, Prompter::Information);
    }
    return true;
}

void StoreSiteOpen::opened()
{
    std::optional<StoreFiles::Entry> entry = m_ctx.openEntry();
    if (!entry || entry->readOnly || entry->checkedOut)
        return; // not the store's, opened read-only, or openSite() has it
    m_start.finish();
    SiteStore store;
    QString error;
    if (!m_ctx.connect(store, &error)) {
        m_ctx.tell(u"%1 is open, but the team store cannot be reached to check it out (%2). Its next Save is uploaded "
                   "when the store can be reached, unless someone saved the site since."_s.arg(entry->name, error),
                   Prompter::Exclamation);
        return;
    }
    const Held held = checkOutAsking(store, entry->site, entry->name, u"Keep it open"_s);
    if (held.cancelled) {
        // Cancel closes the file that was just opened.
        m_files.mnuFileClose_Click();
        return;
    }
    entry->readOnly = held.readOnly;
    // On failure the file stays open and the record is left as it was.
    if (!entry->readOnly && held.checkOut.outcome != SiteStore::CheckOutOutcome::Granted) {
        m_ctx.tell(u"%1 could not be checked out:"_s.arg(entry->name) + kCrLf + store.lastError(),
                   Prompter::Exclamation);
        return;
    }
    entry->checkedOut = !entry->readOnly;
    // The record now holds the read-only or checked-out state, which captionMark() reads just
    // below.
    m_records.put(*entry);
    if (MainWindowHost *host = m_context.host)
        host->setCaption(host->caption() + m_ctx.captionMark());
}
