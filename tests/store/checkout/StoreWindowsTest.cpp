// The team store's windows against a real server: the Team Store dialog's
// test and its refusal of a password, the list of Open from Team Store with
// its filters, the check-out question's box, and the Site History window
// listing the store's snapshots beside the local ones.
#include "TeamStoreFixture.h"

#include "compare/history/SiteSnapshots.h"
#include "shell/MessageBoxPrompter.h"
#include "shell/frmSiteHistory.h"
#include "shell/frmStoreOpen.h"
#include "shell/frmTeamStore.h"
#include "store/StoreSetting.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
// Saves a picture of the window when LINNET_SHOT_DIR names a folder.
void picture(QWidget &window, const QString &name)
{
    const QString dir = qEnvironmentVariable("LINNET_SHOT_DIR");
    if (dir.isEmpty())
        return;
    QApplication::processEvents();
    window.grab().save(dir + u'/' + name);
}

frmTeamStore::Probe realProbe()
{
    return [](const QString &conninfo) { return StoreSetting::probe(conninfo); };
}
} // namespace

TEST_F(TeamStoreTest, TheTeamStoreDialogSaysWhatItFoundOrWhyNotAndRefusesAPassword)
{
    seedSite(u"North School"_s, u"Office"_s);
    frmTeamStore window(conninfo(), realProbe());
    window.show();
    auto *uri = window.findChild<QLineEdit *>(u"txtStoreUri"_s);
    auto *test = window.findChild<QPushButton *>(u"cmdTest"_s);
    auto *ok = window.findChild<QPushButton *>(u"cmdOK"_s);
    ASSERT_TRUE(uri && test && ok && window.findChild<QPushButton *>(u"cmdCancel"_s));

    test->click();
    EXPECT_EQ(
        window.resultText(),
        u"Connected to %1 as tech1.\nSchema version %2.\nRole: linnet_technician.\n1 site(s)."_s.arg(database).arg(
            StoreSchema::latest()));
    picture(window, u"frmTeamStore.png"_s);

    // An office login reads only; a login the server does not know is refused by it.
    uri->setText(conninfo(u"office1"_s));
    test->click();
    EXPECT_TRUE(window.resultText().contains(u"Role: linnet_office."_s)) << window.resultText().toStdString();
    uri->setText(conninfo(u"nobody"_s));
    test->click();
    EXPECT_TRUE(window.resultText().startsWith(u"No connection to "_s)) << window.resultText().toStdString();
    EXPECT_TRUE(window.resultText().contains(u"nobody"_s)) << window.resultText().toStdString();

    // A host that does not answer is told within the connection's five seconds.
    uri->setText(u"host=/nonexistent-linnet-socket port=5 dbname=linnet user=tech1"_s);
    QElapsedTimer timer;
    timer.start();
    test->click();
    EXPECT_LT(timer.elapsed(), 6000);
    EXPECT_TRUE(window.resultText().startsWith(u"No connection to host=/nonexistent-linnet-socket"_s));

    // A password is refused, by Test and by OK; nothing is accepted.
    uri->setText(u"postgresql://tech1:s3cret@localhost/linnet"_s);
    ok->click();
    EXPECT_FALSE(window.conninfo());
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.resultText().contains(u"~/.pgpass"_s)) << window.resultText().toStdString();
    EXPECT_FALSE(window.resultText().contains(u"s3cret"_s));

    uri->setText(u"  "_s + conninfo() + u" "_s);
    ok->click();
    EXPECT_EQ(window.conninfo(), conninfo());
}

// Enter in the connection string keeps it; Escape keeps nothing.
TEST_F(TeamStoreTest, TheTeamStoreDialogTakesEnterAsOkAndEscapeAsCancel)
{
    for (const bool enter : {true, false}) {
        frmTeamStore window(u"service=before"_s, realProbe());
        window.show();
        auto *uri = window.findChild<QLineEdit *>(u"txtStoreUri"_s);
        uri->setFocus();
        uri->setText(conninfo());
        QTest::keyClick(uri, enter ? Qt::Key_Return : Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible()) << "enter: " << enter;
        EXPECT_EQ(window.result(), enter ? QDialog::Accepted : QDialog::Rejected);
        EXPECT_EQ(window.conninfo(), enter ? std::optional<QString>(conninfo()) : std::nullopt);
    }
}

