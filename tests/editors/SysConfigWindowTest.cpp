/*
 * Tests the system configuration dialog on its own and as the main window opens it.
 * ConfigurationWindow creates frmConfig through the registry on the fixture's context and its
 * temporary database, so each test can check captions, tab order, key handling, the rows written
 * and the shared state after OK, Escape or a declined question. ConfigurationCommand builds a real
 * frmMenu wired to a FileLifecycle and drives the File > New and Configuration menu actions. Modal
 * dialogs are answered through whenShown callbacks, which must be registered before the click or
 * trigger that shows the dialog, since that call returns only once the dialog is closed.
 */
#include "ScheduleWindowFixture.h"
#include "shell/EditorCommands.h"

#include "config/FileLifecycle.h"
#include "editors/sysconfig/frmConfig.h"
#include "editors/sysconfig/frmDetail.h"
#include "shell/frmMenu.h"

#include "WhenShown.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QRadioButton>

using namespace Qt::StringLiterals;

namespace {
// Presses a button as a click on its caption does (a mouse click at a wide
// check box's centre would miss its caption).
void press(QWidget *window, const QString &name)
{
    // findChild searches every descendant by object name, and click() toggles a checkable button
    // and emits clicked without depending on where the caption sits.
    window->findChild<QAbstractButton *>(name)->click();
}

// Returns an empty array when the file cannot be opened, otherwise the whole content, so two
// snapshots can be compared byte for byte.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

// Each test gets its own configuration window, owned by the returned unique_ptr and destroyed when
// the test ends.
class ConfigurationWindow : public ScheduleWindowFixture {
protected:
    std::unique_ptr<frmConfig> openConfig()
    {
        // qobject_cast yields null if the registered name builds something other than a frmConfig.
        auto window =
            std::unique_ptr<frmConfig>(qobject_cast<frmConfig *>(registry.create(u"frmConfig"_s, ctx(), nullptr)));
        window->show();
        // EXPECT rather than ASSERT, because a fatal assertion cannot return from a function that
        // returns a value.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        return window;
    }
    // Yields -1 when the query gives no value, so a missing row can never match an expected 0 or
    // 3.
    int stored(const QString &sql) { return db->scalar(sql).value_or(-1).toInt(); }
};

// The radio button checked matches the expansion board count: 2 boards check optConfig2, as the
// loop expects for i == 2.
TEST_F(ConfigurationWindow, ShowsTheBoardsAndOkAppliesTheChoice)
{
    ctx().state.ExpansionBoards = 2;
    ctx().state.ClockBoard = true;
    auto window = openConfig();
    EXPECT_EQ(window->windowTitle(), u"System Configuration"_s);
    const QStringList captions{u" Main Board"_s, u" Main Board + Expansion 1"_s, u" Main Board + Expansion 1, 2"_s,
                               u" Main Board + Expansion 1, 2, 3"_s};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(window->optConfig(i)->text(), captions[i]);
        EXPECT_EQ(window->optConfig(i)->isChecked(), i == 2);
    }
    auto *clock = control<QCheckBox>(window.get(), u"cbClock"_s);
    EXPECT_EQ(clock->text(), u" Clock Board"_s);
    EXPECT_TRUE(clock->isChecked());
    // With no default or auto-default button, Return reaches no button, which the check after the
    // key click relies on.
    for (const QString &name : {u"cmdOK"_s, u"cmdCancel"_s, u"cmdDetails"_s}) {
        auto *b = control<QPushButton>(window.get(), name);
        EXPECT_FALSE(b->isDefault() || b->autoDefault()) << name.toStdString();
    }
    EXPECT_EQ(control<QPushButton>(window.get(), u"cmdDetails"_s)->text(), u"Details..."_s);
    // Tab follows the layout: the boards, the clock board, then the buttons.
    const QStringList named{u"optConfig0"_s, u"optConfig1"_s, u"optConfig2"_s, u"optConfig3"_s,
                            u"cbClock"_s,    u"cmdOK"_s,      u"cmdCancel"_s,  u"cmdDetails"_s};
    // Walks the focus chain once around from the first radio button, keeping only the named
    // controls, so containers and labels in between do not disturb the order compared.
    QStringList chain;
    QWidget *w = window->optConfig(0);
    do {
        if (named.contains(w->objectName()))
            chain << w->objectName();
        w = w->nextInFocusChain();
    } while (w != window->optConfig(0));
    EXPECT_EQ(chain, named);

    // Enter presses nothing; OK applies: one board more, no clock board.
    QTest::keyClick(window.get(), Qt::Key_Return);
    EXPECT_TRUE(window->isVisible());
    // optConfig3 means three expansion boards, and pressing cbClock turns the clock board from on
    // to off.
    press(window.get(), u"optConfig3"_s);
    press(window.get(), u"cbClock"_s);
    click(window.get(), u"cmdOK"_s);
    EXPECT_EQ(window->result(), QDialog::Accepted);
    EXPECT_FALSE(window->isVisible());
    // System_Config holds the index of the chosen option: optConfig3 stores 3, and ClockEnabled
    // stores 0 for the cleared box.
    EXPECT_EQ(stored(u"SELECT System_Config FROM Config"_s), 3);
    EXPECT_EQ(stored(u"SELECT ClockEnabled FROM ClockDef"_s), 0);
    EXPECT_FALSE(ctx().state.ClockBoard);
    EXPECT_TRUE(ctx().state.UnsavedChanges);
    EXPECT_TRUE(prompter().asked().isEmpty());
    EXPECT_EQ(loggedErrors(), 0);
}

