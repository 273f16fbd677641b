/*
 * Runs SiteStore and its check-out and configuration helpers against a live PostgreSQL store set
 * up by StoreFixture. Its helpers make stores logged in as named roles, programming as hash and
 * content pairs, snapshots at given times, and raw SQL queries. The tests cover uploads that are
 * stored once and whole or not at all, and recovery after the server is stopped. They also cover
 * site listing and report filters, clear connection errors within a time limit, versioned
 * configuration saves that refuse stale bases even under concurrent processes, and check-outs with
 * take-over and an audit trail.
 */
#include "StoreFixture.h"

#include "TempAppFolder.h"
#include "store/StoreCheckOuts.h"
#include "store/StoreConfigurations.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

namespace {

using SiteStoreTest = StoreFixture;

// Keeps the given order, so comparing with an expected list checks both which snapshots came back
// and how history ordered them.
QStringList uids(const QList<SiteStore::Snapshot> &snapshots)
{
    QStringList found;
    for (const auto &s : snapshots)
        found << s.uid;
    return found;
}

TEST_F(SiteStoreTest, AnUploadStoresEachSnapshotOnceHoweverOftenItIsSent)
{
    auto store = storeAs(QStringLiteral("tech1"));
    const auto p1 = programming(QStringLiteral("X1"));
    const auto p2 = programming(QStringLiteral("X2"));
    const auto send = snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first);
    // Same site and programming as send, but taken at(1, 13), which history places between at(1)
    // and at(2).
    const auto verify = snapshot(QStringLiteral("s1"), QStringLiteral("Verify"), at(1, 13), p1.first);
    ASSERT_TRUE(store->upload({send, verify}, {p1})) << store->lastError().toStdString();
    // Sent again (the laptop did not learn of the commit) with one new
    // snapshot and its programming, from another technician.
    auto receive =
        snapshot(QStringLiteral("s1"), QStringLiteral("Receive"), at(2), p2.first, QStringLiteral("tech2@l2"));
    receive.siteName = QStringLiteral("Renamed site");
    auto tech2 = storeAs(QStringLiteral("tech2"));
    // The resend repeats send and verify in a different order and sends p1 again; none of them may
    // be stored a second time.
    ASSERT_TRUE(tech2->upload({verify, send, receive}, {p1, p2})) << tech2->lastError().toStdString();

    const auto history = store->history(QStringLiteral("s1"));
    ASSERT_TRUE(history);
    // History comes newest first by the time taken, not in upload order.
    EXPECT_EQ(uids(*history), (QStringList{receive.uid, verify.uid, send.uid}));
    const SiteStore::Snapshot &newest = history->first();
    EXPECT_EQ(newest.taken, receive.taken);
    EXPECT_EQ(newest.who, QStringLiteral("tech2@l2"));
    EXPECT_EQ(newest.siteName, QStringLiteral("Renamed site"));
    EXPECT_EQ(newest.hash, p2.first);
    EXPECT_EQ(newest.revision, QStringLiteral("R3.1"));
    // number grows with each insert, so the newest snapshot has a larger one than the oldest.
    EXPECT_GT(newest.number, history->last().number);
    EXPECT_EQ(store->programming(p2.first), p2.second);
    // Programming is kept once per hash although p1 was sent twice. The audit holds one insert per
    // distinct snapshot: three, not the five that were sent.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.programming")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.audit WHERE action = 'insert snapshot'")),
              QStringLiteral("3"));

    // A laptop back from days offline uploads an older snapshot: the site
    // keeps the name of its newest.
    auto old = snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1, 8), p1.first);
    old.siteName = QStringLiteral("Old name");
    // The older snapshot is stored but does not move the site's name, last transfer or last
    // technician back.
    ASSERT_TRUE(store->upload({old}, {}));
    const auto site = store->site(QStringLiteral("s1"));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->name, QStringLiteral("Renamed site"));
    EXPECT_EQ(site->lastTransfer, at(2));
    EXPECT_EQ(site->lastWho, QStringLiteral("tech2@l2"));

    // A Send of a restored snapshot not yet saved names no file: the site
    // keeps its name; a new site made by one goes by what it was given.
    auto untitled = snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(3), p2.first);
    untitled.siteName = untitled.file = QStringLiteral("Untitled");
    auto newSite = untitled;
    newSite.uid = QStringLiteral("untitled-new-site");
    newSite.site = QStringLiteral("s9");
    // s1 already has a name, so Untitled does not replace it; s9 is new and takes Untitled as its
    // name.
    ASSERT_TRUE(store->upload({untitled, newSite}, {})) << store->lastError().toStdString();
    EXPECT_EQ(store->site(QStringLiteral("s1"))->name, QStringLiteral("Renamed site"));
    EXPECT_EQ(store->site(QStringLiteral("s9"))->name, QStringLiteral("Untitled"));
    // An unknown site gives an empty result without setting an error.
    EXPECT_FALSE(store->site(QStringLiteral("nowhere")));
    EXPECT_EQ(store->lastError(), QString());
}

