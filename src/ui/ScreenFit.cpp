#include "ui/ScreenFit.h"

#include <QAbstractPrintDialog>
#include <QApplication>
#include <QBoxLayout>
#include <QEvent>
#include <QFileDialog>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMainWindow>
#include <QMenu>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintPreviewDialog>
#include <QProgressDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QWindow>
#include <QWizard>

#include <algorithm>

namespace {
// Marks a window whose body was put in a scroll area.
const char *const kScrolledBody = "linnetScrolledBody";

// A window manager tells a window's frame only once it has framed it; until
// then this much is kept free for a title bar and borders.
constexpr QMargins kUnknownFrame(4, 32, 4, 4);

QMargins frameOf(const QWidget *window)
{
    const QMargins known = window->windowHandle() ? window->windowHandle()->frameMargins() : QMargins();
    if (known.isNull() && !window->windowFlags().testFlag(Qt::FramelessWindowHint))
        return kUnknownFrame;
    return known;
}

// rect moved into area as little as it takes, its size kept; along a side
// where it is larger than area it starts at area's start.
QRect inside(const QRect &rect, const QRect &area)
{
    const auto place = [](int start, int length, int areaStart, int areaLength) {
        if (length >= areaLength)
            return areaStart;
        return std::clamp(start, areaStart, areaStart + areaLength - length);
    };
    return QRect(QPoint(place(rect.left(), rect.width(), area.left(), area.width()),
                        place(rect.top(), rect.height(), area.top(), area.height())),
                 rect.size());
}

int overlap(const QRect &a, const QRect &b)
{
    const QRect common = a.intersected(b);
    return common.isEmpty() ? 0 : common.width() * common.height();
}

// A row of push buttons (and the stretches between them) and nothing else.
bool isButtonRow(QLayoutItem *item)
{
    QLayout *row = item ? item->layout() : nullptr;
    if (!row)
        return false;
    int buttons = 0;
    for (int i = 0; i < row->count(); ++i) {
        QLayoutItem *part = row->itemAt(i);
        if (part->spacerItem())
            continue;
        if (!qobject_cast<QPushButton *>(part->widget()))
            return false;
        ++buttons;
    }
    return buttons > 0;
}

QSize minimumOf(const QWidget *window)
{
    return window->minimumSize().expandedTo(window->minimumSizeHint());
}

// Dialogs and windows whose layout is the toolkit's: they are moved and
// sized, but their insides are not rearranged.
bool toolkitLayout(const QWidget *w)
{
    return qobject_cast<const QMessageBox *>(w) || qobject_cast<const QFileDialog *>(w) ||
           qobject_cast<const QInputDialog *>(w) || qobject_cast<const QProgressDialog *>(w) ||
           qobject_cast<const QWizard *>(w) || qobject_cast<const QMainWindow *>(w) ||
           qobject_cast<const QAbstractPrintDialog *>(w) || qobject_cast<const QPageSetupDialog *>(w) ||
           qobject_cast<const QPrintPreviewDialog *>(w);
}
} // namespace

