#pragma once

#include <QString>

#include <memory>

class Database;

// The site history's file: one SQLite database in the application folder
// ("history"), opened for writing (made, or brought to today's layout, when
// needed) or for reading, and the one connection the history's classes share.
//
// Layouts: 1 holds Programming and Snapshot; 2 adds the team store's queue
// (StoreQueue) and the history's own identity (HistoryIdentity), which names
// its snapshots there.
class HistoryDatabase {
public:
    // Write: the tool's transfers, which store snapshots. Read: listing,
    // comparing and restoring, which may run beside the tool or a transfer
    // on the same history: nothing is created or written, a missing history
    // holds no snapshots, and a damaged one is refused as a whole.
    enum class Access { Write, Read };

    explicit HistoryDatabase(QString path);
    ~HistoryDatabase();
    HistoryDatabase(const HistoryDatabase &) = delete;
    HistoryDatabase &operator=(const HistoryDatabase &) = delete;

    // Opens the database, for writing creating it and its tables when
    // missing; false with the reason in lastError() (not a database, damaged,
    // locked, unwritable). For reading, every page is checked first
    // (PRAGMA quick_check): a history damaged anywhere says so rather than
    // showing fewer snapshots than it holds.
    bool open(Access access = Access::Write);
    // Opened (as last asked, for writing when never asked), or opens it.
    bool ready() { return m_db || m_empty || open(m_access); }
    // Ready for a write: refused with the reason on a history opened for
    // reading, else opened for writing when it is not yet.
    bool writable();

    const QString &path() const { return m_path; }
    const QString &lastError() const { return m_lastError; }
    void clearError() { m_lastError.clear(); }
    void setError(const QString &error) { m_lastError = error; }
    // Sets the error to what, with the database's own reason when it has one;
    // false, for returning.
    bool fail(const QString &what);

    // The connection; null when not open or empty().
    Database *db() const { return m_db.get(); }
    // Opened for reading, and there is no history yet (or it was made but its
    // tables never were): it holds no snapshots.
    bool empty() const { return m_empty; }
    // The layout of the opened history.
    int version() const { return m_version; }

    // Removes the programmings no snapshot and no queued snapshot names.
    bool removeUnusedProgrammings();

private:
    bool openForReading();
    bool openForWriting();

    QString m_path;
    QString m_lastError;
    std::unique_ptr<Database> m_db;
    Access m_access = Access::Write;
    bool m_empty = false;
    int m_version = 0;
};
