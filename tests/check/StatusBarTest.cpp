// The main window's status bar: the open file with its unsaved mark, the
// port's device and the controller's revision.
#include "config/FileLifecycle.h"
#include "shell/frmMenu.h"
#include "ui/WindowRegistry.h"

#include "TempAppFolder.h"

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
    // Each read processes pending events first, so a label that is updated through posted events
    // shows its new text.
    const auto text = [&menu](const char *name) {
        QCoreApplication::processEvents();
        return menu.findChild<QLabel *>(QString::fromLatin1(name))->text();
    };
    // After Load no file is open, so the file label is empty.
    EXPECT_EQ(text("lblStatusFile"), QString());

    const QString file = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    ASSERT_TRUE(files.OpenDatabase(file));
    EXPECT_EQ(text("lblStatusFile"), QStringLiteral("site.mdb"));

    // An editor marks the change without telling the main window.
    app.context().state.markUnsaved();
    // markUnsaved alone does not reach the window, so the test calls refreshStatusBar itself
    // before it expects the * mark.
    menu.refreshStatusBar();
    EXPECT_EQ(text("lblStatusFile"), QStringLiteral("site.mdb*"));
    // Save and Close run through the FileLifecycle given by setFileCommands, and the label follows
    // both with no refresh by hand.
    files.mnuFileSave_Click();
    EXPECT_EQ(text("lblStatusFile"), QStringLiteral("site.mdb"));

    files.mnuFileClose_Click();
    EXPECT_EQ(text("lblStatusFile"), QString());

    menu.setStatusPort(QStringLiteral("/dev/ttyUSB0"));
    menu.setStatusRevision(QStringLiteral("2.05"));
    EXPECT_EQ(text("lblStatusPort"), QStringLiteral("/dev/ttyUSB0"));
    EXPECT_EQ(text("lblStatusRevision"), QStringLiteral("Controller rev 2.05"));
    // No revision at all (std::nullopt) gets its own text rather than an empty label.
    menu.setStatusRevision(std::nullopt);
    EXPECT_EQ(text("lblStatusRevision"), QStringLiteral("Controller: no answer"));
}
