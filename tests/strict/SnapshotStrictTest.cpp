// The site history's snapshots of transfers with the strict controller:
// linnet-cli as a child process, the history read back through linnet-cli
// and, for the bytes a snapshot holds, directly.
#include "StrictSupport.h"

#include "compare/history/SiteHistory.h"
#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "core/AppPaths.h"
#include "platform/Database.h"
#include "platform/Windows1252.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {
// A configuration of the main board alone that holds what a controller keeps
// although its boards do not use it: an event without page groups, one on page
// group 9 only, named stations 25, 30 and 96, page group 9 in the background
// music and 10 in a custom page group.
QString zeroBoardSite(const TempAppFolder &app)
{
    const QString file = app.copyTemplate(u"DEFAULT"_s, u"zero.mdb"_s);
    Database db(file);
    for (const QString &sql : {
             u"UPDATE Config SET System_Config = 0"_s,
             u"INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup1) VALUES (1, '08:00', 1, 5, 1)"_s,
             u"INSERT INTO Event (Schedule, StartTime, Tone, Duration) VALUES (2, '09:30', 2, 10)"_s,
             u"INSERT INTO Event (Schedule, StartTime, Tone, Duration, PageGroup9) VALUES (1, '12:00', 3, 7, 1)"_s,
             u"UPDATE Clid SET archnum = '123 ', clid_string = 'Gym            ' WHERE clid_station = 7"_s,
             u"UPDATE Clid SET archnum = '2500', clid_string = 'Hall 25        ' WHERE clid_station = 25"_s,
             u"UPDATE Clid SET archnum = '3030', clid_string = 'Lab 30         ' WHERE clid_station = 30"_s,
             u"UPDATE Clid SET archnum = '9696', clid_string = 'Store 96       ' WHERE clid_station = 96"_s,
             u"UPDATE Bgm SET PageGroup1 = 1, PageGroup9 = 1"_s,
             u"UPDATE PageGroup SET PageGroup2 = 1, PageGroup10 = 1 WHERE DialCode = 1"_s,
             // As every open leaves them: the tones of absent boards are not sent.
             u"UPDATE EmergencyPG SET PageGroup5 = 0, PageGroup6 = 0, PageGroup7 = 0, PageGroup8 = 0, "
             "PageGroup9 = 0, PageGroup10 = 0, PageGroup11 = 0, PageGroup12 = 0, PageGroup13 = 0, PageGroup14 = 0, "
             "PageGroup15 = 0, PageGroup16 = 0"_s,
             u"UPDATE TonesPG SET PageGroup5 = 0, PageGroup6 = 0, PageGroup7 = 0, PageGroup8 = 0, "
             "PageGroup9 = 0, PageGroup10 = 0, PageGroup11 = 0, PageGroup12 = 0, PageGroup13 = 0, PageGroup14 = 0, "
             "PageGroup15 = 0, PageGroup16 = 0"_s,
         })
        EXPECT_TRUE(db.exec(sql)) << sql.toStdString() << ": " << db.lastError().toStdString();
    return file;
}

class StrictCliSnapshots : public ::testing::Test {
protected:
    // The site's snapshots, newest first: number and direction.
    QList<std::pair<QString, QString>> snapshots(const QString &file)
    {
        const CliRun run = cliOn(app, *peer, {u"history"_s, u"--json"_s, file});
        EXPECT_EQ(run.status, 0) << run.err.toStdString();
        QList<std::pair<QString, QString>> out;
        for (const QJsonValue &s : QJsonDocument::fromJson(run.out.toUtf8()).object().value(u"snapshots").toArray())
            out.append({QString::number(s.toObject().value(u"number").toInteger()),
                        s.toObject().value(u"direction").toString()});
        return out;
    }
    // Sends site, then receives the controller's programming into a copy of
    // it (so that the receive continues the site); the controller holds
    // sent, and transmits received.
    void sendThenReceive(const QString &site, const QList<ProgrammingBody> &received)
    {
        ASSERT_TRUE(SiteIdentity::write(site, SiteIdentity::fresh()));
        {
            peer = std::make_unique<StrictPeer>(withoutPause(holding(site)));
            const CliRun send = cliOn(app, *peer, {u"send"_s, u"--yes"_s, site});
            peer->stop();
            ASSERT_EQ(send.status, 0) << send.err.toStdString();
            EXPECT_EQ(peer->controller().sendsCompleted, 1);
            EXPECT_CLEAN(*peer);
        }
        ASSERT_TRUE(QFile::copy(site, receivedFile));
        ControllerOptions options = withoutPause(holding(site));
        options.programming = received;
        peer = std::make_unique<StrictPeer>(options);
        receive = cliOn(app, *peer, {u"receive"_s, receivedFile});
        peer->stop();
        EXPECT_EQ(peer->controller().receivesCompleted, 1);
        EXPECT_CLEAN(*peer);
    }

