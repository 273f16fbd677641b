/*
 * Tests the main window through the MainWindow fixture. Each test loads a frmMenu over a temporary
 * folder, where every registered programming window is made as a FakeEditor and recorded in
 * `created`. The tests trigger menu actions by object name and check enabled and visible states,
 * the windows made, the prompter's questions and the settings file. The expected editor menus and
 * items come from the fixture's registry helpers, so the checks follow whatever the catalogue
 * registers. Load must come first, and openConfiguration switches the menus to their
 * open-configuration state.
 */
#include "MainWindowFixture.h"
#include "shell/EditorCommands.h"

#include "shell/TransferWindows.h"

#include <QScreen>

// After Load with no configuration open: the title, the variant captions and shortcuts, and which
// items are enabled or hidden.
TEST_F(MainWindow, StartsWithTheMenusOfNoConfigurationAndTheVariantCaptions)
{
    ASSERT_TRUE(menu->Load(false));
    EXPECT_EQ(menu->windowTitle(), kTitle);
    EXPECT_EQ(item("mnuRx")->text(), QStringLiteral("&Receive data from Linnet"));
    EXPECT_EQ(item("mnuSend")->text(), QStringLiteral("Sen&d data to Linnet"));
    EXPECT_EQ(item("mnuFileNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
    EXPECT_EQ(item("mnuHelpContents")->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_EQ(item("mnuManualConnect")->text(), QStringLiteral("Ma&nual  Connect"));
    // These items need an open configuration, so they are off until one is opened.
    for (const char *name :
         {"mnuConfig", "mnuFileClose", "mnuFileSaveAs", "mnuPrint", "mnuFileSave", "mnuSwitchBoard", "mnuModemRelease"})
        EXPECT_FALSE(enabled(name)) << name;
    // editorMenus gives each editor's submenu, or its item when it sits on the menu bar. All of
    // them are off with no configuration.
    for (const QString &name : editorMenus())
        EXPECT_FALSE(enabled(name.toLatin1().constData())) << name.toStdString();
    for (const char *name : {"mnuFileNew", "mnuFileOpen", "mnuRx", "mnuSend", "mnuDate"})
        EXPECT_TRUE(enabled(name)) << name;
    // The debug item is hidden unless the settings hold Debug=1, as the next test shows.
    EXPECT_FALSE(item("mnuDebug")->isVisible());
    EXPECT_FALSE(item("mnuFileArray0")->isVisible()); // an empty recent-file list shows no separator
    EXPECT_TRUE(app.context().state.CurrentFileName.isEmpty());
}

// Wide enough for every root menu without the overflow arrow, unless the
// screen is narrower than the menu bar: the window stays within the screen.
TEST_F(MainWindow, OpensWideEnoughForEveryRootMenuWhereTheScreenAllows)
{
    ASSERT_TRUE(menu->Load(false));
    menu->show();
    QCoreApplication::processEvents();
    QMenuBar *bar = menu->menuBar();
    const QRect screen = menu->screen()->availableGeometry();
    // When the menu bar is wider than the screen, the window is kept on the screen instead. The
    // per-root checks are then skipped and only containment is checked.
    const bool barFits = bar->sizeHint().width() <= screen.width();
    EXPECT_TRUE(screen.contains(menu->frameGeometry()));
    for (QAction *root : bar->actions()) {
        // Hidden roots have no place on the bar, so they are skipped.
        if (!root->isVisible() || !barFits)
            continue;
        const QRect at = bar->actionGeometry(root);
        // An action pushed into the overflow extension has an invalid geometry. A right edge below
        // the bar's width means the root is fully on the bar.
        EXPECT_TRUE(at.isValid() && at.right() < bar->width()) << root->text().toStdString();
    }
}

TEST_F(MainWindow, ShowsTheRecentFilesAndTheDebugMenuFromTheSettings)
{
    // The settings file is written before Load, because Load reads it to build the recent list and
    // the debug item.
    QFile ini(app.context().paths.IniFilePath());
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[System]\r\nDebug=1\r\n[Last Files]\r\nFile 1=/s/a.mdb\r\nFile 2=/s/b.mdb\r\n");
    ini.close();
    ASSERT_TRUE(menu->Load(false));
    EXPECT_TRUE(item("mnuDebug")->isVisible());
    EXPECT_TRUE(item("mnuFileArray0")->isVisible());
    // A recent item's caption is "&" plus its number, a space and the path.
    EXPECT_EQ(item("mnuFileArray2")->text(), QStringLiteral("&2 /s/b.mdb"));
    // There is no third file, so item 3 stays hidden.
    EXPECT_FALSE(item("mnuFileArray3")->isVisible());
    // Triggering a recent item passes its path to OpenDatabase.
    trigger("mnuFileArray2");
    EXPECT_EQ(files.calls, QStringList{QStringLiteral("opendb /s/b.mdb")});
    // Recent items are usable without a configuration and disabled once one is open.
    EXPECT_TRUE(enabled("mnuFileArray1"));
    openConfiguration(false);
    EXPECT_FALSE(enabled("mnuFileArray1"));
    // Returns the menus to the no-configuration state before the recent list is changed.
    menu->Init_Menu_Options();

    // The new path takes slot 1 and shifts the others down. a.mdb moves to 2 and b.mdb to 3, so
    // item 3 becomes visible.
    menu->UpdateFileArray(QStringLiteral("/s/c.mdb"));
    EXPECT_EQ(item("mnuFileArray1")->text(), QStringLiteral("&1 /s/c.mdb"));
    EXPECT_EQ(item("mnuFileArray3")->text(), QStringLiteral("&3 /s/b.mdb"));
    EXPECT_TRUE(item("mnuFileArray3")->isVisible());
}

TEST_F(MainWindow, OpenConfigurationStateFollowsTheClockBoard)
{
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    for (const char *name : {"mnuConfig", "mnuFileClose", "mnuFileSaveAs", "mnuPrint"})
        EXPECT_TRUE(enabled(name)) << name;
    // Clocks is off because openConfiguration(false) means no clock board. New, Open and Receive
    // are off while a file is open, and Save is off with no changes.
    for (const char *name : {"mnuFileNew", "mnuFileOpen", "mnuRx", "mnuClocks", "mnuFileSave"})
        EXPECT_FALSE(enabled(name)) << name;
    // The menus of the windows offered are enabled, the others not (the
    // clocks, which need a clock board, share a submenu; their item is off).
    const QStringList offered = editorMenus(true);
    for (const QString &name : offered)
        EXPECT_TRUE(enabled(name.toLatin1().constData())) << name.toStdString();
    for (const QString &name : editorMenus())
        if (!offered.contains(name))
            EXPECT_FALSE(enabled(name.toLatin1().constData())) << name.toStdString();

    // Open All makes exactly openAllWindows' list in order, skipping the clocks without a clock
    // board. A numbered window is made last number first, so CurrentSchedule ends at 1.
    menu->commands().QuickMenu(QStringLiteral("All"));
    EXPECT_EQ(created, openAllWindows());
    EXPECT_FALSE(created.contains(QStringLiteral("frmClock")));
    EXPECT_EQ(app.context().state.CurrentSchedule, 1);
    // A fake's caption is its window name without the first three letters, so "ClassService" names
    // the active window.
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("ClassService"));

    // A second request fronts the same window instead of making another.
    trigger("mnuSched3");
    EXPECT_EQ(created.count(QStringLiteral("frmSched3")), 1);
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->widget()->windowTitle(), QStringLiteral("Schedule 3"));
    EXPECT_EQ(app.context().state.CurrentSchedule, 3);

    // Init_Menu_Options disables the schedules again. With ClockBoard set, File_Menu_Options
    // enables Clocks.
    menu->Init_Menu_Options();
    EXPECT_FALSE(enabled("mnuSchedules"));
    app.context().state.ClockBoard = true;
    menu->File_Menu_Options();
    EXPECT_TRUE(enabled("mnuClocks"));
}

TEST_F(MainWindow, EditorCommandsDoNothingWhileTheProgressWindowIsShown)
{
    ASSERT_TRUE(menu->Load(false));
    // Passing true gives a clock board, so the clocks are offered and Clocks is enabled.
    openConfiguration(true);
    menu->showSwitchBoard();
    // Showing the progress window loads frmMsgWait above the switchboard, and the editor items
    // check for it.
    TransferWindows progress(app.context(), menu.get());
    progress.showProgress();
    ASSERT_EQ(loadedNames(),
              (QStringList{QStringLiteral("frmMenu"), QStringLiteral("frmSwitchBoard"), QStringLiteral("frmMsgWait")}));
    // Every item of a window that waits is triggered while the progress window shows, and none may
    // make a window.
    for (const QString &name : editorItems(false))
        trigger(name.toLatin1().constData());
    EXPECT_TRUE(created.isEmpty()) << created.join(QLatin1Char(',')).toStdString();
    // Clocks is the only item that opens while busy, as the next line checks, so frmClock is the
    // only window made.
    trigger("mnuClocks"); // no busy rule for the clocks
    EXPECT_EQ(editorItems(true), QStringList{QStringLiteral("mnuClocks")});
    EXPECT_EQ(created, QStringList{QStringLiteral("frmClock")});
    // After the progress window closes and its deferred deletion runs, the editor items work
    // again.
    progress.closeProgress();
    settle();
    trigger("mnuArchNum");
    EXPECT_TRUE(created.contains(QStringLiteral("frmClid")));
}

// The first New and Open are forwarded. While the BusyScope is alive the state is dialling a
// modem, so the second pair is dropped.
TEST_F(MainWindow, FileCommandsAreForwardedUnlessAModemIsBeingDialled)
{
    ASSERT_TRUE(menu->Load(false));
    trigger("mnuFileNew");
    trigger("mnuFileOpen");
    const BusyScope dialling(app.context().state, BusyWith::ModemDialling);
    trigger("mnuFileNew");
    trigger("mnuFileOpen");
    EXPECT_EQ(files.calls, (QStringList{QStringLiteral("new"), QStringLiteral("open")}));
}

TEST_F(MainWindow, SaveOpenFormsUnloadsCleanEditorsAndKeepsTheSwitchBoard)
{
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    menu->showSwitchBoard();
    trigger("mnuArchNum");
    trigger("mnuSysOpt");
    settle();
    // The four loaded windows are frmMenu, frmSwitchBoard, frmClid and frmDip.
    ASSERT_EQ(menu->loadedWindowCount(), 4);
    // No editor holds changes, so nothing is asked. The clean editors are unloaded and the call
    // returns true, while the switchboard stays.
    EXPECT_TRUE(menu->SaveOpenForms(QStringLiteral("Save File")));
    settle();
    EXPECT_EQ(loadedNames(), (QStringList{QStringLiteral("frmMenu"), QStringLiteral("frmSwitchBoard")}));
    EXPECT_TRUE(app.prompter().asked().isEmpty());
}

TEST_F(MainWindow, SaveOpenFormsAsksForEachChangedWindowAndStopsOnCancel)
{
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    trigger("mnuArchNum");
    trigger("mnuSysOpt");
    trigger("mnuBGM");
    // Marks all three as changed so that each one prompts.
    for (const char *name : {"frmClid", "frmDip", "frmBgm"})
        menu->findChild<FakeEditor *>(QString::fromLatin1(name))->changes = true;
    ScriptedPrompter &p = app.prompter();
    // Answers are used in question order. The questions come Bgm, Dip, Clid, the reverse of the
    // order the windows were opened.
    p.answer(Prompter::AnswerYes);    // Bgm
    p.answer(Prompter::AnswerNo);     // Dip
    p.answer(Prompter::AnswerCancel); // Clid
    // Yes closes a window through Ok and No through Cancel. Cancel stops the run with false and
    // leaves Clid loaded and unanswered.
    EXPECT_FALSE(menu->SaveOpenForms(QStringLiteral("Save File")));
    settle();
    EXPECT_EQ(p.texts(),
              (QStringList{QStringLiteral("Accept changes to Bgm?"), QStringLiteral("Accept changes to Dip?"),
                           QStringLiteral("Accept changes to Clid?")}));
    // Each question uses the given title, Yes/No/Cancel buttons and the exclamation icon.
    EXPECT_EQ(p.asked()[0].title, QStringLiteral("Save File"));
    EXPECT_EQ(p.asked()[0].buttons, Prompter::YesNoCancel);
    EXPECT_EQ(p.asked()[0].icon, Prompter::Exclamation);
    EXPECT_EQ(FakeEditor::pressed, (QStringList{QStringLiteral("frmBgm:ok"), QStringLiteral("frmDip:cancel")}));
    EXPECT_EQ(loadedNames(), (QStringList{QStringLiteral("frmMenu"), QStringLiteral("frmClid")}));

    // With AcceptAll every changed window is accepted without a question.
    p.clear();
    // AcceptAll runs Ok on the remaining changed window without asking anything.
    EXPECT_TRUE(menu->SaveOpenForms(QStringLiteral("Save File"), OpenFormChanges::AcceptAll));
    EXPECT_TRUE(p.asked().isEmpty());
    EXPECT_EQ(FakeEditor::pressed.last(), QStringLiteral("frmClid:ok"));
}

TEST_F(MainWindow, SaveIsEnabledWhileAnyEditorHoldsChanges)
{
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    trigger("mnuArchNum");
    auto *clid = menu->findChild<FakeEditor *>(QStringLiteral("frmClid"));
    clid->changes = true;
    // The Save item is recomputed only when UpdateFileSaveOpt runs. It is on while any editor
    // reports uncommitted changes or the state holds unsaved changes.
    menu->UpdateFileSaveOpt();
    EXPECT_TRUE(enabled("mnuFileSave"));
    clid->changes = false;
    menu->UpdateFileSaveOpt();
    EXPECT_FALSE(enabled("mnuFileSave"));
    // Unsaved changes of the configuration itself keep Save enabled.
    app.context().state.UnsavedChanges = true;
    menu->UpdateFileSaveOpt();
    EXPECT_TRUE(enabled("mnuFileSave"));
}

TEST_F(MainWindow, CloseAllAndTheSwitchBoardCommand)
{
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    menu->showSwitchBoard();
    EXPECT_TRUE(item("mnuSwitchBoard")->isChecked());
    frmSwitchBoard *sb = menu->switchBoard();
    auto *list = sb->findChild<QListWidget *>(QStringLiteral("lstMenu"));
    // The switchboard list has one row for each entry that switchBoardEntries gives for the
    // current state.
    ASSERT_EQ(list->count(), EditorCommands::switchBoardEntries(registry, app.context().state).size());
    // With no clock board, the state offers no Clock row.
    ASSERT_TRUE(list->findItems(QStringLiteral("Clock"), Qt::MatchExactly).isEmpty()); // no clock board
    list->setCurrentItem(list->findItems(QStringLiteral("System"), Qt::MatchExactly).value(0));
    // Opening the "System" row makes frmDip, just as its menu item would.
    sb->findChild<QPushButton *>(QStringLiteral("cmdOpen"))->click();
    EXPECT_EQ(created, QStringList{QStringLiteral("frmDip")});
    // Close All unloads every editor but keeps the switchboard loaded.
    trigger("mnuWindowCloseAll");
    settle();
    EXPECT_EQ(loadedNames(), (QStringList{QStringLiteral("frmMenu"), QStringLiteral("frmSwitchBoard")}));

    // The switchboard item toggles. Here it closes the window, unchecks the item and, after
    // settling, leaves no switchboard.
    trigger("mnuSwitchBoard");
    settle();
    EXPECT_FALSE(item("mnuSwitchBoard")->isChecked());
    EXPECT_EQ(menu->switchBoard(), nullptr);
    // Closing it stored its place: unset values become the smallest allowed.
    const QByteArray ini = [&] {
        QFile f(app.context().paths.IniFilePath());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // The key is matched exactly as the settings file spells it.
    EXPECT_TRUE(ini.contains("SwitchBorad Width=2670")) << ini.constData();
    // Triggering the item again reopens the switchboard and checks the item.
    trigger("mnuSwitchBoard");
    EXPECT_TRUE(item("mnuSwitchBoard")->isChecked());
    ASSERT_NE(menu->switchBoard(), nullptr);
}

// The schedule windows are as large as the real ones and ask for a title bar
// without a maximise button.
