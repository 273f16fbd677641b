/*
 * Tests the team store's schema and the rules the server enforces, each on the fixture's database,
 * whose schema SetUp has already made as the superuser. One test checks that init is repeatable
 * and versioned: a second init applies nothing, open refuses a database without the schema or with
 * a migration newer than the tool knows, and an older tool's init refuses too. One runs raw SQL as
 * each login and checks the SQL state of every refusal and the row count of every permitted
 * statement. The last writes rows with forged author columns and checks that the server replaced
 * them and logged each write in the audit table.
 */
#include "StoreFixture.h"

#include "store/StoreCheckOuts.h"

namespace {

using StoreSchemaTest = StoreFixture;

TEST_F(StoreSchemaTest, InitMakesTheSchemaOnceAndOpenRefusesAStoreOfAnotherSchema)
{
    PgConnection owner;
    ASSERT_TRUE(owner.connect(conninfo(QStringLiteral("postgres"))));
    // SetUp already ran init, so this second one must find every migration applied.
    StoreSchema again;
    ASSERT_TRUE(again.init(owner)) << again.lastError().toStdString();
    EXPECT_TRUE(again.applied().isEmpty());
    EXPECT_EQ(scalar(QStringLiteral("SELECT max(number) FROM linnet.linnet_migration")),
              QString::number(StoreSchema::latest()));

    // A database without the schema, and one of a newer tool.
    const QString empty = server().freshDatabase();
    SiteStore store;
    // A database without the schema is refused, and the message points the user at the CLI's init
    // command.
    EXPECT_FALSE(store.open(server().conninfo(QStringLiteral("tech1"), empty)));
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("holds no team store"))) << store.lastError().toStdString();
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("linnet-cli store init")));

    // A migration numbered above any the tool knows stands for a store made by a newer tool.
    ASSERT_TRUE(owner.exec(QStringLiteral("INSERT INTO linnet.linnet_migration (number, name) VALUES (999, 'x')")));
    EXPECT_FALSE(store.open(conninfo(QStringLiteral("tech1"))));
    EXPECT_TRUE(store.lastError().contains(QStringLiteral("newer schema (999)"))) << store.lastError().toStdString();
    StoreSchema older;
    EXPECT_FALSE(older.init(owner));
    EXPECT_TRUE(older.lastError().contains(QStringLiteral("update the tool")));
    // The failed init added no rows: the known migrations plus the one 999 row, so with three
    // known migrations the count is 4.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.linnet_migration")),
              QString::number(StoreSchema::migrations().size() + 1));
}