TEST_F(SiteStoreTest, AnUploadThatCannotBeStoredWholeStoresNothing)
{
    auto store = storeAs(QStringLiteral("tech1"));
    const auto p1 = programming(QStringLiteral("X1"));
    const auto p2 = programming(QStringLiteral("X2"));
    // The second snapshot names a programming neither the batch nor the store holds.
    EXPECT_FALSE(store->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first),
                                snapshot(QStringLiteral("s2"), QStringLiteral("Send"), at(1), p2.first)},
                               {p1}));
    // 23503 is PostgreSQL's foreign key violation, raised by the second snapshot's missing
    // programming; the message passes on the server's own text.
    EXPECT_EQ(store->lastSqlState(), QStringLiteral("23503"));
    EXPECT_TRUE(store->lastError().startsWith(QStringLiteral("The snapshots were not uploaded: the team store refused "
                                                             "it: insert or update on table \"snapshot\"")))
        << store->lastError().toStdString();
    // A programming whose content is not what its hash says.
    EXPECT_FALSE(store->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first)},
                               {{p1.first, p2.second}}));
    // A programming whose content does not match its hash is refused with a message naming that
    // hash.
    EXPECT_EQ(store->lastError(), QStringLiteral("The snapshots were not uploaded: the programming %1 does not match "
                                                 "its hash")
                                      .arg(QString::fromLatin1(p1.first)));
    // All three tables stay empty: the first snapshot and p1 of the failed batch went back with
    // the rest.
    for (const char *table : {"site", "programming", "snapshot"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.") + QLatin1String(table)), QStringLiteral("0"))
            << table;
    // The connection is still good for the next upload.
    EXPECT_TRUE(store->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first)}, {p1}));
}

TEST_F(SiteStoreTest, AnUploadRefusedByAStoppedServerIsStoredOnceWhenItIsBack)
{
    const auto p1 = programming(QStringLiteral("X1"));
    const auto p2 = programming(QStringLiteral("X2"));
    const auto first = snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first);
    const auto second = snapshot(QStringLiteral("s1"), QStringLiteral("Verify"), at(2), p2.first);
    {
        auto store = storeAs(QStringLiteral("tech1"));
        ASSERT_TRUE(store->upload({first}, {p1}));
        // Stopping the server drops this store's connection, so the next upload cannot reach it.
        ASSERT_TRUE(server().stop());
        EXPECT_FALSE(store->upload({first, second}, {p1, p2}));
        EXPECT_TRUE(store->lastError().startsWith(
            QStringLiteral("The snapshots were not uploaded: the team store cannot be reached: ")))
            << store->lastError().toStdString();
        // A store that cannot be reached leaves no SQL state, unlike a refusal by the server.
        EXPECT_EQ(store->lastSqlState(), QString());
        ASSERT_TRUE(server().start()) << server().error().toStdString();
    }
    // A fresh store on the restarted server resends both snapshots, and first, stored before the
    // stop, still appears only once.
    auto store = storeAs(QStringLiteral("tech1"));
    ASSERT_TRUE(store->upload({first, second}, {p1, p2})) << store->lastError().toStdString();
    // value_or turns a failed history into an empty list, so the comparison reports it instead of
    // dereferencing nothing.
    EXPECT_EQ(uids(store->history(QStringLiteral("s1")).value_or(QList<SiteStore::Snapshot>{})),
              (QStringList{second.uid, first.uid}));
}

