#pragma once

#include "modem/ports/CommWizard.h"

#include <QDialog>

class QPushButton;
class QVBoxLayout;

// One page of the port-detection wizard: a picture, the page's content and
// the buttons "< Previous", "Next >", "Finish" and "Cancel". The page closes
// on each button and tells how it was left. Escape and closing the window
// count as Cancel; Enter presses no button.
class WizardPage : public QDialog {
    Q_OBJECT
public:
    CommWizard::Exit exitChoice() const { return m_exit; }

    virtual void cmdPrev_Click() { leave(CommWizard::Exit::Previous); }
    virtual void cmdNext_Click() { leave(CommWizard::Exit::Next); }
    virtual void cmdFinish_Click() { leave(CommWizard::Exit::Finish); }
    virtual void cmdCancel_Click() { leave(CommWizard::Exit::Cancel); }

    void reject() override { cmdCancel_Click(); }

protected:
    WizardPage(const QString &name, const QString &title, QWidget *parent);

    // Where the page puts its own controls, beside the picture.
    QVBoxLayout *content() const { return m_content; }
    // Puts the buttons after the content in the tab order; called by each
    // page once its controls are in place.
    void finishTabOrder(QWidget *lastContent);
    void leave(CommWizard::Exit how);
    void showEvent(QShowEvent *event) override;

    QPushButton *m_cmdPrev = nullptr;
    QPushButton *m_cmdNext = nullptr;
    QPushButton *m_cmdFinish = nullptr;
    QPushButton *m_cmdCancel = nullptr;

private:
    QVBoxLayout *m_content = nullptr;
    CommWizard::Exit m_exit = CommWizard::Exit::Cancel;
};
