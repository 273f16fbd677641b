/*
 * Implements SiteStore over one PgConnection. open() connects, sets the session to UTC and accepts
 * only the schema version StoreSchema::latest(); the other methods then run parameterised SQL
 * against the linnet tables. Failures leave a readable reason in m_lastError, and failed() also
 * keeps the server's SQLSTATE, so a refusal by the login's role (42501) reads differently from
 * other refusals. upload() is the only writer: it checks each programming against its hash before
 * any statement, then writes programmings, sites and snapshots in one transaction that is rolled
 * back at the first failing statement. The readers return std::nullopt when their query fails and
 * convert server values with the StoreValues helpers.
 */
#include "SiteStore.h"

#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "store/StoreSchema.h"
#include "store/StoreValues.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSysInfo>

#include <algorithm>

using StoreValues::fromServer;
using StoreValues::startOf;
using StoreValues::text;
using StoreValues::toServer;

// Joins the login name and the host name, e.g. login "tech" on host "lap1" gives "tech@lap1";
// open() also passes it, prefixed with "linnet ", to connect().
QString SiteStore::holderName()
{
    return SiteSnapshots::loginName() + QLatin1Char('@') + QSysInfo::machineHostName();
}

// Always returns false, so callers can end with `return failed(...)`. It reads the connection's
// own last error, so it must run before rollback() or close(), which could replace that error. A
// closed connection with no SQLSTATE reads as unreachable; 42501, PostgreSQL's
// insufficient_privilege, is blamed on the login's role; anything else is a plain refusal.
bool SiteStore::failed(const QString &what)
{
    m_lastSqlState = m_db.lastError().sqlState;
    const QString said = m_db.lastError().message;
    if (!m_db.isOpen() && m_lastSqlState.isEmpty())
        m_lastError = QStringLiteral("%1: the team store cannot be reached: %2").arg(what, said);
    else if (m_lastSqlState == QLatin1String("42501"))
        m_lastError =
            QStringLiteral("%1: the team store refused it (your login's role does not allow it): %2").arg(what, said);
    else
        m_lastError = QStringLiteral("%1: the team store refused it: %2").arg(what, said);
    return false;
}

// Clears the previous error first, so a success leaves lastError() and lastSqlState() empty.
bool SiteStore::open(const QString &conninfo, int timeoutSeconds)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    // Only this password-free form goes into messages, so lastError() never shows a password from
    // conninfo.
    const QString shown = PgConnection::withoutPassword(conninfo);
    // A connect failure sets the message directly rather than through failed(), so lastSqlState()
    // stays "" for it, as the header promises.
    if (!m_db.connect(conninfo, timeoutSeconds, QStringLiteral("linnet ") + holderName())) {
        m_lastError = QStringLiteral("Cannot connect to the team store %1: %2").arg(shown, m_db.lastError().message);
        return false;
    }
    // PostgreSQL then renders timestamptz values in UTC for this session.
    if (!m_db.exec(QStringLiteral("SET TimeZone = 'UTC'")))
        return failed(QStringLiteral("Cannot open the team store ") + shown);
    QString error;
    const std::optional<int> version = StoreSchema::version(m_db, &error);
    // failed() runs before close() so it still sees the query's error.
    if (!version) {
        failed(QStringLiteral("Cannot open the team store ") + shown);
        m_db.close();
        return false;
    }
    const int expected = StoreSchema::latest();
    // Version 0 means the database holds no store. With latest() = 3, a store at 2 gets the "older
    // schema" message and one at 4 the "newer schema" message; any mismatch closes the connection
    // and returns false.
    if (*version != expected) {
        m_lastError = *version == 0 ? QStringLiteral("%1 holds no team store: its administrator makes it with "
                                                     "\"linnet-cli store init\"")
                                          .arg(shown)
                      : *version < expected
                          ? QStringLiteral("The team store %1 has an older schema (%2, this tool needs %3): its "
                                           "administrator upgrades it with \"linnet-cli store init\"")
                                .arg(shown)
                                .arg(*version)
                                .arg(expected)
                          : QStringLiteral("The team store %1 has a newer schema (%2) than this tool knows (%3): "
                                           "update the tool")
                                .arg(shown)
                                .arg(*version)
                                .arg(expected);
        m_db.close();
        return false;
    }
    return true;
}

