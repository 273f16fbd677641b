#pragma once

#include "modem/remote/RemoteModemSetup.h"

#include <QDialog>

#include <functional>
#include <memory>

class QLabel;
class QPushButton;
struct AppContext;

// The remote-modem setup: four numbered steps in one modal window. The modem
// that will sit at the controller is attached to this PC; the user chooses its
// port, tests it, sends it its settings from the modem-command list, and
// finishes, which releases the port. The steps' order and rules are
// RemoteModemSetup's; the window shows them and enables each step when it may
// be taken.
class frmRemoteModem : public QDialog {
    Q_OBJECT
public:
    frmRemoteModem(AppContext &context, RemoteModemSetup::Hooks hooks, QWidget *parent = nullptr);
    ~frmRemoteModem() override;

    void cmdPort_Click();
    void cmdTest_Click();
    void cmdCommands_Click();
    void cmdFinish_Click();

    void setHooks(RemoteModemSetup::Hooks hooks) { m_setup.setHooks(std::move(hooks)); }
    // A command the list sent and whether the modem answered OK; shown in
    // the window when the list closes.
    void noteCommand(const QString &command, bool answered) { m_setup.noteCommand(command, answered); }
    const RemoteModemSetup &setup() const { return m_setup; }

protected:
    void done(int result) override;

private:
    void refresh();

    AppContext &m_context;
    RemoteModemSetup m_setup;
    QLabel *m_port = nullptr;
    QLabel *m_test = nullptr;
    QLabel *m_commands = nullptr;
    QString m_commandsHint;
    QPushButton *m_testButton = nullptr;
    QPushButton *m_commandsButton = nullptr;
};