namespace ScreenFit {
QRect within(const QRect &wanted, const QRect &area)
{
    if (!area.isValid() || !wanted.isValid())
        return wanted;
    const QSize size = wanted.size().boundedTo(area.size());
    QRect out(wanted.topLeft(), size);
    if (size != wanted.size())
        out.moveCenter(wanted.center());
    return inside(out, area);
}

QRect clearOf(const QRect &rect, const QRect &obstacle, const QRect &area)
{
    if (!rect.intersects(obstacle))
        return rect;
    const QList<QPoint> moves{
        {obstacle.left() - 1 - rect.right(), 0},
        {obstacle.right() + 1 - rect.left(), 0},
        {0, obstacle.top() - 1 - rect.bottom()},
        {0, obstacle.bottom() + 1 - rect.top()},
    };
    QRect best = rect;
    int bestOverlap = overlap(rect, obstacle);
    int bestDistance = 0;
    for (const QPoint &move : moves) {
        const QRect candidate = area.isValid() ? inside(rect.translated(move), area) : rect.translated(move);
        const int covered = overlap(candidate, obstacle);
        const int distance = (candidate.topLeft() - rect.topLeft()).manhattanLength();
        if (covered < bestOverlap || (covered == bestOverlap && distance < bestDistance)) {
            best = candidate;
            bestOverlap = covered;
            bestDistance = distance;
        }
    }
    return best;
}

bool scrollWhenLarger(QWidget *window, const QSize &room)
{
    if (!window)
        return false;
    if (window->property(kScrolledBody).toBool())
        return true;
    QLayout *body = window->layout();
    if (!body || room.isEmpty())
        return false;
    const QSize needed = minimumOf(window);
    if (needed.width() <= room.width() && needed.height() <= room.height())
        return false;

    // The row of buttons at the foot stays in view below the scroll area.
    QLayout *foot = nullptr;
    if (auto *box = qobject_cast<QBoxLayout *>(body);
        box && box->direction() == QBoxLayout::TopToBottom && box->count() > 1) {
        if (isButtonRow(box->itemAt(box->count() - 1))) {
            QLayoutItem *last = box->takeAt(box->count() - 1);
            foot = last->layout();
        }
    }
    const QMargins margins = body->contentsMargins();
    const int spacing = std::max(0, body->spacing());

    auto *scroll = new QScrollArea(window);
    scroll->setObjectName(QStringLiteral("scrollBody"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    // Tab goes through the body's controls, not to the area around them; the
    // area scrolls to the control that has the focus.
    scroll->setFocusPolicy(Qt::NoFocus);
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("scrollBodyContent"));
    // In the window before it takes the layout: its widgets then move within
    // one window and keep their places in the Tab order.
    scroll->setWidget(content);
    content->setLayout(body);

    // The window's own limits were its old layout's; its new one sets them.
    const QSize maximum = window->maximumSize();
    window->setMinimumSize(0, 0);
    window->setMaximumSize(maximum);
    auto *outer = new QVBoxLayout(window);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    outer->addWidget(scroll, 1);
    if (foot) {
        foot->setContentsMargins(margins.left(), spacing, margins.right(), margins.bottom());
        outer->addLayout(foot);
    }
    window->setProperty(kScrolledBody, true);
    if (window->isVisible())
        scroll->show();
    outer->activate();
    return true;
}

void fitToScreen(QWidget *window, bool mayScroll)
{
    if (!window || window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QMargins frame = frameOf(window);
    const QRect room = screen->availableGeometry().marginsRemoved(frame);
    if (mayScroll)
        scrollWhenLarger(window, room.size());
    const QRect before = window->geometry();
    const QRect fit = within(before, room);
    if (fit.size() != before.size())
        window->resize(fit.size());
    const QRect placed = inside(QRect(fit.topLeft(), window->size()), room);
    if (placed.topLeft() != window->geometry().topLeft())
        window->move(placed.topLeft() - QPoint(frame.left(), frame.top()));
}

void fitToArea(QWidget *frame, QWidget *window, const QRect &area)
{
    if (!frame || !window || !area.isValid())
        return;
    const QSize decoration = (frame->sizeHint() - window->sizeHint()).expandedTo(QSize(0, 0));
    if (scrollWhenLarger(window, area.size() - decoration))
        frame->updateGeometry();
    const QRect fit = within(frame->geometry(), area);
    const QSize size = fit.size().expandedTo(frame->minimumSizeHint());
    frame->setGeometry(inside(QRect(fit.topLeft(), size), area));
}
} // namespace ScreenFit

ScreenFitter::ScreenFitter(QObject *parent) : QObject(parent)
{
    qApp->installEventFilter(this);
}

ScreenFitter::~ScreenFitter()
{
    qApp->removeEventFilter(this);
}

bool ScreenFitter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::Show || !watched->isWidgetType())
        return false;
    auto *w = static_cast<QWidget *>(watched);
    if (!w->isWindow() || qobject_cast<QMenu *>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    if (type == Qt::Popup || type == Qt::ToolTip || type == Qt::Desktop || type == Qt::SplashScreen)
        return false;
    const bool mayScroll = !toolkitLayout(w);
    ScreenFit::fitToScreen(w, mayScroll);
    // Once more when the showing is done: some windows place themselves in
    // their own show event (centred over the main window), after this one.
    QTimer::singleShot(0, w, [w, mayScroll] {
        if (w->isVisible())
            ScreenFit::fitToScreen(w, mayScroll);
    });
    return false;
}
