#include "editors/common/AreaWindow.h"

#include "core/AppContext.h"
#include "core/MainWindowHost.h"
#include "ui/SubWindowActivation.h"
#include "ui/WindowUtil.h"

#include <QCloseEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

AreaWindow::AreaWindow(AppContext &context, const QString &name, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(name);
}

void AreaWindow::keyPressEvent(QKeyEvent *e)
{
    // Escape reaches the window only when the control with the focus leaves
    // it alone. An open drop-down list takes it and closes itself, and the
    // window stays: leaving it from an open list would drop (or, for the
    // windows that write on closing, store) what the user is still choosing.
    // A shortcut would fire there too, since the list's key events pass the
    // shortcuts first.
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        cmdCancel_Click();
        return;
    }
    QWidget::keyPressEvent(e);
}

void AreaWindow::setUncommitted(bool changes)
{
    m_uncommitted = changes;
    // Save follows; the main window asks every window again when one closes.
    if (changes)
        m_context.state.markUncommitted();
}

QPushButton *AreaWindow::button(const QString &name, const QString &caption, QWidget *parent)
{
    return commandButton(caption, name, parent);
}

void AreaWindow::closeWindow()
{
    if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()))
        sub->close();
    else
        close();
}

void AreaWindow::logError(const QString &procedure, const QString &description)
{
    m_context.log.LogError(ErrNo::DatabaseError, description, objectName(), objectName(), procedure);
}

void AreaWindow::followFrame()
{
    followSubWindow(
        this,
        [this] {
            if (auto *sub = qobject_cast<QMdiSubWindow *>(parentWidget()); sub && sub->isMaximized())
                sub->showNormal();
            Form_Activate();
        },
        [this] { Form_Deactivate(); });
}

bool AreaWindow::event(QEvent *e)
{
    if (e->type() == QEvent::ParentChange)
        followFrame();
    return QWidget::event(e);
}

void AreaWindow::changeEvent(QEvent *e)
{
    // Inside the workspace the frame says when this window is the active
    // child; the main window's own activation says nothing about that.
    if (e->type() == QEvent::ActivationChange && isWindow()) {
        if (isActiveWindow())
            Form_Activate();
        else
            Form_Deactivate();
    }
    QWidget::changeEvent(e);
}

void AreaWindow::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    m_unloaded = false;
    followFrame();
    if (m_opensOn && !isAncestorOf(focusWidget()))
        m_opensOn->setFocus(Qt::OtherFocusReason);
}

void AreaWindow::closeEvent(QCloseEvent *e)
{
    // Closing the frame closes the window too; it unloads once.
    if (!m_unloaded) {
        m_unloaded = true;
        Form_Unload();
        m_uncommitted = false;
        if (m_context.host)
            m_context.host->UpdateFileSaveOpt();
    }
    e->accept();
}
