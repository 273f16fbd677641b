// Every window of the tool on a small screen at a large scale: a 1366 x 768
// screen at scale factor 2, which leaves 683 x 384 to lay windows out in.
// Each window opens within the screen (a child window within the workspace),
// and its command buttons are in view or in a part of it that scrolls.
#include "MainWindowUnderTest.h"
#include "WindowFixture.h"

#include "config/stations/StationsImportPlan.h"
#include "editors/options/frmDipSw.h"
#include "editors/schedules/ScheduleEvents.h"
#include "editors/schedules/frmEvent.h"
#include "editors/stations/frmAuto.h"
#include "editors/stations/frmConflict.h"
#include "editors/stations/frmImportPreview.h"
#include "modemui/ModemWindowsRegistration.h"
#include "shell/frmAbout.h"
#include "shell/frmConnectionCheck.h"
#include "shell/frmDebug.h"
#include "shell/frmDifferences.h"
#include "shell/frmHelp.h"
#include "shell/frmIntro.h"
#include "shell/frmMenu.h"
#include "shell/frmMsgWait.h"
#include "shell/frmMyMsgBox.h"
#include "shell/frmSiteHistory.h"
#include "shell/frmStoreOpen.h"
#include "shell/frmTeamStore.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// The screen is set before the program's QApplication exists: the offscreen
// platform reads its one screen from the file beside this test.
const bool kSmallScreen = [] {
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" LINNET_SMALL_SCREEN_CONFIG);
    qputenv("QT_SCALE_FACTOR", "2");
    return true;
}();

QRect globalRect(const QWidget *w)
{
    return QRect(w->mapToGlobal(QPoint(0, 0)), w->size());
}

// The viewport of the scroll area the widget is in, below window; nullptr
// when it is in none.
const QWidget *scrolledIn(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (const auto *area = qobject_cast<const QAbstractScrollArea *>(p))
            return area->viewport();
    return nullptr;
}

// The window's shown push buttons that the user cannot reach: neither within
// area nor in a scroll area that is.
QStringList unreachableButtons(const QWidget *window, const QRect &area)
{
    QStringList out;
    for (const QPushButton *b : window->findChildren<QPushButton *>()) {
        if (!b->isVisibleTo(window))
            continue;
        const QWidget *viewport = scrolledIn(b, window);
        if (!area.contains(globalRect(viewport ? viewport : b)))
            out << (b->objectName().isEmpty() ? b->text() : b->objectName());
    }
    return out;
}

std::string describe(const QRect &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()).toStdString();
}
} // namespace

class SmallScreen : public WindowFixture {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(kSmallScreen);
        ASSERT_EQ(screenArea().size(), QSize(683, 384)) << "the screen this program sets itself";
        WindowFixture::SetUp();
        if (HasFatalFailure())
            return;
        registerModemWindows(registry);
        AppState &state = ctx().state;
        state.variant.ProductTitle = u"Linnet"_s;
        state.CurrentFileName = u"Untitled"_s;
        // Every board, so that every window shows all it can.
        state.ExpansionBoards = 3;
        state.ClockBoard = true;
        menu = showMainWindow(ctx(), registry);
    }
    void TearDown() override
    {
        for (const QPointer<QWidget> &w : made)
            delete w.data();
        if (menu)
            menu->unloadAllChildren();
        settle();
        menu.reset();
        WindowFixture::TearDown();
    }

    static QRect screenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    static void settle()
    {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    // Shows a window of its own as the tool does (a dialog over the main
    // window) and checks it against the screen.
    void expectWithinScreen(QWidget *w, const QString &name)
    {
        made << w;
        if (!qobject_cast<QDialog *>(w))
            w->setWindowFlag(Qt::Window);
        w->show();
        settle();
        EXPECT_TRUE(screenArea().contains(w->frameGeometry()))
            << name.toStdString() << " at " << describe(w->frameGeometry());
        EXPECT_EQ(unreachableButtons(w, screenArea()), QStringList()) << name.toStdString();
        w->close();
    }

    // The workspace's visible part, in global coordinates.
    QRect workspace() const { return globalRect(menu->mdiArea()->viewport()); }

    std::unique_ptr<frmMenu> menu;
    QList<QPointer<QWidget>> made;
};

// The main window fits at the size start-up gives it (its design size) and at
// a size saved on a larger screen, with its menu bar and status bar.
TEST_F(SmallScreen, MainWindowFitsWithItsMenusAndStatusBar)
{
    const QList<QSize> savedTwips{{}, {814 * 15, 600 * 15}};
    for (const QSize &twips : savedTwips) {
        if (twips.isValid())
            menu->placeMainWindow(twips, false);
        settle();
        EXPECT_TRUE(screenArea().contains(menu->frameGeometry())) << describe(menu->frameGeometry());
        EXPECT_TRUE(screenArea().contains(globalRect(menu->statusBar())));
        EXPECT_TRUE(menu->statusBar()->isVisible());
        // Every menu is on the bar, or behind its overflow button and opened
        // within the screen by its Alt key all the same.
        QMenuBar *bar = menu->menuBar();
        const QWidget *overflow = bar->findChild<QWidget *>(u"qt_menubar_ext_button"_s);
        for (QAction *item : bar->actions()) {
            if (!item->isVisible() || bar->rect().contains(bar->actionGeometry(item)))
                continue;
            EXPECT_TRUE(overflow && overflow->isVisible()) << item->text().toStdString();
            const QString caption = item->text();
            const QChar letter = caption.at(caption.indexOf(u'&') + 1).toUpper();
            QTest::keyClick(menu.get(), Qt::Key(letter.unicode()), Qt::AltModifier);
            settle();
            QWidget *opened = QApplication::activePopupWidget();
            EXPECT_EQ(opened, item->menu()) << caption.toStdString();
            if (opened) {
                EXPECT_TRUE(screenArea().contains(opened->geometry())) << caption.toStdString();
                opened->close();
            }
        }
    }
}

