/*
 * Holds the state of the remote-modem setup between window events (the chosen port, whether it was
 * tested and answered, and the last command's outcome) and turns it into the texts the window
 * shows. The modem work and the other windows are reached only through the hooks. A step with no
 * hook counts as cancelled or unanswered. finish releases the port once, whether it is called
 * directly or from the destructor.
 */
#include "modem/remote/RemoteModemSetup.h"

#include "core/AppState.h"
#include "platform/serial/PortMap.h"

#include <algorithm>

using namespace Qt::StringLiterals;

RemoteModemSetup::RemoteModemSetup(AppState &state, Hooks hooks)
    : m_state(state), m_hooks(std::move(hooks)),
      m_port(std::clamp<int>(state.settings.CommPort, PortMap::kFirstPort, PortMap::kLastPort))
{
}

RemoteModemSetup::~RemoteModemSetup()
{
    finish();
}

bool RemoteModemSetup::selectPort()
{
    if (!m_hooks.choosePort || !m_hooks.choosePort())
        return false;
    // The port window sets the selected port; the modem being prepared is on it.
    const int chosen = std::clamp<int>(m_state.settings.CommPort, PortMap::kFirstPort, PortMap::kLastPort);
    // Choosing the same port again keeps the test result and the last command.
    if (chosen != m_port) {
        m_command.clear();
        // A test of the previous port says nothing about this one, and the
        // previous port may still be open from that test.
        if (m_tested && m_hooks.releasePort)
            m_hooks.releasePort();
        m_tested = m_answered = false;
    }
    m_port = chosen;
    return true;
}

bool RemoteModemSetup::testModem()
{
    m_tested = true;
    m_answered = m_hooks.test && m_hooks.test(m_port);
    return m_answered;
}

void RemoteModemSetup::sendCommands()
{
    if (canSendCommands() && m_hooks.sendCommands)
        m_hooks.sendCommands();
}

void RemoteModemSetup::noteCommand(const QString &command, bool answered)
{
    // Trimmed, so a command of only spaces leaves commandText empty.
    m_command = command.trimmed();
    m_commandAnswered = answered;
}

QString RemoteModemSetup::commandText() const
{
    if (m_command.isEmpty())
        return {};
    if (m_commandAnswered)
        return u"The modem answered OK to %1."_s.arg(m_command);
    return u"The modem did not answer OK to %1.  Check the command and send it again."_s.arg(m_command);
}

void RemoteModemSetup::finish()
{
    // m_finished makes a second call, such as the destructor's after an explicit finish, do
    // nothing.
    if (m_finished)
        return;
    m_finished = true;
    if (m_hooks.releasePort)
        m_hooks.releasePort();
}

QString RemoteModemSetup::portText() const
{
    return u"The modem is on Com%1."_s.arg(m_port);
}

QString RemoteModemSetup::testText() const
{
    if (!m_tested)
        return u"Not tested yet."_s;
    if (m_answered)
        return u"The modem on Com%1 answered.  Send it its settings next."_s.arg(m_port);
    return u"No modem answered on Com%1.  Check that it is connected to this port and turned on, then test again."_s
        .arg(m_port);
}
