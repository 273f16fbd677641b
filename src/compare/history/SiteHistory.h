#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <memory>
#include <optional>

class Database;

// The site history's database: one SQLite file in the application folder
// ("history") holding, for every site, the snapshots its transfers left: when,
// which way, the controller's revision, the port or modem number, the file,
// who, and the programming itself (the bodies a send of it carries, compressed
// and stored once per content hash, however many snapshots share it).
//
// Every write is one transaction on a rollback journal with synchronous=FULL:
// a kill or a power loss during a write leaves the database as it was before
// it, so an earlier snapshot is never lost. A snapshot whose programming is
// that of the site's newest snapshot is not stored again.
//
// While a team store is set, every transfer's snapshot is also queued for it
// (StoreQueue), in the same transaction, also one whose programming is
// unchanged: the store keeps every Send, Receive and Verify. A queued
// snapshot keeps its programming in the history until it has been uploaded,
// whatever the count per site removes.
class SiteHistory {
public:
    struct Snapshot {
        qint64 number = 0; // never reused, also after the count per site is capped
        QString site;      // the site id (SiteIdentity)
        QDateTime taken;   // UTC
        QString direction; // "Send", "Receive", "Verify"
        QString revision;  // the controller's, as the transfer read it ("" when none answered it)
        QString link;      // "Port 3", "Modem 5551234"
        QString file;      // the configuration's file, or "Untitled"
        QString who;       // the login name
        QByteArray hash;   // of the programming, hex
    };
    // A snapshot waiting for the team store. Its uid names it in the store,
    // which stores a uid once however often it is uploaded.
    struct Queued {
        QString uid;
        Snapshot snapshot; // who: user@host; number: 0
    };
    enum class Stored { Added, Unchanged, Failed };
    // Write: the tool's transfers, which store snapshots. Read: listing,
    // comparing and restoring, which may run beside the tool or a transfer
    // on the same history: nothing is created or written, a missing history
    // holds no snapshots, and a damaged one is refused as a whole.
    enum class Access { Write, Read };

    explicit SiteHistory(QString path);
    ~SiteHistory();
    SiteHistory(const SiteHistory &) = delete;
    SiteHistory &operator=(const SiteHistory &) = delete;

    // Opens the database, for writing creating it and its tables when
    // missing; false with the reason in lastError() (not a database, damaged,
    // locked, unwritable). For reading, every page is checked first
    // (PRAGMA quick_check): a history damaged anywhere says so rather than
    // showing fewer snapshots than it holds.
    bool open(Access access = Access::Write);
    const QString &lastError() const { return m_lastError; }
    const QString &path() const { return m_path; }

    // Stores a snapshot (its number, site-wide fields and hash are filled in
    // here from bodies); limit > 0 keeps only the newest limit of its site.
    // queueAs not empty: the snapshot is also queued for the team store, with
    // queueAs (user@host) as its who, also when it is Unchanged. Refused on a
    // history opened for reading.
    Stored store(Snapshot &snapshot, const QStringList &bodies, int limit = 0, const QString &queueAs = QString());
    // The site's snapshots, newest first.
    std::optional<QList<Snapshot>> list(const QString &site);
    std::optional<Snapshot> snapshot(qint64 number);
    // The programming of a snapshot; nothing when it is missing or unreadable.
    std::optional<QStringList> bodies(qint64 number);
    // The site of the newest snapshot taken of file ("" when none).
    QString siteOfFile(const QString &file);

    // Every snapshot of every site, oldest first.
    std::optional<QList<Snapshot>> all();
    // The packed programming (pack()) of a hash; nothing when it is missing.
    std::optional<QByteArray> packed(const QByteArray &hash);

    // The team store's queue: the oldest count snapshots waiting, how many
    // wait, and the removal of those the store has committed (with the
    // programmings only they still named).
    std::optional<QList<Queued>> queued(int count);
    std::optional<int> queuedCount();
    bool unqueue(const QStringList &uids);
    // The uid of local snapshot number in the team store: the same for the
    // same history file and number on every run, so that queueing it and
    // importing the history later store it once. "" when the history has no
    // identity yet (never opened for writing by this version).
    QString uidOf(qint64 number);

    // How a programming is kept, and its hash.
    static QByteArray pack(const QStringList &bodies);
    static std::optional<QStringList> unpack(const QByteArray &packed);
    static QByteArray hash(const QStringList &bodies);

    // Called between the statements of store() with the step's name; tests
    // end the process there to show what a kill leaves.
    void setStepObserver(std::function<void(const char *step)> observer) { m_observer = std::move(observer); }

private:
    // The row sql gives for snapshot number (bound as its one value); nothing,
    // with the reason, when the history cannot be read or has no such snapshot.
    std::optional<QVariantList> snapshotRow(const QString &sql, qint64 number);
    bool fail(const QString &what);
    // Removes the programmings no snapshot and no queued snapshot names.
    bool removeUnusedProgrammings();
    void step(const char *name);
    bool openForReading();
    bool openForWriting();
    // Opened (as last asked, for writing when never asked), or opens it.
    bool ready() { return m_db || m_empty || open(m_access); }

    QString m_path;
    QString m_lastError;
    std::unique_ptr<Database> m_db;
    Access m_access = Access::Write;
    bool m_empty = false; // opened for reading, and there is no history yet
    int m_version = 0;    // the layout of the opened history
    QString m_identity;   // read when first needed
    std::function<void(const char *)> m_observer;
};