// Expansion boards start at 1, so optConfig0 removes a board and raises a question, while
// optConfig3 only adds boards.
TEST_F(ConfigurationWindow, EscapeAndDecliningTheRemovalCloseWithoutWriting)
{
    ctx().state.ExpansionBoards = 1;
    // Snapshot of the whole temporary database file, compared at the end to show that neither way
    // of closing wrote anything.
    const QByteArray before = fileBytes(ctx().paths.TempDbPath());

    auto escaped = openConfig();
    press(escaped.get(), u"optConfig3"_s);
    press(escaped.get(), u"cbClock"_s);
    // Escape rejects the dialog even though board and clock choices have changed.
    QTest::keyClick(escaped.get(), Qt::Key_Escape);
    EXPECT_EQ(escaped->result(), QDialog::Rejected);
    EXPECT_FALSE(escaped->isVisible());

    auto declined = openConfig();
    press(declined.get(), u"optConfig0"_s);
    click(declined.get(), u"cmdOK"_s); // the removal question is answered No
    EXPECT_EQ(prompter().asked().size(), 1);
    EXPECT_EQ(declined->result(), QDialog::Rejected);
    EXPECT_FALSE(declined->isVisible());

    // Unchanged bytes, board count, clock flag and unsaved flag together show that no choice
    // reached the file or the state.
    EXPECT_EQ(fileBytes(ctx().paths.TempDbPath()), before);
    EXPECT_EQ(ctx().state.ExpansionBoards, 1);
    EXPECT_FALSE(ctx().state.ClockBoard);
    EXPECT_FALSE(ctx().state.UnsavedChanges);
}

// The callback is registered first because the Details dialog is modal: the click on cmdDetails
// returns only after the callback has read the labels and closed it with Escape.
TEST_F(ConfigurationWindow, DetailsShowsTheFourBoardsWithTheirPageGroupsAndStations)
{
    auto window = openConfig();
    QStringList boards, groups, stations;
    QString title;
    whenShown(window.get(), modalNamed(u"frmDetail"_s), [&](QWidget *details) {
        title = details->windowTitle();
        for (int b = 0; b < 4; ++b)
            boards << control<QLabel>(details, u"lblBoard%1"_s.arg(b))->text();
        // Sixteen page groups, four per board, each with a group label and a station label.
        for (int g = 0; g < 16; ++g) {
            groups << control<QLabel>(details, u"lblPageGroup%1"_s.arg(g))->text();
            stations << control<QLabel>(details, u"lblStation%1"_s.arg(g))->text();
        }
        QTest::keyClick(details, Qt::Key_Escape);
    });
    click(window.get(), u"cmdDetails"_s);

    EXPECT_EQ(title, u"Detailed Configuration"_s);
    EXPECT_EQ(boards, (QStringList{u"MAIN BOARD"_s, u"EXPANSION 1"_s, u"EXPANSION 2"_s, u"EXPANSION 3"_s}));
    ASSERT_EQ(groups.size(), 16);
    EXPECT_EQ(groups.first(), u"PAGE GROUP 1"_s);
    EXPECT_EQ(groups.last(), u"PAGE GROUP 16"_s);
    // Group index g covers stations 6g+1 to 6g+6: index 4 gives 25..30, index 11 gives 67..72 and
    // index 15 gives 91..96.
    EXPECT_EQ(stations.first(), u"Stations 1..6"_s);
    EXPECT_EQ(stations[4], u"Stations 25..30"_s);
    EXPECT_EQ(stations[11], u"Stations 67..72"_s);
    EXPECT_EQ(stations.last(), u"Stations 91..96"_s);
    EXPECT_TRUE(window->isVisible()); // closing the details leaves the configuration window open
}

// The configuration command and File > New in the real main window.
class ConfigurationCommand : public ScheduleWindowFixture {
protected:
    // The menu is made the host and given the file commands before it is shown, so File > New and
    // the editors it opens use this fixture's context and lifecycle.
    void SetUp() override
    {
        ScheduleWindowFixture::SetUp();
        ctx().state.variant.ProductTitle = u"Tarnwick Linnet Programming Tool"_s;
        menu = std::make_unique<frmMenu>(ctx(), registry);
        ctx().host = menu.get();
        menu->setFileCommands(&files);
        menu->show();
        // ASSERT in SetUp stops the test before its body runs if the main window never becomes
        // active.
        ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));
    }
    void TearDown() override
    {
        menu.reset();
        ScheduleWindowFixture::TearDown();
    }
    // Finds a menu action by object name; null if no action has that name.
    QAction *item(const QString &name) const { return menu->findChild<QAction *>(name); }
    // Empty when no switchboard exists yet or it has no lstMenu list.
    QStringList switchBoardEntries() const
    {
        QStringList out;
        if (menu->switchBoard())
            if (auto *list = menu->switchBoard()->findChild<QListWidget *>(u"lstMenu"_s))
                for (int i = 0; i < list->count(); ++i)
                    out << list->item(i)->text();
        return out;
    }

    // Declared before menu, so it is constructed first and outlives it; TearDown also resets menu
    // before the base fixture tears down.
    FileLifecycle files{ctx()};
    std::unique_ptr<frmMenu> menu;
};

