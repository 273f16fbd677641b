/*
 * Connects a window's QMdiSubWindow frame's windowStateChanged signal to two callbacks, and
 * compares the WindowActive flag before and after each change, so only a move into or out of the
 * active state calls one. A dynamic property on the frame stops a second call from adding a second
 * connection to that frame.
 */
#include "ui/SubWindowActivation.h"

#include <QMdiSubWindow>

namespace {
// Marks a frame whose activation is already followed.
constexpr char kFollowed[] = "linnetActivationFollowed";
} // namespace

void followSubWindow(QWidget *window, std::function<void()> activated, std::function<void()> deactivated)
{
    // A null window, a window with no parent, and a parent that is not a QMdiSubWindow all give a
    // null frame here.
    auto *frame = qobject_cast<QMdiSubWindow *>(window ? window->parentWidget() : nullptr);
    if (!frame || frame->property(kFollowed).toBool())
        return;
    frame->setProperty(kFollowed, true);
    // The window is the connection's context: nothing is called once it is gone.
    QObject::connect(frame, &QMdiSubWindow::windowStateChanged, window,
                     [activated = std::move(activated), deactivated = std::move(deactivated)](Qt::WindowStates before,
                                                                                              Qt::WindowStates now) {
                         const bool was = before.testFlag(Qt::WindowActive);
                         const bool is = now.testFlag(Qt::WindowActive);
                         // A change that leaves the active flag as it was, such as one of the
                         // maximised flag alone, calls neither callback.
                         if (is && !was && activated)
                             activated();
                         else if (was && !is && deactivated)
                             deactivated();
                     });
}
