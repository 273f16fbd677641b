/*
 * Runs Send and Receive from the main window over the fixture's link to linnet-sim. Each test
 * checks the recorded prompts, the progress values the watcher saw, the menus afterwards, and the
 * files and snapshots left behind. A missing device and a receive with exceptions cover the
 * failure and warning paths. The last test builds the message window alone, to check View Log on a
 * file that is not there.
 */
#include "ToolFixture.h"
#include "compare/history/SiteSnapshots.h"
#include "config/SiteIdentity.h"
#include "shell/frmMyMsgBox.h"
#include "shell/frmNotePad.h"

TEST_F(ToolTransfer, SendShowsItsProgressThenCompletesWithTheMenusBack)
{
    connectTo(startSim());
    // New gives an Untitled configuration to send.
    files->mnuFileNew_Click();
    ASSERT_EQ(app.context().state.CurrentFileName, QStringLiteral("Untitled"));
    app.prompter().clear();

    // Asked mid-transfer: the window cannot be closed under the transfer, and
    // the UI thread is free (this runs on it while the link works).
    bool closedMidway = true;
    // Both flags start at the failing value, so a transfer whose bar never reaches 50 fails both
    // checks.
    bool disabledMidway = false;
    // The watcher calls this on every bar change; at 50 the close must be refused, and the main
    // window and File menu must be disabled.
    watcher.onValue = [&](int value) {
        if (value == 50) {
            closedMidway = menu->close();
            disabledMidway = !menu->isEnabled() && !enabled("mnuFile");
        }
    };
    menu->menuItem(QStringLiteral("mnuSend"))->trigger();

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Send data completed successfully.")});
    EXPECT_EQ(app.prompter().asked().value(0).icon, Prompter::Information);
    EXPECT_EQ(watcher.shown, 1);
    EXPECT_TRUE(watcher.inFront);
    // The exact sequence is 0, 1, 3, 10, 20, then every value from 30 to 62 one at a time (33
    // values), then 75, 80, 90, 98, 100: 43 in all. The leading 0 is the bar's value when the
    // window is shown.
    QList<int> expected{0, 1, 3, 10, 20};
    for (int v = 30; v <= 62; ++v)
        expected << v;
    expected << 75 << 80 << 90 << 98 << 100;
    EXPECT_EQ(watcher.values, expected);
    EXPECT_FALSE(closedMidway);
    EXPECT_TRUE(disabledMidway);
    // The progress window is gone once the Send returns.
    EXPECT_EQ(link->windows().progressWindow(), nullptr);
    EXPECT_TRUE(menu->isVisible());
    EXPECT_TRUE(menu->isEnabled());
    for (const char *name : {"mnuFile", "mnuDate", "mnuHelp", "mnuSchedules", "mnuStation"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_TRUE(QFile::exists(app.context().paths.file(QStringLiteral("tx_data.txt"))));
}

TEST_F(ToolTransfer, ReceiveMakesAnUntitledConfiguration)
{
    const QString device = startSim();
    connectTo(device);
    menu->menuItem(QStringLiteral("mnuRx"))->trigger();

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Receive Data completed successfully.")});
    EXPECT_EQ(menu->caption(), kTitle + QStringLiteral(" - Untitled"));
    // Only the last value is checked: the receive must end at 100.
    EXPECT_EQ(watcher.values.value(watcher.values.size() - 1), 100);
    EXPECT_EQ(link->windows().progressWindow(), nullptr);
    for (const char *name : {"mnuFile", "mnuDate", "mnuHelp", "mnuSchedules", "mnuConfig"})
        EXPECT_TRUE(enabled(name)) << name;
    EXPECT_FALSE(enabled("mnuRx"));
    // Its snapshot names the device the tool was started with (--device).
    SiteHistory history(SiteSnapshots::databasePath(app.context().paths));
    // Snapshots are listed by the site identity read from the working copy, and exactly one must
    // exist.
    const auto snapshots = history.list(SiteIdentity::read(app.context().paths.TempDbPath()).value_or(QString()));
    ASSERT_TRUE(snapshots && snapshots->size() == 1) << history.lastError().toStdString();
    EXPECT_EQ(snapshots->first().link, device);
}

// A port that cannot be opened: the failure message, then its cause; the menus
// that were disabled with no configuration open stay disabled.
TEST_F(ToolTransfer, ADeviceThatDoesNotExistIsNamedAfterTheFailure)
{
    // A path in the temporary folder that this test never creates.
    const QString missing = app.file(QStringLiteral("ttyGone0"));
    connectTo(missing);
    menu->menuItem(QStringLiteral("mnuRx"))->trigger();

    const QStringList texts = prompts();
    // Exactly two prompts: the general failure first, then the cause, which names the path.
    ASSERT_EQ(texts.size(), 2) << texts.join(u'|').toStdString();
    EXPECT_EQ(texts[0], QStringLiteral("Error receiving data"));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("Cannot open ") + missing)) << texts[1].toStdString();
    EXPECT_TRUE(texts[1].contains(QStringLiteral("does not exist")));
    // Nothing was received, so the caption gets no file name.
    EXPECT_EQ(menu->caption(), kTitle);
    EXPECT_TRUE(menu->isEnabled());
    for (const char *name : {"mnuSchedules", "mnuStation", "mnuConfig"})
        EXPECT_FALSE(enabled(name)) << name;
    EXPECT_TRUE(enabled("mnuFile"));
}

