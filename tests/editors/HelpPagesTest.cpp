#include "MainWindowUnderTest.h"
#include "ScheduleWindowFixture.h"

#include "config/stations/StationsImportPlan.h"
#include "core/Variant.h"
#include "editors/options/frmDipSw.h"
#include "editors/schedules/ScheduleEvents.h"
#include "editors/stations/StationsCsvCommands.h"
#include "editors/stations/frmAuto.h"
#include "editors/stations/frmClid.h"
#include "editors/stations/frmConflict.h"
#include "editors/stations/frmImportPreview.h"
#include "editors/stations/frmStation.h"
#include "modemui/ModemWindowsRegistration.h"
#include "modemui/connect/frmManConnect.h"
#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "shell/HelpCommands.h"
#include "shell/MessageBoxPrompter.h"
#include "shell/frmAbout.h"
#include "shell/frmConnectionCheck.h"
#include "shell/frmDebug.h"
#include "shell/frmDifferences.h"
#include "shell/frmHelp.h"
#include "shell/frmMenu.h"
#include "shell/frmMsgWait.h"
#include "shell/frmMyMsgBox.h"
#include "shell/frmNotePad.h"
#include "shell/frmSiteHistory.h"
#include "shell/frmStoreOpen.h"
#include "shell/frmSwitchBoard.h"
#include "shell/frmTeamStore.h"

#include <QFile>
#include <QFileDialog>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>
#include <QTimer>

#include <functional>

using namespace Qt::StringLiterals;