// What the setting keeps: a password never reaches settings.ini.
TEST(StoreSetting, KeepsAConnectionStringButNeverAPassword)
{
    TempAppFolder app;
    const AppPaths &paths = app.context().paths;
    QString error;
    struct Case {
        QString conninfo;
        bool kept;
    };
    for (const Case &c :
         {Case{u"postgresql://tech1@office.example.com/linnet?sslmode=verify-full"_s, true},
          Case{u"service=linnet"_s, true}, Case{u"postgresql://tech1:pw@office.example.com/linnet"_s, false},
          Case{u"host=office user=tech1 password=pw dbname=linnet"_s, false},
          Case{u"postgresql://tech1@office.example.com/linnet?password=pw"_s, false},
          // Longer than the 127 characters older settings were read to: kept whole.
          Case{u"host=office dbname=linnet sslmode=verify-full sslrootcert=/"_s + QString(120, u'x'), true}}) {
        SCOPED_TRACE(c.conninfo.toStdString());
        IniFile(paths.IniFilePath()).write(u"Linnet Tools"_s, u"SiteStore"_s, u"service=before"_s);
        EXPECT_EQ(StoreSetting::write(paths, c.conninfo, &error), c.kept) << error.toStdString();
        EXPECT_EQ(StoreSetting::read(paths), c.kept ? c.conninfo : u"service=before"_s);
        QFile ini(paths.IniFilePath());
        ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
        EXPECT_FALSE(ini.readAll().contains("pw")) << "a password reached settings.ini";
    }
}

TEST_F(TeamStoreTest, OpenFromTeamStoreListsTheSitesWithWhoHasThemAndFilters)
{
    const QString north = seedSite(u"North School"_s, u"Office"_s);
    seedSite(u"South Depot"_s, u"Dock"_s, false);
    Technician t2(conninfo(u"tech2"_s), u"tech2@laptop2"_s);
    ASSERT_TRUE(t2.work().openSite(north));

    SiteStore store;
    ASSERT_TRUE(store.open(conninfo()));
    frmStoreOpen window([&store](const SiteStore::SiteFilter &filter, QString *error) {
        auto sites = store.sites(filter);
        if (!sites)
            *error = store.lastError();
        return sites;
    });
    window.show();
    auto *grid = window.findChild<QTreeWidget *>(u"grdSites"_s);
    ASSERT_TRUE(grid);
    ASSERT_EQ(grid->topLevelItemCount(), 2);
    QMap<QString, QStringList> rows;
    for (int i = 0; i < grid->topLevelItemCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < grid->columnCount(); ++c)
            cells << grid->topLevelItem(i)->text(c);
        rows[cells.first()] = cells;
    }
    EXPECT_TRUE(rows[u"North School"_s].value(3).startsWith(u"tech2@laptop2 since "_s));
    EXPECT_EQ(rows[u"North School"_s].value(2), u"ann@office"_s);
    EXPECT_EQ(rows[u"South Depot"_s].value(3), QString());
    EXPECT_EQ(rows[u"South Depot"_s].value(4), u"snapshots only"_s);
    picture(window, u"frmStoreOpen.png"_s);

    auto *name = window.findChild<QLineEdit *>(u"txtFilterName"_s);
    QTest::keyClicks(name, u"north"_s);
    window.refresh();
    ASSERT_EQ(grid->topLevelItemCount(), 1);
    EXPECT_EQ(grid->topLevelItem(0)->text(0), u"North School"_s);
    name->clear();
    QTest::keyClicks(window.findChild<QLineEdit *>(u"txtFilterWho"_s), u"nobody"_s);
    window.refresh();
    EXPECT_EQ(grid->topLevelItemCount(), 0);
    EXPECT_EQ(window.findChild<QLabel *>(u"lblStatus"_s)->text(), u"No site matches."_s);

    window.findChild<QLineEdit *>(u"txtFilterWho"_s)->clear();
    window.refresh();
    grid->setCurrentItem(grid->topLevelItem(0));
    // Enter on the chosen row opens it.
    QTest::keyClick(grid, Qt::Key_Return);
    ASSERT_TRUE(window.site());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// The box a second technician sees, with its three buttons.
