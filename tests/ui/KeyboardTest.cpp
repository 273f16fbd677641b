#include "KeyboardFixture.h"

#include "editors/schedules/frmEvent.h"
#include "editors/schedules/frmSched.h"
#include "shell/frmHelp.h"
#include "ui/PrintChoice.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>
#include <vector>

using namespace Qt::StringLiterals;

class Keyboard : public KeyboardFixture {
protected:
    void addEvent(const QString &time)
    {
        QVariantList values{1, time, 1, 10};
        for (int g = 1; g <= 16; ++g)
            values << (g == 1 ? 1 : 0);
        ASSERT_TRUE(db->exec(u"INSERT INTO Event VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"_s, values));
        ++ctx().state.TotalEvents;
    }
    QWidget *openChild(const QString &window)
    {
        const EditorEntry *entry = registry.editor(window);
        EXPECT_TRUE(entry) << window.toStdString();
        return entry ? KeyboardFixture::openChild(*entry) : nullptr;
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : QApplication::activeWindow();
        ASSERT_TRUE(focus);
        QTest::keyClick(focus, Qt::Key(key), modifiers);
        settle();
    }
    QList<QWidget *> dialogs()
    {
        QList<QWidget *> out = namedWindows();
        for (QWidget *w : out)
            w->show();
        return out;
    }
};

// The schedule view opens on its event list, on the first line; Tab goes
// through the window as it is laid out; and Down, Alt+E edits the event the
// user moved to.
TEST_F(Keyboard, TheScheduleViewOpensOnItsEventsAndTabFollowsTheLayout)
{
    addEvent(u"07:30"_s);
    addEvent(u"08:00"_s);
    auto *sched = qobject_cast<frmSched *>(openChild(u"frmSched"_s));
    ASSERT_TRUE(sched);
    auto *list = control<QTreeWidget>(sched, u"lstEvent"_s);
    EXPECT_EQ(QApplication::focusWidget(), list);
    EXPECT_EQ(list->indexOfTopLevelItem(list->currentItem()), 0);

    QStringList order{QApplication::focusWidget()->objectName()};
    for (int i = 0; i < 11; ++i) {
        press(Qt::Key_Tab);
        order << QApplication::focusWidget()->objectName();
    }
    EXPECT_EQ(order,
              (QStringList{u"lstEvent"_s, u"cmdEvent0"_s, u"cmdEvent1"_s, u"cmdEvent2"_s, u"chkDay0"_s, u"chkDay1"_s,
                           u"chkDay2"_s, u"chkDay3"_s, u"chkDay4"_s, u"chkDay5"_s, u"chkDay6"_s, u"cmdClose"_s}));
    press(Qt::Key_Tab); // round again to the list
    EXPECT_EQ(QApplication::focusWidget(), list);

    press(Qt::Key_Down);
    press(Qt::Key_E, Qt::AltModifier);
    ASSERT_TRUE(sched->editor());
    EXPECT_EQ(control<QLineEdit>(sched->editor(), u"txtStartTime"_s)->text(), u"08:00"_s);
    EXPECT_TRUE(commands.isEmpty());
}

// The station window opens on the station list of its first page, so that the
// arrow keys move through the stations at once.
TEST_F(Keyboard, TheStationWindowOpensOnItsStationList)
{
    QWidget *stations = openChild(u"frmClid"_s);
    ASSERT_TRUE(stations);
    QWidget *focus = QApplication::focusWidget();
    EXPECT_EQ(focus, control<QTreeWidget>(stations, u"lstClid0"_s))
        << (focus ? focus->objectName().toStdString() : std::string("no focus"));
}

