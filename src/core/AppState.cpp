/*
 * Wires the state's observed values to its own signals object and keeps the busy marks of
 * BusyScope. Each observed value gets an observer that emits its signal. The two change flags also
 * work out again whether Save is enabled, and that signal is sent only when the result differs
 * from the last one sent.
 */
#include "core/AppState.h"

AppState::AppState() : m_events(std::make_unique<AppStateEvents>())
{
    connectSignals();
}

// A new events object means the copy's listeners start empty. Copying m_saveEnabled lets the next
// change compare against the copied values' real Save state.
AppState::AppState(const AppState &other)
    : AppStateValues(other), m_events(std::make_unique<AppStateEvents>()), m_saveEnabled(other.saveEnabled())
{
    connectSignals();
}

AppState &AppState::operator=(const AppState &other)
{
    // The observed values keep their observers and signal what changes.
    AppStateValues::operator=(other);
    return *this;
}

AppState::~AppState() = default;

void AppState::connectSignals()
{
    UnsavedChanges.setObserver([this](bool unsaved) {
        emit m_events->unsavedChangesChanged(unsaved);
        saveInputChanged();
    });
    UncommittedEdits.setObserver([this](bool uncommitted) {
        emit m_events->uncommittedEditsChanged(uncommitted);
        saveInputChanged();
    });
    CurrentFileName.setObserver([this](const QString &file) { emit m_events->currentFileChanged(file); });
    Busy.setObserver([this](const BusyState &busy) { emit m_events->busyChanged(busy); });
}

BusyScope::BusyScope(AppState &state, BusyWith what) : m_state(state), m_what(what)
{
    // When the exchange is already marked, this scope does not own it and its destructor leaves
    // the mark, so only the outermost scope for that exchange clears it.
    if (state.busyWith(what))
        return;
    m_owner = true;
    state.Busy = state.Busy.value() | what;
}

BusyScope::~BusyScope()
{
    if (m_owner)
        m_state.Busy = m_state.Busy.value() & ~BusyState(m_what);
}

void AppState::saveInputChanged()
{
    // m_saveEnabled holds the last value signalled, so a flag change that leaves Save's state as
    // it was sends nothing.
    if (saveEnabled() == m_saveEnabled)
        return;
    m_saveEnabled = saveEnabled();
    emit m_events->saveEnabledChanged(m_saveEnabled);
}