TEST_F(TeamStoreTest, TheCheckOutQuestionOffersReadOnlyTakeOverAndCancel)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    Technician t1(conninfo(), u"tech1@laptop1"_s);
    ASSERT_TRUE(t1.work().openSite(site));
    Technician t2(conninfo(u"tech2"_s), u"tech2@laptop2"_s);
    t2.work().openSite(site); // the scripted prompter cancels
    const ScriptedPrompter::Prompt asked = t2.prompter().asked().value(0);

    QStringList buttons;
    QTimer::singleShot(0, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton *b : box->buttons())
            buttons << b->text();
        picture(*box, u"checkout-refusal.png"_s);
        box->reject();
    });
    MessageBoxPrompter prompter;
    EXPECT_EQ(prompter.ask(asked.text, asked.title, asked.buttons, asked.icon), Prompter::AnswerCancel);
    buttons.sort();
    EXPECT_EQ(buttons, (QStringList{u"&Take Over"_s, u"Cancel"_s, u"Open &Read-Only"_s}));
    EXPECT_EQ(asked.title, u"Team Store"_s);
}

TEST_F(TeamStoreTest, SiteHistoryListsTheStoresSnapshotsBesideTheLocalOnesMarked)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    Technician t1(conninfo(), u"tech1@laptop1"_s);
    ASSERT_TRUE(t1.work().openSite(site));
    // A snapshot of this laptop's own, not in the store.
    SiteHistory history(SiteSnapshots::databasePath(t1.ctx().paths));
    SiteHistory::Snapshot local;
    local.site = site;
    local.taken = QDateTime(QDate(2026, 4, 1), QTime(8, 0), Qt::UTC);
    local.direction = u"Receive"_s;
    local.who = u"tech1"_s;
    {
        t1.editStation(u"Gym"_s);
        Database db(t1.ctx().paths.TempDbPath(), Database::Mode::ReadOnly);
        ASSERT_EQ(history.store(local, SendBodies::build(db, t1.ctx().log).bodies), SiteHistory::Stored::Added);
    }

    for (const bool reachable : {true, false}) {
        SCOPED_TRACE(reachable ? "reachable" : "unreachable");
        if (!reachable)
            t1.setStore(u"host=/nonexistent-linnet-socket port=5 dbname=linnet user=tech1"_s);
        frmSiteHistory window(t1.ctx(), nullptr);
        ASSERT_TRUE(window.Form_Load()) << t1.lastPrompt().toStdString();
        auto *list = window.findChild<QTreeWidget *>(u"lstSnapshots"_s);
        const QString line = window.findChild<QLabel *>(u"lblSite"_s)->text();
        if (!reachable) {
            ASSERT_EQ(list->topLevelItemCount(), 1);
            EXPECT_TRUE(line.contains(u"\nThe team store's snapshots are not shown: "_s)) << line.toStdString();
            continue;
        }
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(2), u"Receive"_s);
        EXPECT_EQ(list->topLevelItem(0)->text(7), u"This computer"_s);
        EXPECT_EQ(list->topLevelItem(1)->text(2), u"Send"_s);
        EXPECT_EQ(list->topLevelItem(1)->text(4), u"ann@office"_s);
        EXPECT_EQ(list->topLevelItem(1)->text(7), u"Team store"_s);
        EXPECT_TRUE(line.endsWith(u"\nThe team store holds 1 snapshot(s) of this site; 1 of them only there."_s))
            << line.toStdString();
        // The two compared, the store's programming read from the store.
        window.show();
        list->topLevelItem(0)->setSelected(true);
        list->topLevelItem(1)->setSelected(true);
        EXPECT_EQ(window.findChild<QLabel *>(u"lblChanges"_s)->text(),
                  u"1 change(s) from snapshot %1 to snapshot 1:"_s.arg(list->topLevelItem(1)->text(0)));
        EXPECT_TRUE(list->topLevelItem(1)->text(0).startsWith(u'T'));
        EXPECT_FALSE(window.findChild<QPushButton *>(u"cmdOpenAsUntitled"_s)->isEnabled());
    }
}
