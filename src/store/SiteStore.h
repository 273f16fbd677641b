#pragma once

#include "platform/PgConnection.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The team's site store: one PostgreSQL database shared by every technician
// of a service company. It holds the sites, every snapshot their transfers
// left (immutable; each programming stored once per content hash), the latest
// configuration file of each site (StoreConfigurations), who has a site
// checked out (StoreCheckOuts), and an audit trail of every write, filled by
// the server itself. What a role may do is the server's grants, not this
// class: an office login that tries to add a snapshot gets the server's
// refusal back as lastError().
class SiteStore {
public:
    struct Snapshot {
        QString uid;       // given when the snapshot was queued; a second upload of it stores nothing
        QString site;      // the site id (a UUID text, as SiteIdentity keeps it)
        QString siteName;  // the name it goes by: the configuration file's base name
        QDateTime taken;   // UTC
        QString direction; // "Send", "Receive", "Verify"
        QString revision;
        QString link;
        QString file;      // the file name as the laptop knew it
        QString who;       // user@host
        QByteArray hash;   // of the programming, hex, as SiteHistory::hash
        qint64 number = 0; // the store's own number (filled in by history())
    };
    struct Site {
        QString id;
        QString name;
        QString fileName; // the file name last used
        QDateTime lastTransfer;
        QString lastWho;      // who made the last transfer
        QString checkedOutBy; // "" when free
        QDateTime checkedOutSince;
        bool hasConfiguration = false;
    };
    struct SiteFilter {
        QString name; // part of the name, any case
        QString who;  // part of user@host of the last transfer
        QDate transferredSince;
    };
    struct Configuration {
        QString site;
        QString name;
        QString fileName;
        QByteArray content; // the saved .mdb file as it is on disk
        int version = 0;    // 1 for the first save, +1 for each
        QString savedBy;    // user@host
        QDateTime savedAt;
    };
    enum class SaveOutcome { Saved, Conflict, Failed };
    struct SaveResult {
        SaveOutcome outcome = SaveOutcome::Failed;
        int version = 0;   // Saved: the new version
        QString savedBy;   // Conflict: who saved the version the store holds
        QDateTime savedAt; // Conflict: when
    };
    enum class CheckOutOutcome { Granted, HeldByOther, Failed };
    struct CheckOut {
        CheckOutOutcome outcome = CheckOutOutcome::Failed;
        QString holder; // HeldByOther: user@host
        QDateTime since;
    };
    struct ReportRow {
        QString site;
        QString name;
        // Newest of each direction; an invalid time when there was none.
        QDateTime lastSend, lastReceive, lastVerify;
        QString sendBy, receiveBy, verifyBy;
        QString sendRevision, receiveRevision, verifyRevision;
    };
    struct ReportFilter {
        QDate notVerifiedSince; // sites whose last Verify is older, or never
        QString site;           // id or part of the name
        QString by;             // part of user@host of any of the last three
    };

    SiteStore() = default;

    // Connects (at most timeoutSeconds) and checks that the schema is one this
    // tool knows; false with the reason in lastError().
    bool open(const QString &conninfo, int timeoutSeconds = 5);
    const QString &lastError() const { return m_lastError; }
    // The SQLSTATE of the last failure ("" for none or a connection failure).
    const QString &lastSqlState() const { return m_lastSqlState; }

    // Stores snapshots with their programmings (packed as SiteHistory::pack)
    // in one transaction; one already stored (same uid) is skipped. The sites
    // they name are created or renamed. False: nothing was stored.
    bool upload(const QList<Snapshot> &snapshots, const QList<QPair<QByteArray, QByteArray>> &programmings);

    std::optional<QList<Site>> sites(const SiteFilter &filter = {});
    std::optional<Site> site(const QString &id);
    // The id of the site idOrName names: its id, or its name in any case;
    // nothing, with the reason in lastError(), when it names none or several.
    std::optional<QString> findSite(const QString &idOrName);
    // The site's snapshots, newest first.
    std::optional<QList<Snapshot>> history(const QString &site);
    // The packed programming of a hash.
    std::optional<QByteArray> programming(const QByteArray &hash);
    std::optional<QList<ReportRow>> report(const ReportFilter &filter = {});

    // user@host of this machine's login, as check-outs and saves name it.
    static QString holderName();

private:
    // The configurations and check-outs query over this connection and report
    // their failures as this store's lastError().
    friend class StoreConfigurations;
    friend class StoreCheckOuts;

    // Sets lastError() from the connection's failure, prefixed by what did
    // not happen; false.
    bool failed(const QString &what);

    PgConnection m_db;
    QString m_lastError;
    QString m_lastSqlState;
};
