#include "link/LinkJob.h"

#include "link/LinkSettings.h"
#include "link/ModComm.h"
#include "platform/StayAwake.h"

void runLinkJob(ModComm &comm, AppState &state, const RunOnLink &runOnLink, const std::function<void()> &job)
{
    const LinkSettings settings = LinkSettings::of(state);
    // Every exchange of the commands (Send, Receive, Date/Time, a modem call),
    // in the tool and on the command line, comes through here: the computer
    // must not suspend under it.
    const StayAwake awake(QStringLiteral("Exchanging data with the controller"));
    const auto run = [&] {
        comm.useSettings(settings);
        job();
    };
    if (runOnLink)
        runOnLink(run);
    else
        run();
    LinkSettings::keepOpenedPort(comm.lastOpen(), state);
}
