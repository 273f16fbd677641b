#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QVariantList>

// One snapshot of the site history: what a transfer left of a site.
struct HistorySnapshot {
    qint64 number = 0; // never reused, also after the count per site is capped
    QString site;      // the site id (SiteIdentity)
    QDateTime taken;   // UTC
    QString direction; // "Send", "Receive", "Verify"
    QString revision;  // the controller's, as the transfer read it ("" when none answered it)
    QString link;      // "Port 3", "Modem 5551234"
    QString file;      // the configuration's file, or "Untitled"
    QString who;       // the login name
    QByteArray hash;   // of the programming, hex

    // The columns a snapshot is read with, in the order fromRow() takes them.
    static const QString &columns();
    // A snapshot from a row of columns().
    static HistorySnapshot fromRow(const QVariantList &row);
    // The values of SiteId, TakenAt, Direction, Revision, Link, FileName, Who
    // and Hash, in that order, as they are stored: a text column is never
    // NULL, an unknown revision (no controller answered the request) or login
    // name is stored as "".
    QVariantList values() const;
};

// A snapshot waiting for the team store. Its uid names it in the store, which
// stores a uid once however often it is uploaded.
struct QueuedSnapshot {
    QString uid;
    HistorySnapshot snapshot; // who: user@host; number: 0
};
