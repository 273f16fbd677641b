/*
 * Reads and writes each site's configuration file in linnet.configuration, one row per site, over
 * a SiteStore's connection. saveConfiguration() guards against lost updates with a version number:
 * the caller passes the version it opened, and the write happens only if the store still holds
 * that version. In one transaction it creates or renames the site, then inserts or conditionally
 * updates the configuration, and commits only when a row came back; otherwise it rolls back and
 * reports who holds the current version.
 */
#include "StoreConfigurations.h"

#include "store/StoreValues.h"

using StoreValues::fromServer;
using StoreValues::text;

// No row returns nullopt with lastError() left empty, so callers can tell "no configuration" from
// a failed read.
std::optional<SiteStore::Configuration> StoreConfigurations::configuration(const QString &site)
{
    m_store.m_lastError.clear();
    const auto result = m_store.m_db.exec(
        QStringLiteral("SELECT f.site_id, s.name, f.file_name, f.content, f.version, f.saved_by, f.saved_at "
                       "FROM linnet.configuration f JOIN linnet.site s ON s.id = f.site_id WHERE f.site_id = $1"),
        {site});
    if (!result) {
        m_store.failed(QStringLiteral("The site's configuration could not be read"));
        return std::nullopt;
    }
    if (result->rows.isEmpty())
        return std::nullopt;
    const QVariantList &row = result->rows.first();
    return SiteStore::Configuration{text(row[0]),   text(row[1]), text(row[2]),      row[3].toByteArray(),
                                    row[4].toInt(), text(row[5]), fromServer(row[6])};
}

SiteStore::SaveResult StoreConfigurations::saveConfiguration(const SiteStore::Configuration &configuration, int basedOn)
{
    m_store.m_lastError.clear();
    m_store.m_lastSqlState.clear();
    const QString what = QStringLiteral("The configuration was not saved to the team store");
    SiteStore::SaveResult saved;
    // Records the error before rollback() and returns saved still marked Failed.
    const auto fail = [&] {
        m_store.failed(what);
        m_store.m_db.rollback();
        return saved;
    };
    if (!m_store.m_db.begin())
        return fail();
    // The site exists before its configuration; a save names it after the file.
    if (!m_store.m_db.exec(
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
            ? m_store.m_db.exec(
                  QStringLiteral("INSERT INTO linnet.configuration (site_id, file_name, content, version, saved_by) "
                                 "VALUES ($1, $2, $3, 1, $4) ON CONFLICT (site_id) DO NOTHING RETURNING version"),
                  {configuration.site, configuration.fileName, configuration.content, configuration.savedBy})
            : m_store.m_db.exec(
                  QStringLiteral("UPDATE linnet.configuration SET file_name = $2, content = $3, "
                                 "version = version + 1, saved_by = $4 WHERE site_id = $1 AND version = $5 "
                                 "RETURNING version"),
                  {configuration.site, configuration.fileName, configuration.content, configuration.savedBy, basedOn});
    if (!written)
        return fail();
    // Only a returned row means the write happened; its version is the one now stored.
    if (!written->rows.isEmpty()) {
        if (!m_store.m_db.commit())
            return fail();
        saved.outcome = SiteStore::SaveOutcome::Saved;
        saved.version = written->rows.first().first().toInt();
        return saved;
    }
    const auto holding = m_store.m_db.exec(
        QStringLiteral("SELECT saved_by, saved_at, version FROM linnet.configuration WHERE site_id = $1"),
        {configuration.site});
    if (!holding)
        return fail();
    // The rollback also undoes the site upsert, so a conflict leaves the store unchanged.
    m_store.m_db.rollback();
    // No row means an update based on a version whose row is gone; a first save that lost a race
    // finds the other's row and reports Conflict.
    if (holding->rows.isEmpty()) {
        m_store.m_lastError =
            QStringLiteral("%1: the team store no longer holds a configuration of the site (version %2 "
                           "was removed)")
                .arg(what)
                .arg(basedOn);
        return saved;
    }
    const QVariantList &row = holding->rows.first();
    saved.outcome = SiteStore::SaveOutcome::Conflict;
    saved.savedBy = text(row[0]);
    saved.savedAt = fromServer(row[1]);
    saved.version = row[2].toInt();
    // The save time is shown in this machine's local time, although the store keeps it in UTC.
    m_store.m_lastError =
        QStringLiteral("%1: %2 saved it at %3 after the version you opened")
            .arg(what, saved.savedBy, saved.savedAt.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
    return saved;
}
