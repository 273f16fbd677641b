#include "shell/HelpCommands.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/MainWindowHost.h"
#include "shell/ModalCommands.h"
#include "shell/frmAbout.h"
#include "shell/frmDebug.h"
#include "shell/frmHelp.h"
#include "ui/HelpScope.h"
#include "ui/WindowRegistry.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QFileInfo>
#include <QKeyEvent>
#include <QVariant>

#include <utility>

namespace {
// The shell's windows and their pages.
const std::pair<const char *, const char *> kShellPages[] = {
    {"frmMenu", "main-window"},
    {"frmSwitchBoard", "switchboard"},
    {"frmConnectionCheck", "connection-check"},
    {"frmSiteHistory", "site-history"},
    {"frmTeamStore", "team-store"},
    {"frmStoreOpen", "team-store"},
    {"frmDifferences", "compare"},
    {"frmAbout", "about"},
    {"frmDebug", "debug"},
    {"frmMsgWait", "progress"},
    {"frmMyMsgBox", "progress"},
    {"frmNotePad", "progress"},
    {"frmHelp", "contents"},
};
const QString kContents = QStringLiteral("contents");
// The page a window without one of its own (a message box, a file or print
// dialog) takes from the window it was opened from, noted when it is shown.
const char *const kOpenerPage = "linnetHelpPage";

bool isF1(const QEvent *event)
{
    const auto *key = static_cast<const QKeyEvent *>(event);
    return key->key() == Qt::Key_F1 && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

HelpCommands::HelpCommands(AppContext &context, MainWindowHost &host, ModalCommands &modal, QWidget &mainWindow,
                           const WindowRegistry &windows)
    : m_context(context), m_host(host), m_modal(modal), m_mainWindow(mainWindow), m_windows(windows)
{
    if (qApp)
        qApp->installEventFilter(this);
}

HelpCommands::~HelpCommands()
{
    if (qApp)
        qApp->removeEventFilter(this);
    delete m_helpWindow.data();
}

QString HelpCommands::shellHelpPage(const QString &window)
{
    for (const auto &[name, page] : kShellPages)
        if (window == QLatin1String(name))
            return QString::fromLatin1(page);
    return {};
}

QStringList HelpCommands::shellWindows()
{
    QStringList out;
    for (const auto &[name, page] : kShellPages)
        out << QString::fromLatin1(name);
    return out;
}

QString HelpCommands::ownPage(const QWidget *widget) const
{
    const QString name = widget->objectName();
    if (name.isEmpty())
        return {};
    const QString page = m_windows.helpPage(name);
    return page.isEmpty() ? shellHelpPage(name) : page;
}

QString HelpCommands::helpPageFor(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        QString page = ownPage(w);
        if (page.isEmpty())
            page = w->property(kOpenerPage).toString();
        if (!page.isEmpty())
            return page;
    }
    return kContents;
}

void HelpCommands::noteOpener(QWidget *window)
{
    // Popups, tool tips and the windows inside the main window are not
    // opened from another window.
    const Qt::WindowType type = window->windowType();
    if (type != Qt::Window && type != Qt::Dialog && type != Qt::Tool)
        return;
    if (window == m_helpWindow || !ownPage(window).isEmpty())
        return;
    // The page of the command that opens it, when it named one; else that of
    // the window the user is in (shown before it takes the focus, the focus
    // is still there).
    QString page = HelpScope::current();
    if (page.isEmpty()) {
        QWidget *opener = QApplication::focusWidget();
        if (!opener || opener->window() == window)
            opener = QApplication::activeWindow();
        if (opener && opener->window() != window)
            page = helpPageFor(opener);
    }
    window->setProperty(kOpenerPage, page.isEmpty() ? QVariant() : QVariant(page));
}

bool HelpCommands::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType() && static_cast<QWidget *>(watched)->isWindow())
        noteOpener(static_cast<QWidget *>(watched));
    // F1 is taken before the menu's shortcut sees it: the shortcut would open
    // the contents, and cannot reach past a modal dialog at all.
    if (event->type() == QEvent::ShortcutOverride && isF1(event)) {
        event->accept();
        return true;
    }
    if (event->type() == QEvent::KeyPress && isF1(event)) {
        QWidget *focus = qobject_cast<QWidget *>(watched);
        if (!focus)
            focus = QApplication::focusWidget();
        if (!focus)
            focus =
                QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
        showHelp(helpPageFor(focus));
        return true;
    }
    return QObject::eventFilter(watched, event);
}

void HelpCommands::logError(int number, const QString &description)
{
    m_context.log.LogError(number, description, QStringLiteral("frmMenu"), QStringLiteral("frmMenu"),
                           QStringLiteral("mnuHelp"));
}

void HelpCommands::mnuHelpContents_Click()
{
    if (BusyRules::helpBusy(m_context.state))
        return;
    showHelp({});
}

void HelpCommands::showHelp(const QString &anchor)
{
    const QString name = m_context.state.variant.HelpFileName;
    const QString path = FileOps::resolve(m_context.paths.appDir() + QLatin1Char('/') + name);
    if (!QFileInfo(path).isFile()) {
        logError(ErrNo::FileNotFound, QStringLiteral("Help file ") + name + QStringLiteral(" not found"));
        return;
    }
    // In front of a modal dialog the help must belong to it, or the dialog
    // would block it; otherwise it belongs to the main window.
    QWidget *modal = QApplication::activeModalWidget();
    QWidget *owner = modal && modal != m_helpWindow ? modal : &m_mainWindow;
    if (m_helpWindow && m_helpWindow->parentWidget() != owner)
        delete m_helpWindow.data();
    if (!m_helpWindow) {
        m_helpWindow = new frmHelp(owner);
        m_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        CenterScreen(m_helpWindow);
    }
    auto *help = static_cast<frmHelp *>(m_helpWindow.data());
    help->setWindowTitle(m_context.state.variant.ProductTitle + QStringLiteral(" - Help"));
    if (!help->showFile(path, name.right(3).toUpper() == QLatin1String("CHM")))
        logError(ErrNo::PathFileAccessError, QStringLiteral("Cannot read help file ") + name);
    help->showPage(anchor);
    help->show();
    help->raise();
    help->activateWindow();
}

void HelpCommands::mnuHelpAbout_Click()
{
    if (BusyRules::helpBusy(m_context.state))
        return;
    m_host.DisableAllRootMenus();
    // A fuller about box (with the controller's revisions) may be registered.
    if (!m_modal.showModal(QStringLiteral("frmAbout"))) {
        frmAbout about(m_context, &m_mainWindow);
        about.exec();
    }
    m_host.InableAllRootMenus();
}

void HelpCommands::mnuDebug_Click()
{
    frmDebug debug(m_context, &m_mainWindow);
    debug.exec();
}

void HelpCommands::closeHelp()
{
    if (m_helpWindow)
        m_helpWindow->close();
}
