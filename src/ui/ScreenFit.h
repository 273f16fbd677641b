#pragma once

#include <QObject>
#include <QRect>

class QWidget;

// Keeps every window where the user can reach it, on a small screen or at a
// large scale factor: a window of its own within its screen's free area, a
// child window within the workspace. A window whose layout needs more room
// than there is gets its body in a scroll area; a row of command buttons at
// its foot stays below the scroll area, so that OK and Cancel are always in
// view. The layout of a window that fits is left as it is.
namespace ScreenFit {
// A rectangle of wanted's size, no larger than area, kept on wanted's centre
// and then moved into area as little as it takes. Where wanted is larger than
// area it starts at area's left or top edge, so that a title bar stays in view.
QRect within(const QRect &wanted, const QRect &area);

// Where rect covers as little of obstacle as it can while inside area: rect
// itself when they do not meet, otherwise rect moved left, right, up or down
// just clear of obstacle (the shortest such move that stays inside area), and
// rect unchanged when no move clears it.
QRect clearOf(const QRect &rect, const QRect &obstacle, const QRect &area);

// Puts the window's layout into a scroll area when its minimum size is larger
// than room; the last row of its layout stays outside when it holds only
// buttons. Widgets keep their order for the Tab key. Done once per window;
// true when the window's body scrolls (now or since an earlier call).
bool scrollWhenLarger(QWidget *window, const QSize &room);

// A window of its own: no larger than its screen's free area (less its frame)
// and moved inside it, its body scrolling where mayScroll allows it
// (scrollWhenLarger). A maximised or full-screen window is left alone.
void fitToScreen(QWidget *window, bool mayScroll = true);

// A child window's frame (frame holds window) within area, in the frame's
// parent's coordinates (the workspace's viewport), the window's body
// scrolling when it cannot shrink enough.
void fitToArea(QWidget *frame, QWidget *window, const QRect &area);
} // namespace ScreenFit

// Fits each window of the tool to its screen as it is shown
// (ScreenFit::fitToScreen), for as long as it exists: message boxes and file
// dialogs are only moved and sized, menus, tool tips and windows inside the
// workspace are left alone.
class ScreenFitter : public QObject {
public:
    explicit ScreenFitter(QObject *parent = nullptr);
    ~ScreenFitter() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
