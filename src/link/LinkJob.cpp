#include "link/LinkJob.h"

#include "link/LinkSettings.h"
#include "link/ModComm.h"

void runLinkJob(ModComm &comm, AppState &state, const RunOnLink &runOnLink, const std::function<void()> &job)
{
    const LinkSettings settings = LinkSettings::of(state);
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
