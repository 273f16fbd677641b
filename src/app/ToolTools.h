#pragma once

#include <QObject>
#include <QTimer>

#include <memory>

class QAction;
class FileCommands;
class StoreUploader;
class ToolLink;
class frmMenu;
struct AppContext;

// The Tools menu: compare the open configuration with a file or with the
// controller, the Verify after Send option, the site history, the stations as CSV, and the
// connection check; and the main window's status bar (the port's device and
// the controller's revision after each exchange), with the upload of the
// site history's queue to the team store, at start, after each transfer and
// while snapshots wait, and their count.
class ToolTools : public QObject {
    Q_OBJECT
public:
    ToolTools(AppContext &context, frmMenu &menu, ToolLink &link, FileCommands *files = nullptr);
    ~ToolTools() override;

    void mnuCompareFile_Click();
    // The open configuration against file (chosen by the command), in the
    // differences window.
    void compareWithFile(const QString &file);
    void mnuCompareController_Click();
    void mnuVerifyAfterSend_Click();
    void mnuConnectionCheck_Click();
    void mnuSiteHistory_Click();
    // The upload of the queue to the team store.
    StoreUploader &uploader() { return *m_uploader; }

private:
    bool configurationOpen() const;
    void showDifferences(const QString &title, const QString &summary, const QStringList &lines);
    void refreshStatus();

    AppContext &m_context;
    frmMenu &m_menu;
    ToolLink &m_link;
    FileCommands *m_files;
    QTimer m_statusTimer;
    std::unique_ptr<StoreUploader> m_uploader;
};
