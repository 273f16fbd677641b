#pragma once

#include "platform/Database.h"

#include <QString>

#include <vector>

struct sqlite3;
struct sqlite3_stmt;

// A working copy of a database file held in this process's memory under a
// shared name (Database::sharedMemoryPath), so that every Database opened on
// path() works on it, put back to the file's content by reset() before each
// input. The file is read once, into a private in-memory database.
//
// A reset puts back the rows, not the pages: each table is emptied and
// refilled from the pristine copy with the same rowids. The schema is left
// alone, so the statements a connection keeps prepared stay valid from one
// input to the next; a copy of the pages (SQLite's backup) would make every one
// of them prepare again. Only when an input changed the schema are the pages
// copied.
//
// The object keeps one connection on the working copy for its whole life: an
// in-memory database goes away with its last connection. A harness that needs
// no other connection runs everything on it.
class MemoryWorkingCopy {
public:
    MemoryWorkingCopy(const QString &sourceFile, const QString &name);
    ~MemoryWorkingCopy();
    MemoryWorkingCopy(const MemoryWorkingCopy &) = delete;
    MemoryWorkingCopy &operator=(const MemoryWorkingCopy &) = delete;

    // False when the source could not be read; lastError() says why.
    bool ok() const { return m_ok; }
    const QString &lastError() const { return m_lastError; }
    const QString &path() const { return m_working.path(); }
    Database &connection() { return m_working; }
    // The SQLite handle under connection(), for a harness's own statements.
    sqlite3 *handle() const;

    // The working copy holds the source's content again. Fails (lastError) when
    // a connection still has a transaction open on it.
    bool reset();

private:
    // One table's refill: its rows read from the pristine copy, the working
    // copy's table emptied, each row inserted again.
    struct Refill {
        sqlite3_stmt *read = nullptr;
        sqlite3_stmt *empty = nullptr;
        sqlite3_stmt *insert = nullptr;
    };

    bool copyPages();
    bool prepareRefills();
    void finalizeRefills();
    bool refillRows();
    int schemaVersion();

    Database m_pristine;
    Database m_working;
    std::vector<Refill> m_refills;
    int m_schemaVersion = -1;
    bool m_ok = false;
    QString m_lastError;
};
