#pragma once

// A fresh team store per test on the test program's own PostgreSQL server:
// an empty database, its schema made by the superuser as the store's owner.

#include "PgServer.h"
#include "compare/history/SiteHistory.h"
#include "platform/PgConnection.h"
#include "store/SiteStore.h"
#include "store/StoreSchema.h"

#include <QTimeZone>
#include <QUuid>

#include <gtest/gtest.h>

class StoreFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PgServer::shared().ok()) << PgServer::shared().error().toStdString(); }

    void SetUp() override
    {
        m_database = server().freshDatabase();
        ASSERT_FALSE(m_database.isEmpty()) << server().error().toStdString();
        PgConnection owner;
        ASSERT_TRUE(owner.connect(conninfo(QStringLiteral("postgres"))));
        StoreSchema schema;
        ASSERT_TRUE(schema.init(owner)) << schema.lastError().toStdString();
    }

    static PgServer &server() { return PgServer::shared(); }
    QString conninfo(const QString &login) const { return server().conninfo(login, m_database); }

    // A store opened as login.
    std::unique_ptr<SiteStore> storeAs(const QString &login)
    {
        auto store = std::make_unique<SiteStore>();
        EXPECT_TRUE(store->open(conninfo(login))) << store->lastError().toStdString();
        return store;
    }

    // A programming of one record body, packed as the site history keeps it.
    static QPair<QByteArray, QByteArray> programming(const QString &body)
    {
        const QStringList bodies{body};
        return {SiteHistory::hash(bodies), SiteHistory::pack(bodies)};
    }

    static SiteStore::Snapshot snapshot(const QString &site, const QString &direction, const QDateTime &taken,
                                        const QByteArray &hash, const QString &who = QStringLiteral("tech1@laptop1"))
    {
        SiteStore::Snapshot s;
        s.uid = QUuid::createUuid().toString(QUuid::WithoutBraces);
        s.site = site;
        s.siteName = QStringLiteral("Site ") + site;
        s.taken = taken;
        s.direction = direction;
        s.revision = QStringLiteral("R3.1");
        s.link = QStringLiteral("Port 1");
        s.file = QStringLiteral("/home/tech/") + site + QStringLiteral(".mdb");
        s.who = who;
        s.hash = hash;
        return s;
    }

    static QDateTime at(int day, int hour = 12) { return QDateTime(QDate(2026, 1, day), QTime(hour, 0), Qt::UTC); }

    // One value of a statement run as the superuser.
    QString scalar(const QString &sql, const QVariantList &params = {})
    {
        PgConnection db;
        if (!db.connect(conninfo(QStringLiteral("postgres"))))
            return QStringLiteral("<no connection>");
        const auto result = db.exec(sql, params);
        if (!result)
            return QStringLiteral("<") + db.lastError().message + QLatin1Char('>');
        return result->rows.value(0).value(0).toString();
    }

    QString m_database;
};
