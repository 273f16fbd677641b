// The main window's status bar: the open file with its unsaved mark, the
// port's device and the controller's revision.
#include "config/FileLifecycle.h"
#include "shell/MainStatusBar.h"
#include "shell/frmMenu.h"
#include "ui/WindowRegistry.h"

#include "TempAppFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QMdiArea>

#include <gtest/gtest.h>

TEST(StatusBar, FollowsOpenUnsavedSaveAndCloseAndShowsPortAndRevision)
{
    TempAppFolder app;
    WindowRegistry registry;
    frmMenu menu(app.context(), registry);
    FileLifecycle files(app.context());
    menu.setFileCommands(&files);
    ASSERT_TRUE(menu.Load(false));
    const auto text = [&menu](const char *name) {
        QCoreApplication::processEvents();
        return menu.findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    EXPECT_EQ(text("lblStatusFile"), QString());

    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    ASSERT_TRUE(files.OpenDatabase(file));
    EXPECT_EQ(text("lblStatusFile"), QStringLiteral("site.mdb"));

    // An editor marks the change without telling the main window.
    app.context().state.markUnsaved();
    menu.refreshStatusBar();
    EXPECT_EQ(text("lblStatusFile"), QStringLiteral("site.mdb*"));
    files.mnuFileSave_Click();
    EXPECT_EQ(text("lblStatusFile"), QStringLiteral("site.mdb"));

    files.mnuFileClose_Click();
    EXPECT_EQ(text("lblStatusFile"), QString());

    menu.setStatusPort(QStringLiteral("/dev/ttyUSB0"));
    menu.setStatusRevision(QStringLiteral("2.05"));
    EXPECT_EQ(text("lblStatusPort"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(text("lblStatusRevision"), QStringLiteral("Controller rev 2.05"));
    menu.setStatusRevision(std::nullopt);
    EXPECT_EQ(text("lblStatusRevision"), QStringLiteral("Controller: no answer"));

    // A port that could not be opened asked no controller: its problem is
    // shown instead, in short, the whole cause in the tool tip.
    const QString busy = QStringLiteral("Cannot open /dev/ttyUSB0: the device is busy (another program has it open).");
    menu.setStatusRevision(std::nullopt, busy);
    EXPECT_EQ(text("lblStatusRevision"), QStringLiteral("Cannot open /dev/ttyUSB0: the device is busy"));
    EXPECT_EQ(menu.findChild<QLabel *>(QStringLiteral("lblStatusRevision"))->toolTip(), busy);
    for (const auto &[cause, shown] :
         {std::pair{QStringLiteral("Cannot open /dev/ttyS9: permission denied. Add your user to the dialout group."),
                    QStringLiteral("Cannot open /dev/ttyS9: permission denied")},
          std::pair{QStringLiteral("No device is configured for this port."),
                    QStringLiteral("No device is configured for this port")}})
        EXPECT_EQ(MainStatusBar::shortPortProblem(cause), shown);
    menu.setStatusRevision(QStringLiteral("2.05"), QString());
    EXPECT_EQ(text("lblStatusRevision"), QStringLiteral("Controller rev 2.05"));
}

// Save and the file part follow the state the moment it changes, whoever
// changes it: nothing reads the state again later.
TEST(StatusBar, SaveAndTheFilePartFollowTheStateAtOnce)
{
    TempAppFolder app;
    WindowRegistry registry;
    frmMenu menu(app.context(), registry);
    ASSERT_TRUE(menu.Load(false));
    const QLabel *file = menu.findChild<QLabel *>(QStringLiteral("lblStatusFile"));
    const QAction *save = menu.menuItem(QStringLiteral("mnuFileSave"));
    ASSERT_TRUE(file && save);
    AppState &s = app.context().state;

    s.CurrentFileName = QStringLiteral("/s/site.mdb");
    EXPECT_EQ(file->text(), QStringLiteral("site.mdb"));
    EXPECT_FALSE(save->isEnabled());
    s.markUnsaved();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(file->text(), QStringLiteral("site.mdb*"));
    s.UnsavedChanges = false;
    EXPECT_FALSE(save->isEnabled());
    EXPECT_EQ(file->text(), QStringLiteral("site.mdb"));
    // An editor starts holding changes; when it closes the main window asks
    // its windows again, and none holds any.
    s.markUncommitted();
    EXPECT_TRUE(save->isEnabled());
    EXPECT_EQ(file->text(), QStringLiteral("site.mdb"));
    menu.UpdateFileSaveOpt();
    EXPECT_FALSE(save->isEnabled());
    s.CurrentFileName = QStringLiteral("Untitled");
    EXPECT_EQ(file->text(), QStringLiteral("Untitled"));
}