namespace {
// The anchors the installed help file holds.
QSet<QString> helpAnchors(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QSet<QString> out;
    const QString text = QString::fromUtf8(f.readAll());
    static const QRegularExpression id(uR"re((?:id|name)="([^"]+)")re"_s);
    for (auto it = id.globalMatch(text); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

// Each window the registry or the shell knows that has no help page, or
// names one the help does not hold.
QStringList windowsWithoutPages(const WindowRegistry &registry, const QSet<QString> &anchors)
{
    QStringList windows = registry.namesWithHelp() + HelpCommands::shellWindows();
    for (const EditorEntry &entry : registry.editors())
        windows << entry.window;
    windows.removeDuplicates();
    QStringList out;
    for (const QString &window : windows) {
        QString page = registry.helpPage(window);
        if (page.isEmpty())
            page = HelpCommands::shellHelpPage(window);
        if (page.isEmpty())
            out << window + u": no help page"_s;
        else if (!anchors.contains(page))
            out << window + u": no page \""_s + page + u"\" in the help"_s;
    }
    return out;
}
} // namespace

class HelpPages : public ScheduleWindowFixture {
protected:
    void SetUp() override
    {
        ScheduleWindowFixture::SetUp();
        registerModemWindows(registry);
        // The build's variant and its HTML help file, in the application folder as installed.
        ctx().state.variant = Variant::record(Variant::activeRow(), Variant::kHtmlHelpLevel);
        const QString help = ctx().state.variant.HelpFileName;
        QFile::copy(TempAppFolder::templatesDir() + u"/"_s + help, ctx().paths.file(help));
        anchors = helpAnchors(ctx().paths.file(help));
    }

    QSet<QString> anchors;
};

TEST_F(HelpPages, EveryWindowHasAPageInTheHelp)
{
    ASSERT_TRUE(anchors.contains(u"contents"_s)) << "help file not read";
    EXPECT_EQ(windowsWithoutPages(registry, anchors).join(u'\n').toStdString(), "");
    // The modal dialogs and the modem windows are among those checked.
    for (const char *window : {"frmConfig", "frmDate", "frmPrint", "frmComPort", "frmPhoneList", "frmEvent"})
        EXPECT_TRUE(registry.namesWithHelp().contains(QString::fromLatin1(window)) ||
                    registry.editor(QString::fromLatin1(window)))
            << window;
}

TEST_F(HelpPages, AWindowWithoutAPageOrWithAMissingOneIsCaught)
{
    registry.add(u"frmCareless"_s, [](AppContext &, QWidget *, int) -> QWidget * { return nullptr; });
    registry.add(
        u"frmMisnamed"_s, [](AppContext &, QWidget *, int) -> QWidget * { return nullptr; }, u"no-such-page"_s);
    EXPECT_EQ(windowsWithoutPages(registry, anchors).join(u'\n').toStdString(),
              "frmCareless: no help page\nfrmMisnamed: no page \"no-such-page\" in the help");
}

// F1 in the real main window: the page of the window that has the focus, in
// a schedule view and in the modal event editor it opens.
class HelpKey : public HelpPages {
protected:
    void SetUp() override
    {
        HelpPages::SetUp();
        ctx().state.CurrentFileName = u"Untitled"_s;
        menu = showMainWindow(ctx(), registry);
    }
    void TearDown() override
    {
        menu.reset();
        HelpPages::TearDown();
    }

    static frmHelp *help() { return qobject_cast<frmHelp *>(visibleWindow(u"frmHelp"_s)); }
    static QWidget *visibleWindow(const QString &name)
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (w->objectName() == name && w->isVisible())
                return w;
        return nullptr;
    }

    std::unique_ptr<frmMenu> menu;
};

TEST_F(HelpKey, F1OpensThePageOfTheFocusedWindowAndEscapeClosesIt)
{
    addEvent(1, u"07:30"_s);
    menu->menuItem(u"mnuSched1"_s)->trigger();
    auto *sched = qobject_cast<frmSched *>(menu->mdiArea()->activeSubWindow()->widget());
    ASSERT_TRUE(sched);
    QWidget *list = control<QWidget>(sched, u"lstEvent"_s);
    list->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->page(), u"schedules"_s);
    EXPECT_GT(help()->findChild<QTextBrowser *>(u"txtHelp"_s)->verticalScrollBar()->value(), 0)
        << "not scrolled to the schedules";
    // Escape in the help's text closes the help only.
    QTest::keyClick(help()->findChild<QTextBrowser *>(u"txtHelp"_s), Qt::Key_Escape);
    EXPECT_FALSE(help());
    EXPECT_TRUE(sched->isVisible()) << "Escape reached the schedule";

    // In the modal event editor: its own page, in a help window it does not block.
    frmEvent *editor = openEditor(sched, 0);
    ASSERT_TRUE(editor);
    ASSERT_EQ(QApplication::activeModalWidget(), editor);
    startTime(editor)->setFocus();
    QTest::keyClick(startTime(editor), Qt::Key_F1);
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->page(), u"event-editor"_s);
    EXPECT_EQ(help()->parentWidget(), editor);
    EXPECT_TRUE(editor->isVisible());
    QTest::mouseClick(help()->findChild<QPushButton *>(u"cmdClose"_s), Qt::LeftButton);
    EXPECT_FALSE(help());
    EXPECT_TRUE(editor->isVisible());
    click(editor, u"cmdClose"_s);
}

TEST_F(HelpKey, F1WithoutAWindowOpenShowsTheMainWindowsPageAndContentsTheTop)
{
    QTest::keyClick(menu.get(), Qt::Key_F1);
    ASSERT_TRUE(help());
    EXPECT_EQ(help()->page(), u"main-window"_s);
    menu->menuItem(u"mnuHelpContents"_s)->trigger();
    EXPECT_EQ(help()->page(), QString());
}

// F1 in each window of the tool, made as the tool makes it: the page it shows
// is the window's own, and the help holds it.
class HelpKeyInEveryWindow : public HelpKey {
protected:
    void TearDown() override
    {
        for (const QPointer<QWidget> &w : made)
            delete w.data();
        menu->unloadAllChildren();
        settle();
        HelpKey::TearDown();
    }

    static void settle()
    {
        for (int i = 0; i < 2; ++i) {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
    }

    QWidget *keep(QWidget *window)
    {
        made << window;
        return window;
    }

    // F1 in the control of window that would have the focus (the window
    // itself when it has none); the page shown, "" when no help opened.
    QString pageOfF1In(QWidget *window)
    {
        // Not in another window it owns (the main window owns the switchboard).
        const auto inWindow = [window](const QWidget *w) { return w && w->window() == window->window(); };
        QWidget *target = inWindow(window->focusWidget()) ? window->focusWidget() : nullptr;
        if (!target)
            for (QWidget *child : window->findChildren<QWidget *>())
                if (inWindow(child) && child->isVisibleTo(window) && child->focusPolicy() != Qt::NoFocus) {
                    target = child;
                    break;
                }
        QTest::keyClick(target ? target : window, Qt::Key_F1);
        frmHelp *shown = help();
        const QString page = shown ? shown->page() : QString();
        if (shown)
            shown->close();
        settle();
        return page;
    }

    // Shows window top-level, as its opener would, and presses F1 in it.
    QString pageOfF1InShown(QWidget *window)
    {
        window->show();
        window->activateWindow();
        settle();
        const QString page = pageOfF1In(window);
        window->hide();
        return page;
    }

    // Runs open, which shows a modal window without a page of its own (a
    // message box, a file dialog); F1 in it, then the window is closed. The
    // page F1 showed there.
    QString pageOfF1InModal(const std::function<void()> &open)
    {
        QString page = u"(no modal window)"_s;
        QTimer::singleShot(0, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            if (!modal)
                return;
            page = pageOfF1In(modal);
            if (auto *dialog = qobject_cast<QDialog *>(modal))
                dialog->reject();
        });
        open();
        return page;
    }