    TempAppFolder app;
    std::unique_ptr<StrictPeer> peer;
    QString receivedFile = app.file(u"received.mdb"_s);
    CliRun receive;
};
} // namespace

// An unchanged controller: the Send's snapshot and the Receive's compare
// equal, although the receive's board rules cleared the working copy, and a
// restore of either is the file sent, with what its boards do not use listed.
TEST_F(StrictCliSnapshots, SendThenReceiveOfAnUnchangedControllerCompareEqualAndRestoreAsSent)
{
    const QString site = zeroBoardSite(app);
    sendThenReceive(site, holding(site).programming);
    ASSERT_EQ(receive.status, 0) << receive.err.toStdString();
    // The receive itself keeps its rules: the event without page groups is gone there.
    EXPECT_EQ(Database(receivedFile).scalar(u"SELECT COUNT(*) FROM Event"_s)->toInt(), 1);

    const auto list = snapshots(site);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].second, u"Receive"_s);
    EXPECT_EQ(list[1].second, u"Send"_s);
    const CliRun diff = cliOn(app, *peer, {u"history"_s, site, u"--diff"_s, list[1].first, list[0].first});
    EXPECT_EQ(diff.status, 0) << diff.out.toStdString() << diff.err.toStdString();
    EXPECT_EQ(diff.out, QString());

    for (const auto &[number, direction] : list) {
        SCOPED_TRACE(direction.toStdString());
        const QString restored = app.file(direction + u".mdb"_s);
        const CliRun restore = cliOn(app, *peer, {u"history"_s, site, u"--restore"_s, number, restored});
        ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
        EXPECT_EQ(restore.out,
                  u"Restored snapshot %1 to %2\n"_s.arg(number, restored) +
                      u"The restored programming holds what its 0 expansion boards do not use. It is kept as the "
                      "snapshot holds it, and a Send sends it as it is; a Receive or fewer boards in System "
                      "Configuration would clear it:\n\n"
                      "Station 25: arch number \"2500\", caller ID \"Hall 25\"\n"
                      "Station 30: arch number \"3030\", caller ID \"Lab 30\"\n"
                      "Station 96: arch number \"9696\", caller ID \"Store 96\"\n"
                      "Custom page group 51: page groups 10\n"
                      "Schedule 1, event 12:00: the whole event (page groups 9)\n"
                      "Schedule 2, event 09:30: the whole event (no page group)\n"
                      "Background music: page groups 9\n"_s);
        const CliRun same = cliOn(app, *peer, {u"diff"_s, site, restored});
        EXPECT_EQ(same.status, 0) << same.out.toStdString() << same.err.toStdString();
        EXPECT_TRUE(sameProgramming(restored, site));
    }
}

// A received text holding a byte the code page leaves undefined: the
// snapshot is still stored, holding exactly the bytes that came, and it is
// compared and restored with that byte.
TEST_F(StrictCliSnapshots, AReceivedUndefinedByteIsKeptInTheSnapshotAsItCame)
{
    const QString site = makeSite(app);
    QList<ProgrammingBody> controller = holding(site).programming;
    QByteArray wire;
    for (ProgrammingBody &b : controller)
        if (b.body.startsWith("C07")) {
            b.body[8] = '\x81'; // "Gym" becomes "G", 0x81, "m"
            wire = b.body;
        }
    ASSERT_EQ(wire.mid(7, 3), QByteArray("G\x81m"));
    sendThenReceive(site, controller);
    EXPECT_TRUE(receive.status == 0 || receive.status == 9) << receive.err.toStdString();

    const auto list = snapshots(site);
    ASSERT_EQ(list.size(), 2);
    ASSERT_EQ(list[0].second, u"Receive"_s);
    SiteHistory history(SiteSnapshots::databasePath(AppPaths(app.file(u"cli"_s))));
    const std::optional<QStringList> bodies = history.bodies(list[0].first.toLongLong());
    ASSERT_TRUE(bodies.has_value()) << history.lastError().toStdString();
    QList<QByteArray> stations;
    for (const QString &body : *bodies)
        if (body.startsWith(u"C07"_s))
            stations << Windows1252::encode(body);
    EXPECT_EQ(stations, QList<QByteArray>{wire});

    const CliRun diff = cliOn(app, *peer, {u"history"_s, site, u"--diff"_s, list[1].first, list[0].first});
    EXPECT_EQ(diff.status, 1) << diff.err.toStdString();
    EXPECT_EQ(diff.out, u"Station 7: caller ID \"Gym\" \u2192 \"G\u0081m\"\n"_s);

    const QString restored = app.file(u"restored.mdb"_s);
    const CliRun restore = cliOn(app, *peer, {u"history"_s, site, u"--restore"_s, list[0].first, restored});
    ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
    EXPECT_EQ(Windows1252::encode(
                  Database(restored).scalar(u"SELECT clid_string FROM Clid WHERE clid_station = 7"_s)->toString()),
              wire.mid(7));
}