// The configuration dialog is answered inside the callback while File > New is still running; the
// clock board is turned on there, so Clock must appear afterwards.
TEST_F(ConfigurationCommand, NewShowsTheConfigurationWindowThenTheSwitchBoard)
{
    bool shown = false;
    whenShown(menu.get(), modalNamed(u"frmConfig"_s), [&](QWidget *config) {
        shown = true;
        EXPECT_EQ(menu->switchBoard(), nullptr); // the boards come first
        EXPECT_TRUE(config->findChild<QRadioButton *>(u"optConfig0"_s)->isChecked());
        press(config, u"cbClock"_s);
        click(config, u"cmdOK"_s);
    });
    item(u"mnuFileNew"_s)->trigger();

    EXPECT_TRUE(shown);
    EXPECT_EQ(ctx().state.CurrentFileName, u"Untitled"_s);
    ASSERT_NE(menu->switchBoard(), nullptr);
    EXPECT_TRUE(menu->switchBoard()->isVisible());
    // The switchboard list must equal what EditorCommands derives from the registry and the
    // current state, not a fixed list.
    EXPECT_EQ(switchBoardEntries(), EditorCommands::switchBoardEntries(registry, ctx().state));
    EXPECT_TRUE(switchBoardEntries().contains(u"Clock"_s));
    EXPECT_TRUE(item(u"mnuClocks"_s)->isEnabled());
    EXPECT_TRUE(menu->saveEnabled());
}

// The first trigger runs with the prompter's default answer; the second answers Yes.
TEST_F(ConfigurationCommand, AnOpenScheduleViewIsClosedAfterTheQuestionAndTheSwitchBoardFollowsTheClockBoard)
{
    ctx().state.CurrentFileName = u"Untitled"_s;
    ctx().state.ClockBoard = true;
    menu->File_Menu_Options();
    menu->showSwitchBoard();
    ASSERT_EQ(switchBoardEntries(), EditorCommands::switchBoardEntries(registry, ctx().state));
    ASSERT_TRUE(switchBoardEntries().contains(u"Clock"_s));
    // A single schedule view is opened so there is one window for the configuration command to
    // close.
    menu->commands().openEditor(u"frmSched"_s, 2);
    ASSERT_EQ(menu->mdiArea()->subWindowList().size(), 1);

    // The switchboard cannot say whether it holds changes, so the question
    // warns that changes will be asked about.
    const QString question = u"Cannot open the System Configuration window until all open windows are closed.\r\n"
                             "(Changing the configuration affects available programming options.)\r\n\r\n"
                             "You will be asked to accept or reject changes to open windows.  Continue?"_s;
    // No: nothing is closed and the editor does not open.
    item(u"mnuConfig"_s)->trigger();
    // texts() records each question asked, so exactly one question is expected for one trigger.
    EXPECT_EQ(prompter().texts(), QStringList{question});
    EXPECT_EQ(prompter().asked().last().title, ctx().state.variant.ProductTitle);
    EXPECT_EQ(menu->mdiArea()->subWindowList().size(), 1);

    // Clears the first question so the next check counts only the second trigger's question.
    prompter().clear();
    prompter().answer(Prompter::AnswerYes);
    int viewsWhileShown = -1;
    whenShown(menu.get(), modalNamed(u"frmConfig"_s), [&](QWidget *config) {
        // Closed sub-windows can stay listed until their deferred deletion runs, so it is flushed
        // before counting them while the dialog is up.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        viewsWhileShown = int(menu->mdiArea()->subWindowList().size());
        press(config, u"cbClock"_s); // the clock board goes
        click(config, u"cmdOK"_s);
    });
    item(u"mnuConfig"_s)->trigger();

    EXPECT_EQ(prompter().texts(), QStringList{question});
    // Zero means the schedule view was closed before the configuration dialog appeared.
    EXPECT_EQ(viewsWhileShown, 0);
    EXPECT_EQ(switchBoardEntries(), EditorCommands::switchBoardEntries(registry, ctx().state));
    // Removing the clock board rebuilds the switchboard without Clock and disables the Clocks menu
    // item.
    EXPECT_FALSE(switchBoardEntries().contains(u"Clock"_s));
    EXPECT_FALSE(item(u"mnuClocks"_s)->isEnabled());
    EXPECT_TRUE(ctx().state.UnsavedChanges);
}
