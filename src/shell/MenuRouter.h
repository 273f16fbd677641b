#pragma once

#include "shell/EditorCommands.h"
#include "shell/HelpCommands.h"
#include "shell/MenuTable.h"
#include "shell/ModalCommands.h"

#include <functional>
#include <memory>

class ChildWindows;
class FileCommands;
class MainWindowHost;
class QMdiArea;
class QWidget;
class SwitchBoardKeeper;
class WindowRegistry;
struct AppContext;

// The menu's commands, each routed to the part of the tool that does it: the
// file commands to FileCommands (with the busy rules first), the programming
// windows to EditorCommands, the modal windows and the commands other parts
// install to ModalCommands, Help to HelpCommands, the Window menu to the
// workspace and the switchboard. The main window builds its menu bar from
// MenuTable over this router and holds nothing of the commands itself.
class MenuRouter : public MenuCommands {
public:
    // What of the frame the commands act on.
    struct Frame {
        QWidget &window;
        MainWindowHost &host;
        ChildWindows &children;
        QMdiArea &workspace;
        SwitchBoardKeeper &switchBoard;
        // A modem link is up (the Modem Release item is enabled).
        std::function<bool()> modemLinked;
    };

    MenuRouter(AppContext &context, const WindowRegistry &windows, Frame frame);
    ~MenuRouter() override;

    void setFileCommands(FileCommands *commands) { m_fileCommands = commands; }
    // A handler for a menu command owned by another part of the tool ("mnuRx",
    // "mnuSend", "mnuDate", "mnuComPort", "mnuRemoteModem", "mnuModemConnect",
    // "mnuManualConnect", "mnuModemRelease").
    void setCommand(const QString &menuName, std::function<void()> handler)
    {
        m_modal.setCommand(menuName, std::move(handler));
    }
    // Opens windows by a switchboard entry's text (EditorCommands::QuickMenu).
    void QuickMenu(const QString &name) { m_editors.QuickMenu(name); }
    // For other commands that close or reopen the port (the connection check).
    bool portHeldByModem() { return m_modal.portHeldByModem(m_frame.modemLinked()); }
    bool showModal(const QString &windowName) { return m_modal.showModal(windowName); }
    void closeHelp() { m_help.closeHelp(); }

    // MenuCommands
    void fileCommand(File command) override;
    void runCommand(const QString &menuName) override { m_modal.runCommand(menuName); }
    void mnuFileArray_Click(int index) override;
    void openEditor(const QString &window, int number) override { m_editors.open(window, number); }
    void mnuConfig_Click() override;
    void mnuPrint_Click() override { m_modal.mnuPrint_Click(); }
    void mnuComPort_Click() override { m_modal.mnuComPort_Click(m_frame.modemLinked()); }
    void mnuRemoteModem_Click() override { m_modal.mnuRemoteModem_Click(m_frame.modemLinked()); }
    void mnuWindowCloseAll_Click() override;
    void mnuWindowCascade_Click() override;
    void mnuWindowTile_Click() override;
    void mnuSwitchBoard_Click() override;
    void mnuHelpContents_Click() override { m_help.mnuHelpContents_Click(); }
    void mnuHelpAbout_Click() override { m_help.mnuHelpAbout_Click(); }
    void mnuDebug_Click() override { m_help.mnuDebug_Click(); }
    void mnuExit_Click() override;

private:
    AppContext &m_context;
    Frame m_frame;
    FileCommands *m_fileCommands = nullptr;
    EditorCommands m_editors;
    ModalCommands m_modal;
    HelpCommands m_help;
};
