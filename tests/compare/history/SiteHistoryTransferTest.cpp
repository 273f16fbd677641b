// Snapshots left by the Send and Receive commands against the simulated
// controller, their comparison, a restore checked by linnet-cli diff, and a
// history that cannot be written, which must not undo a transfer.
#include "TransferFixture.h"

#include "Programs.h"
#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
class SiteHistoryTransfer : public TransferFixture {
protected:
    SiteHistoryTransfer()
        : recording(app.context(), engine, screen,
                    {.host = &host, .pause = [](int) {}, .snapshot = SiteSnapshots::hook(app.context())})
    {
        EXPECT_TRUE(SiteIdentity::write(app.context().paths.TempDbPath(), site));
    }
    QList<SiteHistory::Snapshot> snapshots()
    {
        SiteHistory history(SiteSnapshots::databasePath(app.context().paths));
        return history.list(site).value_or(QList<SiteHistory::Snapshot>());
    }
    QString site = SiteIdentity::fresh();
    TransferCommands recording;
};
} // namespace

TEST_F(SiteHistoryTransfer, ASendThenAReceiveOfAChangedControllerNameTheChange)
{
    work(QStringLiteral("UPDATE Clid SET clid_string = 'Office' WHERE clid_station = 12"));
    recording.mnuSend_Click();
    ASSERT_TRUE(recording.succeeded()) << messages().join(u'|').toStdString();
    // Someone changes the controller on site.
    {
        Database held(programming.databasePath());
        ASSERT_TRUE(held.exec(QStringLiteral("UPDATE Clid SET clid_string = 'Lobby' WHERE clid_station = 12")));
    }
    recording.mnuRx_Click();
    ASSERT_TRUE(recording.succeeded()) << messages().join(u'|').toStdString();
    EXPECT_EQ(SiteIdentity::read(app.context().paths.TempDbPath()), site) << "the receive keeps the site";

    const QList<SiteHistory::Snapshot> list = snapshots();
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].direction, QStringLiteral("Receive"));
    EXPECT_EQ(list[1].direction, QStringLiteral("Send"));
    EXPECT_EQ(list[1].file, app.file(QStringLiteral("site.mdb")));
    EXPECT_EQ(list[0].link, QStringLiteral("Port 1"));
    EXPECT_EQ(list[0].who, SiteSnapshots::loginName());
    EXPECT_FALSE(list[0].revision.isEmpty());
    SiteHistory history(SiteSnapshots::databasePath(app.context().paths));
    const auto sent = history.bodies(list[1].number);
    const auto received = history.bodies(list[0].number);
    ASSERT_TRUE(sent && received);
    EXPECT_EQ(ProgrammingDiff::lines(SiteSnapshots::compare(*sent, *received)),
              QStringList{QStringLiteral("Station 12: caller ID \"Office\" → \"Lobby\"")});

    // The same programming received again is not stored again.
    recording.mnuRx_Click();
    EXPECT_EQ(snapshots().size(), 2);
}

// "Open as Untitled" gives back the snapshot whole: what its boards do not
// use (a receive's board rules would clear it) stays, and a message lists it.
TEST_F(SiteHistoryTransfer, OpenAsUntitledKeepsWhatTheBoardsDoNotUseAndListsIt)
{
    work(QStringLiteral("UPDATE Clid SET archnum = '3030', clid_string = 'Lab 30' WHERE clid_station = 30"));
    work(QStringLiteral("INSERT INTO Event (Schedule, StartTime, Tone, Duration) VALUES (2, '09:30', 2, 10)"));
    recording.mnuSend_Click();
    ASSERT_TRUE(recording.succeeded()) << messages().join(u'|').toStdString();
    const QList<SiteHistory::Snapshot> list = snapshots();
    ASSERT_EQ(list.size(), 1);

    state.CurrentFileName.clear(); // nothing open to close first
    SiteHistory history(SiteSnapshots::databasePath(app.context().paths));
    ASSERT_TRUE(SiteSnapshots::openAsUntitled(app.context(), nullptr, history, list[0].number));
    EXPECT_EQ(state.CurrentFileName.value(), QStringLiteral("Untitled"));
    EXPECT_EQ(state.TotalEvents, 1);
    EXPECT_EQ(messages().last(),
              QStringLiteral("The restored programming holds what its 0 expansion boards do not use. It is kept as the "
                             "snapshot holds it, and a Send sends it as it is; a Receive or fewer boards in System "
                             "Configuration would clear it:\r\n\r\n"
                             "Station 30: arch number \"3030\", caller ID \"Lab 30\"\r\n"
                             "Schedule 2, event 09:30: the whole event (no page group)"));
    EXPECT_EQ(app.prompter().asked().last().icon, Prompter::Information);
    const QString working = app.context().paths.TempDbPath();
    EXPECT_EQ(rows(working, QStringLiteral("SELECT archnum, TRIM(clid_string) FROM Clid WHERE clid_station = 30")),
              (QList<QVariantList>{{QStringLiteral("3030"), QStringLiteral("Lab 30")}}));
    EXPECT_EQ(rows(working, QStringLiteral("SELECT Schedule, StartTime FROM Event")),
              (QList<QVariantList>{{2, QStringLiteral("09:30")}}));
}