TEST_F(SiteStoreTest, SitesAreListedByNameAndFilteredByNameWhoAndLastTransfer)
{
    auto store = storeAs(QStringLiteral("tech1"));
    const auto p = programming(QStringLiteral("X1"));
    auto a = snapshot(QStringLiteral("a"), QStringLiteral("Send"), at(5), p.first, QStringLiteral("tech1@l1"));
    auto b = snapshot(QStringLiteral("b"), QStringLiteral("Send"), at(10), p.first, QStringLiteral("tech2@l2"));
    auto c = snapshot(QStringLiteral("c"), QStringLiteral("Verify"), at(20), p.first, QStringLiteral("tech1@l1"));
    a.siteName = QStringLiteral("Zoo north");
    b.siteName = QStringLiteral("airport");
    c.siteName = QStringLiteral("Harbour 100%_");
    ASSERT_TRUE(store->upload({a, b, c}, {p}));
    // Joins the ids of the listed sites with spaces; a failed listing gives an empty string.
    const auto names = [&](const SiteStore::SiteFilter &filter) {
        QStringList found;
        for (const auto &site : store->sites(filter).value_or(QList<SiteStore::Site>{}))
            found << site.id;
        return found.join(QLatin1Char(' '));
    };
    // Sites are listed by name without regard to case, so airport, Harbour 100%_, Zoo north gives
    // b c a. Filters for name text, who and a day combine. OR finds airport and Zoo north but not
    // Harbour, and TECH1 matches tech1@l1. The day keeps b at(10) and c at(20) but not a at(5),
    // and zoo with tech2 matches nothing.
    const struct {
        SiteStore::SiteFilter filter;
        const char *sites;
    } cases[] = {
        {{}, "b c a"},
        {{QStringLiteral("OR"), {}, {}}, "b a"},
        {{QStringLiteral("%_"), {}, {}}, "c"}, // matched as typed, not as a pattern
        {{{}, QStringLiteral("TECH1"), {}}, "c a"},
        {{{}, {}, QDate(2026, 1, 10)}, "b c"},
        {{QStringLiteral("zoo"), QStringLiteral("tech2"), {}}, ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(names(c.filter), QString::fromUtf8(c.sites));
}

TEST_F(SiteStoreTest, AWrongPasswordOrAnUnreachableStoreIsSaidClearlyWithinFiveSeconds)
{
    QTcpServer silent; // takes connections and never answers
    // Port 0 lets the system choose a free port, read back with serverPort.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
    // The expected message shows the password as eight stars, and the loop checks that the word
    // wrong never appears.
    const struct {
        QString conninfo;
        QString says;
    } cases[] = {
        {conninfo(QStringLiteral("tech1")) + QStringLiteral(" password=wrong"),
         QStringLiteral("Cannot connect to the team store %1: ")
                 .arg(conninfo(QStringLiteral("tech1")) + QStringLiteral(" password=********")) +
             QStringLiteral("connection to server on socket")},
        {QStringLiteral("postgresql://tech1@127.0.0.1:%1/linnet").arg(silent.serverPort()),
         QStringLiteral("Cannot connect to the team store postgresql://tech1@127.0.0.1:%1/linnet: the server did not "
                        "answer within 5 seconds")
             .arg(silent.serverPort())},
    };
    // A new store per case, so no connection carries over from the previous case.
    for (const auto &c : cases) {
        SiteStore store;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(store.open(c.conninfo));
        // 7 seconds leaves a margin over the 5-second limit the silent server runs into.
        EXPECT_LT(timer.elapsed(), 7000);
        EXPECT_TRUE(store.lastError().startsWith(c.says)) << store.lastError().toStdString();
        EXPECT_FALSE(store.lastError().contains(QStringLiteral("wrong")));
    }
}

// Builds a configuration whose name and file name follow from the site id, so s1 is saved as Site
// s1 in s1.mdb.
SiteStore::Configuration configurationOf(const QString &site, const QByteArray &content, const QString &savedBy)
{
    SiteStore::Configuration c;
    c.site = site;
    c.name = QStringLiteral("Site ") + site;
    c.fileName = site + QStringLiteral(".mdb");
    c.content = content;
    c.savedBy = savedBy;
    return c;
}

TEST_F(SiteStoreTest, ASaveBasedOnAVersionTheStoreNoLongerHoldsIsRefusedNamingWhoSavedIt)
{
    auto tech1 = storeAs(QStringLiteral("tech1"));
    auto tech2 = storeAs(QStringLiteral("tech2"));
    EXPECT_FALSE(StoreConfigurations(*tech1).configuration(QStringLiteral("s1")));
    EXPECT_EQ(tech1->lastError(), QString());

    // Seven bytes are given explicitly so the leading NUL is kept; they check that binary content
    // comes back unchanged.
    QByteArray content("\0first\xff", 7);
    // The last argument is the version the save is based on. 0 means the site has no configuration
    // yet, and the save creates version 1.
    auto first = StoreConfigurations(*tech1).saveConfiguration(
        configurationOf(QStringLiteral("s1"), content, QStringLiteral("tech1@A")), 0);
    ASSERT_EQ(first.outcome, SiteStore::SaveOutcome::Saved) << tech1->lastError().toStdString();
    EXPECT_EQ(first.version, 1);
    // The second first save of the site, and a save based on version 1 after
    // the first technician saved version 2.
    auto late = StoreConfigurations(*tech2).saveConfiguration(
        configurationOf(QStringLiteral("s1"), "other", QStringLiteral("tech2@B")), 0);
    // A second save based on 0 finds version 1 already there, so it is refused and names who saved
    // that version.
    EXPECT_EQ(late.outcome, SiteStore::SaveOutcome::Conflict);
    EXPECT_EQ(late.savedBy, QStringLiteral("tech1@A"));
    // Based on the current version 1, the first technician's save makes version 2.
    ASSERT_EQ(StoreConfigurations(*tech1)
                  .saveConfiguration(configurationOf(QStringLiteral("s1"), "second", QStringLiteral("tech1@A")), 1)
                  .version,
              2);
    // Based on version 1, now out of date, the second technician's save is refused and names
    // tech1@A.
    late = StoreConfigurations(*tech2).saveConfiguration(
        configurationOf(QStringLiteral("s1"), "other", QStringLiteral("tech2@B")), 1);
    EXPECT_EQ(late.outcome, SiteStore::SaveOutcome::Conflict);
    EXPECT_EQ(late.savedBy, QStringLiteral("tech1@A"));
    // savedAt is when the winning save was made, within a minute of now.
    EXPECT_LT(qAbs(late.savedAt.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_TRUE(tech2->lastError().contains(QStringLiteral("tech1@A saved it at"))) << tech2->lastError().toStdString();

    const auto held = StoreConfigurations(*tech2).configuration(QStringLiteral("s1"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->content, QByteArray("second"));
    EXPECT_EQ(held->version, 2);
    EXPECT_EQ(held->savedBy, QStringLiteral("tech1@A"));
    EXPECT_EQ(held->fileName, QStringLiteral("s1.mdb"));
    // Based on the version it holds, the second technician's save goes in.
    EXPECT_EQ(StoreConfigurations(*tech2)
                  .saveConfiguration(configurationOf(QStringLiteral("s1"), content, QStringLiteral("tech2@B")), 2)
                  .version,
              3);
    EXPECT_EQ(StoreConfigurations(*tech1).configuration(QStringLiteral("s1"))->content, content);
    // A stored configuration shows on the site's record as hasConfiguration.
    EXPECT_TRUE(tech1->site(QStringLiteral("s1"))->hasConfiguration);

    auto office = storeAs(QStringLiteral("office1"));
    // office1 may not save, so the server refuses with 42501, insufficient privilege, and the
    // outcome is Failed rather than Conflict.
    EXPECT_EQ(StoreConfigurations(*office)
                  .saveConfiguration(configurationOf(QStringLiteral("s1"), "x", QStringLiteral("o@C")), 3)
                  .outcome,
              SiteStore::SaveOutcome::Failed);
    EXPECT_EQ(office->lastSqlState(), QStringLiteral("42501"));
}

TEST_F(SiteStoreTest, TwoProcessesSavingOneSiteAtOnceGetOneSavedAndOneConflict)
{
    // Version 1 exists, so both savers below base their save on it.
    ASSERT_EQ(StoreConfigurations(*storeAs(QStringLiteral("tech1")))
                  .saveConfiguration(configurationOf(QStringLiteral("s1"), "v1", QStringLiteral("tech1@A")), 0)
                  .outcome,
              SiteStore::SaveOutcome::Saved);
    // The owner holds the configuration's row so that both saves are under
    // way and waiting when it lets go.
    PgConnection gate;
    // The gate's open transaction holds the row lock until its commit.
    ASSERT_TRUE(gate.connect(conninfo(QStringLiteral("postgres"))));
    ASSERT_TRUE(gate.begin());
    ASSERT_TRUE(gate.exec(QStringLiteral("SELECT 1 FROM linnet.configuration WHERE site_id = 's1' FOR UPDATE")));
    QProcess savers[2];
    const QString holders[2] = {QStringLiteral("tech1@A"), QStringLiteral("tech2@B")};
    // Each saver gets a connection string, the site, base version 1, who saves, and content that
    // names who saved it.
    for (int i = 0; i < 2; ++i)
        savers[i].start(TempAppFolder::binDir() + QStringLiteral("/store_test_saver"),
                        {conninfo(i == 0 ? QStringLiteral("tech1") : QStringLiteral("tech2")), QStringLiteral("s1"),
                         QStringLiteral("1"), holders[i], QStringLiteral("from ") + holders[i]});
    // Watched from outside the gate's transaction, which would see the
    // server's activity as it was when it first looked.
    PgConnection watch;
    ASSERT_TRUE(watch.connect(conninfo(QStringLiteral("postgres"))));
    const QDeadlineTimer deadline(20000);
    QString waiting;
    // Polls every 20 ms for up to 20 s until both savers wait on a lock, so both are blocked
    // before the gate commits.
    while (!deadline.hasExpired()) {
        waiting = watch
                      .exec(QStringLiteral("SELECT count(*) FROM pg_stat_activity WHERE datname = current_database() "
                                           "AND wait_event_type = 'Lock'"))
                      ->rows.value(0)
                      .value(0)
                      .toString();
        if (waiting == QLatin1String("2"))
            break;
        QThread::msleep(20);
    }
    EXPECT_EQ(waiting, QStringLiteral("2"));
    // Releasing the lock lets one saver write version 2; the other then finds its base out of
    // date.
    ASSERT_TRUE(gate.commit());
    QStringList outcomes;
    for (QProcess &saver : savers) {
        ASSERT_TRUE(saver.waitForFinished(20000));
        outcomes << QString::fromUtf8(saver.readAllStandardOutput()).trimmed();
    }
    // Sorted, a Conflict line comes before a Saved line, so the saver that won ends up last.
    outcomes.sort();
    ASSERT_EQ(outcomes.size(), 2);
    EXPECT_EQ(outcomes[1], QStringLiteral("Saved 2")) << outcomes.join(QLatin1Char('|')).toStdString();
    // The refused one names the other's save.
    const QString winner = outcomes[0].section(QLatin1Char(' '), 1, 1);
    EXPECT_TRUE(outcomes[0] == QStringLiteral("Conflict tech1@A 2") ||
                outcomes[0] == QStringLiteral("Conflict tech2@B 2"))
        << outcomes[0].toStdString();
    EXPECT_EQ(
        scalar(QStringLiteral("SELECT convert_from(content, 'UTF8') || ' ' || version FROM linnet.configuration")),
        QStringLiteral("from ") + winner + QStringLiteral(" 2"));
    // Only the winning save is audited as an update.
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.audit WHERE action = 'update configuration'")),
              QStringLiteral("1"));
}

TEST_F(SiteStoreTest, ACheckedOutSiteIsRefusedToAnotherUnlessTakenOverWhichTheAuditRecords)
{
    const auto p = programming(QStringLiteral("X1"));
    auto tech1 = storeAs(QStringLiteral("tech1"));
    auto tech2 = storeAs(QStringLiteral("tech2"));
    // Gives the store site s1 by uploading one snapshot for it.
    ASSERT_TRUE(tech1->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p.first)}, {p}));
    const QString a = QStringLiteral("tech1@A"), b = QStringLiteral("tech2@B");

    const SiteStore::CheckOut first = StoreCheckOuts(*tech1).checkOut(QStringLiteral("s1"), a);
    ASSERT_EQ(first.outcome, SiteStore::CheckOutOutcome::Granted) << tech1->lastError().toStdString();
    // Lets the clock move, so a renewed check-out that reset its time would show a later since.
    QThread::msleep(20);
    // The same holder again (the tool that crashed holding it) keeps it, since then.
    const SiteStore::CheckOut again = StoreCheckOuts(*tech1).checkOut(QStringLiteral("s1"), a);
    EXPECT_EQ(again.outcome, SiteStore::CheckOutOutcome::Granted);
    EXPECT_EQ(again.since, first.since);

    const SiteStore::CheckOut refused = StoreCheckOuts(*tech2).checkOut(QStringLiteral("s1"), b);
    EXPECT_EQ(refused.outcome, SiteStore::CheckOutOutcome::HeldByOther);
    EXPECT_EQ(refused.holder, a);
    EXPECT_EQ(refused.since, first.since);
    // The site's record names the current holder.
    EXPECT_EQ(tech2->site(QStringLiteral("s1"))->checkedOutBy, a);
    // Checking in someone else's check-out does nothing.
    EXPECT_TRUE(StoreCheckOuts(*tech2).checkIn(QStringLiteral("s1"), a));
    EXPECT_EQ(StoreCheckOuts(*tech2).checkedOutBy(a), QStringList{QStringLiteral("s1")});

    // The third argument asks to take over: the check-out passes to b with a new since, and the
    // take-over is audited.
    const SiteStore::CheckOut taken = StoreCheckOuts(*tech2).checkOut(QStringLiteral("s1"), b, true);
    EXPECT_EQ(taken.outcome, SiteStore::CheckOutOutcome::Granted);
    EXPECT_EQ(taken.holder, b);
    EXPECT_GT(taken.since, first.since);
    EXPECT_EQ(StoreCheckOuts(*tech1).checkedOutBy(a), QStringList());
    EXPECT_EQ(StoreCheckOuts(*tech1).checkedOutBy(b), QStringList{QStringLiteral("s1")});
    // The detail goes on with the former since; cutting it at " (since" keeps the compared part
    // free of the time.
    EXPECT_EQ(scalar(QStringLiteral("SELECT db_user || ': ' || detail FROM linnet.audit WHERE action = 'take over'"))
                  .section(QStringLiteral(" (since"), 0, 0),
              QStringLiteral("tech2: tech2@B took it from tech1@A"));

    // A stale check-out: a technician may not clear another's, an administrator may.
    EXPECT_FALSE(StoreCheckOuts(*tech1).clearCheckOut(QStringLiteral("s1")));
    EXPECT_EQ(tech1->lastError(), QStringLiteral("The check-out was not cleared: tech2@B holds it, and only an "
                                                 "administrator clears another's check-out"));
    // admin1 may clear the check-out tech2@B holds, after which a can check out again.
    EXPECT_TRUE(StoreCheckOuts(*storeAs(QStringLiteral("admin1"))).clearCheckOut(QStringLiteral("s1")));
    EXPECT_EQ(StoreCheckOuts(*tech1).checkOut(QStringLiteral("s1"), a).outcome, SiteStore::CheckOutOutcome::Granted);
    EXPECT_TRUE(StoreCheckOuts(*tech1).checkIn(QStringLiteral("s1"), a));
    EXPECT_EQ(tech1->site(QStringLiteral("s1"))->checkedOutBy, QString());
    // Clearing is not among these actions. Ordered by number, the audit lists each check out, take
    // over and check in in turn.
    EXPECT_EQ(scalar(QStringLiteral("SELECT string_agg(action, ', ' ORDER BY number) FROM linnet.audit WHERE action "
                                    "IN ('check out', 'take over', 'check in')")),
              QStringLiteral("check out, take over, check in, check out, check in"));
}

TEST_F(SiteStoreTest, TheReportGivesEachSitesLastSendReceiveAndVerifyFilteredAsAsked)
{
    auto store = storeAs(QStringLiteral("tech1"));
    const auto p = programming(QStringLiteral("X1"));
    // Names are Site plus the id in capitals, so the filter text site b shows matching without
    // regard to case.
    const auto snap = [&](const char *site, const char *direction, int day, const char *who, const char *revision) {
        auto s =
            snapshot(QString::fromUtf8(site), QString::fromUtf8(direction), at(day), p.first, QString::fromUtf8(who));
        s.siteName = QStringLiteral("Site ") + QString::fromUtf8(site).toUpper();
        s.revision = QString::fromUtf8(revision);
        return s;
    };
    ASSERT_TRUE(store->upload({snap("a", "Send", 5, "tech1@l1", "R1"), snap("a", "Verify", 6, "tech1@l1", "R1"),
                               snap("b", "Receive", 10, "tech2@l2", "R2"), snap("c", "Send", 2, "tech2@l2", "R1"),
                               snap("c", "Verify", 20, "tech1@l1", "R2"), snap("c", "Send", 21, "tech2@l2", "R3")},
                              {p}));
    // Expects every report to succeed, and joins its site ids with spaces.
    const auto sites = [&](const SiteStore::ReportFilter &filter) {
        QStringList found;
        const auto rows = store->report(filter);
        EXPECT_TRUE(rows) << store->lastError().toStdString();
        for (const auto &row : rows.value_or(QList<SiteStore::ReportRow>{}))
            found << row.site;
        return found.join(QLatin1Char(' '));
    };
    // A report filter is a day, a site and a who. The day keeps sites verified before it or never:
    // a at(6) and b for the tenth, but not c verified at(20); for the first only the
    // never-verified b. The site text matches id or name but not who. The who text matches whoever
    // made any of the last send, receive and verify: b and c for tech2, a and c for @l1.
    const struct {
        SiteStore::ReportFilter filter;
        const char *sites;
    } cases[] = {
        {{}, "a b c"},
        {{QDate(2026, 1, 10), {}, {}}, "a b"}, // verified before the day, or never
        {{QDate(2026, 1, 1), {}, {}}, "b"},
        {{{}, QStringLiteral("c"), {}}, "c"},       // the id
        {{{}, QStringLiteral("site b"), {}}, "b"},  // the name, any case
        {{{}, QStringLiteral("TECH2"), {}}, ""},    // --site is not who
        {{{}, {}, QStringLiteral("tech2")}, "b c"}, // who made any of the last three
        {{{}, {}, QStringLiteral("@l1")}, "a c"},
        {{QDate(2026, 1, 10), {}, QStringLiteral("tech2")}, "b"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(sites(c.filter), QString::fromUtf8(c.sites));

    const auto rows = store->report({{}, QStringLiteral("c"), {}});
    ASSERT_TRUE(rows && rows->size() == 1);
    const SiteStore::ReportRow &c = rows->first();
    EXPECT_EQ(c.name, QStringLiteral("Site C"));
    // c was sent at(2) and at(21); the report gives the later send with its technician and
    // revision.
    EXPECT_EQ(c.lastSend, at(21));
    EXPECT_EQ(c.sendBy, QStringLiteral("tech2@l2"));
    EXPECT_EQ(c.sendRevision, QStringLiteral("R3"));
    // With no Receive, the time is invalid and the who is empty.
    EXPECT_FALSE(c.lastReceive.isValid());
    EXPECT_EQ(c.receiveBy, QString());
    EXPECT_EQ(c.lastVerify, at(20));
    EXPECT_EQ(c.verifyRevision, QStringLiteral("R2"));
}

} // namespace
