/*
 * Drives the tool's modem commands and Tools menu from its main window. Each test builds the
 * ToolTransfer main window, adds the modem windows to its registry and links to linnet-sim (or to
 * a device path that does not exist). It then triggers menu actions and clicks buttons in the
 * windows they show, and checks the prompts recorded by the prompter and which menu items are
 * enabled. ToolModem and ToolTools are built on top of the link, so connectWithModem must run
 * before any modem or Tools command is triggered. Windows that wait on the user are answered
 * through whenShown callbacks, which are registered before the action that opens them.
 */
#include "ToolFixture.h"

#include "app/ToolModem.h"
#include "app/ToolTools.h"
#include "compare/VerifyAfterSend.h"
#include "modemui/ModemWindowsRegistration.h"
#include "shell/frmDifferences.h"

#include "WhenShown.h"

#include <QFile>
#include <QLineEdit>

using namespace Qt::StringLiterals;

// The tool's modem commands and Tools menu in its main window, over a link to
// linnet-sim (with its modem in front for the modem commands).
class ToolCommands : public ToolTransfer {
protected:
    // The base set-up runs first, so the main window and registry exist; the modem windows are
    // then added to the same registry that the menu and link are given.
    void SetUp() override
    {
        ToolTransfer::SetUp();
        registerModemWindows(registry);
        // The phone list starts as a copy of Dphonelst, and the owner's write bit is added in case
        // the copy came without it, so the list can be written.
        ASSERT_TRUE(QFile::copy(app.context().paths.file(u"Dphonelst"_s), app.context().paths.file(u"phonelst"_s)));
        QFile::setPermissions(app.context().paths.file(u"phonelst"_s),
                              QFile::permissions(app.context().paths.file(u"phonelst"_s)) | QFile::WriteOwner);
    }
    // Tools and modem were built on the link and main window, so they are reset before the base
    // TearDown resets those two.
    void TearDown() override
    {
        tools.reset();
        modem.reset();
        ToolTransfer::TearDown();
    }
    void connectWithModem(const QString &device)
    {
        // As start-up leaves it: no modem link.
        menu->disableModemRelease();
        // The link must exist before ToolModem and ToolTools, which are handed *link.
        connectTo(device);
        modem = std::make_unique<ToolModem>(app.context(), *menu, registry, *link);
        tools = std::make_unique<ToolTools>(app.context(), *menu, *link);
    }

    std::unique_ptr<ToolModem> modem;
    std::unique_ptr<ToolTools> tools;
};

// While the phone list is up, the Modem menu and the first recent item are disabled. Dialling
// closes the list and turns Release on and both ways of connecting off.
TEST_F(ToolCommands, DialFromThePhoneListThenSendOverTheModemLinkThenRelease)
{
    connectWithModem(startSim({}, {u"--modem"_s, u"--connect-delay"_s, u"200"_s}));
    menu->menuItem(u"mnuModemConnect"_s)->trigger();
    QWidget *list = shownWindow(u"frmPhoneList"_s);
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(enabled("mnuModem"));
    EXPECT_FALSE(enabled("mnuFileArray1"));
    list->findChild<QLineEdit *>(u"txtNumber"_s)->setText(u"5551234"_s);
    list->findChild<QPushButton *>(u"cmdDial"_s)->click();

    // The dial click returns only after the outcome: one prompt, and the list is no longer shown.
    EXPECT_EQ(prompts(), QStringList{u"Modem connected successfully."_s});
    EXPECT_EQ(shownWindow(u"frmPhoneList"_s), nullptr);
    EXPECT_TRUE(enabled("mnuModemRelease"));
    EXPECT_FALSE(enabled("mnuModemConnect"));
    EXPECT_FALSE(enabled("mnuManualConnect"));
    EXPECT_TRUE(enabled("mnuModem"));
    // The main window came back with the menus of no configuration open.
    EXPECT_TRUE(menu->isEnabled());
    EXPECT_FALSE(enabled("mnuSchedules"));
    EXPECT_FALSE(enabled("mnuStation"));

    // Send runs over the modem link as it is.
    files->mnuFileNew_Click();
    // Cleared so that only the Send's own prompt is compared, not those of the connect or New.
    app.prompter().clear();
    menu->menuItem(u"mnuSend"_s)->trigger();
    EXPECT_EQ(prompts(), QStringList{u"Send data completed successfully."_s});

    app.prompter().clear();
    // Release asks nothing and turns Connect and Manual Connect back on.
    menu->menuItem(u"mnuModemRelease"_s)->trigger();
    EXPECT_EQ(prompts(), QStringList{});
    EXPECT_FALSE(enabled("mnuModemRelease"));
    EXPECT_TRUE(enabled("mnuModemConnect"));
    EXPECT_TRUE(enabled("mnuManualConnect"));
    EXPECT_TRUE(menu->isEnabled());
}