// Validation comes before begin(), so a bad programming returns false without opening a
// transaction.
bool SiteStore::upload(const QList<Snapshot> &snapshots, const QList<QPair<QByteArray, QByteArray>> &programmings)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    const QString what = QStringLiteral("The snapshots were not uploaded");
    // A programming is stored under its hash for good: one whose content is
    // not what the hash says would stand for every later snapshot of it.
    for (const auto &[hash, packed] : programmings) {
        // A packed programming that cannot be unpacked counts as a mismatch, the same as a wrong
        // hash.
        const std::optional<QStringList> bodies = SiteHistory::unpack(packed);
        if (!bodies || SiteHistory::hash(*bodies) != hash) {
            m_lastError =
                QStringLiteral("%1: the programming %2 does not match its hash").arg(what, QString::fromLatin1(hash));
            return false;
        }
    }
    // Rows are taken in one order (programmings by hash, sites by id) so two
    // laptops uploading at once wait for each other rather than deadlock.
    QList<QPair<QByteArray, QByteArray>> byHash = programmings;
    // The copy is sorted by the raw hash bytes; the caller's list keeps its order.
    std::sort(byHash.begin(), byHash.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each site takes the name and file of its newest snapshot here, unless
    // the store holds a newer one (a laptop uploading after days offline).
    QMap<QString, Snapshot> newestOfSite;
    // Only the strictly newer snapshot replaces the kept one, so of two with the same time the
    // first in the list wins. E.g. site A at 10:00 and 12:00 keeps the 12:00 one. QMap iterates by
    // site id, which gives the site order the comment above relies on.
    for (const Snapshot &snapshot : snapshots) {
        auto found = newestOfSite.find(snapshot.site);
        if (found == newestOfSite.end() || found->taken < snapshot.taken)
            newestOfSite.insert(snapshot.site, snapshot);
    }

    if (!m_db.begin())
        return failed(what);
    // An existing hash keeps the bodies already stored; the check above keeps the new ones equal
    // anyway.
    for (const auto &[hash, packed] : std::as_const(byHash))
        if (!m_db.exec(QStringLiteral("INSERT INTO linnet.programming (hash, bodies) VALUES ($1, $2) "
                                      "ON CONFLICT (hash) DO NOTHING"),
                       {QString::fromLatin1(hash), packed})) {
            // failed() before rollback(), so lastError() reports the INSERT's error rather than
            // the rollback's.
            failed(what);
            m_db.rollback();
            return false;
        }
    // A snapshot of an unsaved configuration ("Untitled", a restored
    // snapshot keeps its site) names no file: a site it does not create keeps
    // its name.
    const QString renamed =
        QStringLiteral("INSERT INTO linnet.site (id, name, file_name) VALUES ($1, $2, $3) "
                       "ON CONFLICT (id) DO UPDATE SET name = excluded.name, file_name = excluded.file_name "
                       "WHERE (site.name, site.file_name) IS DISTINCT FROM (excluded.name, excluded.file_name) "
                       "AND NOT EXISTS (SELECT 1 FROM linnet.snapshot s WHERE s.site_id = excluded.id "
                       "AND s.taken_at > $4)");
    const QString kept = QStringLiteral("INSERT INTO linnet.site (id, name, file_name) VALUES ($1, $2, $3) "
                                        "ON CONFLICT (id) DO NOTHING");
    // Only an absolute file path may rename a site; any other file only creates the site when it
    // is missing.
    for (const Snapshot &newest : std::as_const(newestOfSite))
        if (!(QDir::isAbsolutePath(newest.file)
                  ? m_db.exec(renamed, {newest.site, newest.siteName, newest.file, toServer(newest.taken)})
                  : m_db.exec(kept, {newest.site, newest.siteName, newest.file}))) {
            failed(what);
            m_db.rollback();
            return false;
        }
    // Snapshots go in after their sites, so each site_id already has a row. A uid already stored
    // is skipped without error, so a repeated upload succeeds and stores nothing new.
    for (const Snapshot &snapshot : snapshots)
        if (!m_db.exec(QStringLiteral("INSERT INTO linnet.snapshot (uid, site_id, taken_at, direction, revision, link, "
                                      "file_name, who, hash) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9) "
                                      "ON CONFLICT (uid) DO NOTHING"),
                       {snapshot.uid, snapshot.site, toServer(snapshot.taken), snapshot.direction, snapshot.revision,
                        snapshot.link, snapshot.file, snapshot.who, QString::fromLatin1(snapshot.hash)})) {
            failed(what);
            m_db.rollback();
            return false;
        }
    // A failed commit reports through failed() with no rollback call.
    if (!m_db.commit())
        return failed(what);
    return true;
}

