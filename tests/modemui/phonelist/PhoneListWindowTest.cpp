/*
 * Drives frmPhoneList and its entry editor frmPhoneUpdate as a user would, on the phone list
 * copied from its template. open() builds the window for a mode and installs hooks that record
 * each dial or command. The hooks also note whether the window was visible or enabled during the
 * call, return the scripted answer and count openings and closings. onEditor queues an action that
 * runs once the modal editor appears, since the editor is shown from inside the button click. The
 * tests cover each mode's texts, selection and the box, dialling, commands, editing, refused
 * edits, keys and the window registry.
 */
#include "PhoneListFixture.h"

#include "modemui/ModemWindowsRegistration.h"
#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "ui/WindowRegistry.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {

using Mode = PhoneListMode;

class PhoneListWindow : public PhoneListFixture {
protected:
    void TearDown() override
    {
        // The window goes first, then queued deferred deletes run, so objects released with
        // deleteLater, such as onEditor's timers, are gone before the next test.
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Each call replaces any window from an earlier call.
    frmPhoneList *open(Mode mode = Mode::Dialling)
    {
        window = std::make_unique<frmPhoneList>(ctx(), mode);
        frmPhoneList::Hooks hooks;
        hooks.dial = [this](const QString &number) {
            calls << number;
            // Records visibility at the moment of dialling; the dial tests expect the window
            // hidden then.
            visibleDuringCall = window->isVisible();
            return answer;
        };
        hooks.sendCommand = [this](const QString &command) {
            calls << command;
            // Records whether the window was enabled while the command was sent; command mode
            // expects it disabled.
            enabledDuringCall = window->isEnabled();
            return answer;
        };
        hooks.onOpen = [this] { ++opened; };
        hooks.onClose = [this] { ++closed; };
        window->setHooks(hooks);
        window->show();
        return window.get();
    }

    QLineEdit *box() { return control<QLineEdit>(window.get(), u"txtNumber"_s); }
    QTableView *grid() { return control<QTableView>(window.get(), u"grid1"_s); }

    // Clicks an entry row's value cell (row 1..N) as the user does.
    void clickRow(int row)
    {
        // Window rows count the title row as 0 while the grid's model starts at entry 1, hence row
        // - 1; column 2 is the value cell.
        const QRect cell = grid()->visualRect(grid()->model()->index(row - 1, 2));
        QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());
    }

    QStringList gridValues()
    {
        QStringList values;
        // Row 0 is the title row, so entries run from 1 to Rows() - 1; an empty list has a Rows()
        // of 1.
        for (int row = 1; row < window->Rows(); ++row)
            values << window->cellText(row, 1) + u'|' + window->cellText(row, 2);
        return values;
    }

    // Runs action on the entry editor once it is shown modally; fails the
    // test (and closes the editor) when none appears within 5 s.
    static void onEditor(std::function<void(frmPhoneUpdate *)> action)
    {
        // Polls every 5 ms for the active modal widget, and 1000 ticks give the 5 s limit. The
        // shared counter keeps one count across every call of the copied lambda.
        auto *timer = new QTimer;
        auto ticks = std::make_shared<int>(0);
        QObject::connect(timer, &QTimer::timeout, [timer, ticks, action] {
            // Only a visible frmPhoneUpdate that is the active modal widget counts; any other
            // modal widget keeps the timer waiting.
            auto *editor = qobject_cast<frmPhoneUpdate *>(QApplication::activeModalWidget());
            if (editor && editor->isVisible()) {
                timer->stop();
                timer->deleteLater();
                action(editor);
            } else if (++*ticks > 1000) {
                timer->stop();
                timer->deleteLater();
                ADD_FAILURE() << "the entry editor was not shown";
            }
        });
        timer->start(5);
    }

    // Opens the entry editor with the named button, types the two texts and presses OK.
    void enterThroughEditor(const QString &button, const QString &description, const QString &value)
    {
        // The action must be queued before the click, since the editor is shown from inside it.
        onEditor([&](frmPhoneUpdate *editor) {
            replaceText(control<QLineEdit>(editor, u"txtDescription"_s), description);
            replaceText(control<QLineEdit>(editor, u"txtPhonenum"_s), value);
            click(editor, u"cmdOK"_s);
        });
        click(window.get(), button);
    }

