/*
 * Stands in for the main window in tests of the file commands, implementing WindowlessHost without
 * any widgets. Each override either bumps a public counter or appends its arguments to a public
 * list, so a test can check afterwards which window calls ran and with what. File dialogs and the
 * open-forms step answer from public queues and flags that a test fills before the command runs.
 * Initialize resets the shared AppState fields and the caption, and the constructor keeps saveOn
 * in step with the state's saveEnabledChanged signal until destruction.
 */
#pragma once

#include "core/AppState.h"
#include "core/WindowlessHost.h"

#include <QList>
#include <QStringList>

// A main window without widgets: records what the file commands ask of it and
// answers the file dialogs from queues. Initialize does what the real window
// does to the shared state.
class FakeMainWindow : public WindowlessHost {
public:
    // m_caption copies m_productTitle, which works only because m_productTitle is declared before
    // m_caption.
    FakeMainWindow(AppState &state, QString productTitle)
        : m_state(state), m_productTitle(std::move(productTitle)), m_caption(m_productTitle)
    {
        // The Save item follows the state, as the real window's does.
        m_following = QObject::connect(&state.events(), &AppStateEvents::saveEnabledChanged,
                                       [this](bool enabled) { saveOn = enabled; });
    }
    // The lambda captures this, so it is disconnected here in case the AppState outlives the
    // window.
    ~FakeMainWindow() override { QObject::disconnect(m_following); }

    void Init_Menu_Options() override { ++initMenuOptions; }
    void File_Menu_Options() override { ++fileMenuOptions; }
    void Initialize() override
    {
        ++initialized;
        m_caption = m_productTitle;
        m_state.CurrentFileName.clear();
        m_state.TotalEvents = 0;
        m_state.ExpansionBoards = 0;
        m_state.ClockBoard = false;
        m_state.UnsavedChanges = false;
        // Because of this call, one Initialize raises both initialized and initMenuOptions by one.
        Init_Menu_Options();
    }
    QString caption() const override { return m_caption; }
    void setCaption(const QString &caption) override { m_caption = caption; }
    bool SaveOpenForms(const QString &title, OpenFormChanges changes = OpenFormChanges::Ask) override
    {
        saveOpenFormsTitles << title;
        openFormChanges << changes;
        // Returning false reports a cancel; a test gets that by setting cancelOpenForms.
        return !cancelOpenForms;
    }
    void unloadAllChildren() override { ++unloaded; }
    void showSwitchBoard() override { ++switchBoardShown; }
    bool showModal(const QString &windowName) override
    {
        modalShown << windowName;
        return false;
    }
    void UpdateFileArray(const QString &file) override { recentFiles << file; }
    void setBusyCursor(bool busy) override { busyCursor = busy; }
    // Answers are taken front to back; an empty queue answers nullopt, which reads as a cancelled
    // dialog, as does a queued nullopt.
    std::optional<QString> chooseOpenFile(const QString &filter, const QString & = {}) override
    {
        filters << filter;
        return openAnswers.isEmpty() ? std::nullopt : openAnswers.takeFirst();
    }
    std::optional<QString> chooseSaveFile(const QString &filter, const QString &proposed, const QString & = {}) override
    {
        filters << filter;
        proposedNames << proposed;
        return saveAnswers.isEmpty() ? std::nullopt : saveAnswers.takeFirst();
    }
    int loadedWindowCount() const override { return int(windowCaptions.size()); }
    // QList::value gives an empty caption for an index out of range.
    QString loadedWindowCaption(int index) const override { return windowCaptions.value(index); }
    // Index 2, for example, gives "window2".
    QString loadedWindowName(int index) const override { return QStringLiteral("window%1").arg(index); }

    // Recorded calls.
    int initMenuOptions = 0;
    int fileMenuOptions = 0;
    int initialized = 0;
    int unloaded = 0;
    int switchBoardShown = 0;
    bool busyCursor = false;
    QStringList modalShown;
    QStringList recentFiles;
    QStringList saveOpenFormsTitles;
    QList<OpenFormChanges> openFormChanges;
    QStringList filters;
    QStringList proposedNames;

    // Scripted behaviour.
    bool saveOn = false;
    bool cancelOpenForms = false;
    QList<std::optional<QString>> openAnswers;
    QList<std::optional<QString>> saveAnswers;
    // One caption by default, so loadedWindowCount starts at 1.
    QStringList windowCaptions{QStringLiteral("main")};

private:
    AppState &m_state;
    QMetaObject::Connection m_following;
    QString m_productTitle;
    QString m_caption;
};
