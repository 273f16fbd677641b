#pragma once

#include "modem/ports/CommWizard.h"
#include "modem/ports/PortNames.h"
#include "modem/ports/PortSearch.h"
#include "modemui/ports/PortWindows.h"
#include "platform/serial/PortMap.h"

#include <QDialog>

#include <atomic>
#include <memory>

class CommWizard;
class QComboBox;
class QLabel;
class QPushButton;
struct AppContext;

// "Communications Setup:": picks the port COM1-COM16 the controller or the
// local modem is on, by hand or with the detection wizard (Auto Find), or a
// serial server on the network ("Network port...", used instead of the COM
// port while set). The new choice becomes CommPort and NetworkPort only on OK;
// the port is then closed, and the next exchange opens the new one. The device
// the link will use is shown under the list.
class frmComPort : public QDialog {
    Q_OBJECT
public:
    static const QString kTitle;

    frmComPort(AppContext &context, PortLink link, std::shared_ptr<int> modemMode, QWidget *parent = nullptr);
    ~frmComPort() override;

    void cmdOK_Click();
    void cmdCancel_Click() { reject(); }
    void cmdAuto_Click();
    void cmdNetwork_Click();

    // The window was closed with OK (the remote-modem setup reads this).
    bool closedWithOK() const { return m_okPressed; }
    // The port CommPort held when the window opened.
    int oldPort() const { return m_oldPort; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Load();
    void showDevice(int index);
    CommWizard::Exit showPage(CommWizard &wizard, int page);
    PortSearch::Result runSearch(bool modem, const PortSearch::Progress &progress, const std::atomic_bool *stop);

    AppContext &m_context;
    PortLink m_link;
    std::shared_ptr<int> m_modemMode;
    PortMap m_ownPorts; // used when there is no link to ask
    QString m_override; // the device given on the command line, if any
    QList<PortDevice> m_devices;
    QLabel *m_label1 = nullptr;
    QComboBox *m_cboPort = nullptr;
    QLabel *m_lblDevice = nullptr;
    QPushButton *m_cmdAuto = nullptr;
    QPushButton *m_cmdNetwork = nullptr;
    QPushButton *m_cmdOK = nullptr;
    QPushButton *m_cmdCancel = nullptr;
    QString m_networkPort; // taken into the settings on OK
    int m_oldPort = 0;
    bool m_okPressed = false;
};
