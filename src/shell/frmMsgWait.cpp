/*
 * Builds a non-modal progress window. Its normal layout has two message lines, a 0-100 bar with
 * its percentage and a time-left line; two single-line modem layouts can replace it. WhatToDisplay
 * fills the normal layout, SetModemComm and SetModemRelease switch to one line or the other, and
 * closeEvent brings back the normal lines after the modem-communication layout. The wait cursor is
 * pushed on the first show and popped once, on close or destruction, as tracked by m_cursorSet.
 * When another window of the tool takes the activation, keepInFront raises this one again.
 */
#include "shell/frmMsgWait.h"

#include "link/transfer/TimeLeft.h"
#include "ui/AccessibleNames.h"
#include "ui/WindowUtil.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>
#include <QTimer>

namespace {
constexpr int kWidthTwips = 5400;
} // namespace

frmMsgWait::frmMsgWait(const QString &title, QWidget *parent) : QWidget(parent, Qt::Dialog), m_title(title)
{
    setObjectName(QStringLiteral("frmMsgWait"));
    AccessibleNames::announceAsWindow(this);
    setWindowTitle(title);
    // Nothing to type into: the window never takes the keyboard from a message box.
    setWindowFlag(Qt::WindowCloseButtonHint, false);

    const auto label = [this](const char *name) {
        auto *l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    m_lbmsg = label("lbmsg");
    QFont bold = m_lbmsg->font();
    bold.setBold(true);
    m_lbmsg->setFont(bold);
    m_lbmsg2 = label("lbmsg2");
    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ssPanel1"));
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    m_bar->setTextVisible(false);
    m_percent = label("lblPercent");
    m_percent->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Wide enough for "100 %" from the start, so the bar does not shift as the number grows.
    m_percent->setMinimumWidth(m_percent->fontMetrics().horizontalAdvance(QStringLiteral("100 %")));
    // The time a transfer has left, under the bar once there is an estimate.
    m_timeLeft = label("lblTimeLeft");
    m_timeLeft->hide();
    m_lbmsg3 = label("lbmsg3");
    m_lbmsg3->setWordWrap(true);
    m_lbmsg3->setAlignment(Qt::AlignCenter);
    m_lbmsg3->hide();
    m_lbl4 = label("lbl4");
    m_lbl4->setWordWrap(true);
    m_lbl4->setAlignment(Qt::AlignCenter);
    m_lbl4->hide();

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_lbmsg, 0, 0, 1, 2);
    grid->addWidget(m_lbmsg2, 1, 0, 1, 2);
    grid->addWidget(m_bar, 2, 0);
    grid->addWidget(m_percent, 2, 1);
    grid->addWidget(m_timeLeft, 3, 0, 1, 2);
    grid->addWidget(m_lbmsg3, 4, 0, 1, 2);
    grid->addWidget(m_lbl4, 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    setMinimumWidth(twips(kWidthTwips));
}

frmMsgWait::~frmMsgWait()
{
    restoreCursor();
}

void frmMsgWait::WhatToDisplay(const QString &sLabel, const QString &sText, int iPercent)
{
    // The value is a 16-bit number; the bar shows 0-100.
    const int value = std::clamp(int(qint16(iPercent)), 0, 100);
    m_lbmsg->setText(sLabel);
    m_lbmsg2->setText(sText);
    m_bar->setValue(value);
    // The label shows the same 16-bit value, unclamped. 150 reads "150 %" beside a full bar, and
    // 70000 wraps to 4464, which shows as "4464 %" beside a full bar.
    m_percent->setText(QString::number(qint16(iPercent)) + QStringLiteral(" %"));
    // New progress hides the release line that SetModemRelease shows.
    m_lbl4->hide();
    // Repainting at once shows the new values even while the caller keeps the event loop busy.
    if (isVisible())
        repaint();
}

void frmMsgWait::ShowTimeLeft(int seconds)
{
    // A negative count means no estimate: the text is cleared and the line is hidden.
    const bool known = seconds >= 0;
    m_timeLeft->setText(known ? TimeLeft::text(seconds) : QString());
    // Not in the single-line modem layouts, which hide the bar.
    m_timeLeft->setVisible(known && m_bar->isVisibleTo(this));
}

void frmMsgWait::SetModemComm()
{
    m_timeLeft->hide();
    m_lbmsg->hide();
    m_lbmsg2->hide();
    m_bar->hide();
    m_percent->hide();
    m_lbl4->hide();
    m_lbmsg3->show();
}

void frmMsgWait::SetModemRelease()
{
    m_timeLeft->hide();
    m_lbmsg->hide();
    m_lbmsg2->hide();
    m_bar->hide();
    m_percent->hide();
    m_lbmsg3->hide();
    m_lbl4->show();
}

void frmMsgWait::ChangeCaption(const QString &newCaption)
{
    setWindowTitle(newCaption);
}

void frmMsgWait::setModemText(const QString &text)
{
    m_lbmsg3->setText(text);
}

void frmMsgWait::setReleaseText(const QString &text)
{
    m_lbl4->setText(text);
}

void frmMsgWait::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show pushes the cursor, so hiding and showing again does not stack overrides.
    if (!m_cursorSet) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        m_cursorSet = true;
    }
    // Sizing and centring happen only for shows the program asks for, not for those the window
    // system sends.
    if (!event->spontaneous()) {
        adjustSize();
        CenterScreen(this);
    }
}

void frmMsgWait::closeEvent(QCloseEvent *event)
{
    // Closing from the modem-communication layout brings back the normal lines for the next use.
    // The time-left line stays hidden until ShowTimeLeft shows it.
    if (m_lbmsg3->isVisibleTo(this)) {
        m_lbmsg->show();
        m_lbmsg2->show();
        m_bar->show();
        m_percent->show();
        m_lbmsg3->hide();
    }
    restoreCursor();
    QWidget::closeEvent(event);
}

void frmMsgWait::restoreCursor()
{
    if (m_cursorSet) {
        QApplication::restoreOverrideCursor();
        m_cursorSet = false;
    }
}

void frmMsgWait::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        // Decided once the activation has settled: another window of the tool
        // took it (not a message box or dialog, which must keep it).
        QTimer::singleShot(0, this, &frmMsgWait::keepInFront);
}

void frmMsgWait::keepInFront()
{
    // Checked again because the window may have been hidden or reactivated before the timer ran.
    if (!isVisible() || isActiveWindow())
        return;
    const QWidget *active = QApplication::activeWindow();
    // Nothing is raised when no window of the tool is active, or while a modal window or popup is
    // open, since those must keep the activation.
    if (!active || QApplication::activeModalWidget() || QApplication::activePopupWidget())
        return;
    raise();
    activateWindow();
}
