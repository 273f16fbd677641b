/*
 * Ties the open configuration file to the team store. Opening a site checks it out, writes its
 * configuration (or its restored newest snapshot) to a local file and records it in StoreFiles.
 * Save uploads against the recorded version; Close and Check In give the check-out back. The
 * record holds, per site, the file, the store without its password, the version, a hash and the
 * read-only and checked-out flags, and most steps reload it with refresh() before reading it. A
 * start run on its own thread (beginStart) uploads work left unsent and releases old check-outs.
 * openSite, saved, opened, closed and checkIn first wait for it through finishStart, so its writes
 * to the record are done before theirs.
 */
#include "store/StoreWork.h"

#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "core/AppContext.h"
#include "core/FileCommands.h"
#include "core/MainWindowHost.h"
#include "platform/PgConnection.h"
#include "store/StoreCheckOuts.h"
#include "store/StoreConfigurations.h"
#include "store/StoreSetting.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QThread>

using namespace Qt::StringLiterals;

const QString StoreWork::kTitle = u"Team Store"_s;

namespace {
const QString kCrLf = u"\r\n"_s;

// Local time to the minute, used only in the messages shown to the user.
QString when(const QDateTime &time)
{
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

// nullopt only when the file cannot be opened; an empty file gives an empty array.
std::optional<QByteArray> readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed write
// leaves the old file whole; error must not be null.
bool writeFile(const QString &path, const QByteArray &content, QString *error)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(content) == content.size() && file.commit())
        return true;
    *error = path + u": "_s + file.errorString();
    return false;
}
} // namespace

StoreWork::StoreWork(AppContext &context, FileCommands &files, QString holder)
    : m_context(context), m_files(files), m_holder(std::move(holder)), m_records(context.paths)
{
}

// The start run's lambda captures this and writes m_startReport, so it must end before the object
// goes.
StoreWork::~StoreWork()
{
    if (m_start) {
        m_start->wait();
        delete m_start;
    }
}

// The connection string from the setting, password included; empty means no store is set.
QString StoreWork::store() const
{
    return StoreSetting::read(m_context.paths);
}

bool StoreWork::connect(SiteStore &store, QString *error) const
{
    const QString conninfo = this->store();
    if (conninfo.isEmpty()) {
        *error = u"No team store is set (Tools > Team Store)."_s;
        return false;
    }
    if (store.open(conninfo))
        return true;
    *error = store.lastError().trimmed();
    return false;
}

void StoreWork::tell(const QString &text, int icon) const
{
    m_context.prompter.message(text, kTitle, static_cast<Prompter::Icon>(icon));
}

// A record that cannot be read is only logged; callers go on with what m_records holds.
void StoreWork::refresh()
{
    if (!m_records.load())
        m_context.log.LogError(ErrNo::PathFileAccessError, m_records.lastError(), u"StoreWork"_s, u"StoreWork"_s,
                               u"refresh"_s);
}

// Reads the record from disk into a local StoreFiles of its own, leaving m_records as it is. It
// returns nullopt with no configuration open, an untitled one, no store set, an unreadable record
// or a file recorded for another store. Stores are compared in their password-free form, as
// entries record them.
std::optional<StoreFiles::Entry> StoreWork::openEntry() const
{
    const AppState &state = m_context.state;
    if (!state.configurationOpen() || state.CurrentFileName == state.untitled())
        return std::nullopt;
    // Without a store, or with another one than the file came from, the file is only a file.
    const QString conninfo = store();
    if (conninfo.isEmpty())
        return std::nullopt;
    StoreFiles records(m_context.paths);
    if (!records.load())
        return std::nullopt;
    std::optional<StoreFiles::Entry> entry = records.byFile(state.CurrentFileName);
    if (entry && entry->store != PgConnection::withoutPassword(conninfo))
        return std::nullopt;
    return entry;
}

QString StoreWork::captionMark() const
{
    const std::optional<StoreFiles::Entry> entry = openEntry();
    if (!entry)
        return {};
    return entry->readOnly ? u" (read-only: Save does not upload to the team store)"_s : u" (Team Store)"_s;
}

