#pragma once

#include <QString>

#include <functional>

class QWidget;
struct AppContext;
struct AppState;

// One programming window as the main window offers it: its menu item, its
// entries in the switchboard (open one, Open All), its help page, when it may
// be opened and how it is made. Each window's folder registers one
// (WindowRegistry::addEditor); the main window builds the menus between
// Configuration and Date/Time, the switchboard's list and its quick-open
// commands from these entries and knows no programming window by name.
struct EditorEntry {
    using Factory = std::function<QWidget *(AppContext &context, QWidget *parent, int number)>;

    // A menu item: its control name and caption, the submenu it is in (its
    // control name, "" for the menu bar), and a separator put before it (its
    // control name, "" for none).
    struct MenuItem {
        QString name{};
        QString caption{};
        QString submenu{};
        QString separatorBefore{};
    };

    // The registered name, which is also the window's objectName ("frmClock").
    QString window{};
    // 0: one window. n > 0: one window per number 1..n (the schedules); the
    // menu item's name and caption and the switchboard's entry then hold "%1"
    // for the number.
    int numbered = 0;

    MenuItem menu{};
    // The caption of menu.submenu, given by the first entry registered in
    // it; the others may leave it empty.
    QString submenuCaption{};
    // Places in the menu, the switchboard's list and its Open All (ascending).
    int menuOrder = 0;
    int switchBoardOrder = 0;
    int openAllOrder = 0;
    // For numbered windows: the item that opens all of them, last number
    // first, cascaded; no name for none.
    MenuItem openAllItem{};
    // The switchboard's entry ("Clock", "Schedule %1").
    QString switchBoardEntry{};
    // The page of the help window that describes the window (its anchor).
    QString helpPage{};

    // The window is offered only while this holds (the clocks need a clock
    // board); without a rule, whenever a configuration is open.
    std::function<bool(const AppState &state)> available{};
    // Opens while a transfer or a modem dial is under way; the others wait.
    bool opensWhileBusy = false;
    // Run each time window number n (0 for an unnumbered one) is asked for,
    // before it is opened or brought to the front.
    std::function<void(AppState &state, int number)> opening{};
    Factory factory{};

    bool isAvailable(const AppState &state) const { return !available || available(state); }
};
