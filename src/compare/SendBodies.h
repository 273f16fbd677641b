#pragma once

#include <QString>
#include <QStringList>

class Database;
class ErrorLog;

// The bodies a send of a configuration carries, built by the senders of the
// Send command in the order of a send (start request first, end message last)
// against a link that acknowledges everything. The database is expected to
// have been through the open steps; the value check is left to the caller.
class SendBodies {
public:
    QStringList bodies;
    QStringList problems;  // lines the senders wrote to the communications log
    bool complete = false; // every step ran and nothing was reported

    static SendBodies build(Database &db, ErrorLog &log);
    // The number of expansion boards the database says, as a send reads it.
    static int expansionBoards(Database &db);
};
