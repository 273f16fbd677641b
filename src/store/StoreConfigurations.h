#pragma once

#include "store/SiteStore.h"

#include <optional>

// The latest configuration file of each site in the team store, saved against
// the version it was based on. Works over an open SiteStore's connection; a
// failure is the store's lastError().
class StoreConfigurations {
public:
    explicit StoreConfigurations(SiteStore &store) : m_store(store) {}

    // The latest configuration of a site; nothing when the site has none or it
    // could not be read (lastError() says which: "" for none).
    std::optional<SiteStore::Configuration> configuration(const QString &site);
    // Stores content as the site's configuration when the store still holds
    // version basedOn (0: the site has none yet); otherwise Conflict, with who
    // saved the version it holds and when.
    SiteStore::SaveResult saveConfiguration(const SiteStore::Configuration &configuration, int basedOn);

private:
    SiteStore &m_store;
};
