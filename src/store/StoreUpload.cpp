/*
 * Carries the saves and closes of store files up to the team store and gives sites back. upload()
 * reads the file and skips it when its hash already matches a stored version. Otherwise it saves
 * the file against the version it came from, records the new version on success, and tells the
 * user when the store is unreachable, in conflict or refusing. saved(), closed() and checkIn()
 * first call finish() so the start-up clean-up's record writes are in, and they re-read the
 * records. Then they upload before release() or a check-in. closed() keeps a waiting file checked
 * out, and checkIn() stops on any failed upload.
 */
#include "store/StoreUpload.h"

#include "core/AppContext.h"
#include "core/FileCommands.h"
#include "core/MainWindowHost.h"
#include "store/SiteStore.h"
#include "store/StoreCheckOuts.h"
#include "store/StoreConfigurations.h"
#include "store/StoreContext.h"
#include "store/StoreStart.h"

#include <QFileInfo>

using namespace Qt::StringLiterals;

namespace {
const QString &kCrLf = StoreContext::kCrLf;

QString when(const QDateTime &time)
{
    return StoreContext::when(time);
}
} // namespace

StoreUpload::StoreUpload(StoreContext &context, StoreStart &start)
    : m_ctx(context), m_start(start), m_context(context.app()), m_files(context.files()), m_records(context.records()),
      m_holder(context.holder())
{
}

