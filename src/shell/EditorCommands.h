#pragma once

#include <QString>
#include <QStringList>

class ChildWindows;
class MainWindowHost;
class WindowRegistry;
struct AppContext;
struct AppState;
struct EditorEntry;

// The commands that open programming windows as children of the main window:
// their menu items and the switchboard's entries, all from the windows'
// entries in the registry. A window that does not open while busy does
// nothing while a transfer or a modem dial is under way.
class EditorCommands {
public:
    EditorCommands(AppContext &context, const WindowRegistry &windows, ChildWindows &children,
                   const MainWindowHost &host);

    // Opens window number (0 for an unnumbered window) or brings it to the
    // front. MenuCommands::kAll opens every number of a numbered window, the
    // last first, cascaded, so number 1 ends in front.
    void open(const QString &window, int number);
    // Opens windows by a switchboard entry's text; "All" opens every window
    // offered now, in their Open All order; anything else nothing.
    void QuickMenu(const QString &name);
    // The switchboard's entries in their order: those offered in this state.
    static QStringList switchBoardEntries(const WindowRegistry &windows, const AppState &state);

private:
    bool editorsBusy() const;

    AppContext &m_context;
    const WindowRegistry &m_windows;
    ChildWindows &m_children;
    const MainWindowHost &m_host;
};
