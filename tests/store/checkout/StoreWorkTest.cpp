// The File commands with the team store, for two technicians with an
// application folder each: opening a site checks it out, a second technician
// is told who has it, Save uploads based on the version the file came from,
// Close and Check In release the site, and a start after a crash or a save
// made offline puts the store right.
#include "TeamStoreFixture.h"

#include "store/StoreCheckOuts.h"
#include "store/StoreFiles.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {
const QString kTech1 = u"tech1@laptop1"_s;
const QString kTech2 = u"tech2@laptop2"_s;

QString when(const QDateTime &time)
{
    return time.toLocalTime().toString(u"yyyy-MM-dd HH:mm"_s);
}

// What a configuration's content holds at station 12.
QString stationIn(const QByteArray &content)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"c.mdb"_s);
    QFile f(file);
    if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
        return u"(unwritable)"_s;
    f.close();
    return Technician::stationText(file);
}
} // namespace

TEST_F(TeamStoreTest, OpeningASiteWritesItsLatestConfigurationLocallyAndChecksItOut)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    Technician t1(conninfo(), kTech1);
    ASSERT_TRUE(t1.work().openSite(site)) << t1.lastPrompt().toStdString();
    EXPECT_EQ(t1.prompter().asked().size(), 0) << t1.lastPrompt().toStdString();

    const QString local = StoreFiles(t1.ctx().paths).fileFor(u"North School"_s);
    EXPECT_EQ(t1.state().CurrentFileName.value(), local);
    EXPECT_EQ(Technician::stationText(t1.ctx().paths.TempDbPath()), u"Office"_s);
    EXPECT_TRUE(t1.window.caption().endsWith(u" (Team Store)"_s)) << t1.window.caption().toStdString();
    EXPECT_EQ(siteNow(site)->checkedOutBy, kTech1);
    const std::optional<StoreFiles::Entry> entry = t1.work().openEntry();
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->version, 1);
    EXPECT_TRUE(entry->checkedOut);
}

// The second technician's three answers: read-only (the holder keeps it, Save
// stays on the laptop), take over (the site is theirs), cancel (nothing opens).
TEST_F(TeamStoreTest, ASecondTechnicianIsToldWhoHasTheSiteAndSinceWhen)
{
    struct Case {
        const char *name;
        Prompter::Answer answer;
        bool opened;
        QString holderAfter;
    };
    for (const Case &c :
         {Case{"read-only", Prompter::AnswerYes, true, kTech1}, Case{"take over", Prompter::AnswerNo, true, kTech2},
          Case{"cancel", Prompter::AnswerCancel, false, kTech1}}) {
        SCOPED_TRACE(c.name);
        const QString site = seedSite(QString::fromLatin1(c.name), u"Office"_s);
        Technician t1(conninfo(), kTech1);
        ASSERT_TRUE(t1.work().openSite(site));
        const QDateTime since = siteNow(site)->checkedOutSince;

        Technician t2(conninfo(u"tech2"_s), kTech2);
        t2.prompter().answer(c.answer);
        EXPECT_EQ(t2.work().openSite(site), c.opened);
        ASSERT_GE(t2.prompter().asked().size(), 1);
        const ScriptedPrompter::Prompt &asked = t2.prompter().asked().first();
        EXPECT_EQ(asked.text, u"%1 is checked out to tech1@laptop1 since %2.\r\n\r\nOpen it read-only (Save keeps "
                              "your changes on this computer and does not upload them), or take it over from "
                              "tech1@laptop1 (the team store records that you did)?"_s.arg(QString::fromLatin1(c.name),
                                                                                           when(since)));
        EXPECT_EQ(asked.buttons, Prompter::ReadOnlyTakeOver);
        EXPECT_EQ(siteNow(site)->checkedOutBy, c.holderAfter);
        EXPECT_EQ(t2.state().configurationOpen(), c.opened);
        if (c.answer == Prompter::AnswerYes) {
            EXPECT_TRUE(t2.window.caption().endsWith(u" (read-only: Save does not upload to the team store)"_s));
            t2.editStation(u"Gym"_s);
            EXPECT_EQ(t2.files->mnuFileSave_Click(), SaveResult::Saved);
            EXPECT_EQ(configurationNow(site)->version, 1) << "a read-only copy uploaded";
            EXPECT_EQ(Technician::stationText(t2.state().CurrentFileName), u"Gym"_s) << "the local save stands";
        }
    }
}