// Alt+letter in a child window presses the child window's control that shows
// the letter; a letter the child does not show still reaches the menu bar,
// as it does from the main window alone.
TEST_F(Keyboard, AChildWindowsOwnLettersComeBeforeTheMenuBars)
{
    addEvent(u"07:30"_s);
    addEvent(u"08:00"_s);

    press(Qt::Key_D, Qt::AltModifier); // the main window alone: Date/Time
    EXPECT_EQ(commands, QStringList{u"mnuDate"_s});
    commands.clear();

    auto *sched = qobject_cast<frmSched *>(openChild(u"frmSched"_s));
    ASSERT_TRUE(sched);
    press(Qt::Key_D, Qt::AltModifier); // "&Delete": the first event goes
    EXPECT_EQ(sched->lines().size(), 1);
    EXPECT_EQ(db->scalar(u"SELECT count(*) FROM Event"_s).value_or(-1).toInt(), 1);

    QWidget *stations = openChild(u"frmClid"_s);
    ASSERT_TRUE(stations);
    QSignalSpy deleted(control<QPushButton>(stations, u"cmdDelete0"_s), &QAbstractButton::clicked);
    press(Qt::Key_D, Qt::AltModifier); // "&Delete Station Entry"
    EXPECT_EQ(deleted.count(), 1);
    EXPECT_TRUE(commands.isEmpty());

    ASSERT_TRUE(openChild(u"frmClassService"_s)); // no D of its own
    press(Qt::Key_D, Qt::AltModifier);
    EXPECT_EQ(commands, QStringList{u"mnuDate"_s});
    press(Qt::Key_F, Qt::AltModifier); // nor an F: the File menu opens
    EXPECT_EQ(QApplication::activePopupWidget(), menu->findChild<QMenu *>(u"mnuFile"_s));
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
}

// Enter presses the button that has the focus, and no button when a text box
// has it (no window of these names a default button).
TEST_F(Keyboard, EnterPressesTheFocusedButtonAndNothingFromATextBox)
{
    addEvent(u"07:30"_s);
    const struct {
        QString window, button;
    } focused[] = {{u"frmSched"_s, u"cmdEvent2"_s}, {u"frmClid"_s, u"cmdDelete0"_s}, {u"frmPage"_s, u"cmdInclude0"_s}};
    for (const auto &c : focused) {
        SCOPED_TRACE(c.window.toStdString());
        QWidget *w = openChild(c.window);
        ASSERT_TRUE(w);
        auto *button = control<QPushButton>(w, c.button);
        ASSERT_TRUE(button && button->isEnabled());
        QSignalSpy pressed(button, &QAbstractButton::clicked);
        button->setFocus();
        press(Qt::Key_Return);
        EXPECT_EQ(pressed.count(), 1);
    }

    QList<QWidget *> windows = dialogs();
    for (const EditorEntry *entry : catalogue())
        windows << KeyboardFixture::openChild(*entry);
    for (QWidget *w : windows) {
        SCOPED_TRACE(w->objectName().toStdString());
        w->activateWindow();
        for (QLineEdit *box : w->findChildren<QLineEdit *>()) {
            if (!box->isVisible() || !box->isEnabled() || box->isReadOnly() || box->window() != w->window())
                continue;
            std::vector<std::unique_ptr<QSignalSpy>> spies;
            for (QPushButton *b : w->findChildren<QPushButton *>())
                spies.push_back(std::make_unique<QSignalSpy>(b, &QAbstractButton::clicked));
            box->setFocus();
            QTest::keyClick(box, Qt::Key_Return);
            for (const auto &spy : spies)
                EXPECT_EQ(spy->count(), 0) << box->objectName().toStdString();
        }
    }
}

// Escape in an open drop-down list closes the list; the window stays.
TEST_F(Keyboard, EscapeInAnOpenDropDownLeavesEveryWindowOpen)
{
    // The programming windows first: the phone list among the dialogs, open
    // for dialling, keeps them from opening.
    QList<QWidget *> windows;
    for (const EditorEntry *entry : catalogue()) {
        windows << KeyboardFixture::openChild(*entry);
        ASSERT_TRUE(windows.last()) << entry->window.toStdString();
    }
    windows << dialogs();
    int lists = 0;
    for (QWidget *w : windows) {
        QPointer<QWidget> window = w;
        forEachPage(w, [&](const QString &page) {
            for (QComboBox *box : w->findChildren<QComboBox *>()) {
                if (!box->isVisible() || !box->isEnabled() || box->window() != w->window())
                    continue;
                SCOPED_TRACE((w->objectName() + u" "_s + page + u" "_s + box->objectName()).toStdString());
                ++lists;
                box->setFocus();
                box->showPopup();
                ASSERT_TRUE(QApplication::activePopupWidget());
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
                settle();
                EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
                ASSERT_FALSE(window.isNull());
                EXPECT_TRUE(w->isVisible());
            }
        });
    }
    EXPECT_GE(lists, 3); // class of service, the clocks, the port window
}

