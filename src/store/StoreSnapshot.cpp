/*
 * Copies a snapshot's fields between the local history's record and the team store's record, one
 * by one. The store's record adds a uid and a site name. toLocal drops both and leaves the local
 * number unset.
 */
#include "store/StoreSnapshot.h"

#include <QFileInfo>

SiteStore::Snapshot StoreSnapshot::fromLocal(const QString &uid, const SiteHistory::Snapshot &local)
{
    SiteStore::Snapshot out;
    out.uid = uid;
    out.site = local.site;
    // completeBaseName cuts only the last suffix, so "C:/sites/Mill.v2.lnt" gives "Mill.v2". A
    // path without a base name keeps the whole file string.
    out.siteName = QFileInfo(local.file).completeBaseName();
    if (out.siteName.isEmpty())
        out.siteName = local.file;
    out.taken = local.taken;
    out.direction = local.direction;
    out.revision = local.revision;
    out.link = local.link;
    out.file = local.file;
    out.who = local.who;
    out.hash = local.hash;
    return out;
}

SiteHistory::Snapshot StoreSnapshot::toLocal(const SiteStore::Snapshot &stored)
{
    SiteHistory::Snapshot out;
    out.site = stored.site;
    out.taken = stored.taken;
    out.direction = stored.direction;
    out.revision = stored.revision;
    out.link = stored.link;
    out.file = stored.file;
    out.who = stored.who;
    out.hash = stored.hash;
    return out;
}
