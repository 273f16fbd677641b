#pragma once

#include <QObject>

class StoreFileCommands;
class frmMenu;
struct AppContext;

// The team store in the main window: Tools > Team Store (the store's
// connection string), File > Open from Team Store and File > Check In, their
// enabled states (none without a store), and the start's work of the store
// (uploads that waited, check-outs the last run left).
class ToolStore : public QObject {
    Q_OBJECT
public:
    ToolStore(AppContext &context, frmMenu &menu, StoreFileCommands &files);

    void mnuTeamStore_Click();
    void mnuFileOpenStore_Click();
    void mnuFileCheckIn_Click();
    // At start, after the recovery of unsaved work: the store's work off the UI thread.
    void startUp();
    // The items follow the setting and the open configuration.
    void updateItems();

signals:
    // Tools > Team Store kept another store: what waits goes to it now.
    void storeChanged();

private:
    AppContext &m_context;
    frmMenu &m_menu;
    StoreFileCommands &m_files;
};