// The first entry of the history is taken as the newest. Its programming is fetched by hash,
// unpacked and restored into a scratch database in the record's folder, whose bytes are returned.
// note is set on every path: with the reason on failure, or with the message shown after a
// successful open.
std::optional<QByteArray> StoreWork::newestSnapshotFile(SiteStore &store, const SiteStore::Site &site, QString *note)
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
    const SiteStore::Snapshot &newest = history->first();
    const auto packed = store.programming(newest.hash);
    const auto bodies = packed ? SiteHistory::unpack(*packed) : std::nullopt;
    if (!bodies) {
        *note = u"The newest snapshot of %1 could not be read from the team store:"_s.arg(site.name) + kCrLf +
                store.lastError();
        return std::nullopt;
    }
    const QString scratch = QDir(m_records.folder()).filePath(u"~restore.mdb"_s);
    QDir().mkpath(m_records.folder());
    QString error;
    const bool restored = SiteSnapshots::restore(m_context, *bodies, site.id, scratch, &error);
    const std::optional<QByteArray> content = restored ? readFile(scratch) : std::nullopt;
    // The scratch file is removed whether or not the restore and the read worked.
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

// The site and its configuration are read before the open file is closed, so a store failure
// leaves that file open. From the check-out on, every failure calls giveBack, so the site is not
// left checked out.
bool StoreWork::openSite(const QString &siteId)
{
    finishStart();
    SiteStore store;
    QString error;
    if (!connect(store, &error)) {
        tell(u"The team store cannot be reached:"_s + kCrLf + error, Prompter::Exclamation);
        return false;
    }
    const std::optional<SiteStore::Site> site = store.site(siteId);
    if (!site) {
        tell(u"The site could not be read from the team store:"_s + kCrLf + store.lastError(), Prompter::Exclamation);
        return false;
    }
    std::optional<SiteStore::Configuration> configuration = StoreConfigurations(store).configuration(siteId);
    // nullopt with no error means the site has no configuration yet; with an error it is a failed
    // read.
    if (!configuration && !store.lastError().isEmpty()) {
        tell(u"The configuration of %1 could not be read from the team store:"_s.arg(site->name) + kCrLf +
                 store.lastError(),
             Prompter::Exclamation);
        return false;
    }

    // The open configuration is closed first, with Close's question; a
    // cancel keeps it and takes nothing from the store.
    AppState &state = m_context.state;
    if (state.configurationOpen() && !m_files.mnuFileClose_Click())
        return false;

    bool readOnly = false;
    SiteStore::CheckOut checkOut = StoreCheckOuts(store).checkOut(siteId, m_holder);
    // Yes opens read-only, No forces a take-over, and any other answer opens nothing.
    if (checkOut.outcome == SiteStore::CheckOutOutcome::HeldByOther) {
        const Prompter::Answer answer = m_context.prompter.ask(
            u"%1 is checked out to %2 since %3."_s.arg(site->name, checkOut.holder, when(checkOut.since)) + kCrLf +
                kCrLf +
                u"Open it read-only (Save keeps your changes on this computer and does not upload them), or take it "
                "over from %1 (the team store records that you did)?"_s.arg(checkOut.holder),
            kTitle, Prompter::ReadOnlyTakeOver, Prompter::Question);
        if (answer == Prompter::AnswerYes) {
            readOnly = true;
        } else if (answer == Prompter::AnswerNo) {
            checkOut = StoreCheckOuts(store).checkOut(siteId, m_holder, true);
        } else {
            return false;
        }
    }
    // Also catches a forced take-over that was not granted, before any file or record is written.
    if (!readOnly && checkOut.outcome != SiteStore::CheckOutOutcome::Granted) {
        tell(u"%1 could not be checked out:"_s.arg(site->name) + kCrLf +
                 (checkOut.outcome == SiteStore::CheckOutOutcome::HeldByOther
                      ? u"%1 has it since %2."_s.arg(checkOut.holder, when(checkOut.since))
                      : store.lastError()),
             Prompter::Exclamation);
        return false;
    }
    // Only a check-out this call got is returned.
    const auto giveBack = [&] {
        if (!readOnly)
            StoreCheckOuts(store).checkIn(siteId, m_holder);
    };

    refresh();
    const std::optional<StoreFiles::Entry> known = m_records.bySite(siteId);
    StoreFiles::Entry entry;
    entry.site = siteId;
    entry.name = site->name;
    // A site keeps its local file across openings; only a site new to the record gets a file name
    // from its own name.
    entry.file = known ? known->file : m_records.fileFor(site->name);
    entry.store = PgConnection::withoutPassword(this->store());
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
            tell(note, Prompter::Exclamation);
            return false;
        }
        content = *restored;
        // Version 0 marks a site with no configuration in the store; upload() never skips such a
        // file.
        entry.version = 0;
    }
    entry.hash = StoreFiles::hashOf(content);

    // A local file holding saved work the store has not had is not written
    // over without asking: the user may keep it and open it as it is.
    // (A save made read-only or while the store could not be reached.)
    bool write = true;
    const QByteArray onDisk = QFileInfo::exists(entry.file) ? StoreFiles::hashOf(entry.file) : QByteArray();
    // The user is asked only when the file exists, differs from what would be written, and differs
    // from the hash of the last exchange with the store. For example, recorded H1, disk H1 and
    // store H2: the file holds only an older store version and is overwritten without a question.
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
            kTitle, Prompter::YesNoCancel, Prompter::Question);
        if (answer == Prompter::AnswerCancel) {
            giveBack();
            return false;
        }
        // Keeping the file puts back the version and hash it was based on, so the next Save
        // uploads against that version and is refused if someone saved since. The note is cleared,
        // so a kept file is not marked unsaved.
        if (answer == Prompter::AnswerNo) {
            write = false;
            entry.version = known ? known->version : 0;
            entry.hash = known ? known->hash : QByteArray();
            note.clear();
        }
    }
    QString writeError;
    if (write && !writeFile(entry.file, content, &writeError)) {
        giveBack();
        tell(u"The configuration could not be written:"_s + kCrLf + writeError, Prompter::Exclamation);
        return false;
    }
    // The record is written before the file is opened, so opened(), run by the open, finds it
    // checked out and does not check it out again.
    if (!m_records.put(entry)) {
        giveBack();
        tell(u"The record of the team store's files could not be written:"_s + kCrLf + m_records.lastError(),
             Prompter::Exclamation);
        return false;
    }
    // The site is given back and the record shows it as not checked out, so nothing is released
    // twice later.
    if (!m_files.OpenDatabase(entry.file)) {
        giveBack();
        entry.checkedOut = false;
        m_records.put(entry);
        return false;
    }
    if (MainWindowHost *host = m_context.host)
        host->setCaption(host->caption() + captionMark());
    // A note is left only when a snapshot was opened; marking it unsaved lets Save upload it as
    // the site's first configuration.
    if (!note.isEmpty()) {
        state.markUnsaved();
        tell(note, Prompter::Information);
    }
    return true;
}