    std::unique_ptr<frmPhoneList> window;
    QStringList calls;
    // false makes the scripted dial or command report no connection or no OK.
    bool answer = false;
    // These start true so a check that a call hid or disabled the window fails if the hook never
    // ran.
    bool visibleDuringCall = true;
    bool enabledDuringCall = true;
    int opened = 0;
    int closed = 0;
};

// One mode's expected window texts, grid titles, editor texts, whether Help shows, and the message
// for an empty value.
struct ModeCase {
    Mode mode;
    const char *title, *instruction, *label, *action, *col1, *col2, *editorTitle, *editorLabel1, *editorLabel2;
    bool help;
    const char *emptyMessage;
};

class ModeSetUp : public PhoneListWindow, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(ModeSetUp, ShowsItsTextsAndRefusesAnEmptyValue)
{
    const ModeCase &m = GetParam();
    auto *w = open(m.mode);
    EXPECT_EQ(w->windowTitle(), QString::fromUtf8(m.title));
    // Open for dialling, the list keeps the transfers and the file commands waiting.
    EXPECT_EQ(ctx().state.busyWith(BusyWith::ModemDialling), m.mode == Mode::Dialling);
    EXPECT_EQ(control<QLabel>(w, u"Label11"_s)->text(), QString::fromUtf8(m.instruction));
    EXPECT_EQ(control<QLabel>(w, u"Label10"_s)->text(), QString::fromUtf8(m.label));
    EXPECT_EQ(control<QPushButton>(w, u"cmdDial"_s)->text(), QString::fromUtf8(m.action));
    EXPECT_EQ(control(w, u"cmdHelp"_s)->isVisible(), m.help);
    EXPECT_EQ(w->cellText(0, 1), QString::fromUtf8(m.col1));
    EXPECT_EQ(w->cellText(0, 2), QString::fromUtf8(m.col2));
    // The entry editor exists as soon as the window opens, before any button is clicked.
    EXPECT_EQ(w->entryEditor()->windowTitle(), QString::fromUtf8(m.editorTitle));
    EXPECT_EQ(control<QLabel>(w->entryEditor(), u"Label2"_s)->text(), QString::fromUtf8(m.editorLabel1));
    EXPECT_EQ(control<QLabel>(w->entryEditor(), u"Label1"_s)->text(), QString::fromUtf8(m.editorLabel2));
    EXPECT_EQ(opened, 1);
    // Opening selects entry 1 and copies its value into the box, so the box is not empty until
    // cleared.
    EXPECT_EQ(w->selectedRow(), 1);
    EXPECT_EQ(box()->text(), w->cellText(1, 2));
    EXPECT_FALSE(box()->text().isEmpty());

    box()->clear();
    // With the box empty, the action button only shows the mode's message, titled with the product
    // title the fixture set; no hook runs and the window stays open.
    click(w, u"cmdDial"_s);
    EXPECT_EQ(prompter().texts(), QStringList{QString::fromUtf8(m.emptyMessage)});
    EXPECT_EQ(prompter().asked().value(0).title, u"Linnet Programming Tool"_s);
    EXPECT_TRUE(calls.isEmpty());
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(closed, 0);
    w->close();
    // Closing ends the dialling busy state.
    EXPECT_FALSE(ctx().state.busyWith(BusyWith::ModemDialling));
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ModeSetUp,
    ::testing::Values(ModeCase{Mode::Dialling, "Dialing Modem",
                               "Enter the number to dial or select it from the list below.", "Number to Dial :", "Dial",
                               "Description", "Phone Number", "Edit Phone Number",
                               "&Description: ", "&Phone Number: ", false, "Please enter the number to dial."},
                      ModeCase{Mode::Commands, "Remote Commands",
                               "Type modem command or select it from the list below and press 'Enter'.",
                               "Command :", "Enter", "Modem", "Command", "Edit Command", "&Modem: ", "&Command: ", true,
                               "Please type a command or select it from the list below."},
                      ModeCase{Mode::RemoteCommands, "Remote Commands",
                               "Type modem command or select it from the list below and press 'Enter'.",
                               "Command :", "Enter", "Modem", "Command", "Edit Command", "&Modem: ", "&Command: ", true,
                               "Please type a command or select it from the list below."}));

