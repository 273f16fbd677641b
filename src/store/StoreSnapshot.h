#pragma once

#include "compare/history/SiteHistory.h"
#include "store/SiteStore.h"

// A snapshot as the site history keeps it and as the team store keeps it:
// the same fields, the store's with a uid and the site's name besides.
namespace StoreSnapshot {

// The store's record of a local snapshot, under uid. The site goes by its
// configuration file's base name; an unsaved one by "Untitled".
SiteStore::Snapshot fromLocal(const QString &uid, const SiteHistory::Snapshot &local);
// The local record of a store's snapshot (its number is the history's to give).
SiteHistory::Snapshot toLocal(const SiteStore::Snapshot &stored);

} // namespace StoreSnapshot