    QList<QPointer<QWidget>> made;
    std::unique_ptr<ScheduleEvents> events;
};

TEST_F(HelpKeyInEveryWindow, F1InEveryWindowShowsItsOwnPage)
{
    ctx().state.ExpansionBoards = 3;
    ctx().state.ClockBoard = true;
    menu->File_Menu_Options();
    QMap<QString, QString> shown; // window → the page F1 showed in it

    // The programming windows, as their menu items open them.
    for (const EditorEntry &entry : registry.editors()) {
        menu->commands().openEditor(entry.window, entry.numbered > 0 ? 1 : 0);
        settle();
        QMdiSubWindow *frame = menu->mdiArea()->activeSubWindow();
        ASSERT_TRUE(frame) << entry.window.toStdString();
        shown[entry.window] = pageOfF1In(frame->widget());
    }
    menu->unloadAllChildren();
    settle();

    // The windows opened by name; the phone list open for dialling, as Modem
    // Connect opens it, with the entry dialog it opens itself.
    QWidget *phoneList = nullptr;
    for (const QString &name : registry.names()) {
        if (registry.editor(name) || name == u"frmPhoneUpdate"_s)
            continue;
        QWidget *w = keep(registry.create(name, ctx(), nullptr));
        ASSERT_TRUE(w) << name.toStdString();
        if (name == u"frmPhoneList"_s) {
            phoneList = w;
            w->show();
            ASSERT_TRUE(ctx().state.busyWith(BusyWith::ModemDialling)) << "the list is not open for dialling";
        }
        shown[name] = pageOfF1InShown(w);
    }
    ASSERT_TRUE(phoneList);
    phoneList->show();
    auto *entryDialog = keep(registry.create(u"frmPhoneUpdate"_s, ctx(), phoneList));
    shown[u"frmPhoneUpdate"_s] = pageOfF1InShown(entryDialog);
    phoneList->hide();

    // The dialogs other windows open, and the shell's own windows.
    events = std::make_unique<ScheduleEvents>(*db, 1);
    auto *stations = static_cast<frmClid *>(keep(new frmClid(ctx(), nullptr)));
    StationsImportPlan plan;
    plan.changes = {{7, 2, u"arch number"_s, u"0107"_s, u"107"_s, u"the leading zeros are gone"_s, {}}};
    const QList<QWidget *> others = {
        new frmEvent(ctx(), *events, -1, nullptr),
        new frmStation(ctx(), 0, {}, 7, u"1007"_s, u"Lobby"_s, stations),
        new frmAuto(ctx(), 1, u"1001"_s, nullptr),
        new frmConflict(7, u"1007"_s, {}, nullptr),
        new frmDipSw(DipOptions{}, nullptr),
        new frmManConnect({}, nullptr),
        new frmImportPreview(u"st.csv"_s, plan),
        new frmConnectionCheck([] { return QList<ConnectionFinding>{}; }, nullptr),
        new frmDifferences(u"Compare with File"_s, u"1 difference(s)"_s, {u"Station 7"_s}, nullptr),
        new frmAbout(ctx(), nullptr),
        new frmDebug(ctx(), nullptr),
        new frmMyMsgBox(ctx(), {}, nullptr),
        new frmMsgWait(u"Linnet"_s, nullptr),
        new frmNotePad(nullptr),
        new frmSiteHistory(ctx(), nullptr),
        new frmTeamStore(QString(), {}, nullptr),
        new frmStoreOpen([](const SiteStore::SiteFilter &, QString *) { return QList<SiteStore::Site>(); }),
    };
    for (QWidget *w : others)
        shown[w->objectName()] = pageOfF1InShown(keep(w));
    menu->showSwitchBoard();
    ASSERT_TRUE(menu->switchBoard());
    shown[u"frmSwitchBoard"_s] = pageOfF1In(menu->switchBoard());
    menu->activateWindow();
    shown[u"frmMenu"_s] = pageOfF1In(menu.get());
    // In the help itself, its top.
    QTest::keyClick(menu.get(), Qt::Key_F1);
    ASSERT_TRUE(help());
    shown[u"frmHelp"_s] = pageOfF1In(help());

    // Every window the tool knows was tried: a window added without a way
    // to make it here fails until it is added above.
    QStringList known = registry.namesWithHelp() + HelpCommands::shellWindows();
    for (const EditorEntry &entry : registry.editors())
        known << entry.window;
    known.removeDuplicates();
    known.sort();
    EXPECT_EQ(QStringList(shown.keys()).join(u' ').toStdString(), known.join(u' ').toStdString());

    QStringList wrong;
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const QString &window = it.key();
        QString own = registry.helpPage(window);
        if (own.isEmpty())
            own = HelpCommands::shellHelpPage(window);
        // Only the main window has the main window's page, only the help the top.
        const bool generic =
            (own == u"main-window"_s && window != u"frmMenu"_s) || (own == u"contents"_s && window != u"frmHelp"_s);
        if (it.value() != own || generic || !anchors.contains(own))
            wrong << window + u": F1 showed \""_s + it.value() + u"\", its page is \""_s + own + u"\""_s +
                         (anchors.contains(own) ? QString() : u" (not in the help)"_s);
    }
    EXPECT_EQ(wrong.join(u'\n').toStdString(), "");
    // The windows that once showed another window's page, by name.
    EXPECT_EQ(shown.value(u"frmSiteHistory"_s), u"site-history"_s);
    EXPECT_EQ(shown.value(u"frmImportPreview"_s), u"import-preview"_s);
    EXPECT_EQ(shown.value(u"frmPhoneList"_s), u"phone-list"_s);
    EXPECT_EQ(shown.value(u"frmPhoneUpdate"_s), u"phone-list"_s);
}