// Each window the tool opens by name (dialogs, the modem and port windows).
TEST_F(SmallScreen, EveryWindowOpenedByNameFitsTheScreen)
{
    for (const QString &name : registry.names()) {
        if (registry.editor(name))
            continue;
        QWidget *w = registry.create(name, ctx(), menu.get());
        ASSERT_TRUE(w) << name.toStdString();
        expectWithinScreen(w, name);
    }
}

// The main window's own windows, and the dialogs the programming windows open.
TEST_F(SmallScreen, TheToolsOwnWindowsFitTheScreen)
{
    ScheduleEvents events(*db, 1);
    const ConflictList conflicts{{12, u"1234"_s}, {40, u"1234"_s}, {77, u"1234"_s}};
    StationsImportPlan plan;
    for (int station = 1; station <= 40; ++station)
        plan.changes.append({station,
                             station + 1,
                             u"caller ID"_s,
                             u"Desk"_s,
                             u"Reception desk %1"_s.arg(station),
                             station % 3 ? QString() : u"the leading zeros are gone"_s,
                             {}});
    QStringList differences;
    for (int i = 0; i < 60; ++i)
        differences << u"Stations, station %1: arch number \"10%1\" \u2192 \"20%1\""_s.arg(i);
    const QList<ConnectionFinding> findings{
        {"device", "Device", ConnectionFinding::Result::Ok, "/dev/ttyUSB0 exists.", ""},
        {"access", "Permission", ConnectionFinding::Result::Problem,
         "You are a member of the group dialout, but this session started before you were added.",
         "Log out and in again, then check again."}};
    const QList<std::pair<const char *, std::function<QWidget *()>>> windows{
        {"frmAbout", [&] { return new frmAbout(ctx(), menu.get()); }},
        {"frmConnectionCheck", [&] { return new frmConnectionCheck([&] { return findings; }, menu.get()); }},
        {"frmAuto", [&] { return new frmAuto(ctx(), 1, u"100"_s, menu.get()); }},
        {"frmConflict", [&] { return new frmConflict(5, u"1234"_s, conflicts, menu.get()); }},
        {"frmDebug", [&] { return new frmDebug(ctx(), menu.get()); }},
        {"frmDipSw", [&] { return new frmDipSw(DipOptions(), menu.get()); }},
        {"frmEvent", [&] { return new frmEvent(ctx(), events, -1, menu.get()); }},
        {"frmDifferences",
         [&] { return new frmDifferences(u"Compare"_s, u"60 differences"_s, differences, menu.get()); }},
        {"frmHelp", [&] { return new frmHelp(menu.get()); }},
        {"frmImportPreview", [&] { return new frmImportPreview(u"/tmp/stations.csv"_s, plan, menu.get()); }},
        {"frmIntro", [&] { return new frmIntro(ctx(), menu.get()); }},
        {"frmMsgWait", [&] { return new frmMsgWait(u"Linnet"_s, menu.get()); }},
        {"frmMyMsgBox",
         [&] {
             return new frmMyMsgBox(
                 ctx(), [] {}, menu.get());
         }},
        {"frmSiteHistory", [&] { return new frmSiteHistory(ctx(), nullptr, menu.get()); }},
        {"frmTeamStore", [&] { return new frmTeamStore(u"service=linnet"_s, {}, menu.get()); }},
        {"frmStoreOpen",
         [&] {
             return new frmStoreOpen([](const SiteStore::SiteFilter &, QString *) { return QList<SiteStore::Site>(); },
                                     menu.get());
         }},
    };
    for (const auto &[name, make] : windows)
        expectWithinScreen(make(), QString::fromLatin1(name));
    // The switchboard floats over the main window.
    menu->showSwitchBoard();
    settle();
    EXPECT_TRUE(screenArea().contains(menu->switchBoard()->frameGeometry()))
        << describe(menu->switchBoard()->frameGeometry());
}

// Each programming window opens within the workspace, alone and with all the
// others open, and its OK and Cancel are in view.
TEST_F(SmallScreen, EveryProgrammingWindowOpensWithinTheWorkspace)
{
    for (const EditorEntry &entry : registry.editors()) {
        menu->commands().openEditor(entry.window, entry.numbered > 0 ? 1 : 0);
        settle();
        QMdiSubWindow *frame = menu->mdiArea()->activeSubWindow();
        ASSERT_TRUE(frame) << entry.window.toStdString();
        EXPECT_EQ(frame->widget()->objectName(), entry.window);
        EXPECT_TRUE(workspace().contains(globalRect(frame)))
            << entry.window.toStdString() << " at " << describe(globalRect(frame));
        EXPECT_EQ(unreachableButtons(frame->widget(), workspace()), QStringList()) << entry.window.toStdString();
    }
}