TEST_F(TeamStoreTest, SaveUploadsAndASaveBasedOnAnOlderVersionIsRefusedWithSaveAsOffered)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    Technician t1(conninfo(), kTech1);
    ASSERT_TRUE(t1.work().openSite(site));
    Technician t2(conninfo(u"tech2"_s), kTech2);
    t2.prompter().answer(Prompter::AnswerNo); // take it over, from version 1
    ASSERT_TRUE(t2.work().openSite(site));

    // The first to save stores version 2.
    t1.editStation(u"Gym"_s);
    ASSERT_EQ(t1.files->mnuFileSave_Click(), SaveResult::Saved);
    EXPECT_EQ(t1.prompter().asked().size(), 0) << t1.lastPrompt().toStdString();
    std::optional<SiteStore::Configuration> stored = configurationNow(site);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->version, 2);
    EXPECT_EQ(stored->savedBy, kTech1);
    EXPECT_EQ(stationIn(stored->content), u"Gym"_s);
    EXPECT_EQ(t1.work().openEntry()->version, 2);

    // The second, still on version 1, is refused and keeps the work in a file of its own.
    t2.prompter().clear();
    t2.editStation(u"Hall"_s);
    QTemporaryDir own;
    const QString ownFile = own.filePath(u"MINE.MDB"_s); // the name as Save As gives it
    t2.window.saveAnswers << ownFile;
    t2.prompter().answer(Prompter::AnswerYes);
    EXPECT_EQ(t2.files->mnuFileSave_Click(), SaveResult::Saved) << "the local save stands";
    ASSERT_GE(t2.prompter().asked().size(), 1);
    EXPECT_EQ(t2.prompter().asked().first().text,
              u"North School.mdb is saved on this computer, but not in the team store: tech1@laptop1 saved North "
              "School there at %1, after the version your file came from.\r\n\r\nSave your work as a file of your "
              "own now?"_s.arg(when(stored->savedAt)));
    EXPECT_EQ(t2.state().CurrentFileName.value(), ownFile);
    EXPECT_EQ(Technician::stationText(ownFile), u"Hall"_s);
    stored = configurationNow(site);
    EXPECT_EQ(stored->version, 2);
    EXPECT_EQ(stationIn(stored->content), u"Gym"_s) << "the first save was overwritten";
    EXPECT_EQ(siteNow(site)->checkedOutBy, QString()) << "the store's copy was left, and the site with it";
}

// Check In and Close each upload the changes they save and release the site.
TEST_F(TeamStoreTest, CheckInAndCloseUploadTheirSaveAndReleaseTheSite)
{
    for (const bool checkIn : {true, false}) {
        SCOPED_TRACE(checkIn ? "Check In" : "Close");
        const QString site = seedSite(checkIn ? u"By Check In"_s : u"By Close"_s, u"Office"_s);
        Technician t1(conninfo(), kTech1);
        ASSERT_TRUE(t1.work().openSite(site));
        t1.editStation(u"Gym"_s);
        t1.prompter().answer(Prompter::AnswerYes); // save the changes first
        if (checkIn) {
            EXPECT_TRUE(t1.work().checkIn());
            EXPECT_TRUE(t1.state().configurationOpen()) << "Check In keeps the file open";
            EXPECT_TRUE(t1.work().openEntry()->readOnly);
            EXPECT_EQ(t1.lastPrompt(), u"By Check In is checked in: others may check it out now. The file stays "
                                       "open read-only; Save no longer uploads it."_s);
        } else {
            EXPECT_TRUE(t1.files->mnuFileClose_Click());
            EXPECT_FALSE(t1.state().configurationOpen());
        }
        EXPECT_EQ(configurationNow(site)->version, 2);
        EXPECT_EQ(stationIn(configurationNow(site)->content), u"Gym"_s);
        EXPECT_EQ(siteNow(site)->checkedOutBy, QString());
    }
}

