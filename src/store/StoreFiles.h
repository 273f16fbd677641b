#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class AppPaths;

// The configuration files this application folder took from the team store:
// for each site, the local file it was written to, the store and the version
// of the site's configuration it came from, and the file's content hash as
// that version holds it. A file whose hash differs holds saved work the store
// has not had yet (a save made while the store could not be reached): it is
// uploaded on the next Save or start, based on the version it came from, so a
// save from another machine in between is a conflict, never overwritten.
//
// Kept in "Team Store/files.json" beside the files, written whole and
// atomically at each change.
class StoreFiles {
public:
    struct Entry {
        QString site;            // the site id
        QString name;            // the site's name
        QString file;            // the local file, absolute
        QString store;           // the store it came from, as PgConnection::withoutPassword shows it
        int version = 0;         // of the site's configuration; 0 when the store has none yet
        QByteArray hash;         // SHA-256 (hex) of the file as that version holds it; "" when none
        bool readOnly = false;   // opened while another held the site: Save does not upload
        bool checkedOut = false; // this folder holds the site's check-out
    };

    explicit StoreFiles(const AppPaths &paths);

    // The folder of the files and of the record.
    QString folder() const { return m_folder; }
    // The local file a site of this name is written to.
    QString fileFor(const QString &name) const;

    // Reads the record; a missing one holds no entries. False with the reason
    // in lastError() when it cannot be read or is damaged.
    bool load();
    const QList<Entry> &entries() const { return m_entries; }
    std::optional<Entry> bySite(const QString &site) const;
    std::optional<Entry> byFile(const QString &file) const;
    // Adds or replaces the site's entry and writes the record; false with the
    // reason in lastError().
    bool put(const Entry &entry);
    bool remove(const QString &site);
    const QString &lastError() const { return m_lastError; }

    // SHA-256 (hex) of a file's content; "" when it cannot be read.
    static QByteArray hashOf(const QString &file);
    static QByteArray hashOf(const QByteArray &content);
    // True when the file holds saved work the store has not had.
    static bool changedSince(const Entry &entry);

private:
    bool write();

    QString m_folder;
    QString m_path;
    QList<Entry> m_entries;
    QString m_lastError;
};
