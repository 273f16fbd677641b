#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <functional>

// Acts on a window once it is up, polled on the event loop: a modal window
// runs its own loop inside the command that opens it, so the test cannot wait
// for it in its own body. The polling belongs to owner (the test's main
// window) and gives up after `tries` polls: a test that returns before the
// window came up leaves no timer behind that reaches its locals, or clicks a
// window of the next test, in a program that runs its tests in one process.
inline void whenShown(QObject *owner, std::function<QWidget *()> find, std::function<void(QWidget *)> act,
                      int tries = 400)
{
    QTimer::singleShot(50, owner, [owner, find = std::move(find), act = std::move(act), tries]() mutable {
        if (QWidget *w = find()) {
            act(w);
            return;
        }
        if (tries > 0)
            whenShown(owner, std::move(find), std::move(act), tries - 1);
    });
}

// The modal window of that name, once it is the active one.
inline std::function<QWidget *()> modalNamed(const QString &name)
{
    return [name]() -> QWidget * {
        QWidget *w = QApplication::activeModalWidget();
        return w && w->objectName() == name ? w : nullptr;
    };
}

// The visible top-level window of that name, if any.
inline QWidget *shownWindow(const QString &name)
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            return w;
    return nullptr;
}

// The same, as something whenShown polls.
inline std::function<QWidget *()> shownNamed(const QString &name)
{
    return [name] { return shownWindow(name); };
}
