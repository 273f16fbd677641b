#pragma once

#include "shell/frmSwitchBoard.h"

#include <QObject>
#include <QPointer>

#include <functional>

class ChildWindows;
class QAction;
class QMdiArea;
class QWidget;
class WindowRegistry;
struct AppContext;

// The floating switchboard of the main window: made at its first showing and
// tracked among the loaded windows, its Window menu item checked while it is
// shown, and each window it opens moved clear of it in the workspace.
class SwitchBoardKeeper : public QObject {
    Q_OBJECT
public:
    SwitchBoardKeeper(AppContext &context, const WindowRegistry &windows, QWidget &mainWindow, ChildWindows &children,
                      QMdiArea &workspace);

    // The Window menu's item, and what opens a switchboard entry (the menu's
    // QuickMenu); given once the menu bar is built.
    void attach(QAction *item, std::function<void(const QString &)> openEntry);

    frmSwitchBoard *window() const { return m_switchBoard; }
    // Shows the switchboard and enables and checks its item.
    void show();
    // The item's command: shows an unchecked switchboard, closes a checked one.
    void toggle();
    // Refills the switchboard, if shown, for a changed configuration.
    void reload();

private:
    void openEntry(const QString &entry);

    AppContext &m_context;
    const WindowRegistry &m_windows;
    QWidget &m_mainWindow;
    ChildWindows &m_children;
    QMdiArea &m_workspace;
    QAction *m_item = nullptr;
    std::function<void(const QString &)> m_openEntry;
    QPointer<frmSwitchBoard> m_switchBoard;
};