// Done without contacting the store when a stored version exists and the file's hash equals the
// recorded one. Waiting when the store cannot be reached; Conflict when the store has moved past
// entry.version; Refused otherwise.
StoreWork::Upload StoreWork::upload(StoreFiles::Entry entry, bool offerSaveAs)
{
    const std::optional<QByteArray> content = readFile(entry.file);
    if (!content)
        return Upload::Refused; // the save that wrote it said so
    const QByteArray hash = StoreFiles::hashOf(*content);
    if (entry.version > 0 && hash == entry.hash)
        return Upload::Done;
    const QString name = QFileInfo(entry.file).fileName();
    SiteStore store;
    QString error;
    if (!connect(store, &error)) {
        tell(u"%1 is saved on this computer. The team store cannot be reached (%2): the upload waits and is tried "
             "again at the next Save and at the next start."_s.arg(name, error),
             Prompter::Exclamation);
        return Upload::Waiting;
    }
    SiteStore::Configuration configuration;
    configuration.site = entry.site;
    configuration.name = entry.name;
    configuration.fileName = name;
    configuration.content = *content;
    configuration.savedBy = m_holder;
    // entry.version is the base the store checks: a newer saved version gives Conflict rather than
    // an overwrite.
    const SiteStore::SaveResult result = StoreConfigurations(store).saveConfiguration(configuration, entry.version);
    switch (result.outcome) {
    case SiteStore::SaveOutcome::Saved:
        entry.version = result.version;
        entry.hash = hash;
        // The upload stands even if the record cannot be written; the failure is only logged.
        if (!m_records.put(entry))
            m_context.log.LogError(ErrNo::PathFileAccessError, m_records.lastError(), u"StoreWork"_s, u"StoreWork"_s,
                                   u"upload"_s);
        return Upload::Done;
    case SiteStore::SaveOutcome::Conflict: {
        const QString text =
            u"%1 is saved on this computer, but not in the team store: %2 saved %3 there at %4, after the version "
            "your file came from."_s.arg(name, result.savedBy, entry.name, when(result.savedAt));
        if (!offerSaveAs) {
            tell(text + kCrLf + u"Your work is kept in %1."_s.arg(entry.file), Prompter::Exclamation);
            return Upload::Conflict;
        }
        const Prompter::Answer answer =
            m_context.prompter.ask(text + kCrLf + kCrLf + u"Save your work as a file of your own now?"_s, kTitle,
                                   Prompter::YesNo, Prompter::Exclamation);
        // The answer to Save As does not change the result, which stays Conflict.
        if (answer == Prompter::AnswerYes)
            m_files.mnuFileSaveAs_Click();
        return Upload::Conflict;
    }
    // Failed leaves the switch for the refusal message below.
    case SiteStore::SaveOutcome::Failed: break;
    }
    tell(u"%1 is saved on this computer, but the team store refused it:"_s.arg(name) + kCrLf + store.lastError(),
         Prompter::Exclamation);
    return Upload::Refused;
}

