/*
 * Builds the tool's main window around a multiple-document workspace and answers the host
 * interfaces that file commands, start-up and shut-down call. The constructor creates the helpers
 * in dependency order: the child-window list, the switchboard keeper that uses it, the menu router
 * that uses both, the menu items built from the router's table, and the menu states over those
 * items. It then publishes itself as the context's host, and the destructor withdraws that only
 * while it is still the one published. Closing goes through ShutDown unless m_exiting is set, and
 * wait cursors are counted so that every push is popped.
 */
#include "shell/frmMenu.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/RequiredFiles.h"
#include "shell/MenuItems.h"
#include "shell/MenuTable.h"
#include "shell/frmIntro.h"
#include "ui/Mnemonics.h"
#include "ui/ScreenFit.h"
#include "ui/WindowRegistry.h"
#include "ui/WindowUtil.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>

#include <algorithm>

frmMenu::frmMenu(AppContext &context, const WindowRegistry &windows, QWidget *parent)
    : QMainWindow(parent), m_context(context), m_startUp(context), m_shutDown(context, *this)
{
    setObjectName(QStringLiteral("frmMenu"));
    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("MDIClient"));
    m_mdi->setBackground(palette().brush(QPalette::Dark));
    // Double-clicks on the empty workspace are caught in eventFilter.
    m_mdi->viewport()->installEventFilter(this);
    // A child window moved or left partly outside the workspace stays within reach.
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);
    // Every window of the tool opens within its screen, at any scale.
    new ScreenFitter(this);
    // Alt+letter in a child window presses its own control before the menu bar's item.
    new ChildWindowMnemonics(m_mdi);
    // This is created before the switchboard keeper and the router, which both take it by
    // reference.
    m_children = new ChildWindows(context, windows, *this, *m_mdi);
    m_switchBoard = std::make_unique<SwitchBoardKeeper>(context, windows, *this, *m_children, *m_mdi);
    m_router = std::make_unique<MenuRouter>(
        context, windows,
        MenuRouter::Frame{*this, *this, *m_children, *m_mdi, *m_switchBoard, [this] { return modemReleaseEnabled(); }});
    menuBar()->setObjectName(QStringLiteral("MenuBar"));
    m_menu = new MenuItems(menuBar(), MenuTable::entries(*m_router, windows.editors()));
    m_switchBoard->attach(menuItem(QStringLiteral("mnuSwitchBoard")),
                          [this](const QString &entry) { m_router->QuickMenu(entry); });
    // This is made after the menu items whose states it sets.
    m_states = std::make_unique<MenuStates>(*m_menu, context, windows);
    QMenu *windowMenu = m_menu->submenu(QStringLiteral("mnuWindow"));
    // The Window menu's list of loaded windows is rebuilt each time the menu is about to open.
    connect(windowMenu, &QMenu::aboutToShow, this, [this, windowMenu] { m_children->fillWindowList(windowMenu); });
    // By default, shut-down's modem-release command runs the menu's own Modem Release item;
    // setModemReleaseCommand can replace it.
    m_shutDown.callbacks().modemReleaseCommand = [this] { m_router->runCommand(QStringLiteral("mnuModemRelease")); };
    m_status = new MainStatusBar(statusBar(), m_context.state);
    const QSize design = designSizeTwips();
    // The size is set only after the menu is built, because designSizeTwips measures the menu
    // bar's width.
    resize(twips(design.width()), twips(design.height()));
    // The window is published last, once every helper it hands out exists.
    m_context.host = this;
}

frmMenu::~frmMenu()
{
    // The host is cleared only while it still points here, so a different window that took the
    // place is left alone.
    if (m_context.host == this)
        m_context.host = nullptr;
    // Pops every wait cursor this window pushed and never popped, so the application cursor is not
    // left as an hourglass.
    while (m_busyDepth > 0)
        setBusyCursor(false);
}

void frmMenu::setFileCommands(FileCommands *commands)
{
    m_router->setFileCommands(commands);
    m_shutDown.setFileCommands(commands);
}

QAction *frmMenu::menuItem(const QString &name) const
{
    return m_menu->item(name);
}

// ---------------------------------------------------------------- start-up: size, place, splash

bool frmMenu::Load(bool showSplash)
{
    return m_startUp.run(*this, showSplash);
}

QSize frmMenu::designSizeTwips() const
{
    // Wide enough for the whole menu bar in the current font, so Help is
    // never folded away behind the bar's overflow arrow.
    const int menuTwips = menuBar()->sizeHint().width() * kTwipsPerPixel;
    // With the design width 12000 and a menu bar that measures 13500, the result is 13500 by 9000.
    return QSize(std::max(kDesignWidth, menuTwips), kDesignHeight);
}

QSize frmMenu::screenSizeTwips() const
{
    // Before the window has a screen the primary one is used. With no screen at all, the design
    // size converted to pixels stands in.
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    const QSize px = s ? s->geometry().size() : QSize(twips(kDesignWidth), twips(kDesignHeight));
    return px * kTwipsPerPixel;
}

void frmMenu::placeMainWindow(QSize sizeTwips, bool maximised)
{
    if (maximised) {
        // Maximising keeps the window's other state bits and leaves its normal size as it was.
        setWindowState(windowState() | Qt::WindowMaximized);
        return;
    }
    resize(twips(sizeTwips.width()), twips(sizeTwips.height()));
    CenterScreen(this);
    // The saved or design size may be larger than the screen's free area (a
    // small screen, a large scale factor): the window is cut to it.
    ScreenFit::fitToScreen(this, false);
}