TEST_F(PhoneListWindow, OnlyTheRemoteSetupsCommandListServesTheSetupAndOnlyWhileOpen)
{
    // Each open replaces the window; neither the dialling list nor the plain command list serves
    // the remote setup.
    for (const Mode mode : {Mode::Dialling, Mode::Commands})
        EXPECT_FALSE(open(mode)->servesRemoteSetup()) << int(mode);
    auto *w = open(Mode::RemoteCommands);
    EXPECT_TRUE(w->servesRemoteSetup());
    click(w, u"cmdClose"_s);
    // Once closed, even the remote setup's list stops serving it.
    EXPECT_FALSE(w->servesRemoteSetup());
}

TEST_F(PhoneListWindow, ChoosingARowFillsTheBoxAndTheTitleRowChangesNothing)
{
    store({{u"Depot"_s, u"222"_s}, {u"Annex"_s, u"111"_s}});
    auto *w = open();
    // Entries show sorted by description, and column 0 numbers them from 1.
    EXPECT_EQ(gridValues(), (QStringList{u"Annex|111"_s, u"Depot|222"_s}));
    EXPECT_EQ(w->cellText(2, 0), u"2"_s);
    clickRow(2);
    EXPECT_EQ(box()->text(), u"222"_s);

    QHeaderView *titles = grid()->horizontalHeader();
    // A click on the description heading in the title row leaves the box and the selected row
    // unchanged.
    QTest::mouseClick(titles->viewport(), Qt::LeftButton, {},
                      QPoint(titles->sectionViewportPosition(1) + 5, titles->height() / 2));
    EXPECT_EQ(box()->text(), u"222"_s);
    EXPECT_EQ(w->selectedRow(), 2);
}

TEST_F(PhoneListWindow, DialHidesTheWindowAndShowsItAgainWhenNotConnected)
{
    auto *w = open();
    replaceText(box(), u"9,555 0199"_s);
    // answer is false, so the dial fails: the window is hidden during the call, shown again
    // afterwards and not left busy.
    click(w, u"cmdDial"_s);
    EXPECT_EQ(calls, QStringList{u"9,555 0199"_s});
    EXPECT_FALSE(visibleDuringCall);
    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->busy());
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(opened, 1); // showing it again is no new opening
}

TEST_F(PhoneListWindow, EnterInTheBoxDialsAndAConnectionClosesTheWindow)
{
    auto *w = open();
    // Return in the box dials what it holds, the template's first number; a connection closes the
    // window and counts one closing.
    answer = true;
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{u"5551234"_s});
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed, 1);
}

class CommandAnswer : public PhoneListWindow, public ::testing::WithParamInterface<bool> {};

