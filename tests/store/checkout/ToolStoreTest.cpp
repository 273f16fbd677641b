// The team store in the main window: its items are offered only while a
// store is set; Tools > Team Store sets it, File > Open from Team Store opens
// a site chosen in the list, the title and Check In follow.
#include "TeamStoreFixture.h"

#include "MainWindowUnderTest.h"

#include "app/ToolStore.h"
#include "editors/EditorsRegistration.h"
#include "shell/frmStoreOpen.h"
#include "shell/frmTeamStore.h"
#include "store/StoreFiles.h"
#include "store/StoreSetting.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using namespace Qt::StringLiterals;

namespace {
// Runs answer on the modal window T that trigger opens.
template <typename T> void withModal(QAction *trigger, std::function<void(T &)> answer)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<T *>(QApplication::activeModalWidget());
        ASSERT_NE(window, nullptr);
        seen = true;
        answer(*window);
    });
    trigger->trigger();
    EXPECT_TRUE(seen);
}
} // namespace

TEST_F(TeamStoreTest, TheMenuOffersTheStoreOnlyWhileOneIsSetAndOpensAndChecksInASite)
{
    const QString site = seedSite(u"North School"_s, u"Office"_s);
    TempAppFolder app;
    AppContext &ctx = app.context();
    ctx.state.variant.ProductTitle = Technician::kTitle;
    WindowRegistry registry;
    registerEditorWindows(registry);
    std::unique_ptr<frmMenu> menu = showMainWindow(ctx, registry);
    menu->Init_Menu_Options();
    FileLifecycle lifecycle(ctx);
    StoreFileCommands files(ctx, lifecycle, u"tech1@laptop1"_s);
    menu->setFileCommands(&files);
    ToolStore tools(ctx, *menu, files);
    QAction *open = menu->menuItem(u"mnuFileOpenStore"_s);
    QAction *checkIn = menu->menuItem(u"mnuFileCheckIn"_s);
    ASSERT_TRUE(open && checkIn);
    EXPECT_FALSE(open->isEnabled()) << "offered without a store";
    EXPECT_FALSE(checkIn->isEnabled());

    withModal<frmTeamStore>(menu->menuItem(u"mnuTeamStore"_s), [this](frmTeamStore &w) {
        w.findChild<QLineEdit *>(u"txtStoreUri"_s)->setText(conninfo());
        w.findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    EXPECT_EQ(StoreSetting::read(ctx.paths), conninfo());
    EXPECT_TRUE(open->isEnabled());
    EXPECT_FALSE(checkIn->isEnabled());

    withModal<frmStoreOpen>(open, [](frmStoreOpen &w) {
        auto *grid = w.findChild<QTreeWidget *>(u"grdSites"_s);
        ASSERT_EQ(grid->topLevelItemCount(), 1);
        grid->setCurrentItem(grid->topLevelItem(0));
        w.findChild<QPushButton *>(u"cmdOpen"_s)->click();
    });
    EXPECT_EQ(ctx.state.CurrentFileName.value(), StoreFiles(ctx.paths).fileFor(u"North School"_s));
    EXPECT_TRUE(menu->windowTitle().endsWith(u" (Team Store)"_s)) << menu->windowTitle().toStdString();
    EXPECT_TRUE(checkIn->isEnabled());
    EXPECT_EQ(siteNow(site)->checkedOutBy, u"tech1@laptop1"_s);

    checkIn->trigger();
    EXPECT_EQ(siteNow(site)->checkedOutBy, QString());
    EXPECT_FALSE(checkIn->isEnabled());
    EXPECT_TRUE(menu->windowTitle().endsWith(u" (read-only: Save does not upload to the team store)"_s))
        << menu->windowTitle().toStdString();

    // No store again: the items go, and the open file is only a file.
    withModal<frmTeamStore>(menu->menuItem(u"mnuTeamStore"_s), [](frmTeamStore &w) {
        w.findChild<QLineEdit *>(u"txtStoreUri"_s)->clear();
        w.findChild<QPushButton *>(u"cmdOK"_s)->click();
    });
    EXPECT_FALSE(open->isEnabled());
    EXPECT_FALSE(files.work().openEntry());
    menu.reset();
}
