#include "StoreFixture.h"

#include <QElapsedTimer>
#include <QTcpServer>

namespace {

using SiteStoreTest = StoreFixture;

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
    const auto verify = snapshot(QStringLiteral("s1"), QStringLiteral("Verify"), at(1, 13), p1.first);
    ASSERT_TRUE(store->upload({send, verify}, {p1})) << store->lastError().toStdString();
    // Sent again (the laptop did not learn of the commit) with one new
    // snapshot and its programming, from another technician.
    auto receive =
        snapshot(QStringLiteral("s1"), QStringLiteral("Receive"), at(2), p2.first, QStringLiteral("tech2@l2"));
    receive.siteName = QStringLiteral("Renamed site");
    auto tech2 = storeAs(QStringLiteral("tech2"));
    ASSERT_TRUE(tech2->upload({verify, send, receive}, {p1, p2})) << tech2->lastError().toStdString();

    const auto history = store->history(QStringLiteral("s1"));
    ASSERT_TRUE(history);
    EXPECT_EQ(uids(*history), (QStringList{receive.uid, verify.uid, send.uid}));
    const SiteStore::Snapshot &newest = history->first();
    EXPECT_EQ(newest.taken, receive.taken);
    EXPECT_EQ(newest.who, QStringLiteral("tech2@l2"));
    EXPECT_EQ(newest.siteName, QStringLiteral("Renamed site"));
    EXPECT_EQ(newest.hash, p2.first);
    EXPECT_EQ(newest.revision, QStringLiteral("R3.1"));
    EXPECT_GT(newest.number, history->last().number);
    EXPECT_EQ(store->programming(p2.first), p2.second);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.programming")), QStringLiteral("2"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.audit WHERE action = 'insert snapshot'")),
              QStringLiteral("3"));

    // A laptop back from days offline uploads an older snapshot: the site
    // keeps the name of its newest.
    auto old = snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1, 8), p1.first);
    old.siteName = QStringLiteral("Old name");
    ASSERT_TRUE(store->upload({old}, {}));
    const auto site = store->site(QStringLiteral("s1"));
    ASSERT_TRUE(site);
    EXPECT_EQ(site->name, QStringLiteral("Renamed site"));
    EXPECT_EQ(site->lastTransfer, at(2));
    EXPECT_EQ(site->lastWho, QStringLiteral("tech2@l2"));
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
    EXPECT_EQ(store->lastSqlState(), QStringLiteral("23503"));
    EXPECT_TRUE(store->lastError().startsWith(QStringLiteral("The snapshots were not uploaded: the team store refused "
                                                             "it: insert or update on table \"snapshot\"")))
        << store->lastError().toStdString();
    // A programming whose content is not what its hash says.
    EXPECT_FALSE(store->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first)},
                               {{p1.first, p2.second}}));
    EXPECT_EQ(store->lastError(), QStringLiteral("The snapshots were not uploaded: the programming %1 does not match "
                                                 "its hash")
                                      .arg(QString::fromLatin1(p1.first)));
    for (const char *table : {"site", "programming", "snapshot"})
        EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM linnet.") + QLatin1String(table)), QStringLiteral("0"))
            << table;
    // The connection is still good for the next upload.
    EXPECT_TRUE(store->upload({snapshot(QStringLiteral("s1"), QStringLiteral("Send"), at(1), p1.first)}, {p1}));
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
    const auto names = [&](const SiteStore::SiteFilter &filter) {
        QStringList found;
        for (const auto &site : store->sites(filter).value_or(QList<SiteStore::Site>{}))
            found << site.id;
        return found.join(QLatin1Char(' '));
    };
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
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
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
    for (const auto &c : cases) {
        SiteStore store;
        QElapsedTimer timer;
        timer.start();
        EXPECT_FALSE(store.open(c.conninfo));
        EXPECT_LT(timer.elapsed(), 7000);
        EXPECT_TRUE(store.lastError().startsWith(c.says)) << store.lastError().toStdString();
        EXPECT_FALSE(store.lastError().contains(QStringLiteral("wrong")));
    }
}

} // namespace
