#pragma once

#include <QHash>
#include <QString>

#include <functional>

class ChildWindows;
class MainWindowHost;
class QWidget;
class WindowRegistry;
struct AppContext;

// The commands that show a modal window over the main window: Configuration,
// Print, Port selection, and the commands other parts of the tool install
// (Send, Receive, Date/Time, the modem commands). A command without an
// installed handler shows its registered window, if any.
class ModalCommands {
public:
    ModalCommands(AppContext &context, const WindowRegistry &windows, ChildWindows &children, MainWindowHost &host,
                  QWidget &mainWindow);

    void setCommand(const QString &menuName, std::function<void()> handler);
    void runCommand(const QString &menuName);
    // Shows a registered window modally; false when none is registered or it
    // could not be made.
    bool showModal(const QString &windowName);

    // Closes every other window first (asking about their changes); afterwards
    // afterConfiguration runs (the switchboard follows the new configuration).
    void mnuConfig_Click(const std::function<void()> &afterConfiguration);
    void mnuPrint_Click();
    // modemLinked: a modem link is up, which must be released first.
    void mnuComPort_Click(bool modemLinked);
    // The remote-modem setup opens and closes the port itself, so it waits for
    // the same things as the port selection.
    void mnuRemoteModem_Click(bool modemLinked);
    // Nothing may take the port over while a modem is dialled (true, quietly)
    // or a modem link is up (true, after saying it must be released first).
    bool portHeldByModem(bool modemLinked);

private:
    bool runInstalled(const QString &menuName);
    // A command that takes over the port: nothing while a modem is dialled, the
    // release message while a modem link is up, otherwise its window.
    void portCommand(const QString &menuName, const QString &windowName, bool modemLinked);

    AppContext &m_context;
    const WindowRegistry &m_windows;
    ChildWindows &m_children;
    MainWindowHost &m_host;
    QWidget &m_mainWindow;
    QHash<QString, std::function<void()>> m_commands;
};
