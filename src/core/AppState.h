#pragma once

#include "core/AppStateEvents.h"
#include "core/BusyState.h"
#include "core/Capacities.h"

#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <memory>
#include <optional>

// The settings kept in settings.ini between runs.
struct SettingsValues {
    qint16 CommPort = 1;       // 1-16
    qint16 DebugMenu = 0;      // non-zero shows Help > Debug; never written back
    qint32 MdiHeight = 0;      // main window height, twips
    qint32 MdiWidth = 0;       // main window width, twips
    qint16 SwitchBoardTop = 0; // switchboard position and size, twips
    qint16 SwitchBoardLeft = 0;
    qint16 SwitchBoardWidth = 0;
    qint16 SwitchBoardHeight = 0;
    std::array<QString, 4> FileArray; // recent files, [0] the most recent; "" a free entry
    // A serial server on the network (tcp://HOST:PORT or rfc2217://HOST:PORT)
    // the link opens instead of CommPort's device; "" for none.
    QString NetworkPort;
};

// The variant record: the texts that differ between brands and models, filled
// once at start-up.
struct VariantRecord {
    QString BrandName;
    QString ModelName;
    QString ProductTitle;
    QString ReleaseDate;
    QString ReleaseTitle;
    QString VersionText;
    QString NoticeText;
    QString HelpFileName;
    QString IconName; // begins with "/", relative to the application folder
};

// The remembered event of the schedule windows: the event last selected or
// shown. A new event starts as a copy of it, and a rebuilt event list
// reselects its start time. Relay type and duration are 0 until first set.
struct RememberedEvent {
    QString StartTime;
    int Tone = 0;
    int Duration = 0;
    std::array<bool, Capacities::kPageGroups> PageGroup{};
};

// A value that tells one observer when it changes; it reads and is assigned
// like the value. The application state wires its observed values to its
// signals (AppStateEvents): a change is a signal wherever it is made.
template <typename T> class Observed {
public:
    Observed() = default;
    Observed(T value) : m_value(std::move(value)) {}
    // A copy takes the value, never the observer: the observer belongs to the place.
    Observed(const Observed &other) : m_value(other.m_value) {}
    Observed &operator=(const Observed &other) { return *this = other.m_value; }
    Observed &operator=(T value)
    {
        if (!(value == m_value)) {
            m_value = std::move(value);
            if (m_observer)
                m_observer(m_value);
        }
        return *this;
    }
    operator const T &() const { return m_value; }
    const T &value() const { return m_value; }

    // Called with the new value after each change; an empty function removes it.
    void setObserver(std::function<void(const T &)> observer) { m_observer = std::move(observer); }

private:
    T m_value{};
    std::function<void(const T &)> m_observer;
};

// A Boolean that says when it changes (UnsavedChanges, UncommittedEdits).
using ChangeFlag = Observed<bool>;

// A text that says when it changes (CurrentFileName), with the QString calls
// the code makes on it.
class ObservedText : public Observed<QString> {
public:
    using Observed<QString>::Observed;
    using Observed<QString>::operator=;
    bool isEmpty() const { return value().isEmpty(); }
    void clear() { *this = QString(); }
};

// The values of the application state; AppState adds their signals.
struct AppStateValues {
    static constexpr int kMaxEvents = Capacities::kMaxEvents;

    VariantRecord variant;
    SettingsValues settings;

    // Revisions: the tool's own (stored in every saved file) and the controller
    // software revision it was made for.
    QString ToolRev = Capacities::kToolRev;
    QString SupportedControllerRev = Capacities::kSupportedControllerRev;

    // The open configuration: "" when none, "Untitled" when not yet saved, else
    // the full path of the user's file.
    ObservedText CurrentFileName;
    int ExpansionBoards = 0; // 0-3
    bool ClockBoard = false;
    int TotalEvents = 0; // all schedules together, at most kMaxEvents
    ChangeFlag UnsavedChanges = false;
    // Some open editor window holds changes not yet committed with its OK, as
    // last told: an editor sets it when it starts holding changes, and the
    // main window asks its windows again whenever one closes (UpdateFileSaveOpt).
    ChangeFlag UncommittedEdits = false;
    int CurrentSchedule = 1; // 1-6
    RememberedEvent LastEvent;
    std::array<int, Capacities::kSchedules>
        ScheduleEventCount{}; // events per schedule (index schedule - 1), as last counted

    // Trace switches, off at every start, set in the debug window.
    bool DebugTrace = false;
    bool ATCommandTrace = false;

    // The exchanges under way (BusyScope marks them, BusyRules reads them).
    Observed<BusyState> Busy;
    // The number the modem link was dialled to, while a call is up; "" on a
    // direct cable.
    QString DialledNumber;
    // The link the command line chose for this run, as the site history names
    // it: the serial device given with --device (used whatever the port
    // number), or "Port N" for the tool's --port N (which leaves the Com Port
    // setting as it is); "" when the link is the Com Port setting's.
    QString LinkDevice;
    // The team store the command line named for this run (--store), over the
    // SiteStore setting of settings.ini, which it leaves as it is; none: the
    // setting's. An empty text: no store for this run.
    std::optional<QString> CommandLineStore;
};

// The state shared by the windows, the file commands and the transfers. One
// instance, owned by the application and passed by reference. A change of
// UnsavedChanges, CurrentFileName, UncommittedEdits or Busy, and of whether
// Save has something to do, is a signal of events(). A copy takes the values, never the
// listeners: assigning one state to another signals the changes it makes.
struct AppState : AppStateValues {
    AppState();
    AppState(const AppState &other);
    AppState &operator=(const AppState &other);
    ~AppState();

    // The open configuration now differs from its file: every editor's OK,
    // every received or converted programming marks it through here.
    void markUnsaved() { UnsavedChanges = true; }
    // An editor window started holding changes not yet committed.
    void markUncommitted() { UncommittedEdits = true; }
    // What the Save command has to do: the configuration or an open editor
    // holds changes. The one rule for Save's enabled state.
    bool saveEnabled() const { return UnsavedChanges || UncommittedEdits; }

    bool busyWith(BusyWith what) const { return Busy.value().testFlag(what); }
    // A Date/Time exchange is under way: a second one does nothing.
    bool DateTimeInProgress() const { return busyWith(BusyWith::DateTime); }
    // The modem line is being released: shutting down waits for it.
    bool ModemReleasing() const { return busyWith(BusyWith::ModemRelease); }

    QString untitled() const { return QStringLiteral("Untitled"); }
    bool configurationOpen() const { return !CurrentFileName.isEmpty(); }

    AppStateEvents &events() const { return *m_events; }

private:
    void connectSignals();
    void saveInputChanged();

    std::unique_ptr<AppStateEvents> m_events;
    bool m_saveEnabled = false;
};