TEST_F(ToolCommands, ABusyNumberShowsThePhoneListAgainAndLeavesNoLink)
{
    // --modem-answer makes the simulated modem answer BUSY for 5550000.
    connectWithModem(startSim({}, {u"--modem"_s, u"--modem-answer"_s, u"5550000=BUSY"_s}));
    menu->menuItem(u"mnuModemConnect"_s)->trigger();
    QWidget *list = shownWindow(u"frmPhoneList"_s);
    ASSERT_NE(list, nullptr);
    list->findChild<QLineEdit *>(u"txtNumber"_s)->setText(u"5550000"_s);
    list->findChild<QPushButton *>(u"cmdDial"_s)->click();
    EXPECT_EQ(prompts(), QStringList{u"Number dialed busy."_s});
    // The same list window is still shown, so the user can dial again.
    EXPECT_EQ(shownWindow(u"frmPhoneList"_s), list);
    EXPECT_FALSE(enabled("mnuModemRelease"));
    list->findChild<QPushButton *>(u"cmdClose"_s)->click();
    EXPECT_TRUE(enabled("mnuModem"));
    EXPECT_TRUE(enabled("mnuManualConnect"));
    // The first recent item must be enabled, or else not visible at all.
    EXPECT_TRUE(enabled("mnuFileArray1") || !menu->menuItem(u"mnuFileArray1"_s)->isVisible());
}

// Closing the phone list must not hand back the recent items while a
// configuration is open: choosing one would replace it, changes and all.
TEST_F(ToolCommands, ThePhoneListLeavesTheRecentItemsOfAnOpenConfigurationDisabled)
{
    connectWithModem(startSim({}, {u"--modem"_s}));
    // Opening and closing B, then opening A, leaves B among the recent items that
    // mnuFileArray_Click(2) reaches below.
    const QString a = app.copyTemplate(u"DEFAULT"_s, u"A.mdb"_s);
    const QString b = app.copyTemplate(u"DEFAULT"_s, u"B.mdb"_s);
    ASSERT_TRUE(files->OpenDatabase(b));
    files->mnuFileClose_Click();
    // Closing an unchanged B asks no question.
    ASSERT_EQ(prompts(), QStringList{});
    ASSERT_TRUE(files->OpenDatabase(a));
    // A now has changes, so replacing it has to go through Close's save question.
    app.context().state.markUnsaved();
    app.prompter().clear();

    menu->menuItem(u"mnuModemConnect"_s)->trigger();
    QWidget *list = shownWindow(u"frmPhoneList"_s);
    ASSERT_NE(list, nullptr);
    list->findChild<QPushButton *>(u"cmdClose"_s)->click();
    for (const char *item : {"mnuFileArray1", "mnuFileArray2", "mnuFileArray3", "mnuFileArray4"})
        EXPECT_FALSE(enabled(item)) << item;

    // Even asked directly (a recent item that was left enabled), B opens only
    // after Close's question; Cancel keeps A and its changes.
    app.prompter().answer(Prompter::AnswerCancel);
    // Cancel is answered to that question: A stays current, with its changes flag and its marker
    // file.
    menu->commands().mnuFileArray_Click(2);
    EXPECT_EQ(prompts(), QStringList{u"Do you want to save changes to "_s + a + u"?"_s});
    EXPECT_EQ(app.context().state.CurrentFileName, a);
    EXPECT_TRUE(app.context().state.UnsavedChanges);
    EXPECT_TRUE(QFile::exists(app.context().paths.UnsavedMarkerPath()));
}