namespace {
// The controls Tab must reach: every command and tool button, check box and
// tab bar, and of a group of option buttons the checked one (the arrow keys
// move within the group).
bool mustBeReached(QWidget *w)
{
    if (!w->isVisible() || !w->isEnabled())
        return false;
    if (auto *option = qobject_cast<QRadioButton *>(w))
        return option->isChecked();
    return qobject_cast<QAbstractButton *>(w) || qobject_cast<QTabBar *>(w);
}

// An unchecked option of a group that has a checked one: Tab must not land
// there, where Space would change the setting.
bool mustNotBeReached(QWidget *w)
{
    auto *option = qobject_cast<QRadioButton *>(w);
    return option && !option->isChecked() && option->group() && option->group()->checkedButton();
}

QString nameOf(const QWidget *w)
{
    return w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
}
} // namespace

// Tab, forward only, reaches every button of every window, on each of its
// pages, from where the window puts the focus, and enters a group of options
// on its checked one.
TEST_F(Keyboard, TabReachesEveryButtonOfEveryWindow)
{
    QStringList missed;
    const auto walk = [&](QWidget *window, const QString &page) {
        // Round the window's Tab order once: until a control comes again.
        QList<QWidget *> reached;
        for (int i = 0; i < 400; ++i) {
            QWidget *f = QApplication::focusWidget();
            if (f && reached.contains(f))
                break;
            reached << f;
            press(Qt::Key_Tab);
        }
        for (QWidget *w : window->findChildren<QWidget *>()) {
            if (mustBeReached(w) && !reached.contains(w))
                missed << window->objectName() + u" "_s + page + u": not reached "_s + nameOf(w);
            if (mustNotBeReached(w) && reached.contains(w))
                missed << window->objectName() + u" "_s + page + u": unchecked option reached "_s + nameOf(w);
        }
    };
    // Each group of options set to its last option, so that the first one,
    // where Tab would come in by the layout, is not the checked one.
    const auto checkLastOptions = [](QWidget *window) {
        for (QButtonGroup *group : window->findChildren<QButtonGroup *>())
            if (!group->buttons().isEmpty() && group->buttons().last()->isEnabled())
                group->buttons().last()->setChecked(true);
    };
    for (const EditorEntry *entry : catalogue()) {
        QWidget *child = KeyboardFixture::openChild(*entry);
        ASSERT_TRUE(child) << entry->window.toStdString();
        checkLastOptions(child);
        forEachPage(child, [&](const QString &page) { walk(child, page); });
    }
    menu->unloadAllChildren();
    settle();
    for (QWidget *w : namedWindows()) {
        // The date dialog is shown filled in with the controller's date: an
        // empty field keeps the focus until it holds a number.
        for (QLineEdit *field : w->findChildren<QLineEdit *>(QRegularExpression(u"^txt(Date|Time)\\("_s)))
            field->setText(u"01"_s);
        checkLastOptions(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w)) << w->objectName().toStdString();
        forEachPage(w, [&](const QString &page) { walk(w, page); });
        w->close();
        settle();
    }
    EXPECT_TRUE(missed.isEmpty()) << missed.join(u'\n').toStdString();
}

namespace {
// The controls Tab reaches from the focus, once round.
QList<QWidget *> tabRound()
{
    QList<QWidget *> reached;
    for (int i = 0; i < 200; ++i) {
        QWidget *f = QApplication::focusWidget();
        if (!f || reached.contains(f))
            break;
        reached << f;
        QTest::keyClick(f, Qt::Key_Tab);
    }
    return reached;
}
} // namespace