TEST_F(ToolTransfer, ReceiveExceptionsOpenTheWarningWhoseViewLogShowsTheLog)
{
    const QString site = app.copyTemplate(QStringLiteral("DEFAULT"), QStringLiteral("site.mdb"));
    {
        Database db(site);
        // Changing DialCode 3 to 9 in the configuration the simulator loads gives a receive that
        // completes but logs a dialing-code mismatch.
        ASSERT_TRUE(db.exec(QStringLiteral("UPDATE PageGroup SET DialCode = 9 WHERE DialCode = 3")));
    }
    connectTo(startSim(site));
    menu->menuItem(QStringLiteral("mnuRx"))->trigger();

    EXPECT_EQ(prompts(), QStringList{QStringLiteral("Receive Data completed successfully.")});
    // The warning window is a child of the main window and is still shown after the success
    // prompt.
    auto *box = menu->findChild<frmMyMsgBox *>(QStringLiteral("frmMyMsgBox"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Warning"));
    EXPECT_EQ(box->findChild<QLabel *>(QStringLiteral("lbl1"))->text(),
              QStringLiteral("Receiving exceptions have occurred. Check the Log file for more information."));

    // View Log opens the log in a notepad window titled LOG_FILE.TXT.
    QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdDisplay")), Qt::LeftButton);
    auto *notePad = menu->findChild<frmNotePad *>(QStringLiteral("frmNotePad"));
    ASSERT_NE(notePad, nullptr);
    EXPECT_EQ(notePad->windowTitle(), QStringLiteral("LOG_FILE.TXT"));
    EXPECT_TRUE(notePad->text().startsWith(QStringLiteral("Date - Time - ")));
    EXPECT_TRUE(notePad->text().contains(QStringLiteral("Dialing Code does not match")));
}

TEST(MessageWindow, ViewLogOfAMissingFileSaysSoAndOpensNothing)
{
    TempAppFolder app;
    app.context().state.variant.ProductTitle = kTitle;
    QWidget main;
    int closed = 0;
    // The callback counts how often the box closes; View Log on a missing file must close it once.
    auto *box = new frmMyMsgBox(
        app.context(), [&closed] { ++closed; }, &main);
    box->setMsg(QStringLiteral("text"), QStringLiteral("log_file.txt"));
    box->show();
    QTest::mouseClick(box->findChild<QPushButton *>(QStringLiteral("cmdDisplay")), Qt::LeftButton);

    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app.prompter().texts(), QStringList{QStringLiteral("Can't open file: log_file.txt")});
    // The prompt uses the product title that was set above.
    EXPECT_EQ(app.prompter().asked().value(0).title, kTitle);
    EXPECT_EQ(main.findChild<frmNotePad *>(), nullptr);
}
