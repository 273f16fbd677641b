#pragma once

#include "config/stations/ClidTable.h"
#include "config/stations/StationConflicts.h"
#include "platform/Prompter.h"

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
struct AppContext;

// One station as the station dialog leaves it: the values in its boxes as
// typed, and the stations whose conflicting arch numbers the user agreed to
// clear with it.
struct StationEdit {
    int station = 0;
    QString archnum;
    QString clid;
    ConflictList cleared;
};

// The modal dialog of one station ("Station n"): its arch number and CLID
// text, OK (with the conflict search), and moves to the first, previous, next
// and last station of one tab of the station window. It writes nothing
// itself: OK ends it with an edit(), and a move first hands the shown station
// to stationEdited when something was typed into it, for the window to write
// at once; those writes stay when the dialog is cancelled (the station
// window's Cancel undoes them). The dialog is given every station's stored
// values when it opens and keeps them up to date with its own edits, which is
// what it searches for conflicts and what the moves show.
class frmStation : public QDialog {
    Q_OBJECT
public:
    static constexpr int kFirst = 0, kPrevious = 1, kNext = 2, kLast = 3;
    static constexpr int kStationsPerTab = 24;

    // Opens on station (of tab, whose stations the moves walk through) with
    // the values given; rows are every station as stored.
    frmStation(AppContext &context, int tab, QList<StationEntry> rows, int station, const QString &archnum,
               const QString &clid, QWidget *parent = nullptr);

    int station() const { return m_station; }
    const ConflictList &conflicts() const { return m_conflicts; }
    // The station as OK left it; nothing when the dialog ended any other way.
    const std::optional<StationEdit> &edit() const { return m_edit; }

    void cmdMove_Click(int index);
    void cmdOk_Click();
    void cmdCancel_Click();
    // Escape cancels, as the Cancel button does.
    void reject() override { cmdCancel_Click(); }

    int tab_index = 0;
    int min_station = 1;
    int max_station = 24;
    int ClidIndex = 0;
    bool ChangeArchNum = false;
    bool ChangeClid = false;
    Prompter::Answer Save_Stn_Response = Prompter::AnswerCancel;

signals:
    // A move leaves a station the user typed into; the window writes it
    // before the next station is shown.
    void stationEdited(const StationEdit &edit);
    // The dialog shows station now (at a move), for the window to select its
    // line.
    void stationShown(int station);

protected:
    bool eventFilter(QObject *watched, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void showStation(int station, const QString &archnum, const QString &clid);
    Prompter::Answer askAboutConflicts(const QString &archnum);
    void searchConflicts(const QString &archnum);
    StationEdit shownStation() const;
    void keepWritten(const StationEdit &edit);
    bool archnumKey(QKeyEvent *key);
    bool clidKey(QKeyEvent *key);
    void txtClid_Edited(const QString &text);

    AppContext &m_context;
    QList<StationEntry> m_rows; // every station as stored, with the edits handed out since
    int m_station = 0;
    ConflictList m_conflicts;
    std::optional<StationEdit> m_edit;
    QString m_acceptedClid; // the CLID text before the last edit, to restore a refused paste
    QLabel *m_lblStation = nullptr;
    QLineEdit *m_txtArchnum = nullptr;
    QLineEdit *m_txtClid = nullptr;
};