StoreUpload::Upload StoreUpload::upload(StoreFiles::Entry entry, bool offerSaveAs)
{
    const std::optional<QByteArray> content = StoreContext::readFile(entry.file);
    if (!content)
        return Upload::Refused; // the save that wrote it said so
    const QByteArray hash = StoreFiles::hashOf(*content);
    // Version 0 means the file was never stored, so it is uploaded even when the hash matches.
    // With version 3 and an unchanged hash, the result is Done without any connection.
    if (entry.version > 0 && hash == entry.hash)
        return Upload::Done;
    const QString name = QFileInfo(entry.file).fileName();
    SiteStore store;
    QString error;
    // The record is left as it was, so the file still counts as changed for the next Save or
    // start.
    if (!m_ctx.connect(store, &error)) {
        m_ctx.tell(
            u"%1 is saved on this computer. The team store cannot be reached (%2): the upload waits and is tried "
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
    // The store answers Conflict when someone saved after entry.version.
    const SiteStore::SaveResult result = StoreConfigurations(store).saveConfiguration(configuration, entry.version);
    switch (result.outcome) {
    case SiteStore::SaveOutcome::Saved:
        entry.version = result.version;
        entry.hash = hash;
        // A failed record write is only logged. The result is still Done, but the record keeps the
        // older version.
        if (!m_records.put(entry))
            m_context.log.LogError(ErrNo::PathFileAccessError, m_records.lastError(), u"StoreWork"_s, u"StoreWork"_s,
                                   u"upload"_s);
        return Upload::Done;
    case SiteStore::SaveOutcome::Conflict: {
        const QString text =
            u"%1 is saved on this computer, but not in the team store: %2 saved %3 there at %4, after the version "
            "your file came from."_s.arg(name, result.savedBy, entry.name, when(result.savedAt));
        // closed() passes false, so there is only a notice that names the file holding the work.
        if (!offerSaveAs) {
            m_ctx.tell(text + kCrLf + u"Your work is kept in %1."_s.arg(entry.file), Prompter::Exclamation);
            return Upload::Conflict;
        }
        const Prompter::Answer answer =
            m_context.prompter.ask(text + kCrLf + kCrLf + u"Save your work as a file of your own now?"_s,
                                   StoreContext::kTitle, Prompter::YesNo, Prompter::Exclamation);
        // Either answer returns Conflict. The record's version is unchanged, so the file still
        // counts as not uploaded.
        if (answer == Prompter::AnswerYes)
            m_files.mnuFileSaveAs_Click();
        return Upload::Conflict;
    }
    // Failed falls through to the refusal notice, and the record is untouched.
    case SiteStore::SaveOutcome::Failed: break;
    }
    m_ctx.tell(u"%1 is saved on this computer, but the team store refused it:"_s.arg(name) + kCrLf + store.lastError(),
               Prompter::Exclamation);
    return Upload::Refused;
}

// entry is a copy. It is written back, with checkedOut cleared, only after a successful check-in.
void StoreUpload::release(StoreFiles::Entry entry)
{
    SiteStore store;
    QString error;
    // Unreachable: the check-out stays in the record, and the next start releases it.
    if (!m_ctx.connect(store, &error) || !StoreCheckOuts(store).checkIn(entry.site, m_holder))
        return;
    entry.checkedOut = false;
    m_records.put(entry);
}

void StoreUpload::saved(const QString &before)
{
    // With no store set, saves are left alone.
    if (m_ctx.store().isEmpty())
        return;
    m_start.finish();
    m_ctx.refresh();
    const QString now = m_context.state.CurrentFileName;
    // before is the name the file had before the save. A Save As leaves a different name in
    // CurrentFileName.
    const std::optional<StoreFiles::Entry> previous = m_records.byFile(before);
    // Saved as a file of the user's own: the store's file is left as it was
    // and the site is free for others.
    if (previous && !m_context.state.CurrentFileName.isEmpty() &&
        QFileInfo(before).absoluteFilePath() != QFileInfo(now).absoluteFilePath()) {
        if (previous->checkedOut)
            release(*previous);
    }
    // openEntry() gives the record of the file now open. If there is none, the file is not a store
    // file and nothing more is done.
    const std::optional<StoreFiles::Entry> entry = m_ctx.openEntry();
    if (!entry)
        return;
    // A read-only file is never uploaded, but it still gets the caption mark.
    if (!entry->readOnly)
        upload(*entry, true);
    // endsWith keeps repeated saves from adding the mark again.
    if (MainWindowHost *host = m_context.host; host && !host->caption().endsWith(m_ctx.captionMark()))
        host->setCaption(host->caption() + m_ctx.captionMark());
}

void StoreUpload::closed(const std::optional<StoreFiles::Entry> &closedEntry)
{
    if (!closedEntry)
        return;
    m_start.finish();
    m_ctx.refresh();
    // The record is looked up again by site after refresh(), because Close's Save may have
    // rewritten it.
    const std::optional<StoreFiles::Entry> entry = m_records.bySite(closedEntry->site);
    if (!entry)
        return;
    // Close's own Save wrote the file: it goes up before the site is released.
    if (StoreFiles::changedSince(*entry) && upload(*entry, false) == Upload::Waiting)
        return; // kept checked out until it is uploaded
    // Conflict and refusal still release the site. The record is read again because upload() may
    // have stored a new version.
    if (entry->checkedOut)
        release(*m_records.bySite(entry->site));
}

bool StoreUpload::checkIn()
{
    m_start.finish();
    std::optional<StoreFiles::Entry> entry = m_ctx.openEntry();
    if (!entry || !entry->checkedOut) {
        m_ctx.tell(u"The open configuration is not checked out from the team store."_s, Prompter::Information);
        return false;
    }
    AppState &state = m_context.state;
    // Cancel stops the check-in. Yes saves first and stops if the save fails. No checks in the
    // last saved file.
    if (state.saveEnabled()) {
        const Prompter::Answer answer =
            m_context.prompter.ask(u"Save the changes to %1 before checking it in?"_s.arg(state.CurrentFileName),
                                   StoreContext::kTitle, Prompter::YesNoCancel, Prompter::Question);
        if (answer == Prompter::AnswerCancel)
            return false;
        if (answer == Prompter::AnswerYes && m_files.mnuFileSave_Click() != SaveResult::Saved)
            return false;
    }
    m_ctx.refresh();
    // The record is re-read after the save, which may have uploaded the file and rewritten its
    // record.
    entry = m_records.bySite(entry->site);
    if (!entry || !entry->checkedOut)
        return false;
    if (StoreFiles::changedSince(*entry)) {
        if (upload(*entry, true) != Upload::Done)
            return false; // told why; the site stays checked out
        // The record is read again so it carries the version upload() just wrote.
        m_ctx.refresh();
        entry = m_records.bySite(entry->site);
    }
    SiteStore store;
    QString error;
    if (!m_ctx.connect(store, &error) || !StoreCheckOuts(store).checkIn(entry->site, m_holder)) {
        // error holds a connect failure. When the connection succeeded, error is empty and the
        // store's own error is shown.
        m_ctx.tell(u"%1 could not be checked in:"_s.arg(entry->name) + kCrLf +
                       (error.isEmpty() ? store.lastError() : error),
                   Prompter::Exclamation);
        return false;
    }
    entry->checkedOut = false;
    // readOnly makes later calls to saved() skip upload().
    entry->readOnly = true;
    m_records.put(*entry);
    if (MainWindowHost *host = m_context.host) {
        QString caption = host->caption();
        // The " (Team Store)" tag is swapped for captionMark().
        caption.remove(u" (Team Store)"_s);
        host->setCaption(caption + m_ctx.captionMark());
    }
    m_ctx.tell(u"%1 is checked in: others may check it out now. The file stays open read-only; Save no longer uploads "
               "it."_s.arg(entry->name),
               Prompter::Information);
    return true;
}
