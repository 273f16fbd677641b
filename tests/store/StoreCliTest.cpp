/*
 * Runs the command-line tool's team-store commands through runCli and checks each run's exit
 * status and output text against a database on the shared PostgreSQL server. The cli() helper puts
 * an --app-dir into a temporary directory in front of every command line, so a settings file
 * written there is read by later runs in the same test. The first test covers "store init": it
 * makes a schema, finds it up to date on a rerun, is refused for a login that does not own the
 * database, and works for an owner that is not a superuser. The second uploads snapshots, then
 * checks report and history in text and JSON and the refusals for absent data, bad dates, a wrong
 * password and no configured store.
 */
#include "Programs.h"
#include "StoreFixture.h"
#include "platform/IniFile.h"
#include "store/StoreCheckOuts.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {

// Adds to the per-test store a private application directory and a helper that runs the tool
// against it.
class StoreCliTest : public StoreFixture {
protected:
    CliRun cli(const QStringList &args)
    {
        // The --app-dir pair always comes before the caller's arguments, so settings the test
        // writes under app/settings.ini are the ones the tool reads.
        return runCli(QStringList{QStringLiteral("--app-dir"), m_app.filePath(QStringLiteral("app"))} + args);
    }
    // Made anew for each test and removed with the fixture, so a store named in one test's
    // settings never reaches another test.
    QTemporaryDir m_app;
};

TEST_F(StoreCliTest, InitMakesTheSchemaThenFindsItUpToDateAndAnotherLoginIsRefused)
{
    // Unlike the fixture's own database, this one gets no schema in SetUp, so init has something
    // to create.
    const QString empty = server().freshDatabase();
    const QString owner = server().conninfo(QStringLiteral("postgres"), empty);
    // Only the start is compared, because the message goes on after the count of applied
    // migrations.
    CliRun run = cli({QStringLiteral("store"), QStringLiteral("init"), owner});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.startsWith(
        QStringLiteral("The team store %1 now has schema %2 (applied 1").arg(owner).arg(StoreSchema::latest())))
        << run.out.toStdString();
    // The rerun adds a password to the URI, and the expected text shows it as eight asterisks, so
    // the tool never echoes a password.
    run = cli({QStringLiteral("store"), QStringLiteral("init"),
               owner + QStringLiteral(" password=") + server().password(QStringLiteral("postgres"))});
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, QStringLiteral("The team store %1 password=******** is up to date (schema %2).\n")
                           .arg(owner)
                           .arg(StoreSchema::latest()));

    // A technician may not make a schema in a database it does not own.
    const QString other = server().freshDatabase();
    run = cli({QStringLiteral("store"), QStringLiteral("init"), server().conninfo(QStringLiteral("tech1"), other)});
    // Status 11 is the same code the later wrong-password and no-store runs give, when the store
    // cannot be used.
    EXPECT_EQ(run.status, 11);
    EXPECT_EQ(run.err, QStringLiteral("The team store %1 was left as it was: permission denied for database %2\n")
                           .arg(server().conninfo(QStringLiteral("tech1"), other), other));
    // The query divides by 1 minus the number of linnet schemas: with none it is 1/1 and succeeds;
    // with one it is 1/0 and fails, so true proves the refused init left nothing behind.
    EXPECT_EQ(
        server().psql(QStringLiteral("SELECT 1/(1 - count(*)) FROM pg_namespace WHERE nspname = 'linnet'"), other),
        true);

    // An owner that is no superuser, as the README sets one up: the audit
    // trail is written by its functions for the logins that may not write it.
    const QString owned = server().freshDatabase();
    // A login with CREATEROLE but no superuser rights is given the new database, so init runs as a
    // plain owner.
    ASSERT_TRUE(server().psql(QStringLiteral("CREATE ROLE owner1 LOGIN CREATEROLE PASSWORD '%1'; "
                                             "ALTER DATABASE %2 OWNER TO owner1;")
                                  .arg(server().password(QStringLiteral("postgres")), owned)))
        << server().error().toStdString();
    run = cli({QStringLiteral("store"), QStringLiteral("init"),
               server().conninfo(QStringLiteral("owner1"), owned) + QStringLiteral(" password=") +
                   server().password(QStringLiteral("postgres"))});
    // From here the store made by owner1 is used as tech1, to show that a login without rights on
    // the audit table still gets its writes recorded.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    SiteStore store;
    ASSERT_TRUE(store.open(server().conninfo(QStringLiteral("tech1"), owned))) << store.lastError().toStdString();
    const auto p = programming(QStringLiteral("X1"));
    ASSERT_TRUE(store.upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p.first)}, {p}))
        << store.lastError().toStdString();
    // The upload and this check-out together are what the audit count below must reflect.
    EXPECT_EQ(StoreCheckOuts(store).checkOut(QStringLiteral("s1"), QStringLiteral("tech1@A")).outcome,
              SiteStore::CheckOutOutcome::Granted);
    PgConnection audit;
    ASSERT_TRUE(audit.connect(server().conninfo(QStringLiteral("office1"), owned)));
    // Four rows for tech1: inserting the site, the programming and the snapshot during the upload,
    // then the check-out, the same four actions the schema test lists.
    EXPECT_EQ(audit.exec(QStringLiteral("SELECT count(*) FROM linnet.audit WHERE db_user = 'tech1'"))
                  ->rows.value(0)
                  .value(0)
                  .toString(),
              QStringLiteral("4"));

    // An unknown store subcommand exits with status 2, and its message names the init usage.
    run = cli({QStringLiteral("store"), QStringLiteral("frobnicate")});
    EXPECT_EQ(run.status, 2);
    EXPECT_TRUE(run.err.contains(QStringLiteral("store init URI"))) << run.err.toStdString();
}

