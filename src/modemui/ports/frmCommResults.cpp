/*
 * Runs the wizard's last page, which shows the search progress and its result. A single-shot timer
 * started in the constructor begins the search once exec() runs the event loop, with Previous,
 * Next and Finish disabled. The search callback blocks while its progress steps arrive as queued
 * calls. When it returns, the found port goes into the wizard's FoundPort and the result text is
 * shown, unless Cancel asked it to stop, in which case the page closes as cancelled.
 */
#include "modemui/ports/frmCommResults.h"

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

frmCommResults::frmCommResults(CommWizard &wizard, Search search, QWidget *parent)
    : WizardPage(QStringLiteral("frmCommResults"), QStringLiteral("Results"), parent), m_wizard(wizard),
      m_search(std::move(search))
{
    auto *label2 = new QLabel(QStringLiteral("Results:"), this);
    label2->setObjectName(QStringLiteral("Label2"));
    m_txtComport = new QLineEdit(this);
    m_txtComport->setObjectName(QStringLiteral("txtComport"));
    m_txtComport->setReadOnly(true);
    m_txtComport->setFocusPolicy(Qt::NoFocus);
    label2->setBuddy(m_txtComport);
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("ProgressBar1"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);
    m_percent = new QLabel(this);
    m_percent->setObjectName(QStringLiteral("Label1"));
    // Wide enough for "100 %" whatever the font.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100 %")) + 4);
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    content()->addStretch();
    content()->addWidget(label2);
    content()->addWidget(m_txtComport);
    auto *bar = new QHBoxLayout;
    bar->addWidget(m_progress, 1);
    bar->addWidget(m_percent);
    content()->addLayout(bar);
    content()->addStretch();

    m_cmdPrev->setEnabled(false);
    m_cmdNext->setEnabled(false);
    m_cmdFinish->setEnabled(false);
    // The read-only result box takes no focus, so there is no content widget to link, and only the
    // four buttons are chained.
    finishTabOrder(nullptr);

    m_timer = new QTimer(this);
    m_timer->setObjectName(QStringLiteral("Timer1"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kTimerMs);
    connect(m_timer, &QTimer::timeout, this, &frmCommResults::Timer1_Timer);
    // The timer can fire only inside an event loop, so the search begins after exec() has shown
    // the page.
    m_timer->start();
}

frmCommResults::~frmCommResults()
{
    // Restores the wait cursor if the page is destroyed while the cursor is still set, keeping the
    // override stack balanced.
    if (m_busyCursor)
        QApplication::restoreOverrideCursor();
}

void frmCommResults::showProgress(int percent, const QString &text)
{
    m_progress->setValue(percent);
    m_percent->setText(text);
}

void frmCommResults::Timer1_Timer()
{
    m_timer->stop();
    m_cmdPrev->setEnabled(false);
    m_searching = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    m_busyCursor = true;

    // The search reports from the link thread: its steps reach the window as
    // queued calls, dropped if the window is gone.
    const QPointer<frmCommResults> self(this);
    // The first argument of each step is ignored; only the percent and its text are shown.
    const PortSearch::Progress progress = [self](int, int percent, const QString &text) {
        if (!self)
            return;
        // AutoConnection queues the call when it comes from another thread and runs it at once on
        // the window's own thread. The inner check covers the window going away before a queued
        // call runs.
        QMetaObject::invokeMethod(
            self.data(),
            [self, percent, text] {
                if (self)
                    self->showProgress(percent, text);
            },
            Qt::AutoConnection);
    };
    PortSearch::Result result;
    if (m_search)
        result = m_search(m_wizard.WizardModemMode == 1, progress, &m_stop);
    else
        result.text = m_wizard.WizardModemMode == 1 ? QStringLiteral("Modem not found.")
                                                    : QStringLiteral("Can't communcate with system on any port");
    // Let the last queued steps ("100 %") land before the result shows.
    QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
    showProgress(100, QStringLiteral("100 %"));

    // FoundPort takes result.port as it is, even after a stop. frmComPort acts on it only when it
    // is a valid port number.
    m_wizard.FoundPort = result.port;
    m_txtComport->setText(result.text);
    m_searching = false;
    QApplication::restoreOverrideCursor();
    m_busyCursor = false;
    // After a stop requested by Cancel, the page closes as cancelled without enabling Previous or
    // Finish.
    if (m_stop.load()) {
        WizardPage::cmdCancel_Click();
        return;
    }
    m_cmdPrev->setEnabled(true);
    m_cmdFinish->setEnabled(true);
    m_cmdFinish->setFocus();
}

void frmCommResults::cmdPrev_Click()
{
    // Ignored while searching, even though the button is already disabled then.
    if (m_searching)
        return;
    WizardPage::cmdPrev_Click();
}

void frmCommResults::cmdFinish_Click()
{
    if (m_searching)
        return;
    WizardPage::cmdFinish_Click();
}

void frmCommResults::cmdCancel_Click()
{
    // The search cannot be left half-way on the link: it stops after the
    // port it is trying, and the page then closes as cancelled.
    if (m_searching) {
        // Disabling Cancel blocks a second press. Escape and closing the window still reach here
        // and just set the flag again.
        m_stop = true;
        m_cmdCancel->setEnabled(false);
        return;
    }
    // Stopping the timer keeps a search from starting after a cancel that comes before the timer
    // fired.
    m_timer->stop();
    WizardPage::cmdCancel_Click();
}
