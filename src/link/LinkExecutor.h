#pragma once

#include "link/LinkSettings.h"

#include <functional>
#include <optional>
#include <type_traits>

class ModComm;
struct AppState;

// Hands jobs to the link. A job runs where the link lives (the link thread in
// the tool; without a thread, right here: the command line and the tests) with
// a value copy of the link settings, taken from the application state on this
// thread when the job is handed over. Back here, the settings keep the port
// the job opened. The link thread never reads or writes AppState: whatever
// else a job needs of it (a model name, a board count) the caller copies into
// the job as values before handing it over. The computer is kept from
// suspending while the job runs (StayAwake).
class LinkExecutor {
public:
    // Runs a job on the link thread and returns when it is done.
    using Thread = std::function<void(const std::function<void()> &)>;

    LinkExecutor() = default;
    explicit LinkExecutor(Thread thread) : m_thread(std::move(thread)) {}

    // Called on the thread that owns state.
    void run(ModComm &comm, AppState &state, const std::function<void()> &job) const;

    // As run(), returning the job's result.
    template <typename Job> std::invoke_result_t<Job &> call(ModComm &comm, AppState &state, Job job) const
    {
        using Result = std::invoke_result_t<Job &>;
        if constexpr (std::is_void_v<Result>) {
            run(comm, state, [&job] { job(); });
        } else {
            std::optional<Result> result;
            run(comm, state, [&job, &result] { result.emplace(job()); });
            return std::move(*result);
        }
    }

private:
    Thread m_thread;
};
