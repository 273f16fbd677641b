// Snapshots left by the Send and Receive commands against the simulated
// controller, their comparison, a restore checked by linnet-cli diff, and a
// history that cannot be written, which must not undo a transfer.
#include "TransferFixture.h"

#include "Programs.h"
#include "compare/SendBodies.h"
#include "compare/VerifyAfterSend.h"
#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "core/StartUp.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>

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
    // The snapshot is tried before the outcome is told, so its failure comes first.
    ASSERT_GE(messages().size(), 2);
    EXPECT_EQ(messages().last(), QStringLiteral("Send data completed successfully."));
    const QString &said = messages()[messages().size() - 2];
    EXPECT_TRUE(said.startsWith(
        QStringLiteral("The transfer completed, but its snapshot could not be stored in the site history:\r\n") + path))
        << said.toStdString();
    EXPECT_EQ(app.prompter().asked()[messages().size() - 2].icon, Prompter::Exclamation);
}

// A completion message left on screen when the tool is killed (the power goes,
// the laptop is closed) must not cost the snapshot of the transfer it
// announces: the process ends while the message is shown, as a kill ends it
// (no destructor, no flush), and the history then lists the snapshot.
TEST_F(SiteHistoryTransfer, TheSnapshotIsStoredBeforeTheCompletionMessageIsShown)
{
    GTEST_FLAG_SET(death_test_style, "fast");
    ASSERT_TRUE(VerifyAfterSend::setEnabled(app.context().paths, false));
    const struct {
        const char *name;
        QString message;
        std::function<void()> transfer;
        QString direction;
    } cases[] = {
        {"send", QStringLiteral("Send data completed successfully."), [this] { recording.mnuSend_Click(); },
         QStringLiteral("Send")},
        {"receive", QStringLiteral("Receive Data completed successfully."), [this] { recording.mnuRx_Click(); },
         QStringLiteral("Receive")},
    };
    int stored = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        app.prompter().setEcho([&c](const ScriptedPrompter::Prompt &prompt, Prompter::Answer) {
            if (prompt.text == c.message)
                std::_Exit(42);
        });
        EXPECT_EXIT(c.transfer(), ::testing::ExitedWithCode(42), "");
        app.prompter().setEcho({});
        const QList<SiteHistory::Snapshot> list = snapshots();
        ASSERT_EQ(list.size(), ++stored);
        EXPECT_EQ(list.first().direction, c.direction);
        // The same programming again: a changed one, so that it is stored anew.
        work(QStringLiteral("UPDATE Clid SET clid_string = 'Desk %1' WHERE clid_station = 5").arg(stored));
        {
            Database held(programming.databasePath());
            ASSERT_TRUE(held.exec(
                QStringLiteral("UPDATE Clid SET clid_string = 'Hall %1' WHERE clid_station = 6").arg(stored)));
        }
    }

    // Verify after Send: the read-back that matched is stored before its message.
    TransferCommands verifying(app.context(), engine, screen,
                               {.host = &host,
                                .pause = [](int) {},
                                .verify = VerifyAfterSend::hook(app.context()),
                                .snapshot = SiteSnapshots::hook(app.context())});
    ASSERT_TRUE(VerifyAfterSend::setEnabled(app.context().paths, true));
    app.prompter().setEcho([](const ScriptedPrompter::Prompt &prompt, Prompter::Answer) {
        if (prompt.text == QStringLiteral("Send data completed successfully."))
            std::_Exit(42);
    });
    EXPECT_EXIT(verifying.mnuSend_Click(), ::testing::ExitedWithCode(42), "");
    app.prompter().setEcho({});
    const QList<SiteHistory::Snapshot> list = snapshots();
    ASSERT_EQ(list.size(), stored + 1);
    EXPECT_EQ(list.first().direction, QStringLiteral("Verify"));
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
    EXPECT_EQ(list[0].toObject().value(u"link").toString(), sim.path()) << "the device the link used";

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

namespace {
// An application folder the tool has made, its site history holding two
// snapshots of north.mdb (station 3 "Office", then "Lab"), and linnet-cli on it.
class SiteHistoryReading : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(SiteIdentity::write(site, id));
        // The folder as the tool leaves it: seeded, with its errors database and settings.
        ASSERT_EQ(cli({QStringLiteral("history"), site}).status, 0);
        SiteHistory history(SiteSnapshots::databasePath(AppPaths(appDir.path())));
        for (const char *text : {"Office", "Lab"}) {
            {
                Database db(site);
                ASSERT_TRUE(db.exec(QStringLiteral("UPDATE Clid SET clid_string = ? WHERE clid_station = 3"),
                                    {QString::fromLatin1(text)}));
            }
            Database db(site, Database::Mode::ReadOnly);
            SiteHistory::Snapshot s;
            s.site = id;
            s.taken = QDateTime::currentDateTimeUtc();
            s.direction = QStringLiteral("Send");
            s.revision = QStringLiteral("3.10");
            s.link = QStringLiteral("/dev/pts/5");
            s.file = site;
            s.who = QStringLiteral("ann");
            ASSERT_EQ(history.store(s, SendBodies::build(db, files.context().log).bodies), SiteHistory::Stored::Added)
                << history.lastError().toStdString();
        }
    }
    CliRun cli(const QStringList &args)
    {
        return runCli(QStringList{QStringLiteral("--app-dir"), appDir.path()} + args);
    }

    TempAppFolder files;
    QTemporaryDir appDir;
    const QString site = files.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("north.mdb"));
    const QString id = SiteIdentity::fresh();
};

