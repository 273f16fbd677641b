#pragma once

#include <QList>
#include <QString>

#include <optional>

class PgConnection;

// The team store's schema in PostgreSQL schema "linnet", made and upgraded by
// numbered migrations (data/store/NNN-name.sql, compiled in). The store keeps
// the numbers applied in linnet.linnet_migration, so init() applies only the
// newer ones, all in one transaction: a failure leaves the store as it was.
// Run by the login that is to own the schema (its administrator); the roles
// linnet_technician, linnet_office and linnet_admin are made when missing.
class StoreSchema {
public:
    struct Migration {
        int number = 0;
        QString name; // the file's name, "001-store.sql"
        QString sql;
    };
    // Every migration this tool has, in order.
    static QList<Migration> migrations();
    // The number of the newest one: the schema this tool expects.
    static int latest();

    // Creates or upgrades the schema; false with the reason in lastError().
    // A store whose schema is newer than this tool's is refused.
    bool init(PgConnection &db);
    // The numbers init() applied (none when the store was up to date).
    const QList<int> &applied() const { return m_applied; }
    const QString &lastError() const { return m_lastError; }

    // The schema's number in the store: 0 when it has none; nothing, with the
    // reason in error, when it cannot be read.
    static std::optional<int> version(PgConnection &db, QString *error);

private:
    bool fail(PgConnection &db, const QString &what);

    QList<int> m_applied;
    QString m_lastError;
};
