#pragma once

#include "modemui/ports/WizardPage.h"

class QRadioButton;

// Wizard page 1, "Connection Type": by modem or by direct cable. Leaving it
// with Next or Previous stores the choice in the wizard.
class frmCommType : public WizardPage {
    Q_OBJECT
public:
    frmCommType(CommWizard &wizard, QWidget *parent = nullptr);

    void cmdNext_Click() override;
    void cmdPrev_Click() override;

private:
    void keepChoice();

    CommWizard &m_wizard;
    QRadioButton *m_chkModem = nullptr;
    QRadioButton *m_chkComm = nullptr;
};
