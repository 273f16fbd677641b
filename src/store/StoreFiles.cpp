/*
 * Keeps a JSON list of entries in the "Team Store" folder under the application folder, and
 * derives local file names from site names. Each change reloads the record first, edits the
 * in-memory list and then rewrites the whole file through QSaveFile. load() clears m_entries
 * before reading, so a failed load leaves the list empty. The SHA-256 helpers give the hex hashes
 * the entries keep, and changedSince compares a file's current hash with its entry's.
 */
#include "store/StoreFiles.h"

#include "core/AppPaths.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

using namespace Qt::StringLiterals;

namespace {
const QString kFolder = u"Team Store"_s;
const QString kRecord = u"files.json"_s;

// A site's name as a file name: the characters no file name may hold, and a
// leading dot, become "_".
QString fileNameOf(const QString &name)
{
    // For example, " North/Depot " becomes "North_Depot" and ".hidden" becomes "_hidden". Only
    // slashes, backslashes, NUL and control characters are replaced.
    QString out = name.trimmed();
    for (QChar &c : out)
        if (c == u'/' || c == u'\\' || c == u'\0' || c.category() == QChar::Other_Control)
            c = u'_';
    if (out.startsWith(u'.'))
        out[0] = u'_';
    // A blank name, once trimmed, gives "site".
    return out.isEmpty() ? u"site"_s : out;
}
} // namespace

StoreFiles::StoreFiles(const AppPaths &paths)
    : m_folder(QDir(paths.appDir()).filePath(kFolder)), m_path(QDir(m_folder).filePath(kRecord))
{
}

QString StoreFiles::fileFor(const QString &name) const
{
    return QDir(m_folder).filePath(fileNameOf(name) + u".mdb"_s);
}

bool StoreFiles::load()
{
    m_entries.clear();
    QFile file(m_path);
    // A missing record is not an error: it simply has no entries yet.
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = m_path + u": "_s + file.errorString();
        return false;
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isArray()) {
        // A null document means the text did not parse; otherwise the JSON was valid but not an
        // array.
        m_lastError = m_path + u" is damaged: "_s + (doc.isNull() ? error.errorString() : u"not a list"_s);
        return false;
    }
    for (const QJsonValue &value : doc.array()) {
        // A value that is not an object reads as an empty object, and missing fields read as "", 0
        // or false.
        const QJsonObject o = value.toObject();
        Entry e;
        e.site = o.value(u"site"_s).toString();
        e.name = o.value(u"name"_s).toString();
        e.file = o.value(u"file"_s).toString();
        e.store = o.value(u"store"_s).toString();
        e.version = o.value(u"version"_s).toInt();
        e.hash = o.value(u"hash"_s).toString().toLatin1();
        e.readOnly = o.value(u"readOnly"_s).toBool();
        e.checkedOut = o.value(u"checkedOut"_s).toBool();
        // Entries without a site or a file are dropped here, and so are left out of the next
        // write().
        if (!e.site.isEmpty() && !e.file.isEmpty())
            m_entries << e;
    }
    return true;
}

std::optional<StoreFiles::Entry> StoreFiles::bySite(const QString &site) const
{
    for (const Entry &e : m_entries)
        if (e.site == site)
            return e;
    return std::nullopt;
}

std::optional<StoreFiles::Entry> StoreFiles::byFile(const QString &file) const
{
    if (file.isEmpty())
        return std::nullopt;
    const QString wanted = QFileInfo(file).absoluteFilePath();
    for (const Entry &e : m_entries)
        if (QFileInfo(e.file).absoluteFilePath() == wanted)
            return e;
    return std::nullopt;
}

bool StoreFiles::put(const Entry &entry)
{
    // Another application run may have changed the record since it was read.
    if (!load())
        return false;
    Entry copy = entry;
    // Stored absolute, so byFile()'s absolute comparison finds it whatever form the caller used.
    copy.file = QFileInfo(entry.file).absoluteFilePath();
    bool replaced = false;
    for (Entry &e : m_entries)
        if (e.site == copy.site) {
            e = copy;
            replaced = true;
        }
    if (!replaced)
        m_entries << copy;
    return write();
}

bool StoreFiles::remove(const QString &site)
{
    if (!load())
        return false;
    // The record is rewritten even when no entry of the site was there.
    m_entries.removeIf([&](const Entry &e) { return e.site == site; });
    return write();
}

bool StoreFiles::write()
{
    // mkpath() also succeeds when the folder already exists.
    if (!QDir().mkpath(m_folder)) {
        m_lastError = m_folder + u" cannot be made."_s;
        return false;
    }
    QJsonArray list;
    for (const Entry &e : std::as_const(m_entries))
        list.append(QJsonObject{{u"site"_s, e.site},
                                {u"name"_s, e.name},
                                {u"file"_s, e.file},
                                {u"store"_s, e.store},
                                {u"version"_s, e.version},
                                {u"hash"_s, QString::fromLatin1(e.hash)},
                                {u"readOnly"_s, e.readOnly},
                                {u"checkedOut"_s, e.checkedOut}});
    QSaveFile file(m_path);
    // QSaveFile replaces the record only on commit(), so a failed write leaves the previous record
    // whole.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(list).toJson()) < 0 || !file.commit()) {
        m_lastError = m_path + u": "_s + file.errorString();
        return false;
    }
    return true;
}

QByteArray StoreFiles::hashOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // A read error mid-file gives "" as well, the same as a file that cannot be opened.
    if (!hash.addData(&f))
        return {};
    return hash.result().toHex();
}

QByteArray StoreFiles::hashOf(const QByteArray &content)
{
    return QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex();
}

bool StoreFiles::changedSince(const StoreFiles::Entry &entry)
{
    // A read-only entry never counts as changed, since its saves are not meant for the store.
    if (entry.readOnly)
        return false;
    const QByteArray now = hashOf(entry.file);
    // A missing or unreadable file gives an empty hash and so counts as unchanged. An entry whose
    // hash is "" counts as changed whenever its file can be read.
    return !now.isEmpty() && now != entry.hash;
}
