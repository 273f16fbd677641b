#pragma once

struct AppContext;
class OpenSteps;
class WorkingCopy;

// Unsaved work across a kill, a crash or a termination signal: at start-up,
// after the single-instance check, the working copy the last run left with
// unsaved changes (its marker says so) is offered back.
class UnsavedWorkRecovery {
public:
    UnsavedWorkRecovery(AppContext &context, WorkingCopy &copy, OpenSteps &steps)
        : m_context(context), m_copy(copy), m_steps(steps)
    {
    }

    // Asks whether to recover the changes: Recover opens the copy as
    // "Untitled" with its changes; Discard deletes it. True when a
    // configuration was recovered and is open.
    bool offer();

private:
    AppContext &m_context;
    WorkingCopy &m_copy;
    OpenSteps &m_steps;
};