// The LATERAL join takes each site's newest snapshot, the higher number winning a tie of times. An
// empty name or who disables that test, and a NULL $3 drops the date bound. When who or the date
// is given, a site with no snapshot drops out, because its NULL l columns never pass the test.
std::optional<QList<SiteStore::Site>> SiteStore::sites(const SiteFilter &filter)
{
    const auto result = m_db.exec(
        QStringLiteral("SELECT s.id, s.name, s.file_name, l.taken_at, l.who, c.holder, c.since, "
                       "EXISTS (SELECT 1 FROM linnet.configuration f WHERE f.site_id = s.id) "
                       "FROM linnet.site s "
                       "LEFT JOIN LATERAL (SELECT taken_at, who FROM linnet.snapshot n WHERE n.site_id = s.id "
                       "ORDER BY taken_at DESC, number DESC LIMIT 1) l ON true "
                       "LEFT JOIN linnet.checkout c ON c.site_id = s.id "
                       "WHERE ($1 = '' OR strpos(lower(s.name), lower($1)) > 0) "
                       "AND ($2 = '' OR strpos(lower(l.who), lower($2)) > 0) "
                       "AND ($3::timestamptz IS NULL OR l.taken_at >= $3::timestamptz) "
                       "ORDER BY lower(s.name), s.id"),
        {filter.name, filter.who, startOf(filter.transferredSince)});
    if (!result) {
        failed(QStringLiteral("The sites could not be listed"));
        return std::nullopt;
    }
    QList<Site> found;
    // Column 7, the EXISTS flag, is read as text, so only PostgreSQL's "t" makes hasConfiguration
    // true.
    for (const QVariantList &row : result->rows)
        found.append({text(row[0]), text(row[1]), text(row[2]), fromServer(row[3]), text(row[4]), text(row[5]),
                      fromServer(row[6]), text(row[7]) == QLatin1String("t")});
    return found;
}

