// The main window arranging its windows, closing, and its debug window.
#include "MainWindowFixture.h"

// Replaces the schedule factory with one that makes 520x400 fakes asking for a title bar without a
// maximise button. It then checks that the open-all-schedules item places the frames inside the
// MDI viewport, and that Tile and Cascade rearrange them.
TEST_F(MainWindow, AllSchedulesCascadesTheSixWindowsInsideTheVisibleAreaAndTheWindowMenuArranges)
{
    // This is registered after SetUp's fake for the same window. The flag and size checks below
    // rely on this factory being the one used for frmSched.
    registry.add(QStringLiteral("frmSched"), [](AppContext &, QWidget *parent, int n) {
        auto *w = new FakeEditor(QStringLiteral("frmSched"), QStringLiteral("Schedule %1").arg(n), parent);
        w->setWindowFlags(Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
        w->resize(520, 400);
        return w;
    });
    // Load must succeed first. openConfiguration then sets a current file name and runs
    // File_Menu_Options, so the schedule items are usable.
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    menu->show();
    // The frames' geometry is checked against the viewport, so the window must be shown and
    // exposed for the MDI area to have its real size.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    trigger("mnuAllSched");
    // Runs three rounds of events and deferred deletes so the new frames reach their final
    // positions before they are measured.
    settle();
    // Frame geometry is relative to the MDI area's viewport, so the viewport's own rect is the
    // area the frames must stay within.
    const QRect visible = menu->mdiArea()->viewport()->rect();
    const QList<QMdiSubWindow *> frames = menu->mdiArea()->subWindowList(QMdiArea::CreationOrder);
    ASSERT_EQ(frames.size(), 6);
    QSet<QPoint> corners;
    for (QMdiSubWindow *frame : frames) {
        // The streamed title names which schedule fell outside the visible area.
        EXPECT_TRUE(visible.contains(frame->geometry())) << frame->windowTitle().toStdString();
        EXPECT_TRUE(frame->windowFlags().testFlag(Qt::CustomizeWindowHint));
        EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        // Positions go into a set, so two frames at the same corner count once and the size check
        // below fails.
        corners << frame->pos();
    }
    EXPECT_EQ(corners.size(), 6); // none hidden exactly under another
    EXPECT_EQ(menu->mdiArea()->activeSubWindow()->windowTitle(), QStringLiteral("Schedule 1"));

    // No settle here: tiling is expected to have moved the frames by the time the action returns.
    trigger("mnuWindowTile");
    QRect covered;
    for (QMdiSubWindow *frame : frames) {
        EXPECT_TRUE(visible.contains(frame->geometry()));
        // QRect's |= gives the bounding rectangle of the frames, not the area they actually cover.
        covered |= frame->geometry();
    }
    // The bounding rectangle must exceed nine tenths of the viewport. For example, a 1000x600
    // viewport needs more than 540000.
    EXPECT_GT(covered.width() * covered.height(), visible.width() * visible.height() * 9 / 10);
    trigger("mnuWindowCascade");
    // After cascading, each frame is expected at its own y, so the six tops are distinct.
    QSet<int> tops;
    for (QMdiSubWindow *frame : frames)
        tops << frame->y();
    EXPECT_EQ(tops.size(), 6);
    EXPECT_EQ(item("mnuWindowCascade")->text(), QStringLiteral("C&ascade"));
    EXPECT_EQ(item("mnuWindowTile")->text(), QStringLiteral("&Tile"));
}

// Area 140x120, step 20: the three 100x80 sizes fit at 0,0, 20,20 and 40,40. The fourth would
// start at 60,60 but is 500 wide, so it starts again at 0,0 with its width cut to the area's 140
// while its height of 50 stays.
TEST(CascadePlacement, StepsDownAndStartsAgainAtTheTopWhenTheNextWouldNotFit)
{
    const QList<QRect> places =
        ChildWindows::cascade({QSize(100, 80), QSize(100, 80), QSize(100, 80), QSize(500, 50)}, QSize(140, 120), 20);
    EXPECT_EQ(places, (QList<QRect>{QRect(0, 0, 100, 80), QRect(20, 20, 100, 80), QRect(40, 40, 100, 80),
                                    QRect(0, 0, 140, 50)}));
}

// The close is refused through the fake file commands, yet the settings file and the compacted log
// are still written.
TEST_F(MainWindow, ClosingSavesTheSettingsAndCompactsTheLogEvenWhenCancelled)
{
    ASSERT_TRUE(menu->Load(false));
    openConfiguration(false);
    // With cancelClose, the fake's mnuFileClose_Click returns false and keeps CurrentFileName, so
    // close() must return false.
    files.cancelClose = true;
    menu->show();
    EXPECT_FALSE(menu->close());
    // Exactly one call, "close": refusing ends the attempt without any save.
    EXPECT_EQ(files.calls, QStringList{QStringLiteral("close")});
    // errors.old existing after the refused close is the sign that the log was compacted.
    EXPECT_TRUE(QFile::exists(app.context().paths.file(QStringLiteral("errors.old"))));
    QFile ini(app.context().paths.IniFilePath());
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray text = ini.readAll();
    // The settings are written with CRLF line endings, with Com Port first in [System] followed by
    // MDI Height. The file's text is printed on failure.
    EXPECT_TRUE(text.contains("[System]\r\nCom Port=1\r\nMDI Height=")) << text.constData();

    // Exit runs Close; when it succeeds the window closes.
    files.cancelClose = false;
    // With cancelClose off, Exit's close succeeds and the window is hidden.
    trigger("mnuExit");
    EXPECT_FALSE(menu->isVisible());
}

// Both windows share one application context, so the second one sees the first already loaded. Its
// Load returns false after showing one message built from the quoted title.
TEST_F(MainWindow, ASecondWindowOnTheSameFolderEndsAfterTheSplash)
{
    ASSERT_TRUE(menu->Load(false));
    frmMenu second(app.context(), registry);
    EXPECT_FALSE(second.Load(false));
    EXPECT_EQ(app.prompter().texts(),
              QStringList{QStringLiteral("'") + kTitle + QStringLiteral("' is already running.")});
}

// Uses its own temporary folder, without the MainWindow fixture. Each block's dialog is destroyed
// before the next block opens another on the same context.
TEST(DebugWindow, ShowsTheLogOldestFirstAndAppliesTheSwitchesOnlyOnOk)
{
    TempAppFolder app;
    AppContext &ctx = app.context();
    {
        // With an empty log, the grid has no rows but still has its five columns and their
        // headers.
        frmDebug empty(ctx);
        auto *grid = empty.findChild<QTableWidget *>(QStringLiteral("grid1"));
        EXPECT_EQ(grid->rowCount(), 0);
        ASSERT_EQ(grid->columnCount(), 5);
        EXPECT_EQ(grid->horizontalHeaderItem(2)->text(), QStringLiteral("Date/Time"));
        // Integer division makes the expected width 2300/15 = 153.
        EXPECT_EQ(grid->columnWidth(1), 2300 / 15);
    }
    // One error numbered 53 and then one trace. The grid lists the oldest first, so the error is
    // row 0 and the trace is row 1.
    ctx.log.LogError(53, QStringLiteral("older"), QStringLiteral("frmMenu"), QStringLiteral("frmMenu"),
                     QStringLiteral("Load"));
    ctx.log.trace(QStringLiteral("H048"), QStringLiteral("Send_Msg"));
    {
        frmDebug debug(ctx);
        auto *grid = debug.findChild<QTableWidget *>(QStringLiteral("grid1"));
        ASSERT_EQ(grid->rowCount(), 2);
        EXPECT_EQ(grid->item(0, 1)->text(), QStringLiteral("older"));
        // A trace shows number 0 and "Not An Error" in its last column. Its date column holds a "
        // @ " between its parts.
        EXPECT_EQ(grid->item(1, 0)->text(), QStringLiteral("0"));
        EXPECT_TRUE(grid->item(1, 2)->text().contains(QStringLiteral(" @ ")));
        EXPECT_EQ(grid->item(1, 3)->text(), QStringLiteral("Send_Msg"));
        EXPECT_EQ(grid->item(1, 4)->text(), QStringLiteral("Not An Error"));

        // The switch is set and the dialog then rejected. DebugTrace staying false shows that
        // nothing is applied without Ok.
        debug.findChild<QCheckBox *>(QStringLiteral("chkComm"))->setChecked(true);
        debug.reject(); // closed without Ok
        EXPECT_FALSE(ctx.state.DebugTrace);
    }
    {
        frmDebug debug(ctx);
        debug.findChild<QCheckBox *>(QStringLiteral("chkAT"))->setChecked(true);
        // Clear empties the grid at once, before Ok is pressed.
        debug.findChild<QPushButton *>(QStringLiteral("cmdClear"))->click();
        EXPECT_EQ(debug.findChild<QTableWidget *>(QStringLiteral("grid1"))->rowCount(), 0);
        debug.findChild<QPushButton *>(QStringLiteral("cmdOk"))->click();
        // Ok applies only what this dialog shows. chkComm was left unchecked here, so DebugTrace
        // stays false while chkAT turns on ATCommandTrace.
        EXPECT_FALSE(ctx.state.DebugTrace);
        EXPECT_TRUE(ctx.state.ATCommandTrace);
    }
    // A fresh dialog shows that the clear lasted and that the AT switch is read back from the
    // state.
    frmDebug reopened(ctx);
    EXPECT_EQ(reopened.findChild<QTableWidget *>(QStringLiteral("grid1"))->rowCount(), 0);
    EXPECT_TRUE(reopened.findChild<QCheckBox *>(QStringLiteral("chkAT"))->isChecked());
}