TEST_P(CommandAnswer, CommandModeClosesAfterTheCommandWhateverTheModemAnswered)
{
    // Run with both answers: either way the window is disabled during the command, closes once,
    // stops serving the remote setup and shows no message.
    auto *w = open(Mode::RemoteCommands);
    answer = GetParam();
    replaceText(box(), u"ATS0=1&W"_s);
    QTest::keyClick(box(), Qt::Key_Return);
    EXPECT_EQ(calls, QStringList{u"ATS0=1&W"_s});
    EXPECT_FALSE(enabledDuringCall);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(w->servesRemoteSetup());
    EXPECT_TRUE(prompter().texts().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Answers, CommandAnswer, ::testing::Bool());

TEST_F(PhoneListWindow, HelpShowsTheModemSettingsOnCarriageReturnLines)
{
    // The help lines are joined with carriage returns, not newlines, and the title adds " - Help"
    // to the product title.
    auto *w = open(Mode::Commands);
    click(w, u"cmdHelp"_s);
    ASSERT_EQ(prompter().asked().size(), 1);
    EXPECT_EQ(prompter().asked()[0].title, u"Linnet Programming Tool - Help"_s);
    EXPECT_EQ(prompter().asked()[0].text,
              u"The following parameters must be set\rwhen defining a modem command string:\r\r"
              u"Auto-answer on 1st ring\rConnect rate fixed at 9600 Baud\rFixed serial port baud rate\r"
              u"Error Control disabled\rCompression disabled\rDTR override\rSuppress result codes\r"
              u"Power-up profile 0\r\rThe parameters must be saved to the modem's\r"
              u"non-volatile memory before powering down\rand connecting to the 05.\r"_s);
}

TEST_F(PhoneListWindow, DeleteKeepsTheRowNumberOrSelectsTheRowAboveTheLast)
{
    store({{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}, {u"C"_s, u"3"_s}, {u"D"_s, u"4"_s}});
    auto *w = open();
    // Deleting the last of four entries selects the new last row, 3, and shows its value.
    clickRow(4);
    click(w, u"cmdDelete"_s);
    EXPECT_EQ(w->selectedRow(), 3);
    EXPECT_EQ(box()->text(), u"3"_s);

    // Deleting row 2 keeps row 2 selected, which now holds C, so its value 3 fills the box.
    clickRow(2);
    click(w, u"cmdDelete"_s);
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(box()->text(), u"3"_s);
    EXPECT_EQ(stored(), (Rows{{u"A"_s, u"1"_s}, {u"C"_s, u"3"_s}}));
    EXPECT_TRUE(prompter().texts().isEmpty());
}

TEST_F(PhoneListWindow, DeletingTheOnlyEntryLeavesABlankRowThatAddFills)
{
    auto *w = open();
    // The template's one entry is blanked rather than removed, leaving one empty grid row.
    click(w, u"cmdDelete"_s);
    EXPECT_EQ(gridValues(), QStringList{u"|"_s});

    // The quoted text fills the blank row, is stored and shown exactly and lands in the box; the
    // window is no longer adding afterwards.
    enterThroughEditor(u"cmdInsert"_s, u"Site 'B'"_s, u"0'; DROP TABLE PhoneList; --"_s);
    EXPECT_EQ(stored(), (Rows{{u"Site 'B'"_s, u"0'; DROP TABLE PhoneList; --"_s}}));
    EXPECT_EQ(gridValues(), QStringList{u"Site 'B'|0'; DROP TABLE PhoneList; --"_s});
    EXPECT_EQ(box()->text(), u"0'; DROP TABLE PhoneList; --"_s);
    EXPECT_FALSE(w->addingEntry());
}

TEST_F(PhoneListWindow, AnEmptyListOffersOnlyAddUntilItHasAnEntry)
{
    // An empty table shows only the title row, with Edit and Delete off and an empty box.
    store({});
    auto *w = open();
    EXPECT_EQ(w->Rows(), 1);
    EXPECT_FALSE(enabled(w, u"cmdEdit"_s));
    EXPECT_FALSE(enabled(w, u"cmdDelete"_s));
    EXPECT_EQ(box()->text(), QString());

    // The first add turns Edit and Delete on and selects the new entry.
    enterThroughEditor(u"cmdInsert"_s, u"Depot"_s, u"777"_s);
    EXPECT_EQ(gridValues(), QStringList{u"Depot|777"_s});
    EXPECT_TRUE(enabled(w, u"cmdEdit"_s));
    EXPECT_TRUE(enabled(w, u"cmdDelete"_s));
    EXPECT_EQ(w->selectedRow(), 1);
    EXPECT_EQ(box()->text(), u"777"_s);
}

TEST_F(PhoneListWindow, EditStartsFromTheSelectedRowAndChangesEveryRowWithItsValue)
{
    store({{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}, {u"C"_s, u"2"_s}});
    auto *w = open();
    // Row 3 is C|2, so the editor opens on that entry.
    clickRow(3);
    QString shownDescription, shownValue;
    onEditor([&](frmPhoneUpdate *editor) {
        shownDescription = control<QLineEdit>(editor, u"txtDescription"_s)->text();
        shownValue = control<QLineEdit>(editor, u"txtPhonenum"_s)->text();
        replaceText(control<QLineEdit>(editor, u"txtPhonenum"_s), u"9"_s);
        click(editor, u"cmdOK"_s);
    });
    // Changing the value from 2 to 9 rewrites every row holding 2, so B becomes C|9 too, and the
    // selection lands on row 2.
    click(w, u"cmdEdit"_s);
    EXPECT_EQ(shownDescription, u"C"_s);
    EXPECT_EQ(shownValue, u"2"_s);
    EXPECT_EQ(gridValues(), (QStringList{u"A|1"_s, u"C|9"_s, u"C|9"_s}));
    EXPECT_EQ(w->selectedRow(), 2);
    EXPECT_EQ(box()->text(), u"9"_s);
    EXPECT_FALSE(w->busy());
}

TEST_F(PhoneListWindow, ARefusedEditKeepsTheEditorOpenWithItsMessage)
{
    // The trigger makes every UPDATE fail at the database.
    ASSERT_TRUE(
        phones->exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON PhoneList BEGIN SELECT RAISE(ABORT, 'no'); END"_s));
    auto *w = open();
    bool stillOpen = false;
    onEditor([&](frmPhoneUpdate *editor) {
        replaceText(control<QLineEdit>(editor, u"txtPhonenum"_s), u"42"_s);
        // OK with a refused update leaves the editor open; Cancel then closes it.
        click(editor, u"cmdOK"_s);
        stillOpen = editor->isVisible();
        click(editor, u"cmdCancel"_s);
    });
    click(w, u"cmdEdit"_s);
    EXPECT_TRUE(stillOpen);
    // One message and one log entry, and the grid still shows the template entry.
    EXPECT_EQ(prompter().texts(), QStringList{u"The record could not be updated."_s});
    EXPECT_EQ(gridValues(), QStringList{u"Main office|5551234"_s});
    EXPECT_EQ(logged(), QStringList{u"frmPhoneList/UpdatePhoneList"_s});
}

TEST_F(PhoneListWindow, ARefusedEditKeepsTheSelectedCellAndTheColumnWidths)
{
    store({{u"A"_s, u"1"_s}, {u"B"_s, u"2"_s}, {u"C"_s, u"3"_s}});
    ASSERT_TRUE(
        phones->exec(u"CREATE TRIGGER refuse BEFORE UPDATE ON PhoneList BEGIN SELECT RAISE(ABORT, 'no'); END"_s));
    auto *w = open();
    const QList<int> widths{grid()->columnWidth(0), grid()->columnWidth(1), grid()->columnWidth(2)};
    // The description column is 3500 twips wide, matching the model's width.
    EXPECT_EQ(widths.value(1), twips(3500));
    const QRect cell = grid()->visualRect(grid()->model()->index(1, 1));
    QTest::mouseClick(grid()->viewport(), Qt::LeftButton, {}, cell.center());

    // A failed update from the window keeps the clicked cell current, the box on B's value and
    // every column width.
    EXPECT_FALSE(w->UpdatePhoneList(u"B"_s, u"9"_s));
    EXPECT_EQ(grid()->currentIndex(), grid()->model()->index(1, 1));
    EXPECT_EQ(box()->text(), u"2"_s);
    EXPECT_EQ((QList<int>{grid()->columnWidth(0), grid()->columnWidth(1), grid()->columnWidth(2)}), widths);
}

// Alone, the editor knows no list: it starts from the entry it was given,
// hands what OK confirms to its store, stays open while the store refuses,
// and ends with the stored entry (none when cancelled or without a store).
TEST_F(PhoneListWindow, TheEntryEditorEndsWithWhatItsStoreKept)
{
    QList<PhoneEntry> offered;
    bool keep = false;
    // No list here: the store callback receives each confirmed entry, and its return value decides
    // whether the editor closes.
    frmPhoneUpdate editor(
        ctx(), nullptr,
        [&](const PhoneEntry &e) {
            offered << e;
            return keep;
        },
        PhoneEntry{.description = u"Depot"_s, .value = u"777"_s});
    editor.show();
    EXPECT_EQ(control<QLineEdit>(&editor, u"txtDescription"_s)->text(), u"Depot"_s);
    replaceText(control<QLineEdit>(&editor, u"txtPhonenum"_s), u"778"_s);
    click(&editor, u"cmdOK"_s);
    // A refused store keeps the editor open with no entry and shows kNotUpdated.
    EXPECT_TRUE(editor.isVisible());
    EXPECT_FALSE(editor.entry());
    EXPECT_EQ(prompter().texts(), QStringList{frmPhoneUpdate::kNotUpdated});
    keep = true;
    // Once the store accepts, the editor closes and entry() holds the edited pair.
    click(&editor, u"cmdOK"_s);
    EXPECT_FALSE(editor.isVisible());
    ASSERT_EQ(offered.size(), 2);
    ASSERT_TRUE(editor.entry());
    EXPECT_EQ(editor.entry()->description, u"Depot"_s);
    EXPECT_EQ(editor.entry()->value, u"778"_s);

    // Cancel leaves no entry even when the store would accept.
    frmPhoneUpdate cancelled(ctx(), nullptr, [](const PhoneEntry &) { return true; });
    cancelled.show();
    click(&cancelled, u"cmdCancel"_s);
    EXPECT_FALSE(cancelled.entry());

    // Without a store OK cannot save: the editor stays open, has no entry and adds a second
    // message.
    frmPhoneUpdate unattached(ctx());
    unattached.show();
    click(&unattached, u"cmdOK"_s);
    EXPECT_TRUE(unattached.isVisible());
    EXPECT_FALSE(unattached.entry());
    EXPECT_EQ(prompter().texts().size(), 2);
}

TEST_F(PhoneListWindow, EscapeClosesTheWindowOnce)
{
    auto *w = open();
    // Escape in the grid hides the window; a later close does not count a second closing.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
    w->close();
    EXPECT_EQ(closed, 1);
}

// Tab goes from the list to its buttons, forward, and round to the box;
// the arrow keys move in the list.
TEST_F(PhoneListWindow, TabLeavesTheListForItsButtons)
{
    store({{u"Bay"_s, u"1"_s}, {u"Dock"_s, u"2"_s}, {u"Gate"_s, u"3"_s}});
    open();
    // The window must be active for focus and Tab to move; row 1 is selected before focus goes to
    // the grid.
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    clickRow(1);
    grid()->setFocus();
    QStringList order;
    // Six Tabs record the focus path from the grid.
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              (QStringList{u"cmdInsert"_s, u"cmdEdit"_s, u"cmdDelete"_s, u"cmdClose"_s, u"txtNumber"_s, u"cmdDial"_s}));
    grid()->setFocus();
    const int row = grid()->currentIndex().row();
    // Down moves the current cell one row within the grid.
    QTest::keyClick(grid(), Qt::Key_Down);
    EXPECT_EQ(grid()->currentIndex().row(), row + 1);
}

TEST_F(PhoneListWindow, TheRegistryMakesBothWindowsInTheirModes)
{
    WindowRegistry registry;
    registerModemWindows(registry);
    // The last argument picks the mode: 0 makes the dialling list and 1 the command list.
    std::unique_ptr<QWidget> dialling(registry.create(u"frmPhoneList"_s, ctx(), nullptr, 0));
    std::unique_ptr<QWidget> commands(registry.create(u"frmPhoneList"_s, ctx(), nullptr, 1));
    ASSERT_NE(dialling, nullptr);
    ASSERT_NE(commands, nullptr);
    EXPECT_EQ(dialling->windowTitle(), u"Dialing Modem"_s);
    EXPECT_EQ(commands->windowTitle(), u"Remote Commands"_s);
    // The editor made with the command list as its parent reports that window through Parent().
    auto *editor = qobject_cast<frmPhoneUpdate *>(registry.create(u"frmPhoneUpdate"_s, ctx(), commands.get()));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->Parent(), commands.get());
}

} // namespace
