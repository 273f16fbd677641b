#pragma once

#include <QString>

#include <optional>

class Database;

// Which site a configuration file belongs to: an id kept in a table of the
// tool's own (LinnetSite, one row, one column SiteId) inside the file. Older
// tools and the validity check look only at the tables they know, so the
// table travels with the file unnoticed: a copy of the file, a Save As and a
// rename keep the site, and the site history groups snapshots by it. New and a
// Jet import start a site of their own; the conversion of an older file keeps
// the id it holds. The id is a UUID text; a table holding anything else (no
// row, two rows, a malformed id) counts as no id, never as a damaged file.
class SiteIdentity {
public:
    static const QString kTable;  // "LinnetSite"
    static const QString kColumn; // "SiteId"

    // The id the database holds, or nothing.
    static std::optional<QString> read(Database &db);
    static std::optional<QString> read(const QString &databasePath);
    // Makes id the database's site (the table is created when missing), in one
    // transaction; false, with the reason in db.lastError(), when it failed.
    static bool write(Database &db, const QString &id);
    static bool write(const QString &databasePath, const QString &id);
    // A new id, never given before.
    static QString fresh();
    // True when text is an id as write() stores it.
    static bool wellFormed(const QString &text);
};
