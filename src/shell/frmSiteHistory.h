#pragma once

#include "compare/history/SiteHistory.h"
#include "store/SiteStore.h"

#include <QDialog>
#include <QList>

#include <memory>
#include <optional>

class ChangeReport;
class FileCommands;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
struct AppContext;

// Tools > Site History: the snapshots of the open configuration's site, newest
// first. Two selected are compared (the older first) in the editors' words;
// "Print Changes" prints that comparison as a report; "Open as Untitled"
// restores one selected snapshot as a new, unsaved configuration. With a team
// store set, the store's snapshots of the site are listed too, marked in the
// "Where" column; a store that cannot be reached leaves the local list as it
// is, with a line saying why.
class frmSiteHistory : public QDialog {
    Q_OBJECT
public:
    frmSiteHistory(AppContext &context, FileCommands *files, QWidget *parent = nullptr);
    ~frmSiteHistory() override;

    // Reads the site's snapshots; false (the user has been told why) when
    // there is no configuration open or the history cannot be read.
    bool Form_Load();

    void lstSnapshots_SelectionChanged();
    void cmdOpenAsUntitled_Click();
    void cmdPreviewChanges_Click();
    void cmdPrintChanges_Click();

    const QList<SiteHistory::Snapshot> &snapshots() const { return m_snapshots; }
    // Where each listed snapshot is kept.
    enum Where { Local = 1, TeamStore = 2 };
    int where(int row) const { return m_where.value(row); }
    // The report of the two selected snapshots' changes; nothing unless two are selected.
    std::optional<ChangeReport> changeReport() const;

private:
    void printFailed(const QString &error, const QString &procedure);
    QList<int> selectedRows() const;
    QList<SiteHistory::Snapshot> selected() const;
    // The store's snapshots merged into the list; the line that says what the store gave.
    QString addStoreSnapshots();
    std::optional<QStringList> bodies(int row) const;

    AppContext &m_context;
    FileCommands *m_files;
    SiteHistory m_history;
    QString m_site;
    QList<SiteHistory::Snapshot> m_snapshots;
    QList<int> m_where;          // per row: Local, TeamStore or both
    QList<qint64> m_storeNumber; // per row: the store's number, 0 when not in the store
    std::unique_ptr<SiteStore> m_store;
    QLabel *m_lblSite;
    QTreeWidget *m_lstSnapshots;
    QLabel *m_lblChanges;
    QPlainTextEdit *m_txtChanges;
    QPushButton *m_cmdOpenAsUntitled;
    QPushButton *m_cmdPreviewChanges;
    QPushButton *m_cmdPrintChanges;
};
