#pragma once

#include "config/Schema.h"

#include <QString>

#include <array>
#include <memory>

class Database;
class ErrorLog;
class RecordSet;

// The working database and the record sets a receive keeps open from
// start to end (Open_Tables / Close_Tables). The readers write through them.
// A table's record set is read when a reader first asks for it, so a receive
// reads only the tables its messages write.
class ReceiveTables {
public:
    // The configuration's own list of tables: a receive reads the ones its
    // readers ask for.
    using Table = Schema::Table;

    explicit ReceiveTables(ErrorLog &log);
    ~ReceiveTables();
    ReceiveTables(const ReceiveTables &) = delete;
    ReceiveTables &operator=(const ReceiveTables &) = delete;

    // Opens the database. False (logged) when it could not be opened.
    bool Open_Tables(const QString &databasePath);
    // The same on a connection the caller keeps open (and alive until
    // Close_Tables), so that its prepared statements serve again. The
    // connection is left without disk flushes and with its journal in memory,
    // as a working copy needs.
    bool Open_Tables(Database &db);
    void Close_Tables();

    // The record set of a table, read at the first call; nullptr (logged at
    // the first call) when the table could not be read.
    RecordSet *table(Table t);
    Database *database() const { return m_db; }
    static QString tableName(Table t);

private:
    ErrorLog &m_log;
    // The connection opened by Open_Tables(path), if that was the open.
    std::unique_ptr<Database> m_ownDb;
    Database *m_db = nullptr;
    std::array<std::unique_ptr<RecordSet>, Schema::TableCount> m_tables;
    std::array<bool, Schema::TableCount> m_tried{};
};
