#pragma once

#include "config/stations/ClidTable.h"

#include <QStringList>
#include <QTabWidget>

#include <array>

class QLabel;
class QPushButton;
class QTreeWidget;

// The station window's four board tabs ("tabClid"): on each a label, the list
// of its 24 stations, one line each (StationLine), and the Edit, Delete and
// Auto Numbering buttons. Only the shown tab's buttons are enabled, and only
// on a board that is present; showing a tab selects its first station.
class StationTabs : public QTabWidget {
    Q_OBJECT
public:
    static constexpr int kTabs = 4;
    static constexpr int kStationsPerTab = 24;

    explicit StationTabs(QWidget *parent);

    // Refills the lists from the stations in their order.
    void fill(const QList<StationEntry> &rows);
    // Enables the lists of the main board and boards expansion boards, and the
    // first tab's buttons.
    void enableBoards(int boards);

    QStringList lines(int tab) const;
    int selectedLine(int tab) const; // -1 when none
    void selectLine(int tab, int line);
    void setLine(int tab, int line, const QString &text);
    void focusList(int tab);

signals:
    // A tab's button was pressed, or a line of its list double-clicked.
    void editClicked(int tab);
    void deleteClicked(int tab);
    void autoClicked(int tab);
    void lineActivated(int tab);

private:
    void tabClid_Click(int previousTab);

    std::array<QLabel *, kTabs> m_lblStations{};
    std::array<QTreeWidget *, kTabs> m_lists{};
    std::array<QPushButton *, kTabs> m_cmdEdit{}, m_cmdDelete{}, m_cmdAuto{};
    int m_currentTab = 0;
};
