#pragma once

#include "compare/history/SiteHistory.h"

#include <QDialog>
#include <QList>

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
// restores one selected snapshot as a new, unsaved configuration.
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
    // The report of the two selected snapshots' changes; nothing unless two are selected.
    std::optional<ChangeReport> changeReport() const;

private:
    void printFailed(const QString &error, const QString &procedure);
    QList<SiteHistory::Snapshot> selected() const;

    AppContext &m_context;
    FileCommands *m_files;
    SiteHistory m_history;
    QString m_site;
    QList<SiteHistory::Snapshot> m_snapshots;
    QLabel *m_lblSite;
    QTreeWidget *m_lstSnapshots;
    QLabel *m_lblChanges;
    QPlainTextEdit *m_txtChanges;
    QPushButton *m_cmdOpenAsUntitled;
    QPushButton *m_cmdPreviewChanges;
    QPushButton *m_cmdPrintChanges;
};