void frmMenu::showSplash()
{
    // The wait cursor covers the splash's modal run and is restored once that run returns.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    frmIntro splash(m_context);
    splash.exec();
    QApplication::restoreOverrideCursor();
}

// ---------------------------------------------------------------- lifecycle states

bool frmMenu::initializeWindow()
{
    setCaption(m_context.state.variant.ProductTitle);
    // A missing required file returns false before any menu or state is touched.
    if (!RequiredFiles(m_context).CheckRequiredFiles())
        return false;
    Init_Menu_Options();
    // Resets the state to no file, no events or boards, and no unsaved changes.
    AppState &s = m_context.state;
    s.CurrentFileName.clear();
    s.TotalEvents = 0;
    s.ExpansionBoards = 0;
    s.ClockBoard = false;
    s.UnsavedChanges = false;
    return true;
}

void frmMenu::Initialize()
{
    // Initialize returns nothing, so a failure here ends the tool instead.
    if (!initializeWindow())
        exitTool();
}

void frmMenu::exitTool()
{
    // Set first, so any later close is accepted in closeEvent without ShutDown's questions. The
    // exit code is 1.
    m_exiting = true;
    hide();
    QCoreApplication::exit(1);
}

bool frmMenu::SetProjectOptions()
{
    const VariantRecord &v = m_context.state.variant;
    m_states->showVariant();
    setCaption(v.ProductTitle);
    const QString icon = FileOps::resolve(m_context.paths.appDir() + v.IconName);
    // The icon changes only when the variant names one and that file exists.
    if (!v.IconName.isEmpty() && QFileInfo(icon).isFile())
        setWindowIcon(QIcon(icon));
    return true;
}

bool frmMenu::saveEnabled() const
{
    return m_menu->isEnabled(QStringLiteral("mnuFileSave"));
}

void frmMenu::disableModemRelease()
{
    m_menu->setEnabled(QStringLiteral("mnuModemRelease"), false);
}

// ---------------------------------------------------------------- loaded windows

int frmMenu::loadedWindowCount() const
{
    return int(loadedWindows().size());
}

QString frmMenu::loadedWindowCaption(int index) const
{
    const QList<QWidget *> windows = loadedWindows();
    // An index outside the list gives an empty string instead of failing.
    return index >= 0 && index < windows.size() ? windows[index]->windowTitle() : QString();
}

QString frmMenu::loadedWindowName(int index) const
{
    const QList<QWidget *> windows = loadedWindows();
    return index >= 0 && index < windows.size() ? windows[index]->objectName() : QString();
}

bool frmMenu::eventFilter(QObject *watched, QEvent *event)
{
    // A double-click on the empty workspace brings a loaded progress window back to the front; the
    // event still goes on to the base filter.
    if (watched == m_mdi->viewport() && event->type() == QEvent::MouseButtonDblClick)
        bringProgressWindowToFront();
    return QMainWindow::eventFilter(watched, event);
}

void frmMenu::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    // After each resize a loaded progress window is raised again, so it is not left behind the
    // other children.
    bringProgressWindowToFront();
}

void frmMenu::bringProgressWindowToFront()
{
    const int index = BusyRules::progressWindowIndex(*this);
    // A negative index means no progress window is loaded.
    if (index < 0)
        return;
    QWidget *w = loadedWindows().value(index);
    w->raise();
    w->activateWindow();
    w->setFocus();
}

void frmMenu::UpdateFileSaveOpt()
{
    m_context.state.UncommittedEdits = m_children->anyUncommittedChanges(false);
}

// ---------------------------------------------------------------- shut-down

void frmMenu::closeEvent(QCloseEvent *event)
{
    // After exitTool or a signal shut-down, the close is let through with no questions and no
    // unload.
    if (m_exiting) {
        event->accept();
        return;
    }
    // When ShutDown refuses the close, the event is ignored and the window stays open.
    if (!m_shutDown.queryClose()) {
        event->ignore();
        return;
    }
    event->accept();
    m_shutDown.unload();
}

void frmMenu::shutDownWithoutQuestions()
{
    // A second signal shut-down does nothing.
    if (m_exiting)
        return;
    m_exiting = true;
    m_shutDown.withoutQuestions();
}

bool frmMenu::closeEnabled() const
{
    return m_menu->isEnabled(QStringLiteral("mnuFileClose"));
}

bool frmMenu::modemReleaseEnabled() const
{
    return m_menu->isEnabled(QStringLiteral("mnuModemRelease"));
}

QSize frmMenu::windowSizeTwips() const
{
    return size() * kTwipsPerPixel;
}

void frmMenu::unloadAllWindows()
{
    m_children->unloadAll();
    // Help is closed separately from the workspace's child windows.
    m_router->closeHelp();
}

void frmMenu::setBusyCursor(bool busy)
{
    // Each busy call pushes one wait cursor and counts it. A not-busy call at depth zero does
    // nothing, so pops never outnumber pushes.
    if (busy) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        ++m_busyDepth;
    } else if (m_busyDepth > 0) {
        QApplication::restoreOverrideCursor();
        --m_busyDepth;
    }
}