// Every file of a folder with its bytes and modification time.
QMap<QString, QPair<QByteArray, QDateTime>> contents(const QString &folder)
{
    QMap<QString, QPair<QByteArray, QDateTime>> out;
    const QDir dir(folder);
    for (const QFileInfo &info : dir.entryInfoList(QDir::Files | QDir::Hidden)) {
        QFile file(info.filePath());
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << info.fileName().toStdString();
        out.insert(info.fileName(), {file.readAll(), info.lastModified()});
    }
    return out;
}
} // namespace

// Listing, comparing and restoring only read the history: they run while the
// tool holds the application folder's lock (here this test process holds it,
// with a working copy of its own), and write nothing of the folder: not the
// working copy, the errors database, the settings or the history.
TEST_F(SiteHistoryReading, RunsBesideARunningToolAndWritesNothingOfItsFolder)
{
    // The tool's working copy and settings.
    ASSERT_TRUE(QFile::copy(site, appDir.filePath(QStringLiteral("~TEMP"))));
    {
        QFile settings(appDir.filePath(QStringLiteral("settings.ini")));
        ASSERT_TRUE(settings.open(QIODevice::WriteOnly));
        settings.write("[System]\r\nCom Port=2\r\n");
    }
    QLockFile lock(appDir.filePath(StartUp::lockFileName()));
    ASSERT_TRUE(lock.tryLock(0));
    const CliRun refused = cli({QStringLiteral("dump"), site});
    ASSERT_EQ(refused.status, 3) << "the lock is not held: " << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains(QStringLiteral("is already running"))) << refused.err.toStdString();
    const auto before = contents(appDir.path());
    ASSERT_TRUE(before.contains(QStringLiteral("errors")) && before.contains(QStringLiteral("settings.ini")) &&
                before.contains(QStringLiteral("history")));

    const CliRun list = cli({QStringLiteral("history"), site});
    EXPECT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_EQ(list.out.count(QStringLiteral("/dev/pts/5")), 2) << list.out.toStdString();
    const CliRun diff =
        cli({QStringLiteral("history"), site, QStringLiteral("--diff"), QStringLiteral("1"), QStringLiteral("2")});
    EXPECT_EQ(diff.status, 1) << diff.err.toStdString();
    EXPECT_EQ(diff.out, QStringLiteral("Station 3: caller ID \"Office\" → \"Lab\"\n"));
    const QString out = files.file(QStringLiteral("restored.mdb"));
    const CliRun restore =
        cli({QStringLiteral("history"), site, QStringLiteral("--restore"), QStringLiteral("1"), out});
    EXPECT_EQ(restore.status, 0) << restore.err.toStdString();
    EXPECT_EQ(restore.err, QString());
    Database restored(out, Database::Mode::ReadOnly);
    EXPECT_EQ(
        restored.scalar(QStringLiteral("SELECT clid_string FROM Clid WHERE clid_station = 3"))->toString().trimmed(),
        QStringLiteral("Office"));

    // Nor does it open the port the tool may be using.
    const CliRun modem = cli({QStringLiteral("--modem"), QStringLiteral("5551234"), QStringLiteral("history"), site});
    EXPECT_EQ(modem.status, 2) << modem.err.toStdString();

    const auto after = contents(appDir.path());
    EXPECT_EQ(after.keys(), before.keys()) << "files made or removed in the folder";
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        EXPECT_TRUE(after.value(it.key()) == it.value()) << it.key().toStdString() << " was written";
}

// A history damaged inside its pages (its header intact) is said to be
// unreadable, with the reason and the status of a file that cannot be read,
// rather than listed as a site without snapshots.
TEST_F(SiteHistoryReading, ADamagedHistoryIsSaidToBeUnreadable)
{
    const QString path = appDir.filePath(QStringLiteral("history"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        const qint64 header = 4096; // the first page: the header and the schema
        ASSERT_GT(file.size(), header);
        ASSERT_TRUE(file.seek(header));
        file.write(QByteArray(file.size() - header, '\x5a'));
    }
    for (const QStringList &args :
         {QStringList{site}, QStringList{QStringLiteral("--json"), site},
          QStringList{site, QStringLiteral("--diff"), QStringLiteral("1"), QStringLiteral("2")}}) {
        const CliRun run = cli(QStringList{QStringLiteral("history")} + args);
        EXPECT_EQ(run.status, 5) << args.join(u' ').toStdString();
        EXPECT_TRUE(run.err.startsWith(QStringLiteral("The site history cannot be read: ") + path +
                                       QStringLiteral(" is damaged")))
            << run.err.toStdString();
        EXPECT_EQ(run.out, QString());
    }
}