TEST_F(TeamStoreTest, ASiteWithoutAConfigurationOpensItsNewestSnapshotAndItsFirstSaveStoresIt)
{
    const QString site = seedSite(u"Depot"_s, u"Dock"_s, false);
    Technician t1(conninfo(), kTech1);
    ASSERT_TRUE(t1.work().openSite(site)) << t1.lastPrompt().toStdString();
    EXPECT_EQ(t1.lastPrompt(), u"Depot has no configuration in the team store yet: its newest snapshot (Send of %1 "
                               "by ann@office) is open. Save stores it as the site's first configuration."_s.arg(
                                   when(QDateTime(QDate(2026, 3, 2), QTime(9, 15), Qt::UTC))));
    EXPECT_EQ(Technician::stationText(t1.ctx().paths.TempDbPath()), u"Dock"_s);
    EXPECT_EQ(SiteIdentity::read(t1.ctx().paths.TempDbPath()), site);
    EXPECT_TRUE(t1.state().UnsavedChanges);
    ASSERT_EQ(t1.files->mnuFileSave_Click(), SaveResult::Saved);
    ASSERT_TRUE(configurationNow(site));
    EXPECT_EQ(configurationNow(site)->version, 1);
}

// A save while the server is down stands on the laptop and waits; the tool
// then ends without a Close (a crash). Its next start uploads the save and
// releases the site it held.
TEST_F(TeamStoreTest, TheNextStartUploadsASaveThatWaitedAndReleasesTheSiteACrashLeftCheckedOut)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    auto t1 = std::make_unique<Technician>(conninfo(), kTech1);
    ASSERT_TRUE(t1->work().openSite(site));
    ASSERT_TRUE(server().stop());
    t1->editStation(u"Gym"_s);
    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(t1->files->mnuFileSave_Click(), SaveResult::Saved);
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_TRUE(t1->lastPrompt().startsWith(u"North School.mdb is saved on this computer. The team store cannot "
                                            "be reached ("_s))
        << t1->lastPrompt().toStdString();
    EXPECT_TRUE(
        t1->lastPrompt().endsWith(u"): the upload waits and is tried again at the next Save and at the next start."_s));
    EXPECT_EQ(Technician::stationText(t1->state().CurrentFileName), u"Gym"_s);
    ASSERT_TRUE(server().start()) << server().error().toStdString();

    // The crash: nothing is closed. The next start on the same application folder.
    const StoreWork::StartReport report = StoreWork::startWork(StoreFiles(t1->ctx().paths), conninfo(), kTech1);
    EXPECT_EQ(report.error, QString());
    EXPECT_EQ(report.problems, QStringList());
    EXPECT_EQ(report.uploaded, 1);
    EXPECT_EQ(report.released, 1);
    EXPECT_EQ(configurationNow(site)->version, 2);
    EXPECT_EQ(stationIn(configurationNow(site)->content), u"Gym"_s);
    EXPECT_EQ(siteNow(site)->checkedOutBy, QString());
    // Nothing is left to do at the start after.
    const StoreWork::StartReport again = StoreWork::startWork(StoreFiles(t1->ctx().paths), conninfo(), kTech1);
    EXPECT_EQ(again.uploaded + again.released, 0);

    // A run that ended after the store checked the site out, before the record
    // said so: the store's word counts.
    SiteStore direct;
    ASSERT_TRUE(direct.open(conninfo()));
    ASSERT_EQ(StoreCheckOuts(direct).checkOut(site, kTech1).outcome, SiteStore::CheckOutOutcome::Granted);
    EXPECT_EQ(StoreWork::startWork(StoreFiles(t1->ctx().paths), conninfo(), kTech1).released, 1);
    EXPECT_EQ(siteNow(site)->checkedOutBy, QString());
}

// A store that cannot be reached is said to be so, in a few seconds, and the
// File commands go on as without a store.
TEST_F(TeamStoreTest, AnUnreachableStoreIsToldAndTheFileCommandsGoOn)
{
    Technician t1(u"host=/nonexistent-linnet-socket port=5 dbname=linnet user=tech1"_s, kTech1);
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(t1.work().openSite(SiteIdentity::fresh()));
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_TRUE(t1.lastPrompt().startsWith(u"The team store cannot be reached:\r\n"_s))
        << t1.lastPrompt().toStdString();
    const QString file = t1.app.copyTemplate(u"DEFAULT"_s, u"own.mdb"_s);
    t1.prompter().clear();
    ASSERT_TRUE(t1.files->OpenDatabase(file));
    t1.editStation(u"Gym"_s);
    EXPECT_EQ(t1.files->mnuFileSave_Click(), SaveResult::Saved);
    EXPECT_TRUE(t1.files->mnuFileClose_Click());
    EXPECT_EQ(t1.prompter().asked().size(), 0) << t1.lastPrompt().toStdString();
    EXPECT_EQ(Technician::stationText(file), u"Gym"_s);
}

