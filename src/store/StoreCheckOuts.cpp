/*
 * Keeps site check-outs in linnet.checkout, one row per site, over a SiteStore's connection, and
 * reports failures through that store's fields and failed(). checkOut() first tries one upsert;
 * when it returns no row, a second read finds who holds the site. checkIn() and clearCheckOut()
 * are plain deletes, the first limited to one holder.
 */
#include "StoreCheckOuts.h"

#include "store/StoreValues.h"

using StoreValues::fromServer;
using StoreValues::text;

// RETURNING yields a row only when the row was inserted or updated. The update runs only with
// takeOver and a different holder, so no row means either the same holder or another holder
// without takeOver; the SELECT below tells them apart.
SiteStore::CheckOut StoreCheckOuts::checkOut(const QString &site, const QString &holder, bool takeOver)
{
    m_store.m_lastError.clear();
    m_store.m_lastSqlState.clear();
    SiteStore::CheckOut result;
    const QString what = QStringLiteral("The site was not checked out");
    // A free site is taken; a site held by another is taken over only when
    // asked (an UPDATE, which the audit trail records as a take-over); the
    // same holder again changes nothing.
    const auto taken = m_store.m_db.exec(QStringLiteral("INSERT INTO linnet.checkout (site_id, holder) VALUES ($1, $2) "
                                                        "ON CONFLICT (site_id) DO UPDATE SET holder = excluded.holder "
                                                        "WHERE $3::boolean AND checkout.holder <> excluded.holder "
                                                        "RETURNING holder, since"),
                                         {site, holder, takeOver});
    if (!taken) {
        m_store.failed(what);
        return result;
    }
    if (!taken->rows.isEmpty()) {
        result.outcome = SiteStore::CheckOutOutcome::Granted;
        result.holder = text(taken->rows.first()[0]);
        result.since = fromServer(taken->rows.first()[1]);
        return result;
    }
    const auto held =
        m_store.m_db.exec(QStringLiteral("SELECT holder, since FROM linnet.checkout WHERE site_id = $1"), {site});
    // A successful SELECT with no row means the check-out was removed between the two statements,
    // so the whole attempt starts again.
    if (!held || held->rows.isEmpty()) {
        // Released between the two statements: try once more.
        if (held)
            return checkOut(site, holder, takeOver);
        m_store.failed(what);
        return result;
    }
    result.holder = text(held->rows.first()[0]);
    result.since = fromServer(held->rows.first()[1]);
    // The same holder gets Granted with its original since, because the upsert changed nothing.
    result.outcome =
        result.holder == holder ? SiteStore::CheckOutOutcome::Granted : SiteStore::CheckOutOutcome::HeldByOther;
    return result;
}

// The holder condition means a call for a site held by another deletes nothing and still returns
// true, as does one for a free site.
bool StoreCheckOuts::checkIn(const QString &site, const QString &holder)
{
    m_store.m_lastError.clear();
    m_store.m_lastSqlState.clear();
    if (!m_store.m_db.exec(QStringLiteral("DELETE FROM linnet.checkout WHERE site_id = $1 AND holder = $2"),
                           {site, holder}))
        return m_store.failed(QStringLiteral("The site was not checked in"));
    return true;
}

bool StoreCheckOuts::clearCheckOut(const QString &site)
{
    m_store.m_lastError.clear();
    m_store.m_lastSqlState.clear();
    const QString what = QStringLiteral("The check-out was not cleared");
    const auto cleared = m_store.m_db.exec(QStringLiteral("DELETE FROM linnet.checkout WHERE site_id = $1"), {site});
    if (!cleared)
        return m_store.failed(what);
    // Zero rows deleted means either no check-out or one this login cannot delete; the SELECT
    // tells them apart. A free site, or a failed SELECT, returns true.
    if (cleared->affected == 0) {
        // Row-level security hides another login's check-out from a
        // technician's DELETE; only an administrator clears it.
        const auto still =
            m_store.m_db.exec(QStringLiteral("SELECT holder FROM linnet.checkout WHERE site_id = $1"), {site});
        if (still && !still->rows.isEmpty()) {
            m_store.m_lastError =
                QStringLiteral("%1: %2 holds it, and only an administrator clears another's check-out")
                    .arg(what, text(still->rows.first().first()));
            return false;
        }
    }
    return true;
}

// Returns the site ids sorted, or an empty list when holder has none.
std::optional<QStringList> StoreCheckOuts::checkedOutBy(const QString &holder)
{
    const auto result = m_store.m_db.exec(
        QStringLiteral("SELECT site_id FROM linnet.checkout WHERE holder = $1 ORDER BY site_id"), {holder});
    if (!result) {
        m_store.failed(QStringLiteral("The check-outs could not be read"));
        return std::nullopt;
    }
    QStringList sites;
    for (const QVariantList &row : result->rows)
        sites << text(row[0]);
    return sites;
}
