#pragma once

#include "platform/Database.h"

#include <QString>

// A working copy of a database file held in this process's memory under a
// shared name (Database::sharedMemoryPath), so that every Database opened on
// path() works on it, put back to the file's content by reset() before each
// input. The file is read once, into a private in-memory database; a reset
// copies its pages over the working copy (SQLite's backup), which leaves the
// working copy byte for byte what a fresh file copy would hold, without a file.
//
// The object keeps one connection on the working copy for its whole life: an
// in-memory database goes away with its last connection.
class MemoryWorkingCopy {
public:
    MemoryWorkingCopy(const QString &sourceFile, const QString &name);
    MemoryWorkingCopy(const MemoryWorkingCopy &) = delete;
    MemoryWorkingCopy &operator=(const MemoryWorkingCopy &) = delete;

    // False when the source could not be read; lastError() says why.
    bool ok() const { return m_ok; }
    const QString &lastError() const { return m_lastError; }
    const QString &path() const { return m_working.path(); }
    // The connection that keeps the working copy alive, for a harness that
    // needs no other.
    Database &connection() { return m_working; }

    // The working copy holds the source's content again. Fails (lastError) when
    // a connection still has a transaction open on it.
    bool reset();

private:
    Database m_pristine;
    Database m_working;
    bool m_ok = false;
    QString m_lastError;
};