// The record is changed only after the store confirms the check-in, so an unreachable store leaves
// checkedOut set for startWork to release.
void StoreWork::release(StoreFiles::Entry entry)
{
    SiteStore store;
    QString error;
    // Unreachable: the check-out stays in the record, and the next start releases it.
    if (!connect(store, &error) || !StoreCheckOuts(store).checkIn(entry.site, m_holder))
        return;
    entry.checkedOut = false;
    m_records.put(entry);
}

// before is the file open before the Save. A Save As to another path gives back the old file's
// check-out; the file now open is then uploaded unless it is read-only.
void StoreWork::saved(const QString &before)
{
    if (store().isEmpty())
        return;
    finishStart();
    refresh();
    const QString now = m_context.state.CurrentFileName;
    const std::optional<StoreFiles::Entry> previous = m_records.byFile(before);
    // Saved as a file of the user's own: the store's file is left as it was
    // and the site is free for others.
    if (previous && !m_context.state.CurrentFileName.isEmpty() &&
        QFileInfo(before).absoluteFilePath() != QFileInfo(now).absoluteFilePath()) {
        if (previous->checkedOut)
            release(*previous);
    }
    // Returns here when the file now open has no record for this store, such as a Save As to a
    // file of the user's own.
    const std::optional<StoreFiles::Entry> entry = openEntry();
    if (!entry)
        return;
    if (!entry->readOnly)
        upload(*entry, true);
    // The mark is added only once, even when Saves repeat.
    if (MainWindowHost *host = m_context.host; host && !host->caption().endsWith(captionMark()))
        host->setCaption(host->caption() + captionMark());
}

