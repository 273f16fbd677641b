#pragma once

#include <functional>

class ModComm;
struct AppState;

// How a command hands a job to the link: runOnLink runs it on the link
// thread (without one, the job runs here), with the link settings copied from
// state on this thread when it is handed over; afterwards state keeps the
// port the job opened. The computer is kept from suspending while the job
// runs (StayAwake). Called on the thread that owns state.
using RunOnLink = std::function<void(const std::function<void()> &)>;
void runLinkJob(ModComm &comm, AppState &state, const RunOnLink &runOnLink, const std::function<void()> &job);
