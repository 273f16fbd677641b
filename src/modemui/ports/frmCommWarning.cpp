/*
 * Builds wizard page 2, one wrapped label saying what to check before the search, with Next
 * enabled and focused. The text depends on the mode page 1 stored: a modem gets a fixed reminder,
 * while a direct link names the variant's brand and model.
 */
#include "modemui/ports/frmCommWarning.h"

#include "core/AppState.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

frmCommWarning::frmCommWarning(const CommWizard &wizard, const VariantRecord &variant, QWidget *parent)
    : WizardPage(QStringLiteral("frmCommWarning"), QStringLiteral("Warning"), parent)
{
    auto *label = new QLabel(warningText(wizard.WizardModemMode == 1, variant), this);
    label->setObjectName(QStringLiteral("Label1"));
    label->setWordWrap(true);
    content()->addStretch();
    content()->addWidget(label);
    content()->addStretch();
    m_cmdNext->setEnabled(true);
    finishTabOrder(nullptr);
    m_cmdNext->setFocus();
}

QString frmCommWarning::warningText(bool modem, const VariantRecord &variant)
{
    if (modem)
        return QStringLiteral("Please make sure you have already installed your modem.  If your modem is external, "
                              "please make sure it is turned on and properly connected to the PC.");
    // Brand and model are joined by one space inside a fixed sentence, so the user sees which
    // system to plug in.
    return QStringLiteral("Please make sure the ") + variant.BrandName + QLatin1Char(' ') + variant.ModelName +
           QStringLiteral(" system is plugged in and properly connected to the PC.");
}