TEST_F(StoreCliTest, ReportAndHistoryAnswerTheOfficeFromTheStoreNamedByOptionOrSettings)
{
    // Builds a four-body programming whose bodies differ between the two calls only in the station
    // text after "C001", so the two programmings differ in that one body.
    const auto office = [](const QString &station1) {
        const QStringList bodies{QStringLiteral("S"), QStringLiteral("X0"), QStringLiteral("C001") + station1,
                                 QStringLiteral("A")};
        return QPair<QByteArray, QByteArray>{SiteHistory::hash(bodies), SiteHistory::pack(bodies)};
    };
    const auto p1 = office(QStringLiteral("Office"));
    const auto p2 = office(QStringLiteral("Lab"));
    // Both North snapshots are Sends, on days 5 and 6; the day-6 one by tech2@l2 is the newest.
    auto n1 = snapshot(QStringLiteral("n-id"), QStringLiteral("Send"), at(5), p1.first);
    auto n2 = snapshot(QStringLiteral("n-id"), QStringLiteral("Send"), at(6), p2.first, QStringLiteral("tech2@l2"));
    // South's only snapshot is a Verify on day 20, taken by the default technician tech1@laptop1.
    auto s1 = snapshot(QStringLiteral("s-id"), QStringLiteral("Verify"), at(20), p1.first);
    n1.siteName = n2.siteName = QStringLiteral("North");
    s1.siteName = QStringLiteral("South");
    ASSERT_TRUE(storeAs(QStringLiteral("tech1"))->upload({n1, n2, s1}, {p1, p2}));
    // The store is given by option here; later runs take it from the settings file instead.
    const QStringList store{QStringLiteral("--store"), conninfo(QStringLiteral("office1"))};

    // With a cut-off of 2026-01-10, South (verified on the 20th) drops out and North (never
    // verified) stays: one header line plus one site row.
    CliRun run = cli(store + QStringList{QStringLiteral("store"), QStringLiteral("report"),
                                         QStringLiteral("--not-verified-since"), QStringLiteral("2026-01-10")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2) << run.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Site   Last Send (UTC)")));
    // simplified() collapses the column padding, leaving the row's fields one space apart: the
    // last Send on day 6 by tech2@l2 and two empty verify columns.
    EXPECT_EQ(lines[1].simplified(), QStringLiteral("North 2026-01-06 12:00 tech2@l2 R3.1 - - n-id"));

    // The settings' store, and the report as JSON.
    ASSERT_TRUE(
        IniFile(m_app.filePath(QStringLiteral("app/settings.ini")))
            .write(QStringLiteral("Linnet Tools"), QStringLiteral("SiteStore"), conninfo(QStringLiteral("office1"))));
    // No --store is given, so the store comes from the settings file just written; under --by
    // tech1, South is listed and North is not.
    run = cli({QStringLiteral("store"), QStringLiteral("report"), QStringLiteral("--json"), QStringLiteral("--by"),
               QStringLiteral("tech1")});
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray sites = QJsonDocument::fromJson(run.out.toUtf8()).object().value(u"sites").toArray();
    ASSERT_EQ(sites.size(), 1) << run.out.toStdString();
    EXPECT_EQ(sites[0].toObject().value(u"name").toString(), QStringLiteral("South"));
    // South has no Send, so its send field is null rather than an object.
    EXPECT_TRUE(sites[0].toObject().value(u"send").isNull());
    EXPECT_EQ(sites[0].toObject().value(u"verify").toObject().value(u"taken").toString(),
              QStringLiteral("2026-01-20T12:00:00Z"));

    // A site's history by its name, and the changes between two of its snapshots.
    run = cli({QStringLiteral("store"), QStringLiteral("history"), QStringLiteral("north"), QStringLiteral("--json")});
    // The site was asked for as "north" and found as "North", so name lookup ignores case in this
    // run.
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(run.out.toUtf8()).object().value(u"snapshots").toArray();
    // The two North snapshots come newest first: entry 0 is tech2's day-6 Send.
    ASSERT_EQ(list.size(), 2) << run.out.toStdString();
    // The store assigns snapshot numbers, so they are read from the JSON rather than assumed.
    const QString newer = QString::number(list[0].toObject().value(u"number").toInteger());
    const QString older = QString::number(list[1].toObject().value(u"number").toInteger());
    EXPECT_EQ(list[0].toObject().value(u"who").toString(), QStringLiteral("tech2@l2"));
    // Asked for by site id instead of name; the output is three lines for the two snapshots.
    run = cli({QStringLiteral("store"), QStringLiteral("history"), QStringLiteral("n-id")});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out.count(QLatin1Char('\n')), 3) << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("2026-01-06 12:00:00   Send       R3.1      Port 1")))
        << run.out.toStdString();
    run = cli({QStringLiteral("store"), QStringLiteral("history"), QStringLiteral("North"), QStringLiteral("--diff"),
               older, newer});
    // The diff exits 1 here, where the two snapshots' programmings differ.
    EXPECT_EQ(run.status, 1) << run.err.toStdString();
    // The lines the local history's --diff prints for these two (short) bodies.
    EXPECT_EQ(run.out, QStringLiteral("Station 0: arch number \"1Off\" \u2192 \"1Lab\"\n"
                                      "Station 0: caller ID \"ice\" \u2192 \"\"\n"));

    // What is not there, and a store that cannot be used.
    const struct {
        // Subcommand and arguments run after "store", with the expected status and the message's
        // start.
        QStringList args;
        int status;
        QString says;
    } refusals[] = {
        {{QStringLiteral("history"), QStringLiteral("West")}, 5, QStringLiteral("The team store has no site West\n")},
        {{QStringLiteral("history"), QStringLiteral("North"), QStringLiteral("--diff"), older, QStringLiteral("999")},
         5,
         QStringLiteral("The team store has no snapshot 999 of North.\n")},
        {{QStringLiteral("report"), QStringLiteral("--not-verified-since"), QStringLiteral("10/01/2026")},
         2,
         QStringLiteral("--not-verified-since takes a date as YYYY-MM-DD, not 10/01/2026\n")},
    };
    // Not-found cases end with status 5 and a malformed date with 2; only the message's start is
    // compared.
    for (const auto &r : refusals) {
        run = cli(QStringList{QStringLiteral("store")} + r.args);
        EXPECT_EQ(run.status, r.status) << r.args.join(QLatin1Char(' ')).toStdString();
        EXPECT_TRUE(run.err.startsWith(r.says)) << run.err.toStdString();
    }
    // A wrong password still fails with 11, and the error shows the masked password but never the
    // text "nope".
    run = cli({QStringLiteral("--store"), conninfo(QStringLiteral("office1")) + QStringLiteral(" password=nope"),
               QStringLiteral("store"), QStringLiteral("report")});
    EXPECT_EQ(run.status, 11);
    EXPECT_TRUE(run.err.contains(QStringLiteral("password=********: ")) && !run.err.contains(QStringLiteral("nope")))
        << run.err.toStdString();
    // Clearing SiteStore in the settings leaves no store at all, which the next run reports.
    ASSERT_TRUE(IniFile(m_app.filePath(QStringLiteral("app/settings.ini")))
                    .write(QStringLiteral("Linnet Tools"), QStringLiteral("SiteStore"), QString()));
    run = cli({QStringLiteral("store"), QStringLiteral("report")});
    EXPECT_EQ(run.status, 11);
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("No team store is set: give --store URI"))) << run.err.toStdString();
}

} // namespace