// For a store file opened by other means than openSite: it is checked out now, kept read-only, or
// closed on Cancel.
void StoreWork::opened()
{
    std::optional<StoreFiles::Entry> entry = openEntry();
    if (!entry || entry->readOnly || entry->checkedOut)
        return; // not the store's, opened read-only, or openSite() has it
    finishStart();
    SiteStore store;
    QString error;
    if (!connect(store, &error)) {
        tell(u"%1 is open, but the team store cannot be reached to check it out (%2). Its next Save is uploaded "
             "when the store can be reached, unless someone saved the site since."_s.arg(entry->name, error),
             Prompter::Exclamation);
        return;
    }
    SiteStore::CheckOut checkOut = StoreCheckOuts(store).checkOut(entry->site, m_holder);
    if (checkOut.outcome == SiteStore::CheckOutOutcome::HeldByOther) {
        const Prompter::Answer answer = m_context.prompter.ask(
            u"%1 is checked out to %2 since %3."_s.arg(entry->name, checkOut.holder, when(checkOut.since)) + kCrLf +
                kCrLf +
                u"Keep it open read-only (Save keeps your changes on this computer and does not upload them), or "
                "take it over from %1 (the team store records that you did)?"_s.arg(checkOut.holder),
            kTitle, Prompter::ReadOnlyTakeOver, Prompter::Question);
        if (answer == Prompter::AnswerCancel) {
            m_files.mnuFileClose_Click();
            return;
        }
        if (answer == Prompter::AnswerNo)
            checkOut = StoreCheckOuts(store).checkOut(entry->site, m_holder, true);
        else
            entry->readOnly = true;
    }
    // A refusal leaves the record unchanged, so the entry stays not checked out.
    if (!entry->readOnly && checkOut.outcome != SiteStore::CheckOutOutcome::Granted) {
        tell(u"%1 could not be checked out:"_s.arg(entry->name) + kCrLf + store.lastError(), Prompter::Exclamation);
        return;
    }
    // The record keeps readOnly, so later Saves skip the upload and the caption shows the
    // read-only mark.
    entry->checkedOut = !entry->readOnly;
    m_records.put(*entry);
    if (MainWindowHost *host = m_context.host)
        host->setCaption(host->caption() + captionMark());
}

// The entry is read again by site, because the closed file's Save may have changed the record.
// Check-outs are released even after a Conflict or Refused upload; only Waiting keeps them.
void StoreWork::closed(const std::optional<StoreFiles::Entry> &closedEntry)
{
    if (!closedEntry)
        return;
    finishStart();
    refresh();
    const std::optional<StoreFiles::Entry> entry = m_records.bySite(closedEntry->site);
    if (!entry)
        return;
    // Close's own Save wrote the file: it goes up before the site is released.
    if (StoreFiles::changedSince(*entry) && upload(*entry, false) == Upload::Waiting)
        return; // kept checked out until it is uploaded
    if (entry->checkedOut)
        release(*m_records.bySite(entry->site));
}

// In order: an optional Save, an upload of unsent work, the check-in, and the entry made
// read-only. Any failure before the check-in leaves the site checked out.
bool StoreWork::checkIn()
{
    finishStart();
    std::optional<StoreFiles::Entry> entry = openEntry();
    if (!entry || !entry->checkedOut) {
        tell(u"The open configuration is not checked out from the team store."_s, Prompter::Information);
        return false;
    }
    AppState &state = m_context.state;
    if (state.saveEnabled()) {
        const Prompter::Answer answer =
            m_context.prompter.ask(u"Save the changes to %1 before checking it in?"_s.arg(state.CurrentFileName),
                                   kTitle, Prompter::YesNoCancel, Prompter::Question);
        if (answer == Prompter::AnswerCancel)
            return false;
        // Answering No checks in the file as last saved, without the unsaved changes.
        if (answer == Prompter::AnswerYes && m_files.mnuFileSave_Click() != SaveResult::Saved)
            return false;
    }
    refresh();
    // Read again, as the Save above may have rewritten the record.
    entry = m_records.bySite(entry->site);
    if (!entry || !entry->checkedOut)
        return false;
    if (StoreFiles::changedSince(*entry)) {
        if (upload(*entry, true) != Upload::Done)
            return false; // told why; the site stays checked out
        refresh();
        entry = m_records.bySite(entry->site);
    }
    SiteStore store;
    QString error;
    // error is empty when connect() succeeded, so the check-in's own error is shown instead.
    if (!connect(store, &error) || !StoreCheckOuts(store).checkIn(entry->site, m_holder)) {
        tell(u"%1 could not be checked in:"_s.arg(entry->name) + kCrLf + (error.isEmpty() ? store.lastError() : error),
             Prompter::Exclamation);
        return false;
    }
    entry->checkedOut = false;
    entry->readOnly = true;
    m_records.put(*entry);
    if (MainWindowHost *host = m_context.host) {
        QString caption = host->caption();
        // The read-only mark then replaces the store mark.
        caption.remove(u" (Team Store)"_s);
        host->setCaption(caption + captionMark());
    }
    tell(u"%1 is checked in: others may check it out now. The file stays open read-only; Save no longer uploads "
         "it."_s.arg(entry->name),
         Prompter::Information);
    return true;
}

