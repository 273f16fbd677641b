#pragma once

#include "modem/commands/ModModem.h"
#include "modem/commands/ModemCommands.h"
#include "modem/commands/ModemScreen.h"

class ToolLink;
class WindowRegistry;
class frmMenu;
struct AppContext;

// The tool's modem and port commands: Modem Connect (the phone list in its
// dialling mode), Manual Connect, Modem Release, the port window and its
// search, the remote-modem setup, and the release at shut-down. The modem
// layer runs on the link's thread over the link's port; what it shows goes to
// the transfer windows' progress window and the main window's menus.
class ToolModem : public ModemScreen, public ModemMenus {
public:
    ToolModem(AppContext &context, frmMenu &menu, WindowRegistry &windows, ToolLink &link);

    ModemCommands &commands() { return m_commands; }

    // ModemScreen
    void showProgress(const QString &caption, const QString &line) override;
    void showRelease(const QString &line) override;
    void closeProgress() override;
    void setBusyCursor(bool busy) override;
    void setMainWindowEnabled(bool enabled) override;

    // ModemMenus: a link is up while Modem Release is enabled.
    void setLinked(bool linked) override;
    bool linked() const override;

    void mnuModemConnect_Click();

private:
    void showManualConnect();
    void setEnabled(const QString &menuName, bool enabled);
    bool enabled(const QString &menuName) const;

    AppContext &m_context;
    frmMenu &m_menu;
    ToolLink &m_link;
    ModModem m_modem;
    ModemCommands m_commands;
};