// Reopening a site whose local file holds a save the store has not had (made
// while the store could not be reached, or while the site was open read-only)
// asks first; No opens the file as it is, and its next Save uploads it.
TEST_F(TeamStoreTest, LocalWorkTheStoreHasNotHadIsNotWrittenOverUnasked)
{
    for (const bool readOnly : {false, true}) {
        SCOPED_TRACE(readOnly ? "saved read-only" : "saved offline");
        const QString site = seedSite(readOnly ? u"Read Only"_s : u"Offline"_s, u"Office"_s);
        Technician t1(conninfo(), kTech1);
        std::unique_ptr<Technician> holder;
        if (readOnly) {
            holder = std::make_unique<Technician>(conninfo(u"tech2"_s), kTech2);
            ASSERT_TRUE(holder->work().openSite(site));
            t1.prompter().answer(Prompter::AnswerYes); // read-only
        }
        ASSERT_TRUE(t1.work().openSite(site));
        const QString local = t1.state().CurrentFileName;
        if (!readOnly) {
            ASSERT_TRUE(server().stop());
        }
        t1.editStation(u"Gym"_s);
        ASSERT_EQ(t1.files->mnuFileSave_Click(), SaveResult::Saved);
        ASSERT_TRUE(t1.files->mnuFileClose_Click());
        if (readOnly)
            ASSERT_TRUE(holder->files->mnuFileClose_Click());
        else
            ASSERT_TRUE(server().start()) << server().error().toStdString();

        t1.prompter().clear();
        t1.prompter().answer(Prompter::AnswerNo);
        ASSERT_TRUE(t1.work().openSite(site));
        ASSERT_EQ(t1.prompter().asked().size(), 1) << t1.lastPrompt().toStdString();
        EXPECT_TRUE(t1.lastPrompt().startsWith(local + u" holds work the team store does not have."_s));
        EXPECT_EQ(Technician::stationText(t1.ctx().paths.TempDbPath()), u"Gym"_s);
        t1.editStation(u"Hall"_s);
        ASSERT_EQ(t1.files->mnuFileSave_Click(), SaveResult::Saved);
        EXPECT_EQ(configurationNow(site)->version, 2);
        EXPECT_EQ(stationIn(configurationNow(site)->content), u"Hall"_s);
    }
}

// A file taken from the store and opened again by its name (a recent file)
// checks its site out again, asking when another holds it; Cancel closes it.
TEST_F(TeamStoreTest, OpeningAStoreFileByItsNameChecksTheSiteOutAgain)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    Technician t1(conninfo(), kTech1);
    ASSERT_TRUE(t1.work().openSite(site));
    const QString local = t1.state().CurrentFileName;
    ASSERT_TRUE(t1.files->mnuFileClose_Click());
    ASSERT_EQ(siteNow(site)->checkedOutBy, QString());

    ASSERT_TRUE(t1.files->OpenDatabase(local));
    EXPECT_EQ(siteNow(site)->checkedOutBy, kTech1);
    EXPECT_TRUE(t1.window.caption().endsWith(u" (Team Store)"_s)) << t1.window.caption().toStdString();
    ASSERT_TRUE(t1.files->mnuFileClose_Click());

    Technician t2(conninfo(u"tech2"_s), kTech2);
    ASSERT_TRUE(t2.work().openSite(site));
    t1.prompter().clear();
    t1.prompter().answer(Prompter::AnswerCancel);
    t1.files->OpenDatabase(local);
    ASSERT_EQ(t1.prompter().asked().size(), 1);
    EXPECT_TRUE(t1.lastPrompt().startsWith(u"North School is checked out to tech2@laptop2 since "_s));
    EXPECT_FALSE(t1.state().configurationOpen());
    EXPECT_EQ(siteNow(site)->checkedOutBy, kTech2);
}
