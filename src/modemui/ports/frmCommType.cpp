/*
 * Builds wizard page 1 with two radio buttons, modem or direct, and preselects the one matching
 * the wizard's WizardModemMode, where 1 means modem. The buttons change nothing in the wizard by
 * themselves: the choice is written back only when the user leaves the page with Next or Previous.
 */
#include "modemui/ports/frmCommType.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

frmCommType::frmCommType(CommWizard &wizard, QWidget *parent)
    : WizardPage(QStringLiteral("frmCommType"), QStringLiteral("Connection Type"), parent), m_wizard(wizard)
{
    m_chkModem = new QRadioButton(QStringLiteral("Connect by Modem"), this);
    m_chkModem->setObjectName(QStringLiteral("chkModem"));
    m_chkComm = new QRadioButton(QStringLiteral("Direct Connect"), this);
    m_chkComm->setObjectName(QStringLiteral("chkComm"));
    content()->addStretch();
    content()->addWidget(m_chkModem);
    content()->addWidget(m_chkComm);
    content()->addStretch();

    (wizard.WizardModemMode == 1 ? m_chkModem : m_chkComm)->setChecked(true);
    m_cmdNext->setEnabled(true);
    // First page, so there is nothing to go back to.
    m_cmdPrev->setEnabled(false);
    setTabOrder(m_chkModem, m_chkComm);
    finishTabOrder(m_chkComm);
    (wizard.WizardModemMode == 1 ? m_chkModem : m_chkComm)->setFocus();
}

void frmCommType::keepChoice()
{
    // Any stored mode other than 1 shows as Direct Connect, and leaving then stores 0, so a stored
    // 2 comes back as 0.
    m_wizard.WizardModemMode = m_chkModem->isChecked() ? 1 : 0;
}

void frmCommType::cmdNext_Click()
{
    keepChoice();
    WizardPage::cmdNext_Click();
}

void frmCommType::cmdPrev_Click()
{
    keepChoice();
    WizardPage::cmdPrev_Click();
}