// Tab reaches the buttons of the windows other windows open: the help
// window's Close past the links of its page, and every button of the print
// preview's tool bar.
TEST_F(Keyboard, TabReachesTheButtonsOfTheHelpAndThePrintPreview)
{
    frmHelp help;
    ASSERT_TRUE(help.showFile(QStringLiteral(LINNET_TEST_DATA_DIR "/../../data/help/Linnets.chm"), true));
    help.showPage(u"main-window"_s); // scrolled into the page, as F1 opens it
    help.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&help));
    settle();
    auto *close = help.findChild<QPushButton *>(u"cmdClose"_s);
    int presses = 0;
    while (QApplication::focusWidget() != close && presses < 200) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ++presses;
    }
    EXPECT_EQ(QApplication::focusWidget(), close) << presses;
    help.close();

    QStringList missed;
    QTimer::singleShot(0, menu.get(), [&missed] {
        QWidget *preview = QApplication::activeModalWidget();
        ASSERT_TRUE(preview && preview->objectName() == QLatin1String(PrintChoice::kPreviewName));
        preview->resize(1000, 700); // the whole tool bar shown
        settle();
        const QList<QWidget *> reached = tabRound();
        for (QToolButton *b : preview->findChildren<QToolButton *>())
            if (b->isVisible() && b->isEnabled() && !reached.contains(b))
                missed << b->objectName() + u" "_s + b->text();
        preview->close();
    });
    PrintChoice::preview(nullptr, u"Print Preview"_s, u"Linnet report"_s, [](QPrinter &printer) {
        QPainter painter(&printer);
        painter.drawText(100, 100, u"Stations"_s);
        return 1;
    });
    EXPECT_TRUE(missed.isEmpty()) << missed.join(u", "_s).toStdString();
}

// Alt and a tab's letter bring its page forward in the tabbed windows.
TEST_F(Keyboard, AltAndATabsLetterShowsItsPage)
{
    const struct {
        const char *window, *tabs;
        Qt::Key letter;
        int page;
    } cases[] = {{"frmBgm", "tabAudio", Qt::Key_N, 1},
                 {"frmBgm", "tabAudio", Qt::Key_E, 2},
                 {"frmClock", "sss", Qt::Key_B, 2},
                 {"frmClock", "sss", Qt::Key_G, 0},
                 {"frmClid", "tabClid", Qt::Key_2, 2}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.window);
        QWidget *w = openChild(QString::fromLatin1(c.window));
        ASSERT_TRUE(w);
        press(c.letter, Qt::AltModifier);
        EXPECT_EQ(control<QTabWidget>(w, QString::fromLatin1(c.tabs))->currentIndex(), c.page);
    }
    EXPECT_TRUE(commands.isEmpty());
}

// Ctrl+F4 closes the active child window.
TEST_F(Keyboard, CtrlF4ClosesTheActiveChildWindow)
{
    QPointer<QWidget> options = openChild(u"frmDip"_s);
    QPointer<QWidget> service = openChild(u"frmClassService"_s);
    ASSERT_TRUE(options && service);
    press(Qt::Key_F4, Qt::ControlModifier);
    EXPECT_TRUE(service.isNull() || !service->isVisible());
    EXPECT_TRUE(options && options->isVisible());
    EXPECT_TRUE(commands.isEmpty());
}

// After Save's question round the open windows, and after the print window,
// the main window has the focus again, not the switchboard.
TEST_F(Keyboard, SaveAndPrintLeaveTheFocusWithTheMainWindow)
{
    menu->showSwitchBoard();
    ASSERT_TRUE(openChild(u"frmClassService"_s));
    menu->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(menu.get()));

    EXPECT_TRUE(menu->SaveOpenForms(u"Save"_s));
    settle();
    EXPECT_EQ(QApplication::activeWindow(), menu.get());

    ASSERT_TRUE(openChild(u"frmClassService"_s));
    QTimer::singleShot(0, menu.get(), [] {
        QWidget *print = QApplication::activeModalWidget();
        ASSERT_TRUE(print && print->objectName() == u"frmPrint"_s);
        print->close();
    });
    menu->commands().mnuPrint_Click();
    settle();
    EXPECT_EQ(QApplication::activeWindow(), menu.get());
}