// While a modem is dialled F1 only reads the help, so it still shows the
// phone list's page; the Contents command waits, as the other commands do.
TEST_F(HelpKeyInEveryWindow, WhileAModemIsDialledF1ShowsThePhoneListsPageAndContentsWaits)
{
    QWidget *list = keep(registry.create(u"frmPhoneList"_s, ctx(), nullptr));
    ASSERT_TRUE(list);
    list->show();
    ASSERT_TRUE(ctx().state.busyWith(BusyWith::ModemDialling));
    EXPECT_EQ(pageOfF1In(list->findChild<QWidget *>(u"grid1"_s)), u"phone-list"_s);
    menu->menuItem(u"mnuHelpContents"_s)->trigger();
    EXPECT_FALSE(help()) << "Contents opened while a modem is being dialled";
}

// A message box or a file dialog names no page: F1 there shows the page of
// the command that opened it, else that of the window the user was in.
TEST_F(HelpKeyInEveryWindow, F1InAMessageBoxOrFileDialogShowsThePageOfWhatOpenedIt)
{
    menu->commands().openEditor(u"frmSched"_s, 1);
    settle();
    QWidget *schedule = menu->mdiArea()->activeSubWindow()->widget();
    ASSERT_EQ(schedule->objectName(), u"frmSched"_s);
    control<QWidget>(schedule, u"lstEvent"_s)->setFocus();

    MessageBoxPrompter boxes(menu.get());
    EXPECT_EQ(pageOfF1InModal([&] { boxes.message(u"Cannot save current event."_s, u"Linnet"_s); }), u"schedules"_s);
    // Tools > Import Stations' file dialog, chosen while the schedule has the focus.
    QString dialogClass;
    QTimer::singleShot(0, [&] {
        if (QWidget *modal = QApplication::activeModalWidget())
            dialogClass = QString::fromLatin1(modal->metaObject()->className());
    });
    EXPECT_EQ(pageOfF1InModal([&] { StationsCsvCommands::importStations(ctx(), menu.get()); }), u"stations-csv"_s);
    EXPECT_EQ(dialogClass, u"QFileDialog"_s);
    // A message box the main window asks shows its page.
    control<QWidget>(schedule, u"lstEvent"_s)->clearFocus();
    menu->unloadAllChildren();
    settle();
    menu->activateWindow();
    settle();
    EXPECT_EQ(pageOfF1InModal([&] { boxes.message(u"Close"_s, u"Linnet"_s); }), u"main-window"_s);
}
