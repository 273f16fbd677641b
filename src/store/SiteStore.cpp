#include "SiteStore.h"

#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "store/StoreSchema.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSysInfo>

#include <algorithm>

namespace {

// The server's times come as text in UTC (the session's time zone is set to
// it): "2026-03-04 05:06:07.089+00", microseconds at most.
QDateTime fromServer(const QVariant &value)
{
    if (!value.isValid())
        return {};
    QString text = value.toString();
    const qsizetype offset = text.lastIndexOf(QLatin1Char('+'));
    if (offset > 10)
        text.truncate(offset);
    text.replace(QLatin1Char(' '), QLatin1Char('T'));
    if (const qsizetype dot = text.indexOf(QLatin1Char('.')); dot >= 0)
        text = text.left(dot + 4).leftJustified(dot + 4, QLatin1Char('0'));
    QDateTime time = QDateTime::fromString(text, Qt::ISODateWithMs);
    time.setTimeSpec(Qt::UTC);
    return time;
}

QVariant toServer(const QDateTime &time)
{
    return time.isValid() ? QVariant(time.toUTC()) : QVariant();
}

// A date the user typed means the start of that day where the user is.
QVariant startOf(const QDate &date)
{
    return date.isValid() ? toServer(QDateTime(date, QTime(0, 0))) : QVariant();
}

QString text(const QVariant &value)
{
    return value.isValid() ? value.toString() : QString();
}

} // namespace

QString SiteStore::holderName()
{
    return SiteSnapshots::loginName() + QLatin1Char('@') + QSysInfo::machineHostName();
}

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

bool SiteStore::open(const QString &conninfo, int timeoutSeconds)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    const QString shown = PgConnection::withoutPassword(conninfo);
    if (!m_db.connect(conninfo, timeoutSeconds, QStringLiteral("linnet ") + holderName())) {
        m_lastError = QStringLiteral("Cannot connect to the team store %1: %2").arg(shown, m_db.lastError().message);
        return false;
    }
    if (!m_db.exec(QStringLiteral("SET TimeZone = 'UTC'")))
        return failed(QStringLiteral("Cannot open the team store ") + shown);
    QString error;
    const std::optional<int> version = StoreSchema::version(m_db, &error);
    if (!version) {
        failed(QStringLiteral("Cannot open the team store ") + shown);
        m_db.close();
        return false;
    }
    const int expected = StoreSchema::latest();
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

