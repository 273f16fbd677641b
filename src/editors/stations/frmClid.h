#pragma once

#include "config/stations/ClidTable.h"
#include "editors/common/AreaWindow.h"
#include "editors/stations/StationTabs.h"

#include <QPointer>
#include <QStringList>

#include <memory>
#include <optional>

class Database;
struct AppContext;
struct StationEdit;

// "Architectural Number and CLID Programming": the 96 stations in four board
// tabs, one list line per station, with Edit (the station dialog), Delete and
// Auto Numbering. Every change goes straight into the working database; the
// window keeps a copy of all stations taken when it opened, which Cancel (or
// closing the window any other way) puts back, while OK keeps the changes and
// marks the configuration changed.
class frmClid : public AreaWindow {
    Q_OBJECT
public:
    static constexpr int kTabs = StationTabs::kTabs;
    static constexpr int kStationsPerTab = StationTabs::kStationsPerTab;

    explicit frmClid(AppContext &context, QWidget *parent = nullptr);
    ~frmClid() override;

    // The last station of the run the auto-numbering dialog accepted; empty
    // when it was left without OK.
    std::optional<int> Auto_Stop_Stn;

    AppContext &context() const { return m_context; }
    ClidTable &table() { return *m_table; }

    int activeTab() const;
    void setActiveTab(int tab);
    // The board tabs' lists (StationTabs).
    QStringList lines(int tab) const { return m_tabs->lines(tab); }
    int selectedLine(int tab) const { return m_tabs->selectedLine(tab); } // -1 when none
    void selectLine(int tab, int line) { m_tabs->selectLine(tab, line); }

    // Refills the four lists from the table (the first time also taking the
    // copy that Cancel puts back).
    void Build_List();
    // The window changed the table since it opened.
    void markChanged();

    void lstClid_DblClick(int index);
    void cmdEdit_Click(int index);
    void cmdDelete_Click(int index);
    void cmdAuto_Click(int index);
    // Numbers the stations after the selected one of list index up to
    // lastStation, asking before it clears conflicting stations outside the
    // run; nothing is written when the user declines.
    void autoNumber(int index, int lastStation);

    // EditorWindow
    void cmdOk_Click() override;
    void cmdCancel_Click() override;

protected:
    void Form_Unload() override;
    void showEvent(QShowEvent *e) override;

private:
    void Form_Load();
    // Writes a station the station dialog edited, clears the arch numbers
    // of the stations it conflicts with and shows both in the lists.
    void applyStationEdit(const StationEdit &edit);
    void selectStation(int station);

    std::unique_ptr<Database> m_db;
    std::unique_ptr<ClidTable> m_table;

    StationTabs *m_tabs = nullptr;

    QList<StationEntry> m_saved; // SavedArchnum and SavedClid, with their rows
    bool m_OkPressed = false;
    bool m_Loaded = false;
};
