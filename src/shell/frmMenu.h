#pragma once

#include "core/MainWindowHost.h"
#include "core/ShutDown.h"
#include "core/StartUp.h"
#include "shell/ChildWindows.h"
#include "shell/FileDialogs.h"
#include "shell/MainStatusBar.h"
#include "shell/MenuRouter.h"
#include "shell/MenuStates.h"
#include "shell/SwitchBoardKeeper.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class FileCommands;
class MenuItems;
class QAction;
class QMdiArea;
class WindowRegistry;

struct AppContext;

// The main window: the frame holding every editor window as a child in its
// workspace ("MDIClient"), the menu bar and the status bar. It is what the file
// commands, transfers and editors (MainWindowHost), start-up (StartUpHost)
// and shut-down (ShutDownHost) ask of the window.
//
// The menu's commands go to a MenuRouter (commands()), which hands them to the
// file commands, the programming windows, the modal windows and Help; the menu
// tree is MenuTable's and its enabled states MenuStates', the loaded windows
// are ChildWindows', the switchboard SwitchBoardKeeper's, and the start-up and
// shut-down steps are StartUp's and ShutDown's.
class frmMenu : public QMainWindow, public MainWindowHost, public StartUpHost, public ShutDownHost {
    Q_OBJECT
public:
    // The frame's design size, in twips.
    static constexpr int kDesignWidth = 12000;
    static constexpr int kDesignHeight = 9000;

    frmMenu(AppContext &context, const WindowRegistry &windows, QWidget *parent = nullptr);
    ~frmMenu() override;

    // The menu's commands; the link and modem commands are installed on it
    // with setCommand().
    MenuRouter &commands() { return *m_router; }
    // The file commands of the menu and of shut-down.
    void setFileCommands(FileCommands *commands);
    // Releasing the modem and closing the serial link at shut-down.
    void setReleaseModem(std::function<bool()> release) { m_shutDown.callbacks().releaseModem = std::move(release); }
    void setModemReleaseCommand(std::function<void()> command)
    {
        m_shutDown.callbacks().modemReleaseCommand = std::move(command);
    }
    void setExitComm(std::function<void()> exitComm) { m_shutDown.callbacks().exitComm = std::move(exitComm); }

    // The start-up sequence; false when the tool must end.
    bool Load(bool showSplash);
    // The shut-down for a termination signal (SIGTERM, SIGINT, SIGHUP), with
    // no question (ShutDown::withoutQuestions). The caller then ends the
    // process; a later close of the window asks nothing either.
    void shutDownWithoutQuestions();
    // Start-up has taken the application folder's lock (a shut-down may write there).
    bool ownsApplicationFolder() const { return m_startUp.ownsFolder(); }

    // The status bar: the open file's name (with "*" while there are unsaved
    // changes), the snapshots waiting for the team store, the port's device
    // and the controller's revision after the last exchange (MainStatusBar).
    // The file part follows the application state by itself; the app sets the
    // others.
    void setStatusPort(const QString &device) { m_status->setPort(device); }
    void setStatusStore(const QString &text) { m_status->setStoreWaiting(text); }
    void setStatusRevision(const std::optional<QString> &revision, const QString &portProblem = {})
    {
        m_status->setRevision(revision, portProblem);
    }
    void refreshStatusBar() { m_status->refresh(); }

    // A menu item (or the item of a submenu) by its control name; nullptr if unknown.
    QAction *menuItem(const QString &name) const;
    QMdiArea *mdiArea() const { return m_mdi; }
    frmSwitchBoard *switchBoard() const { return m_switchBoard->window(); }
    const QString &helpFile() const { return m_helpFile; }
    // Loaded windows in load order; the main window is index 0.
    QList<QWidget *> loadedWindows() const { return m_children->loaded(); }
    // The Save item's state: it follows AppState::saveEnabled().
    bool saveEnabled() const;

    // MainWindowHost
    void Init_Menu_Options() override { m_states->noConfiguration(); }
    void File_Menu_Options() override { m_states->configurationOpen(); }
    void Initialize() override;
    void DisableAllRootMenus() override { m_states->setRootMenusEnabled(false); }
    void InableAllRootMenus() override { m_states->setRootMenusEnabled(true); }
    QString caption() const override { return windowTitle(); }
    void setCaption(const QString &caption) override { setWindowTitle(caption); }
    bool SaveOpenForms(const QString &title, OpenFormChanges changes = OpenFormChanges::Ask) override
    {
        return m_children->SaveOpenForms(title, changes);
    }
    void UpdateFileSaveOpt() override;
    // The clock board is in the state already: the items of the windows
    // offered only with it follow.
    void setClocksEnabled(bool) override { m_states->enableRuledItems(); }
    void unloadAllChildren() override { m_children->unloadAll(); }
    void showSwitchBoard() override { m_switchBoard->show(); }
    bool showModal(const QString &windowName) override { return m_router->showModal(windowName); }
    void UpdateFileArray(const QString &file) override { m_states->updateRecentFiles(file); }
    void setBusyCursor(bool busy) override;
    std::optional<QString> chooseOpenFile(const QString &filter, const QString &title = {}) override
    {
        return FileDialogs::chooseOpenFile(this, filter, title);
    }
    std::optional<QString> chooseSaveFile(const QString &filter, const QString &proposed,
                                          const QString &title = {}) override
    {
        return FileDialogs::chooseSaveFile(this, filter, proposed, title);
    }
    int loadedWindowCount() const override;
    QString loadedWindowCaption(int index) const override;
    QString loadedWindowName(int index) const override;

    // StartUpHost
    QSize designSizeTwips() const override;
    QSize screenSizeTwips() const override;
    void placeMainWindow(QSize sizeTwips, bool maximised) override;
    bool SetProjectOptions() override;
    void showSplash() override;
    bool initializeWindow() override;
    void setHelpFile(const QString &path) override { m_helpFile = path; }
    void DisplayFileArray() override { m_states->showRecentFiles(); }
    void disableModemRelease() override;

    // ShutDownHost
    bool closeEnabled() const override;
    bool modemReleaseEnabled() const override;
    QSize windowSizeTwips() const override;
    void unloadAllWindows() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bringProgressWindowToFront();
    void exitTool();

    AppContext &m_context;
    StartUp m_startUp;
    ShutDown m_shutDown;

    QMdiArea *m_mdi = nullptr;
    MenuItems *m_menu = nullptr;
    ChildWindows *m_children = nullptr;
    std::unique_ptr<SwitchBoardKeeper> m_switchBoard;
    std::unique_ptr<MenuRouter> m_router;
    std::unique_ptr<MenuStates> m_states;
    MainStatusBar *m_status = nullptr;
    QString m_helpFile;
    int m_busyDepth = 0;
    bool m_exiting = false;
};