// Runs off the UI thread on a copy of the record and touches no application state. For each entry
// of this store it uploads a file changed since the last exchange against its recorded version,
// then gives back any check-out the record or the store shows for holder. It returns the
// connection error, the problems found and the counts of uploads and releases.
StoreWork::StartReport StoreWork::startWork(const StoreFiles &given, const QString &conninfo, const QString &holder,
                                            int timeoutSeconds)
{
    StartReport report;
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
    // With no entries for this store, no connection is tried.
    if (ours.isEmpty())
        return report;
    SiteStore store;
    if (!store.open(conninfo, timeoutSeconds)) {
        report.error = store.lastError().trimmed();
        return report;
    }
    // What the store says this user@host holds, beside what the record says:
    // a run that ended between the store's check-out and the record's write
    // left one the record does not know.
    const QStringList held = StoreCheckOuts(store).checkedOutBy(holder).value_or(QStringList());
    for (StoreFiles::Entry e : std::as_const(ours)) {
        const std::optional<QByteArray> content =
            StoreFiles::changedSince(e) ? readFile(e.file) : std::optional<QByteArray>();
        if (content) {
            SiteStore::Configuration configuration;
            configuration.site = e.site;
            configuration.name = e.name;
            configuration.fileName = QFileInfo(e.file).fileName();
            configuration.content = *content;
            configuration.savedBy = holder;
            const SiteStore::SaveResult result = StoreConfigurations(store).saveConfiguration(configuration, e.version);
            if (result.outcome == SiteStore::SaveOutcome::Saved) {
                e.version = result.version;
                e.hash = StoreFiles::hashOf(*content);
                ++report.uploaded;
            } else if (result.outcome == SiteStore::SaveOutcome::Conflict) {
                report.problems << u"%1 holds work saved while the team store could not be reached, but %2 saved %3 "
                                   "there at %4 since. Open the file and use Save As to keep your work."_s.arg(
                                       e.file, result.savedBy, e.name, when(result.savedAt));
            } else {
                report.problems << u"%1 could not be uploaded: %2"_s.arg(e.file, store.lastError());
            }
        }
        // Nothing of the last run is open yet: its check-outs are released.
        const bool holding = e.checkedOut || held.contains(e.site);
        // A failed check-in leaves checkedOut set, so the next start tries again.
        if (holding && StoreCheckOuts(store).checkIn(e.site, holder)) {
            e.checkedOut = false;
            ++report.released;
        }
        // Only entries that were uploaded or held are written back.
        if (content || holding)
            files.put(e);
    }
    return report;
}

// Does nothing with no store set or a start run already made. The record, store and holder are
// copied into the lambda, so the thread shares only m_startReport.
void StoreWork::beginStart()
{
    const QString conninfo = store();
    if (conninfo.isEmpty() || m_start)
        return;
    const StoreFiles files(m_context.paths);
    const QString holder = m_holder;
    m_start = QThread::create([this, files, conninfo, holder] { m_startReport = startWork(files, conninfo, holder); });
    m_start->start();
}

// Blocks until the start run ends, then shows its problems once. The report's connection error and
// counts are not shown here.
void StoreWork::finishStart()
{
    if (!m_start)
        return;
    m_start->wait();
    delete m_start;
    m_start = nullptr;
    if (!m_startReport.problems.isEmpty())
        tell(m_startReport.problems.join(kCrLf + kCrLf), Prompter::Exclamation);
    m_startReport = {};
}
