#include "link/LinkExecutor.h"

#include "link/ModComm.h"
#include "platform/StayAwake.h"

void LinkExecutor::run(ModComm &comm, AppState &state, const std::function<void()> &job) const
{
    // Copied here, before the job is queued: a change the user makes while
    // the job runs reaches the next job, never this one.
    const LinkSettings settings = LinkSettings::of(state);
    // Every exchange (Send, Receive, Date/Time, a modem call, the port search
    // and the connection check), in the tool and on the command line, comes
    // through here: the computer must not suspend under it.
    const StayAwake awake(QStringLiteral("Exchanging data with the controller"));
    const auto withSettings = [&comm, settings, &job] {
        comm.useSettings(settings);
        job();
    };
    if (m_thread)
        m_thread(withSettings);
    else
        withSettings();
    LinkSettings::keepOpenedPort(comm.lastOpen(), state);
}
