/*
 * Collects the Alt+letter mnemonics of a window's shown controls and carries one out as the
 * toolkit would. ChildWindowMnemonics filters every key event of the application so that
 * Alt+letter reaches the current workspace child's control before any shortcut. of() rebuilds the
 * list from the widget tree on each call, and activate() and childWith() both filter it by key,
 * enabled state and visibility. The filter first claims the ShortcutOverride and then runs
 * activate() on the matching key press.
 */
#include "ui/Mnemonics.h"

#include <QAbstractButton>
#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTabBar>

namespace {
// The control is part of window itself, not of a window it owns.
bool inWindow(const QWidget *control, const QWidget *window)
{
    // Walks up the parents: a top-level window met before window means the control sits in a
    // dialog or another window that window owns.
    for (const QWidget *w = control; w; w = w->parentWidget()) {
        if (w == window)
            return true;
        if (w->isWindow())
            return false;
    }
    return false;
}

QKeySequence keyOf(const QString &caption)
{
    return QKeySequence::mnemonic(caption);
}

QWidget *firstFocusableChild(QWidget *box)
{
    // Follows the focus chain from the box and stops once it leaves the box's descendants or comes
    // back round. The result is null when no child is enabled, visible and takes Tab focus.
    for (QWidget *w = box->nextInFocusChain(); w && w != box; w = w->nextInFocusChain()) {
        if (!box->isAncestorOf(w))
            break;
        if (w->isEnabled() && w->isVisible() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

bool enabled(const Mnemonic &m)
{
    if (!m.control || !m.control->isEnabled())
        return false;
    // A tab bar carries one mnemonic per tab, so the enabled state of that tab decides.
    if (auto *bar = qobject_cast<QTabBar *>(m.control.data()))
        return bar->isTabEnabled(m.tab);
    return true;
}

void run(const Mnemonic &m)
{
    QWidget *control = m.control;
    if (auto *bar = qobject_cast<QTabBar *>(control)) {
        bar->setCurrentIndex(m.tab);
        if (bar->focusPolicy() != Qt::NoFocus)
            bar->setFocus(Qt::ShortcutFocusReason);
    } else if (auto *button = qobject_cast<QAbstractButton *>(control)) {
        if (button->focusPolicy() != Qt::NoFocus)
            button->setFocus(Qt::ShortcutFocusReason);
        button->click();
    } else if (auto *label = qobject_cast<QLabel *>(control)) {
        if (QWidget *buddy = label->buddy(); buddy && buddy->isEnabled())
            buddy->setFocus(Qt::ShortcutFocusReason);
    } else if (auto *box = qobject_cast<QGroupBox *>(control)) {
        if (box->isCheckable())
            box->setChecked(!box->isChecked());
        if (QWidget *first = firstFocusableChild(box))
            first->setFocus(Qt::ShortcutFocusReason);
    }
}

// Only moves the focus: a label hands it to its buddy and a group box to its first focusable
// child. Nothing is clicked or toggled, so a key shared by several controls never presses one.
void focusOnly(const Mnemonic &m)
{
    QWidget *control = m.control;
    if (auto *label = qobject_cast<QLabel *>(control))
        control = label->buddy();
    else if (auto *box = qobject_cast<QGroupBox *>(control))
        control = firstFocusableChild(box);
    if (auto *bar = qobject_cast<QTabBar *>(control))
        bar->setCurrentIndex(m.tab);
    if (control)
        control->setFocus(Qt::ShortcutFocusReason);
}

QWidget *focusTarget(const Mnemonic &m)
{
    if (auto *label = qobject_cast<QLabel *>(m.control.data()))
        return label->buddy();
    return m.control;
}
} // namespace

namespace Mnemonics {
QList<Mnemonic> of(const QWidget *window)
{
    QList<Mnemonic> out;
    if (!window)
        return out;
    // A caption without an ampersand gives an empty key and adds nothing.
    const auto add = [&out](QWidget *control, const QString &caption, int tab = -1) {
        if (const QKeySequence key = keyOf(caption); !key.isEmpty())
            out.append({key, caption, control, tab});
    };
    for (QWidget *w : window->findChildren<QWidget *>()) {
        // isVisibleTo(window) drops controls on hidden tab pages and hidden controls even while
        // window itself is not shown yet.
        if (!inWindow(w, window) || !w->isVisibleTo(window))
            continue;
        if (auto *button = qobject_cast<QAbstractButton *>(w))
            add(w, button->text());
        else if (auto *label = qobject_cast<QLabel *>(w); label && label->buddy())
            add(w, label->text());
        else if (auto *box = qobject_cast<QGroupBox *>(w))
            add(w, box->title());
        else if (auto *bar = qobject_cast<QTabBar *>(w))
            for (int i = 0; i < bar->count(); ++i)
                if (bar->isTabVisible(i))
                    add(w, bar->tabText(i), i);
    }
    return out;
}

bool activate(QWidget *window, const QKeySequence &key)
{
    QList<Mnemonic> matches;
    for (const Mnemonic &m : of(window))
        if (m.key == key && enabled(m) && m.control->isVisible())
            matches << m;
    if (matches.isEmpty())
        return false;
    if (matches.size() == 1) {
        run(matches.front());
        return true;
    }
    // Shared by several controls: each press moves on to the next of them.
    const QWidget *focus = QApplication::focusWidget();
    qsizetype next = 0;
    for (qsizetype i = 0; i < matches.size(); ++i)
        if (focus && focusTarget(matches[i]) == focus)
            next = (i + 1) % matches.size();
    focusOnly(matches[next]);
    return true;
}
} // namespace Mnemonics

ChildWindowMnemonics::ChildWindowMnemonics(QMdiArea *workspace) : QObject(workspace), m_workspace(workspace)
{
    qApp->installEventFilter(this);
}

QWidget *ChildWindowMnemonics::childWith(const QKeySequence &key) const
{
    if (!m_workspace)
        return nullptr;
    // The current window even while another top-level window (the
    // switchboard) is the active one: the keys still reach the workspace.
    QMdiSubWindow *frame = m_workspace->currentSubWindow();
    QWidget *focus = QApplication::focusWidget();
    // Returns null unless the focus is inside the current child's frame, so the menu bar keeps its
    // letters everywhere else.
    if (!frame || !frame->widget() || !focus || !frame->isAncestorOf(focus))
        return nullptr;
    QWidget *child = frame->widget();
    for (const Mnemonic &m : Mnemonics::of(child))
        if (m.key == key && enabled(m) && m.control->isVisible())
            return child;
    return nullptr;
}

bool ChildWindowMnemonics::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::ShortcutOverride && type != QEvent::KeyPress)
        return QObject::eventFilter(watched, event);
    auto *key = static_cast<QKeyEvent *>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // Only Alt alone (the keypad flag ignored) with a printable ASCII key counts as a mnemonic;
    // Alt+Shift, Ctrl+Alt and non-character keys pass on.
    if (modifiers != Qt::AltModifier || key->key() < Qt::Key_Space || key->key() > Qt::Key_AsciiTilde)
        return QObject::eventFilter(watched, event);
    const QKeySequence sequence(QKeyCombination(modifiers, Qt::Key(key->key())));
    QWidget *child = childWith(sequence);
    if (!child)
        return QObject::eventFilter(watched, event);
    if (type == QEvent::ShortcutOverride) {
        // Taken from the shortcuts (the menu bar's among them): the key
        // press then comes to the child window's control.
        event->accept();
        return true;
    }
    // The press is consumed whatever activate returns, since childWith has already found an
    // enabled, visible control with this key.
    Mnemonics::activate(child, sequence);
    return true;
}