std::optional<SiteStore::Site> SiteStore::site(const QString &id)
{
    // Uses the same columns as sites(), so both build Site alike.
    const auto result = m_db.exec(
        QStringLiteral("SELECT s.id, s.name, s.file_name, l.taken_at, l.who, c.holder, c.since, "
                       "EXISTS (SELECT 1 FROM linnet.configuration f WHERE f.site_id = s.id) "
                       "FROM linnet.site s "
                       "LEFT JOIN LATERAL (SELECT taken_at, who FROM linnet.snapshot n WHERE n.site_id = s.id "
                       "ORDER BY taken_at DESC, number DESC LIMIT 1) l ON true "
                       "LEFT JOIN linnet.checkout c ON c.site_id = s.id WHERE s.id = $1"),
        {id});
    if (!result) {
        failed(QStringLiteral("The site could not be read"));
        return std::nullopt;
    }
    // Cleared only after a successful query, so nullopt with an empty lastError() means no such
    // site, and with a message means the read failed.
    m_lastError.clear();
    if (result->rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = result->rows.first();
    return Site{text(row[0]), text(row[1]), text(row[2]),       fromServer(row[3]),
                text(row[4]), text(row[5]), fromServer(row[6]), text(row[7]) == QLatin1String("t")};
}

std::optional<QString> SiteStore::findSite(const QString &idOrName)
{
    m_lastError.clear();
    // "id = $1 DESC" sorts an exact id match first, before name matches.
    const auto result = m_db.exec(QStringLiteral("SELECT id, name FROM linnet.site WHERE id = $1 "
                                                 "OR lower(name) = lower($1) ORDER BY id = $1 DESC, id"),
                                  {idOrName});
    if (!result) {
        failed(QStringLiteral("The site could not be found"));
        return std::nullopt;
    }
    if (result->rows.isEmpty()) {
        m_lastError = QStringLiteral("The team store has no site %1").arg(idOrName);
        return std::nullopt;
    }
    const QVariantList &first = result->rows.first();
    // Several rows are an error only when none is an exact id. E.g. "plant" naming sites "Plant"
    // and "PLANT" lists both ids, while a value that is one site's id and another's name returns
    // the id.
    if (result->rows.size() > 1 && text(first[0]) != idOrName) {
        QStringList ids;
        for (const QVariantList &row : result->rows)
            ids << text(row[0]);
        m_lastError = QStringLiteral("%1 names %2 sites of the team store; give the site's id: %3")
                          .arg(idOrName)
                          .arg(ids.size())
                          .arg(ids.join(QStringLiteral(", ")));
        return std::nullopt;
    }
    return text(first[0]);
}

std::optional<QList<SiteStore::Snapshot>> SiteStore::history(const QString &site)
{
    // Ties of taken_at fall back to the store's number, newest first, as in sites().
    const auto result = m_db.exec(
        QStringLiteral("SELECT n.number, n.uid, n.site_id, s.name, n.taken_at, n.direction, n.revision, n.link, "
                       "n.file_name, n.who, n.hash FROM linnet.snapshot n JOIN linnet.site s ON s.id = n.site_id "
                       "WHERE n.site_id = $1 ORDER BY n.taken_at DESC, n.number DESC"),
        {site});
    if (!result) {
        failed(QStringLiteral("The site's history could not be read"));
        return std::nullopt;
    }
    QList<Snapshot> found;
    found.reserve(result->rows.size());
    for (const QVariantList &row : result->rows) {
        Snapshot snapshot;
        snapshot.number = row[0].toLongLong();
        snapshot.uid = text(row[1]);
        snapshot.site = text(row[2]);
        snapshot.siteName = text(row[3]);
        snapshot.taken = fromServer(row[4]);
        snapshot.direction = text(row[5]);
        snapshot.revision = text(row[6]);
        snapshot.link = text(row[7]);
        snapshot.file = text(row[8]);
        snapshot.who = text(row[9]);
        // The hash comes back as text and is kept as Latin-1 bytes, the form upload() sends.
        snapshot.hash = text(row[10]).toLatin1();
        found.append(snapshot);
    }
    return found;
}

std::optional<QByteArray> SiteStore::programming(const QByteArray &hash)
{
    const auto result =
        m_db.exec(QStringLiteral("SELECT bodies FROM linnet.programming WHERE hash = $1"), {QString::fromLatin1(hash)});
    if (!result) {
        failed(QStringLiteral("The programming could not be read"));
        return std::nullopt;
    }
    // A missing hash is an error with a message, unlike site(), where no row leaves lastError()
    // empty.
    if (result->rows.isEmpty()) {
        m_lastError = QStringLiteral("The team store holds no programming %1").arg(QString::fromLatin1(hash));
        return std::nullopt;
    }
    // The single column, bodies, is returned packed, as upload() received it.
    return result->rows.first().first().toByteArray();
}

std::optional<QList<SiteStore::ReportRow>> SiteStore::report(const ReportFilter &filter)
{
    // The newest snapshot of each direction, by the index on (site, direction,
    // time): three short index scans per site.
    static const QString kLatest = QStringLiteral(
        "LEFT JOIN LATERAL (SELECT taken_at, who, revision FROM linnet.snapshot n WHERE n.site_id = s.id "
        "AND n.direction = '%1' ORDER BY taken_at DESC, number DESC LIMIT 1) %2 ON true ");
    // kLatest's %1 is the direction and %2 the join alias. $1 keeps sites never verified or last
    // verified before the start of notVerifiedSince; a NULL $1 keeps all of them. $2 matches the
    // exact id or part of the name; $3 matches part of any of the three who values. A direction
    // with no snapshot has a NULL who, so that direction never matches $3.
    const auto result = m_db.exec(
        QStringLiteral("SELECT s.id, s.name, ls.taken_at, ls.who, ls.revision, lr.taken_at, lr.who, lr.revision, "
                       "lv.taken_at, lv.who, lv.revision FROM linnet.site s ") +
            kLatest.arg(QStringLiteral("Send"), QStringLiteral("ls")) +
            kLatest.arg(QStringLiteral("Receive"), QStringLiteral("lr")) +
            kLatest.arg(QStringLiteral("Verify"), QStringLiteral("lv")) +
            QStringLiteral("WHERE ($1::timestamptz IS NULL OR lv.taken_at IS NULL OR lv.taken_at < $1::timestamptz) "
                           "AND ($2 = '' OR s.id = $2 OR strpos(lower(s.name), lower($2)) > 0) "
                           "AND ($3 = '' OR strpos(lower(ls.who), lower($3)) > 0 "
                           "OR strpos(lower(lr.who), lower($3)) > 0 OR strpos(lower(lv.who), lower($3)) > 0) "
                           "ORDER BY lower(s.name), s.id"),
        {startOf(filter.notVerifiedSince), filter.site, filter.by});
    if (!result) {
        failed(QStringLiteral("The report could not be made"));
        return std::nullopt;
    }
    QList<ReportRow> rows;
    rows.reserve(result->rows.size());
    // Columns come in groups of three per direction (time, who, revision), in the order Send,
    // Receive, Verify.
    for (const QVariantList &row : result->rows) {
        ReportRow r;
        r.site = text(row[0]);
        r.name = text(row[1]);
        r.lastSend = fromServer(row[2]);
        r.sendBy = text(row[3]);
        r.sendRevision = text(row[4]);
        r.lastReceive = fromServer(row[5]);
        r.receiveBy = text(row[6]);
        r.receiveRevision = text(row[7]);
        r.lastVerify = fromServer(row[8]);
        r.verifyBy = text(row[9]);
        r.verifyRevision = text(row[10]);
        rows.append(r);
    }
    return rows;
}
