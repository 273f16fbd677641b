#pragma once

#include <QObject>
#include <QString>

class MenuItems;
class WindowRegistry;
struct AppContext;

// Which items of the main window's menu are enabled and how they read: the
// items of the two lifecycle states (no configuration open, one open), the
// programming windows' items with a rule of their own, the recent files, the
// variant's texts, and Save, which follows AppState::saveEnabled() by itself.
class MenuStates : public QObject {
public:
    MenuStates(MenuItems &menu, AppContext &context, const WindowRegistry &windows);

    // No configuration open: its items disabled, New and Open enabled.
    void noConfiguration();
    // A configuration open: its items enabled (the ruled ones by their rule).
    void configurationOpen();
    // The items of programming windows with a rule of their own follow it.
    void enableRuledItems();
    void setRootMenusEnabled(bool enabled);
    // The variant's texts: the Debug menu, the Receive and Send items.
    void showVariant();
    // Puts file at the top of the recent files and shows the list.
    void updateRecentFiles(const QString &file);
    void showRecentFiles();

private:
    MenuItems &m_menu;
    AppContext &m_context;
    const WindowRegistry &m_windows;
};
