#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Works the modal windows the code under test opens one after another: each
// step waits until the named window is the active modal window and its
// button is enabled, then presses it ("Escape" presses the key instead).
// onShown is called once for each window as it first appears.
class WizardDriver {
public:
    struct Step {
        QString window;
        QString button;
    };

    explicit WizardDriver(QList<Step> steps) : m_steps(std::move(steps))
    {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { poll(); });
        m_timer.start();
    }

    std::function<void(QWidget *)> onShown;
    bool finished() const { return m_steps.isEmpty(); }
    QStringList windowsSeen;

private:
    void poll()
    {
        QWidget *w = QApplication::activeModalWidget();
        if (!w)
            return;
        if (w != m_lastSeen) {
            m_lastSeen = w;
            windowsSeen << w->objectName();
            if (onShown)
                onShown(w);
        }
        if (m_steps.isEmpty() || w->objectName() != m_steps.first().window)
            return;
        const Step step = m_steps.first();
        // A window already worked on is left alone unless the script meant
        // to go on with it (several steps on one page).
        if (w == m_lastPressed && step.window != m_lastStepWindow)
            return;
        m_lastStepWindow = step.window;
        if (step.button == QLatin1String("Escape")) {
            m_steps.removeFirst();
            m_lastPressed = w;
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(w, &press);
            return;
        }
        auto *button = w->findChild<QAbstractButton *>(step.button);
        if (!button || !button->isEnabled())
            return;
        m_steps.removeFirst();
        m_lastPressed = w;
        button->click();
    }

    QList<Step> m_steps;
    QTimer m_timer;
    QPointer<QWidget> m_lastSeen;
    QPointer<QWidget> m_lastPressed;
    QString m_lastStepWindow;
};
