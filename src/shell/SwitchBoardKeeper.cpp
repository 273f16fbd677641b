/*
 * Keeps one switchboard window and its Window menu item in step. show creates the switchboard on
 * first use, routes its entryOpened signal to openEntry and its unloaded signal to unchecking the
 * item, and registers it with ChildWindows. attach must have supplied the item before show or
 * toggle runs, since both use it without a check.
 */
#include "shell/SwitchBoardKeeper.h"

#include "shell/ChildWindows.h"
#include "shell/frmSwitchBoard.h"
#include "ui/ScreenFit.h"

#include <QAction>
#include <QMdiArea>
#include <QMdiSubWindow>

SwitchBoardKeeper::SwitchBoardKeeper(AppContext &context, const WindowRegistry &windows, QWidget &mainWindow,
                                     ChildWindows &children, QMdiArea &workspace)
    : m_context(context), m_windows(windows), m_mainWindow(mainWindow), m_children(children), m_workspace(workspace)
{
}

void SwitchBoardKeeper::attach(QAction *item, std::function<void(const QString &)> openEntry)
{
    m_item = item;
    m_openEntry = std::move(openEntry);
}

void SwitchBoardKeeper::show()
{
    // m_switchBoard is a QPointer, so it reads null once the window is deleted, and the next show
    // makes a new one.
    if (!m_switchBoard) {
        m_switchBoard = new frmSwitchBoard(m_context, m_windows, m_mainWindow);
        connect(m_switchBoard, &frmSwitchBoard::entryOpened, this, &SwitchBoardKeeper::openEntry);
        connect(m_switchBoard, &frmSwitchBoard::unloaded, this, [this] { m_item->setChecked(false); });
        m_children.track(m_switchBoard);
    }
    m_switchBoard->show();
    m_item->setEnabled(true);
    m_item->setChecked(true);
}

void SwitchBoardKeeper::toggle()
{
    if (!m_item->isChecked()) {
        show();
        return;
    }
    m_item->setChecked(false);
    if (m_switchBoard)
        m_switchBoard->close();
}

void SwitchBoardKeeper::reload()
{
    if (m_switchBoard)
        m_switchBoard->reload();
}

void SwitchBoardKeeper::openEntry(const QString &entry)
{
    if (m_openEntry)
        m_openEntry(entry);
    // The switchboard floats above the frame: the window it opened, now in
    // front, moves clear of it where the workspace has room.
    QMdiSubWindow *frame = m_workspace.activeSubWindow();
    // Nothing moves when no subwindow is active, or when the switchboard is gone or hidden.
    if (!frame || !m_switchBoard || !m_switchBoard->isVisible())
        return;
    QWidget *viewport = m_workspace.viewport();
    const QRect board = m_switchBoard->frameGeometry();
    // The switchboard's frame is in global coordinates, so it is mapped into the viewport before
    // clearOf compares it with the subwindow's geometry and the viewport's bounds.
    const QRect inViewport(viewport->mapFromGlobal(board.topLeft()), board.size());
    frame->setGeometry(ScreenFit::clearOf(frame->geometry(), inViewport, viewport->rect()));
}
