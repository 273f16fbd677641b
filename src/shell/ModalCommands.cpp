/*
 * Runs the menu commands that put a modal window over the main window. A command name first looks
 * up a handler installed with setCommand. runCommand and portCommand fall back to a registered
 * window through showModal when no handler is installed. showModal builds the window from the
 * WindowRegistry and blocks until it goes: a QDialog waits in exec, and any other widget waits in
 * a local QEventLoop that quits when the widget is destroyed. Configuration, print and the port
 * commands check the busy rules and save the open forms before their window opens.
 */
#include "shell/ModalCommands.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/MainWindowHost.h"
#include "shell/ChildWindows.h"
#include "shell/frmSwitchBoard.h"
#include "ui/WindowRegistry.h"

#include <QDialog>
#include <QEventLoop>
#include <QWidget>

ModalCommands::ModalCommands(AppContext &context, const WindowRegistry &windows, ChildWindows &children,
                             MainWindowHost &host, QWidget &mainWindow)
    : m_context(context), m_windows(windows), m_children(children), m_host(host), m_mainWindow(mainWindow)
{
}

void ModalCommands::setCommand(const QString &menuName, std::function<void()> handler)
{
    m_commands.insert(menuName, std::move(handler));
}

bool ModalCommands::runInstalled(const QString &menuName)
{
    const auto it = m_commands.constFind(menuName);
    // An entry stored with an empty std::function counts as not installed, so installing an empty
    // handler lets the fallback window show again.
    if (it == m_commands.constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

void ModalCommands::runCommand(const QString &menuName)
{
    if (runInstalled(menuName))
        return;
    // Without a handler, a command that only shows its window does so.
    static const QHash<QString, QString> windows = {{QStringLiteral("mnuDate"), QStringLiteral("frmDate")},
                                                    {QStringLiteral("mnuComPort"), QStringLiteral("frmComPort")}};
    // Both the table and the registry must know the name: mnuDate shows frmDate only while frmDate
    // is registered, and any other unhandled name does nothing.
    if (windows.contains(menuName) && m_windows.has(windows.value(menuName)))
        showModal(windows.value(menuName));
}

bool ModalCommands::showModal(const QString &windowName)
{
    if (!m_windows.has(windowName))
        return false;
    // The main window is passed as parent, so the new window belongs to it.
    QWidget *w = m_windows.create(windowName, m_context, &m_mainWindow, 0);
    if (!w) {
        m_context.log.LogError(ErrNo::ObjectRequired, windowName + QStringLiteral(" could not be created"),
                               QStringLiteral("frmMenu"), QStringLiteral("frmMenu"), QStringLiteral("Load"));
        return false;
    }
    // A QDialog runs its own modal loop in exec. It is deleted as soon as exec returns rather than
    // living on as a child of the main window.
    if (auto *dialog = qobject_cast<QDialog *>(w)) {
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->exec();
        delete dialog;
        return true;
    }
    // A plain widget becomes a top-level window so it can be modal on its own. WA_DeleteOnClose
    // makes closing it destroy it, and that destroyed signal ends the local loop, so the connect
    // has to come before show.
    w->setWindowFlag(Qt::Window);
    w->setWindowModality(Qt::ApplicationModal);
    w->setAttribute(Qt::WA_DeleteOnClose);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    w->show();
    // Blocks here, still handling events, until the widget is destroyed; w must not be touched
    // after this.
    loop.exec();
    return true;
}

void ModalCommands::mnuConfig_Click(const std::function<void()> &afterConfiguration)
{
    const QList<QWidget *> windows = m_children.loaded();
    // With exactly two loaded windows and the second titled as the switchboard, no question is
    // asked. With three windows, or two where the second is anything else, the user is asked
    // first.
    const bool onlySwitchBoard = windows.size() == 2 && windows[1]->windowTitle() == frmSwitchBoard::kCaption;
    if (windows.size() > 1 && !onlySwitchBoard) {
        // Refused without a word while editors are busy, before any question appears.
        if (BusyRules::editorsBusy(m_context.state))
            return;
        // A window that cannot say whether it holds changes is asked about.
        const bool changes = m_children.anyUncommittedChanges(true);
        const QString text =
            QStringLiteral("Cannot open the System Configuration window until all open windows are closed.\r\n"
                           "(Changing the configuration affects available programming options.)\r\n\r\n") +
            (changes ? QStringLiteral("You will be asked to accept or reject changes to open windows.  Continue?")
                     : QStringLiteral("Continue?"));
        // Any answer but Yes abandons the command before anything is saved.
        if (m_context.prompter.ask(text, m_context.state.variant.ProductTitle, Prompter::YesNo,
                                   Prompter::Exclamation) != Prompter::AnswerYes)
            return;
    }
    // SaveOpenForms runs whether or not the question was asked; a false result stops the command
    // before frmConfig shows.
    if (!m_host.SaveOpenForms(QStringLiteral("System Configuration")))
        return;
    showModal(QStringLiteral("frmConfig"));
    // Runs after showModal returns, whether or not frmConfig could be shown.
    if (afterConfiguration)
        afterConfiguration();
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}

void ModalCommands::mnuPrint_Click()
{
    // The busy check comes first, so SaveOpenForms is reached only when no save is in progress.
    if (BusyRules::saveBusy(m_context.state) || !m_host.SaveOpenForms(QStringLiteral("Print")))
        return;
    showModal(QStringLiteral("frmPrint"));
    // Back to the main window, not to whichever window of the tool the
    // system activates when the print window goes (the switchboard).
    m_mainWindow.raise();
    m_mainWindow.activateWindow();
}

void ModalCommands::mnuComPort_Click(bool modemLinked)
{
    portCommand(QStringLiteral("mnuComPort"), QStringLiteral("frmComPort"), modemLinked);
}

void ModalCommands::mnuRemoteModem_Click(bool modemLinked)
{
    portCommand(QStringLiteral("mnuRemoteModem"), QStringLiteral("frmRemoteModem"), modemLinked);
}

bool ModalCommands::portHeldByModem(bool modemLinked)
{
    // Busy saving counts as held, without a message. This check comes before modemLinked, so a
    // busy state stays quiet even with a link up.
    if (BusyRules::saveBusy(m_context.state))
        return true;
    if (!modemLinked)
        return false;
    m_context.prompter.message(QStringLiteral("You have to Release Modem before proceeding."),
                               QStringLiteral("Remote Modem Connection"));
    return true;
}

void ModalCommands::portCommand(const QString &menuName, const QString &windowName, bool modemLinked)
{
    // An installed handler takes precedence: with one installed, portHeldByModem is never
    // consulted, so neither the busy check nor the release message happens.
    if (runInstalled(menuName) || portHeldByModem(modemLinked))
        return;
    showModal(windowName);
}