TEST_F(ToolCommands, VerifyAfterSendIsKeptInTheSettingsAndCompareWithFileListsTheDifference)
{
    // No transfer runs here, so a device that does not exist is enough.
    connectWithModem(u"/dev/linnet-no-such-device"_s);
    QAction *verify = menu->menuItem(u"mnuVerifyAfterSend"_s);
    ASSERT_TRUE(verify->isCheckable());
    EXPECT_FALSE(verify->isChecked());
    verify->trigger();
    EXPECT_TRUE(verify->isChecked());
    // The check state is read back through the paths, so the setting outlives the action.
    EXPECT_TRUE(VerifyAfterSend::enabled(app.context().paths));
    verify->trigger();
    EXPECT_FALSE(verify->isChecked());
    EXPECT_FALSE(VerifyAfterSend::enabled(app.context().paths));

    // New makes the working copy at TempDbPath; other.mdb is that copy with only station 12's
    // caller ID changed, giving exactly one difference.
    files->mnuFileNew_Click();
    const QString other = app.path() + u"/other.mdb"_s;
    ASSERT_TRUE(QFile::copy(app.context().paths.TempDbPath(), other));
    {
        // The block ends db's life before the compare opens other.mdb.
        Database db(other);
        ASSERT_TRUE(db.exec(u"UPDATE Clid SET clid_string = 'Rm 12' WHERE clid_station = 12"_s));
    }
    QString shown;
    // frmDifferences is modal, so its text is read and the dialog is accepted from the callback;
    // without that, compareWithFile would stay blocked on it.
    whenShown(menu.get(), modalNamed(u"frmDifferences"_s), [&shown](QWidget *w) {
        shown = static_cast<frmDifferences *>(w)->text();
        static_cast<frmDifferences *>(w)->accept();
    });
    tools->compareWithFile(other);
    EXPECT_TRUE(shown.startsWith(u"1 difference(s): the open configuration → other.mdb.\n\nStation 12: caller ID"_s))
        << shown.toStdString();
    // The compare leaves no ~COMPARE file behind.
    EXPECT_FALSE(QFile::exists(app.context().paths.file(u"~COMPARE"_s)));
}

TEST_F(ToolCommands, ManualConnectTakesTheLineTheUserDialled)
{
    connectWithModem(startSim({}, {u"--modem"_s, u"--connect-delay"_s, u"200"_s}));
    bool windowShown = false;
    // The window opens once the modem is initialised; press its Connect.
    whenShown(menu.get(), shownNamed(u"frmManConnect"_s), [&windowShown](QWidget *window) {
        windowShown = true;
        window->findChild<QPushButton *>(u"cmdConnect"_s)->click();
    });
    // The trigger returns only after the callback has pressed Connect, so windowShown is already
    // set when it is checked.
    menu->menuItem(u"mnuManualConnect"_s)->trigger();
    EXPECT_TRUE(windowShown);
    EXPECT_EQ(prompts(), QStringList{u"Modem connected succesfully"_s});
    EXPECT_TRUE(enabled("mnuModemRelease"));
    EXPECT_FALSE(enabled("mnuManualConnect"));

    // The commands that take the port over wait for the release.
    for (const QString &command : {u"mnuComPort"_s, u"mnuRemoteModem"_s, u"mnuConnectionCheck"_s}) {
        app.prompter().clear();
        menu->menuItem(command)->trigger();
        EXPECT_EQ(prompts(), QStringList{u"You have to Release Modem before proceeding."_s}) << command.toStdString();
        EXPECT_EQ(app.prompter().asked().value(0).title, u"Remote Modem Connection"_s);
        EXPECT_EQ(shownWindow(u"frmComPort"_s), nullptr);
        EXPECT_EQ(shownWindow(u"frmRemoteModem"_s), nullptr);
        EXPECT_EQ(shownWindow(u"frmConnectionCheck"_s), nullptr);
    }
    // The refusals leave the modem link as it was.
    EXPECT_TRUE(enabled("mnuModemRelease"));
}

TEST_F(ToolCommands, CompareWithControllerReadsItBackWithoutTouchingTheWorkingCopy)
{
    // The Send puts the new configuration in the controller; then station 12 is changed in the
    // working copy alone, so the read-back must differ in exactly that row.
    connectWithModem(startSim());
    files->mnuFileNew_Click();
    menu->menuItem(u"mnuSend"_s)->trigger();
    ASSERT_EQ(prompts(), QStringList{u"Send data completed successfully."_s});
    {
        Database db(app.context().paths.TempDbPath());
        ASSERT_TRUE(db.exec(u"UPDATE Clid SET clid_string = 'Rm 12' WHERE clid_station = 12"_s));
    }
    QString shown;
    whenShown(menu.get(), modalNamed(u"frmDifferences"_s), [&shown](QWidget *w) {
        shown = static_cast<frmDifferences *>(w)->text();
        static_cast<frmDifferences *>(w)->accept();
    });
    menu->menuItem(u"mnuCompareController"_s)->trigger();
    EXPECT_TRUE(
        shown.startsWith(u"1 difference(s): the open configuration → the controller.\n\nStation 12: caller ID"_s))
        << shown.toStdString();
    // The working copy still holds 'Rm 12', so the read-back did not overwrite it.
    Database db(app.context().paths.TempDbPath());
    EXPECT_EQ(db.scalar(u"SELECT clid_string FROM Clid WHERE clid_station = 12"_s).value_or(QVariant()).toString(),
              u"Rm 12"_s);
}
