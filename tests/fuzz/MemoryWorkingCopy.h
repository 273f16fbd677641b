#pragma once

#include "platform/Database.h"

#include <QString>

#include <vector>

struct sqlite3_stmt;

// A working copy of a database file held in this process's memory under a
// shared name (Database::sharedMemoryPath), so that every Database opened on
// path() works on it, put back to the file's content by reset() before each
// input. The file is read once, into a private in-memory database.
//
// Each reset opens a savepoint on connection(), and the next reset rolls back
// to it: what an input changed through that connection is undone by SQLite's
// journal, and the schema is left alone, so the statements the connection
// keeps prepared stay valid from one input to the next. A harness that runs
// everything on connection() pays nothing more per input.
//
// When the savepoint is gone (an error rolled back the transaction, or the
// code under test ended it), the rows are put back instead: each table emptied
// and refilled from the pristine copy with the same rowids. Only when an input
// changed the schema outside the savepoint are the pages copied (SQLite's
// backup), which makes every prepared statement prepare again.
//
// The object keeps one connection on the working copy for its whole life: an
// in-memory database goes away with its last connection. While a savepoint is
// open, another connection to the working copy cannot write to it.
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
    // A harness's own statement on connection(), prepared on SQLite directly;
    // nullptr when it does not prepare. The caller finalizes it before this
    // object goes.
    sqlite3_stmt *prepare(const QString &sql) const;

    // The working copy holds the source's content again, and a savepoint is
    // open on connection(). Fails (lastError) when another connection still
    // has a transaction open on it.
    bool reset();

private:
    // One table's refill: its rows read from the pristine copy, the working
    // copy's table emptied, each row inserted again.
    struct Refill {
        sqlite3_stmt *read = nullptr;
        sqlite3_stmt *empty = nullptr;
        sqlite3_stmt *insert = nullptr;
    };

    bool rollBack();
    bool openSavepoint();
    bool copyPages();
    bool prepareRefills();
    void finalizeRefills();
    bool refillRows();
    int schemaVersion();

    Database m_pristine;
    Database m_working;
    std::vector<Refill> m_refills;
    int m_schemaVersion = -1;
    bool m_savepoint = false;
    bool m_ok = false;
    QString m_lastError;
};
