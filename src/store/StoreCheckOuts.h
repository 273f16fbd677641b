#pragma once

#include "store/SiteStore.h"

#include <QStringList>

#include <optional>

// Who has a site of the team store checked out. Works over an open SiteStore's
// connection; a failure is the store's lastError().
class StoreCheckOuts {
public:
    explicit StoreCheckOuts(SiteStore &store) : m_store(store) {}

    // Checks the site out to holder; an existing check-out of another holder is
    // HeldByOther unless takeOver (the take-over is in the audit trail). The
    // same holder checking out again keeps its check-out.
    SiteStore::CheckOut checkOut(const QString &site, const QString &holder, bool takeOver = false);
    // Releases holder's check-out (nothing when another holds it).
    bool checkIn(const QString &site, const QString &holder);
    // Clears the site's check-out whoever holds it: an administrator's
    // remedy for a stale one. A technician's login is refused by the server
    // for another login's check-out.
    bool clearCheckOut(const QString &site);
    // The sites holder has checked out.
    std::optional<QStringList> checkedOutBy(const QString &holder);

private:
    SiteStore &m_store;
};
