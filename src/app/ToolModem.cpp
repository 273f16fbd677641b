#include "app/ToolModem.h"

#include "app/ToolLink.h"
#include "core/AppContext.h"
#include "core/BusyRules.h"
#include "modemui/connect/frmManConnect.h"
#include "modemui/phonelist/frmPhoneList.h"
#include "modemui/phonelist/frmPhoneUpdate.h"
#include "modemui/ports/PortWindows.h"
#include "modemui/remote/RemoteModemWindows.h"
#include "shell/frmMenu.h"
#include "shell/frmMsgWait.h"

#include <QAction>

using namespace Qt::StringLiterals;

ToolModem::ToolModem(AppContext &context, frmMenu &menu, WindowRegistry &windows, ToolLink &link)
    : m_context(context), m_menu(menu), m_link(link), m_modem(link.comm(), context.log, SystemClock::instance()),
      m_commands(context, m_modem, *this, *this, {&menu, link.executor(), [this] { showManualConnect(); }})
{
    menu.commands().setCommand(u"mnuModemConnect"_s, [this] { mnuModemConnect_Click(); });
    menu.commands().setCommand(u"mnuManualConnect"_s, [this] { m_commands.mnuManualConnect_Click(); });
    menu.commands().setCommand(u"mnuModemRelease"_s, [this] { m_commands.mnuModemRelease_Click(); });
    menu.setReleaseModem([this] { return m_commands.ReleaseModem(); });
    menu.setModemReleaseCommand([this] { m_commands.mnuModemRelease_Click(); });
    // A transfer whose modem line dropped hangs up as Modem Release does: the
    // modem may still be off the hook, and the menus must show no link.
    link.setLineDropped([this] { m_commands.mnuModemRelease_Click(); });

    PortLink ports;
    ports.comm = &link.comm();
    ports.link = link.executor();
    // On the link thread, during the port search: the port being probed.
    ports.checkForModem = [this] { return m_modem.CheckForModem(m_link.comm().settings().commPort) == 0; };
    registerPortWindows(windows, ports);

    RemoteModemLink remote;
    remote.test = [this](int port) {
        m_commands.setRemotePort(port);
        return m_commands.TestConnections();
    };
    remote.sendCommand = [this](const QString &command) { return m_commands.sendModemCommand(command); };
    remote.releasePort = [&link, this] { link.onLink([this] { m_modem.ExitComm_Remote(); }); };
    registerRemoteModemWindows(windows, remote);
}

void ToolModem::showProgress(const QString &caption, const QString &line)
{
    TransferWindows &windows = m_link.windows();
    windows.showProgress();
    if (frmMsgWait *progress = windows.progressWindow()) {
        progress->SetModemComm();
        progress->ChangeCaption(caption);
        progress->setModemText(line);
    }
}

void ToolModem::showRelease(const QString &line)
{
    TransferWindows &windows = m_link.windows();
    windows.showProgress();
    if (frmMsgWait *progress = windows.progressWindow()) {
        progress->SetModemRelease();
        progress->setReleaseText(line);
    }
}

void ToolModem::closeProgress()
{
    m_link.windows().closeProgress();
}

void ToolModem::setBusyCursor(bool busy)
{
    m_menu.setBusyCursor(busy);
}

void ToolModem::setMainWindowEnabled(bool enabled)
{
    // Through the transfer windows, which put back the menus' own states:
    // enabling the window alone would enable menus that must stay disabled.
    m_link.windows().setMainWindowEnabled(enabled);
}

void ToolModem::setEnabled(const QString &menuName, bool on)
{
    if (QAction *action = m_menu.menuItem(menuName))
        action->setEnabled(on);
}

bool ToolModem::enabled(const QString &menuName) const
{
    const QAction *action = m_menu.menuItem(menuName);
    return action && action->isEnabled();
}

void ToolModem::setLinked(bool linked)
{
    setEnabled(u"mnuModemRelease"_s, linked);
    setEnabled(u"mnuModemConnect"_s, !linked);
    setEnabled(u"mnuManualConnect"_s, !linked);
}

bool ToolModem::linked() const
{
    return enabled(u"mnuModemRelease"_s);
}

void ToolModem::mnuModemConnect_Click()
{
    // Nothing while the progress window of another command is up.
    if (BusyRules::progressWindowIndex(m_menu) >= 0)
        return;
    for (int i = 1; i <= 4; ++i)
        setEnabled(u"mnuFileArray%1"_s.arg(i), false);
    frmPhoneList::Hooks hooks;
    hooks.dial = [this](const QString &number) {
        // The number is the list's box text; the dial must not see it change.
        const QString dialled = number;
        return m_commands.dialNumber(dialled);
    };
    hooks.onOpen = [this] {
        setEnabled(u"mnuModem"_s, false);
        setEnabled(u"mnuComSetup"_s, false);
    };
    hooks.onClose = [this] {
        setEnabled(u"mnuModem"_s, true);
        setEnabled(u"mnuComSetup"_s, true);
        if (enabled(u"mnuModemConnect"_s))
            setEnabled(u"mnuManualConnect"_s, true);
        // The recent items come back only where they belong: while no
        // configuration is open (with one open, choosing one would replace it).
        const bool noConfiguration = !m_context.state.configurationOpen();
        for (int i = 1; i <= 4; ++i)
            setEnabled(u"mnuFileArray%1"_s.arg(i), noConfiguration);
    };
    frmPhoneList::open(m_context, PhoneListMode::Dialling, &m_menu, std::move(hooks));
}

void ToolModem::showManualConnect()
{
    frmManConnect window({[this] { return m_commands.manualConnect(); }, [this] { m_commands.manualCancel(); }},
                         &m_menu);
    window.exec();
}
