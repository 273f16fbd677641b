/*
 * Carries what the team store's procedures share. The connection string is read from the settings
 * at each call, and connect() opens a SiteStore with it. openEntry() matches the open file against
 * a freshly loaded record and accepts the entry only when it came from the store now set.
 * captionMark() builds on openEntry(), while refresh() reloads the kept record m_records and logs
 * a failure instead of returning it.
 */
#include "store/StoreContext.h"

#include "core/AppContext.h"
#include "platform/PgConnection.h"
#include "store/StoreSetting.h"

#include <QFile>

using namespace Qt::StringLiterals;

const QString StoreContext::kTitle = u"Team Store"_s;
const QString StoreContext::kCrLf = u"\r\n"_s;

// m_records is only built from the paths here; it holds no entries until refresh() loads it.
StoreContext::StoreContext(AppContext &context, FileCommands &files, QString holder)
    : m_context(context), m_files(files), m_holder(std::move(holder)), m_records(context.paths)
{
}

QString StoreContext::store() const
{
    return StoreSetting::read(m_context.paths);
}

bool StoreContext::connect(SiteStore &store, QString *error) const
{
    const QString conninfo = this->store();
    // error is written on both failure paths, so callers must pass a non-null pointer.
    if (conninfo.isEmpty()) {
        *error = u"No team store is set (Tools > Team Store)."_s;
        return false;
    }
    if (store.open(conninfo))
        return true;
    *error = store.lastError().trimmed();
    return false;
}

void StoreContext::tell(const QString &text, Prompter::Icon icon) const
{
    m_context.prompter.message(text, kTitle, icon);
}

void StoreContext::refresh()
{
    if (!m_records.load())
        m_context.log.LogError(ErrNo::PathFileAccessError, m_records.lastError(), u"StoreWork"_s, u"StoreWork"_s,
                               u"refresh"_s);
}

std::optional<StoreFiles::Entry> StoreContext::openEntry() const
{
    const AppState &state = m_context.state;
    // The untitled configuration has no file that the record could name.
    if (!state.configurationOpen() || state.CurrentFileName == state.untitled())
        return std::nullopt;
    // Without a store, or with another one than the file came from, the file is only a file.
    const QString conninfo = store();
    if (conninfo.isEmpty())
        return std::nullopt;
    // A local record, not m_records, so this const call reads the file as it is now; a record that
    // cannot be read counts as no entry.
    StoreFiles records(m_context.paths);
    if (!records.load())
        return std::nullopt;
    std::optional<StoreFiles::Entry> entry = records.byFile(state.CurrentFileName);
    // The record keeps the store in its password-free form, so the setting is compared in that
    // form too.
    if (entry && entry->store != PgConnection::withoutPassword(conninfo))
        return std::nullopt;
    return entry;
}

QString StoreContext::captionMark() const
{
    const std::optional<StoreFiles::Entry> entry = openEntry();
    if (!entry)
        return {};
    return entry->readOnly ? u" (read-only: Save does not upload to the team store)"_s : u" (Team Store)"_s;
}

QString StoreContext::when(const QDateTime &time)
{
    // For example, "2024-03-05 14:07" in local time; seconds are dropped.
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

std::optional<QByteArray> StoreContext::readFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}