bool SiteStore::upload(const QList<Snapshot> &snapshots, const QList<QPair<QByteArray, QByteArray>> &programmings)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    const QString what = QStringLiteral("The snapshots were not uploaded");
    // A programming is stored under its hash for good: one whose content is
    // not what the hash says would stand for every later snapshot of it.
    for (const auto &[hash, packed] : programmings) {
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
    std::sort(byHash.begin(), byHash.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    // Each site takes the name and file of its newest snapshot here, unless
    // the store holds a newer one (a laptop uploading after days offline).
    QMap<QString, Snapshot> newestOfSite;
    for (const Snapshot &snapshot : snapshots) {
        auto found = newestOfSite.find(snapshot.site);
        if (found == newestOfSite.end() || found->taken < snapshot.taken)
            newestOfSite.insert(snapshot.site, snapshot);
    }

    if (!m_db.begin())
        return failed(what);
    for (const auto &[hash, packed] : std::as_const(byHash))
        if (!m_db.exec(QStringLiteral("INSERT INTO linnet.programming (hash, bodies) VALUES ($1, $2) "
                                      "ON CONFLICT (hash) DO NOTHING"),
                       {QString::fromLatin1(hash), packed})) {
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
    for (const Snapshot &newest : std::as_const(newestOfSite))
        if (!(QDir::isAbsolutePath(newest.file)
                  ? m_db.exec(renamed, {newest.site, newest.siteName, newest.file, toServer(newest.taken)})
                  : m_db.exec(kept, {newest.site, newest.siteName, newest.file}))) {
            failed(what);
            m_db.rollback();
            return false;
        }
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
    if (!m_db.commit())
        return failed(what);
    return true;
}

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
    for (const QVariantList &row : result->rows)
        found.append({text(row[0]), text(row[1]), text(row[2]), fromServer(row[3]), text(row[4]), text(row[5]),
                      fromServer(row[6]), text(row[7]) == QLatin1String("t")});
    return found;
}

std::optional<SiteStore::Site> SiteStore::site(const QString &id)
{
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
    if (result->rows.isEmpty()) {
        m_lastError = QStringLiteral("The team store holds no programming %1").arg(QString::fromLatin1(hash));
        return std::nullopt;
    }
    return result->rows.first().first().toByteArray();
}

std::optional<QList<SiteStore::ReportRow>> SiteStore::report(const ReportFilter &filter)
{
    // The newest snapshot of each direction, by the index on (site, direction,
    // time): three short index scans per site.
    static const QString kLatest = QStringLiteral(
        "LEFT JOIN LATERAL (SELECT taken_at, who, revision FROM linnet.snapshot n WHERE n.site_id = s.id "
        "AND n.direction = '%1' ORDER BY taken_at DESC, number DESC LIMIT 1) %2 ON true ");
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

std::optional<SiteStore::Configuration> SiteStore::configuration(const QString &site)
{
    m_lastError.clear();
    const auto result = m_db.exec(
        QStringLiteral("SELECT f.site_id, s.name, f.file_name, f.content, f.version, f.saved_by, f.saved_at "
                       "FROM linnet.configuration f JOIN linnet.site s ON s.id = f.site_id WHERE f.site_id = $1"),
        {site});
    if (!result) {
        failed(QStringLiteral("The site's configuration could not be read"));
        return std::nullopt;
    }
    if (result->rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = result->rows.first();
    return Configuration{text(row[0]),   text(row[1]), text(row[2]),      row[3].toByteArray(),
                         row[4].toInt(), text(row[5]), fromServer(row[6])};
}

SiteStore::SaveResult SiteStore::saveConfiguration(const Configuration &configuration, int basedOn)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    const QString what = QStringLiteral("The configuration was not saved to the team store");
    SaveResult saved;
    const auto fail = [&] {
        failed(what);
        m_db.rollback();
        return saved;
    };
    if (!m_db.begin())
        return fail();
    // The site exists before its configuration; a save names it after the file.
    if (!m_db.exec(
            QStringLiteral("INSERT INTO linnet.site (id, name, file_name) VALUES ($1, $2, $3) "
                           "ON CONFLICT (id) DO UPDATE SET name = excluded.name, file_name = excluded.file_name "
                           "WHERE (site.name, site.file_name) IS DISTINCT FROM (excluded.name, excluded.file_name)"),
            {configuration.site, configuration.name, configuration.fileName}))
        return fail();
    // The version check and the write are one statement: of two saves based
    // on one version, the second waits for the first's commit, then finds the
    // version changed and writes nothing.
    const auto written =
        basedOn == 0
            ? m_db.exec(
                  QStringLiteral("INSERT INTO linnet.configuration (site_id, file_name, content, version, saved_by) "
                                 "VALUES ($1, $2, $3, 1, $4) ON CONFLICT (site_id) DO NOTHING RETURNING version"),
                  {configuration.site, configuration.fileName, configuration.content, configuration.savedBy})
            : m_db.exec(
                  QStringLiteral("UPDATE linnet.configuration SET file_name = $2, content = $3, "
                                 "version = version + 1, saved_by = $4 WHERE site_id = $1 AND version = $5 "
                                 "RETURNING version"),
                  {configuration.site, configuration.fileName, configuration.content, configuration.savedBy, basedOn});
    if (!written)
        return fail();
    if (!written->rows.isEmpty()) {
        if (!m_db.commit())
            return fail();
        saved.outcome = SaveOutcome::Saved;
        saved.version = written->rows.first().first().toInt();
        return saved;
    }
    const auto holding =
        m_db.exec(QStringLiteral("SELECT saved_by, saved_at, version FROM linnet.configuration WHERE site_id = $1"),
                  {configuration.site});
    if (!holding)
        return fail();
    m_db.rollback();
    if (holding->rows.isEmpty()) {
        m_lastError = QStringLiteral("%1: the team store no longer holds a configuration of the site (version %2 "
                                     "was removed)")
                          .arg(what)
                          .arg(basedOn);
        return saved;
    }
    const QVariantList &row = holding->rows.first();
    saved.outcome = SaveOutcome::Conflict;
    saved.savedBy = text(row[0]);
    saved.savedAt = fromServer(row[1]);
    saved.version = row[2].toInt();
    m_lastError =
        QStringLiteral("%1: %2 saved it at %3 after the version you opened")
            .arg(what, saved.savedBy, saved.savedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return saved;
}

SiteStore::CheckOut SiteStore::checkOut(const QString &site, const QString &holder, bool takeOver)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    CheckOut result;
    const QString what = QStringLiteral("The site was not checked out");
    // A free site is taken; a site held by another is taken over only when
    // asked (an UPDATE, which the audit trail records as a take-over); the
    // same holder again changes nothing.
    const auto taken = m_db.exec(QStringLiteral("INSERT INTO linnet.checkout (site_id, holder) VALUES ($1, $2) "
                                                "ON CONFLICT (site_id) DO UPDATE SET holder = excluded.holder "
                                                "WHERE $3::boolean AND checkout.holder <> excluded.holder "
                                                "RETURNING holder, since"),
                                 {site, holder, takeOver});
    if (!taken) {
        failed(what);
        return result;
    }
    if (!taken->rows.isEmpty()) {
        result.outcome = CheckOutOutcome::Granted;
        result.holder = text(taken->rows.first()[0]);
        result.since = fromServer(taken->rows.first()[1]);
        return result;
    }
    const auto held = m_db.exec(QStringLiteral("SELECT holder, since FROM linnet.checkout WHERE site_id = $1"), {site});
    if (!held || held->rows.isEmpty()) {
        // Released between the two statements: try once more.
        if (held)
            return checkOut(site, holder, takeOver);
        failed(what);
        return result;
    }
    result.holder = text(held->rows.first()[0]);
    result.since = fromServer(held->rows.first()[1]);
    result.outcome = result.holder == holder ? CheckOutOutcome::Granted : CheckOutOutcome::HeldByOther;
    return result;
}

bool SiteStore::checkIn(const QString &site, const QString &holder)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    if (!m_db.exec(QStringLiteral("DELETE FROM linnet.checkout WHERE site_id = $1 AND holder = $2"), {site, holder}))
        return failed(QStringLiteral("The site was not checked in"));
    return true;
}

bool SiteStore::clearCheckOut(const QString &site)
{
    m_lastError.clear();
    m_lastSqlState.clear();
    const QString what = QStringLiteral("The check-out was not cleared");
    const auto cleared = m_db.exec(QStringLiteral("DELETE FROM linnet.checkout WHERE site_id = $1"), {site});
    if (!cleared)
        return failed(what);
    if (cleared->affected == 0) {
        // Row-level security hides another login's check-out from a
        // technician's DELETE; only an administrator clears it.
        const auto still = m_db.exec(QStringLiteral("SELECT holder FROM linnet.checkout WHERE site_id = $1"), {site});
        if (still && !still->rows.isEmpty()) {
            m_lastError = QStringLiteral("%1: %2 holds it, and only an administrator clears another's check-out")
                              .arg(what, text(still->rows.first().first()));
            return false;
        }
    }
    return true;
}

std::optional<QStringList> SiteStore::checkedOutBy(const QString &holder)
{
    const auto result =
        m_db.exec(QStringLiteral("SELECT site_id FROM linnet.checkout WHERE holder = $1 ORDER BY site_id"), {holder});
    if (!result) {
        failed(QStringLiteral("The check-outs could not be read"));
        return std::nullopt;
    }
    QStringList sites;
    for (const QVariantList &row : result->rows)
        sites << text(row[0]);
    return sites;
}
