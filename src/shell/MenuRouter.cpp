/*
 * Sends each menu command to the object that handles it, and checks the busy rules before the file
 * commands and Close All. File commands come in later through setFileCommands. Until then, every
 * file command and recent-file click does nothing.
 */
#include "shell/MenuRouter.h"

#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "core/FileCommands.h"
#include "shell/ChildWindows.h"
#include "shell/SwitchBoardKeeper.h"

#include <QMdiArea>
#include <QWidget>

// Members are built in declaration order. So m_frame is filled before the three command objects
// take its references, and m_modal exists before m_help is handed it.
MenuRouter::MenuRouter(AppContext &context, const WindowRegistry &windows, Frame frame)
    : m_context(context), m_frame(std::move(frame)), m_editors(context, windows, m_frame.children, m_frame.host),
      m_modal(context, windows, m_frame.children, m_frame.host, m_frame.window),
      m_help(context, m_frame.host, m_modal, m_frame.window, windows)
{
}

MenuRouter::~MenuRouter() = default;

void MenuRouter::fileCommand(File command)
{
    if (!m_fileCommands)
        return;
    // New and Open are refused while the new/open rule says busy. Close, Save and Save As are
    // refused while the save rule says busy.
    if (command == File::New || command == File::Open) {
        if (BusyRules::newOpenBusy(m_context.state))
            return;
        command == File::New ? m_fileCommands->mnuFileNew_Click() : m_fileCommands->mnuFileOpen_Click();
        return;
    }
    if (BusyRules::saveBusy(m_context.state))
        return;
    if (command == File::Close)
        m_fileCommands->mnuFileClose_Click();
    else if (command == File::Save)
        m_fileCommands->mnuFileSave_Click();
    else
        m_fileCommands->mnuFileSaveAs_Click();
}

void MenuRouter::mnuFileArray_Click(int index)
{
    if (index < 1 || index > 4) {
        // The recent-file list has slots 1 to 4; any other index is logged and ignored.
        m_context.log.LogError(ErrNo::SubscriptOutOfRange, QString(), QStringLiteral("frmMenu"),
                               QStringLiteral("frmMenu"), QStringLiteral("mnuFileArray"));
        return;
    }
    // By value: opening moves this entry to the top of the list, and a
    // reference into the list would then name the entry that moved into its place.
    const QString file = m_context.state.settings.FileArray[index - 1];
    if (m_fileCommands)
        m_fileCommands->OpenDatabase(file);
}

void MenuRouter::mnuConfig_Click()
{
    // The switchboard reload is passed as a callback, and ModalCommands decides when to run it.
    m_modal.mnuConfig_Click([this] { m_frame.switchBoard.reload(); });
}

void MenuRouter::mnuWindowCloseAll_Click()
{
    // Closing every child window is skipped while the new/open rule says busy.
    if (!BusyRules::newOpenBusy(m_context.state))
        m_frame.children.closeAll();
}

void MenuRouter::mnuWindowCascade_Click()
{
    m_frame.workspace.cascadeSubWindows();
}

void MenuRouter::mnuWindowTile_Click()
{
    m_frame.workspace.tileSubWindows();
}

void MenuRouter::mnuSwitchBoard_Click()
{
    m_frame.switchBoard.toggle();
}

void MenuRouter::mnuExit_Click()
{
    // Exit first closes an open configuration. The window closes only if no file name is left
    // afterwards, so a close that keeps the configuration open also keeps the application running.
    if (!m_context.state.CurrentFileName.isEmpty() && m_fileCommands)
        m_fileCommands->mnuFileClose_Click();
    if (m_context.state.CurrentFileName.isEmpty())
        m_frame.window.close();
}