TEST_F(SiteHistoryTransfer, AHistoryThatCannotBeWrittenLeavesTheSendSucceededAndSaysSo)
{
    const QString path = SiteSnapshots::databasePath(app.context().paths);
    QFile damaged(path);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(2048, '\x7f'));
    damaged.close();
    recording.mnuSend_Click();
    EXPECT_TRUE(recording.succeeded());
    ASSERT_GE(messages().size(), 2);
    EXPECT_EQ(messages()[messages().size() - 2], QStringLiteral("Send data completed successfully."));
    EXPECT_TRUE(messages().last().startsWith(
        QStringLiteral("The transfer completed, but its snapshot could not be stored in the site history:\r\n") + path))
        << messages().last().toStdString();
    EXPECT_EQ(app.prompter().asked().last().icon, Prompter::Exclamation);
}

// The command line: the list, the changes, and a restore that diff finds equal
// to the programming sent; a file saved under another name keeps its history.
TEST(SiteHistoryCommandLine, ListsComparesAndRestores)
{
    TempAppFolder files;
    QTemporaryDir appDir;
    SimProcess sim;
    ASSERT_FALSE(sim.path().isEmpty());
    const auto cli = [&](const QStringList &args) {
        return runCli(QStringList{QStringLiteral("--app-dir"), appDir.path(), QStringLiteral("--no-pause"),
                                  QStringLiteral("--device"), sim.path()} +
                      args);
    };
    const QString site = files.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("north.mdb"));
    ASSERT_TRUE(SiteIdentity::write(site, SiteIdentity::fresh()));
    {
        Database db(site);
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET clid_string = 'Office' WHERE clid_station = 3")));
    }
    ASSERT_EQ(cli({QStringLiteral("send"), QStringLiteral("--yes"), site}).status, 0);
    {
        Database db(site);
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET clid_string = 'Lab' WHERE clid_station = 3")));
    }
    ASSERT_EQ(cli({QStringLiteral("send"), QStringLiteral("--yes"), site}).status, 0);

    // Saved under another name (as Save As writes it): the same site.
    const QString renamed = files.file(QStringLiteral("north-2025.mdb"));
    ASSERT_TRUE(QFile::rename(site, renamed));
    const CliRun json = cli({QStringLiteral("history"), QStringLiteral("--json"), renamed});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray list = QJsonDocument::fromJson(json.out.toUtf8()).object().value(u"snapshots").toArray();
    ASSERT_EQ(list.size(), 2) << json.out.toStdString();
    const QString newer = QString::number(list[0].toObject().value(u"number").toInteger());
    const QString older = QString::number(list[1].toObject().value(u"number").toInteger());
    EXPECT_EQ(list[0].toObject().value(u"direction").toString(), QStringLiteral("Send"));

    const CliRun diff = cli({QStringLiteral("history"), renamed, QStringLiteral("--diff"), older, newer});
    EXPECT_EQ(diff.status, 1);
    EXPECT_EQ(diff.out, QStringLiteral("Station 3: caller ID \"Office\" → \"Lab\"\n"));

    const QString out = files.file(QStringLiteral("restored.mdb"));
    const CliRun restore = cli({QStringLiteral("history"), renamed, QStringLiteral("--restore"), older, out});
    ASSERT_EQ(restore.status, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.out, QStringLiteral("Restored snapshot %1 to %2\n").arg(older, out));
    EXPECT_EQ(SiteIdentity::read(out), SiteIdentity::read(renamed)) << "a restored file is the site's";
    const CliRun equal = cli({QStringLiteral("diff"), renamed, out});
    EXPECT_EQ(equal.status, 1);
    EXPECT_EQ(equal.out, QStringLiteral("Station 3: caller ID \"Lab\" → \"Office\"\n"));
    const CliRun same = cli(
        {QStringLiteral("history"), out, QStringLiteral("--restore"), newer, files.file(QStringLiteral("newer.mdb"))});
    ASSERT_EQ(same.status, 0) << same.err.toStdString();
    EXPECT_EQ(cli({QStringLiteral("diff"), renamed, files.file(QStringLiteral("newer.mdb"))}).status, 0);

    // A snapshot of another site, or none, is refused.
    const CliRun missing =
        cli({QStringLiteral("history"), renamed, QStringLiteral("--diff"), older, QStringLiteral("99")});
    EXPECT_EQ(missing.status, 5);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("There is no snapshot 99 of"))) << missing.err.toStdString();
}
