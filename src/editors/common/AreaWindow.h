#pragma once

#include "ui/EditorWindow.h"

#include <QPointer>
#include <QWidget>

class QPushButton;
struct AppContext;

// What every programming window shares as a child window of the main window
// (schedules, stations, custom page groups, class of service, audio
// connections, system options, clocks):
// - Escape does what its Cancel does, except in an open drop-down list, where
//   it closes the list only;
// - a window whose frame becomes the active child while maximised is restored
//   to its normal size;
// - closing it (its buttons, Escape, the close box, the main window's bulk
//   commands) unloads it once each time it was shown: Form_Unload, then its
//   uncommitted changes are cleared and the main window recomputes Save;
// - its uncommitted changes are one flag, set through setUncommitted;
// - Enter presses the push button that has the focus, and no other: the
//   window has no default button;
// - failures go to the error log under the window's name.
class AreaWindow : public QWidget, public EditorWindow {
    Q_OBJECT
public:
    AreaWindow(AppContext &context, const QString &name, QWidget *parent = nullptr);

    // EditorWindow
    bool UncommittedChanges() const override { return m_uncommitted; }

protected:
    bool event(QEvent *e) override;
    void changeEvent(QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void showEvent(QShowEvent *e) override;
    void closeEvent(QCloseEvent *e) final;

    // The window goes: put back or keep what it edited. Called once per
    // showing, before the uncommitted changes are cleared.
    virtual void Form_Unload() {}
    // The window became the active one (inside the workspace: its frame became
    // the active child, after a maximised frame was restored) or stopped being it.
    virtual void Form_Activate() {}
    virtual void Form_Deactivate() {}

    // The window holds edits not yet committed with OK (or holds none again).
    void setUncommitted(bool changes);

    // The control the window opens on when the focus is not already inside
    // it. Unlike a focus proxy on the window, it leaves the Tab order alone:
    // a proxy would send Tab coming round from the last control straight to
    // it, past the controls before it (a tab bar).
    void opensOn(QWidget *control) { m_opensOn = control; }

    // A push button of the window: Enter presses it while it has the focus.
    QPushButton *button(const QString &name, const QString &caption, QWidget *parent);
    // Closes the window with its frame: the main window's sub-window, or the
    // window itself when it stands alone.
    void closeWindow();
    void logError(const QString &procedure, const QString &description);

    AppContext &m_context;

private:
    void followFrame();

    QPointer<QWidget> m_opensOn;
    bool m_uncommitted = false;
    bool m_unloaded = false;
};
