/*
 * Reads, writes and tests the team store's connection string. It is read through SiteSnapshots'
 * setting and written to the same settings.ini section and key. Both write() and probe() first
 * pass the string through refusal(). probe() connects and then checks the schema's version, the
 * login's linnet roles and the number of sites, in that order. It stops with connected false at
 * the first finding that makes the store unusable.
 */
#include "store/StoreSetting.h"

#include "compare/history/SiteSnapshots.h"
#include "core/AppPaths.h"
#include "platform/IniFile.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreSchema.h"

using namespace Qt::StringLiterals;

QString StoreSetting::read(const AppPaths &paths)
{
    return SiteSnapshots::storeSetting(paths);
}

QString StoreSetting::refusal(const QString &conninfo)
{
    const QString text = conninfo.trimmed();
    // withoutPassword() changes a string only when it holds a password, so any difference means
    // one is present.
    if (PgConnection::withoutPassword(text) != text)
        return u"The connection string holds a password, and settings.ini is no place for one. Leave it out and "
               "put it in ~/.pgpass (one line: host:port:database:user:password, the file readable by you "
               "only), or in the file PGPASSFILE names."_s;
    return {};
}

bool StoreSetting::write(const AppPaths &paths, const QString &conninfo, QString *error)
{
    if (const QString why = refusal(conninfo); !why.isEmpty()) {
        if (error)
            *error = why;
        return false;
    }
    // The trimmed string is written; an empty one clears the store, and the tool then works
    // without it.
    if (!IniFile(paths.IniFilePath()).write(SiteSnapshots::kSection, SiteSnapshots::kStoreKey, conninfo.trimmed())) {
        if (error)
            *error = u"The setting could not be written to "_s + paths.IniFilePath() + u"."_s;
        return false;
    }
    return true;
}

QString StoreSetting::applicationName()
{
    // Ends with the holder's name, so the server's sessions show whose tool each one is.
    return u"linnet-tool "_s + SiteStore::holderName();
}

StoreSetting::Probe StoreSetting::probe(const QString &conninfo, int timeoutSeconds)
{
    Probe out;
    const QString text = conninfo.trimmed();
    if (text.isEmpty()) {
        out.text = u"No team store is set: the tool keeps its history on this computer only."_s;
        return out;
    }
    if (const QString why = refusal(text); !why.isEmpty()) {
        out.text = why;
        return out;
    }
    PgConnection db;
    // The message names the store without its password.
    if (!db.connect(text, timeoutSeconds, applicationName())) {
        out.text =
            u"No connection to %1:\n%2"_s.arg(PgConnection::withoutPassword(text), db.lastError().message.trimmed());
        return out;
    }
    // Set now and reset below wherever the store turns out unusable.
    out.connected = true;
    const auto who = db.exec(u"SELECT current_user, current_database()"_s);
    // When the query fails, user and database stay empty and the probe still goes on.
    const QString user = who && !who->rows.isEmpty() ? who->rows.first().value(0).toString() : QString();
    const QString database = who && !who->rows.isEmpty() ? who->rows.first().value(1).toString() : QString();
    const auto roles = db.exec(
        u"SELECT r.rolname FROM pg_roles r WHERE r.rolname IN ('linnet_admin', 'linnet_office', 'linnet_technician') "
        "AND pg_has_role(current_user, r.oid, 'MEMBER') ORDER BY r.rolname"_s);
    QStringList roleNames;
    if (roles)
        for (const QVariantList &row : roles->rows)
            roleNames << row.value(0).toString();
    QStringList lines{u"Connected to %1 as %2."_s.arg(database, user)};
    QString error;
    const std::optional<int> version = StoreSchema::version(db, &error);
    // No schema version, or one that cannot be read, makes the store unusable.
    if (!version || *version == 0) {
        out.connected = false;
        lines << (version ? u"This database holds no team store. Its administrator makes one with: linnet-cli "
                            "store init"_s
                          : u"The store's schema cannot be read: "_s + error.trimmed());
        out.text = lines.join(u'\n');
        return out;
    }
    lines << u"Schema version %1."_s.arg(*version);
    // A version mismatch is only reported, and connected stays true. A store at 3 with a tool
    // needing 4 gets the upgrade hint; a store at 5 gets "update the tool".
    if (*version != StoreSchema::latest())
        lines << u"This tool needs schema version %1: %2"_s.arg(StoreSchema::latest())
                     .arg(*version < StoreSchema::latest()
                              ? u"its administrator upgrades it with linnet-cli store init"_s
                              : u"update the tool"_s);
    // A failed role query also leaves roleNames empty, so it is refused the same way.
    if (roleNames.isEmpty()) {
        out.connected = false;
        lines << u"%1 has none of the roles linnet_technician, linnet_office, linnet_admin: ask the store's "
                 "administrator to grant one."_s.arg(user);
        out.text = lines.join(u'\n');
        return out;
    }
    lines << u"Role: %1."_s.arg(roleNames.join(u", "_s));
    const auto sites = db.exec(u"SELECT count(*) FROM linnet.site"_s);
    // A failed count is only reported; connected stays true.
    if (!sites)
        lines << u"The sites cannot be read: "_s + db.lastError().message.trimmed();
    else
        lines << u"%1 site(s)."_s.arg(sites->rows.value(0).value(0).toString());
    out.text = lines.join(u'\n');
    return out;
}