TEST_F(StoreSchemaTest, EachRoleMayDoOnlyWhatItIsGrantedWhateverSqlItWrites)
{
    const auto p = programming(QStringLiteral("X1"));
    {
        // The braces end tech1's store once the site is uploaded and checked out, before the raw
        // statements run.
        auto tech1 = storeAs(QStringLiteral("tech1"));
        ASSERT_TRUE(tech1->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p.first)}, {p}))
            << tech1->lastError().toStdString();
        ASSERT_EQ(StoreCheckOuts(*tech1).checkOut(QStringLiteral("s1"), QStringLiteral("tech1@laptop1")).outcome,
                  SiteStore::CheckOutOutcome::Granted);
    }
    // PostgreSQL's SQLSTATE for insufficient privilege.
    const QString denied = QStringLiteral("42501");
    const struct {
        const char *login;
        const char *sql;
        QString state; // "" when allowed
        // -1 means the row count is not checked.
        int affected = -1;
    } cases[] = {
        {"office1", "SELECT count(*) FROM linnet.snapshot", ""},
        {"office1", "INSERT INTO linnet.site (id, name) VALUES ('s2', 'Two')", denied},
        {"office1", "UPDATE linnet.checkout SET holder = 'office1@desk'", denied},
        {"tech1", "DELETE FROM linnet.snapshot", denied},
        {"tech1", "UPDATE linnet.snapshot SET who = 'someone else'", denied},
        {"tech1", "TRUNCATE linnet.snapshot", denied},
        {"tech1", "DELETE FROM linnet.programming", denied},
        {"tech1", "UPDATE linnet.programming SET bodies = ''", denied},
        {"tech1", "DELETE FROM linnet.audit", denied},
        {"tech1", "UPDATE linnet.audit SET detail = ''", denied},
        {"tech1", "INSERT INTO linnet.audit (action) VALUES ('forged')", denied},
        {"tech1", "UPDATE linnet.site SET created_by = 'admin1'", denied},
        {"tech1", "ALTER TABLE linnet.audit DISABLE TRIGGER ALL", denied},
        {"tech1", "DROP TABLE linnet.audit", denied},
        {"tech1", "CREATE TABLE linnet.mine (x int)", denied},
        {"tech1", "UPDATE linnet.site SET name = 'Renamed'", "", 1},
        // Another technician's check-out is out of reach of a DELETE.
        {"tech2", "DELETE FROM linnet.checkout", "", 0},
        {"admin1", "DELETE FROM linnet.audit", denied},
        {"admin1", "DELETE FROM linnet.checkout", "", 1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.login) + ": " + c.sql);
        PgConnection db;
        // Each statement gets its own connection as the case's login, so nothing one case does
        // carries over to the next.
        ASSERT_TRUE(db.connect(conninfo(QString::fromUtf8(c.login))));
        const auto result = db.exec(QString::fromUtf8(c.sql));
        // A result is expected exactly when the case expects no SQL state.
        EXPECT_EQ(result.has_value(), c.state.isEmpty()) << db.lastError().message.toStdString();
        EXPECT_EQ(db.lastError().sqlState, c.state);
        if (result && c.affected >= 0) {
            EXPECT_EQ(result->affected, c.affected);
        }
    }
    // After every case, the one uploaded snapshot is still there, and the forged audit row was
    // never written.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.snapshot")), QStringLiteral("1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.audit WHERE action = 'forged'")), QStringLiteral("0"));

    // The store says the server's refusal in words.
    auto office = storeAs(QStringLiteral("office1"));
    // office1 may read but not write, and the upload is stopped at the programming table, as the
    // message below says.
    EXPECT_FALSE(office->upload({snapshot(QStringLiteral("s3"), QStringLiteral("Send"), at(2), p.first)}, {p}));
    EXPECT_EQ(office->lastSqlState(), denied);
    EXPECT_EQ(office->lastError(), QStringLiteral("The snapshots were not uploaded: the team store refused it (your "
                                                  "login's role does not allow it): permission denied for table "
                                                  "programming"));
}

TEST_F(StoreSchemaTest, TheServerNotTheClientSaysWhoWroteARowAndTheAuditTrailNamesEveryWrite)
{
    const auto p = programming(QStringLiteral("X1"));
    PgConnection db;
    // The third argument reappears in each audit row's host column, followed by " local".
    ASSERT_TRUE(db.connect(conninfo(QStringLiteral("tech1")), 5, QStringLiteral("linnet tech1@laptop1")));
    // created_by claims admin1, but the check below finds tech1, the login that ran the insert.
    ASSERT_TRUE(
        db.exec(QStringLiteral("INSERT INTO linnet.site (id, name, created_by) VALUES ('s1', 'One', 'admin1')")))
        << db.lastError().message.toStdString();
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO linnet.programming VALUES ($1, $2)"),
                        {QString::fromLatin1(p.first), p.second}));
    // uploaded_by and uploaded_at are forged as admin1 and the year 2000; the server stores tech1
    // and a time within the last hour.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO linnet.snapshot (uid, site_id, taken_at, direction, hash, "
                                       "uploaded_by, uploaded_at) VALUES ('u1', 's1', now(), 'Send', $1, 'admin1', "
                                       "'2000-01-01')"),
                        {QString::fromLatin1(p.first)}));
    // The forged tech2 and 2000 become tech1 and a time after 2001.
    ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO linnet.checkout (site_id, holder, db_user, since) VALUES "
                                       "('s1', 'tech1@laptop1', 'tech2', '2000-01-01')")));
    EXPECT_EQ(scalar(QStringLiteral("SELECT created_by FROM linnet.site")), QStringLiteral("tech1"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT uploaded_by || ' ' || (uploaded_at > now() - interval '1 hour') FROM "
                                    "linnet.snapshot")),
              QStringLiteral("tech1 true"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT db_user || ' ' || (since > '2001-01-01') FROM linnet.checkout")),
              QStringLiteral("tech1 true"));
    // concat_ws skips nulls, so the programming row, which has no site, shows three fields instead
    // of four.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(concat_ws('|', db_user, action, site_id, host), ', ' ORDER BY "
                                    "number) FROM linnet.audit")),
              QStringLiteral("tech1|insert site|s1|linnet tech1@laptop1 local, "
                             "tech1|insert programming|linnet tech1@laptop1 local, "
                             "tech1|insert snapshot|s1|linnet tech1@laptop1 local, "
                             "tech1|check out|s1|linnet tech1@laptop1 local"));
}

} // namespace
