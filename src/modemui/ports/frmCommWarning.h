#pragma once

#include "modemui/ports/WizardPage.h"

struct VariantRecord;

// Wizard page 2, "Warning": what to check before the search starts.
class frmCommWarning : public WizardPage {
    Q_OBJECT
public:
    frmCommWarning(const CommWizard &wizard, const VariantRecord &variant, QWidget *parent = nullptr);

    static QString warningText(bool modem, const VariantRecord &variant);
};
