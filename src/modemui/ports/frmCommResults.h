#pragma once

#include "modem/ports/PortSearch.h"
#include "modemui/ports/WizardPage.h"

#include <atomic>
#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QTimer;

// Wizard page 3, "Results": a second after it opens, the search runs (for a
// modem or for the controller, as chosen on page 1) and shows its progress;
// then Previous (search again) and Finish are offered. Cancel during the
// search stops it after the port being tried.
class frmCommResults : public WizardPage {
    Q_OBJECT
public:
    // Runs the search (on the link thread) and returns its result; progress
    // may be called from that thread, stop is checked before each port.
    using Search = std::function<PortSearch::Result(bool modem, const PortSearch::Progress &progress,
                                                    const std::atomic_bool *stop)>;

    static constexpr int kTimerMs = 1000;

    frmCommResults(CommWizard &wizard, Search search, QWidget *parent = nullptr);
    ~frmCommResults() override;

    void Timer1_Timer();
    void cmdPrev_Click() override;
    void cmdFinish_Click() override;
    void cmdCancel_Click() override;

    bool searching() const { return m_searching; }

private:
    void showProgress(int percent, const QString &text);

    CommWizard &m_wizard;
    Search m_search;
    QLineEdit *m_txtComport = nullptr;
    QProgressBar *m_progress = nullptr;
    QLabel *m_percent = nullptr;
    QTimer *m_timer = nullptr;
    std::atomic_bool m_stop{false};
    bool m_searching = false;
    bool m_busyCursor = false;
};
