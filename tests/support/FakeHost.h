#pragma once

#include "core/AppState.h"
#include "core/WindowlessHost.h"

// A main window for editor tests: records what the editors ask of it.
class FakeHost : public WindowlessHost {
public:
    void UpdateFileSaveOpt() override { ++updateFileSaveOptCalls; }
    // What the main window's Save item would show: it follows the state.
    bool saveEnabled() const { return state && state->saveEnabled(); }

    int updateFileSaveOptCalls = 0;
    const AppState *state = nullptr;
};
