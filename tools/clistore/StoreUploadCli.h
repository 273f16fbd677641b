#pragma once

class CliSession;

// linnet-cli's upload of the snapshots a command queued for the team store:
// after the command's result is printed, so that a transfer never waits for
// the store, and without touching the command's exit status.
namespace StoreUploadCli {
// How many snapshots wait before the command runs (0 with no store set).
int waiting(CliSession &session);
// When the command queued snapshots (more wait than before) and a store is
// set, uploads what waits, giving the store timeoutSeconds to answer. A store
// that cannot be reached or refuses them is one line on standard error, which
// says how many wait; they stay queued for the next run or `store sync`.
void afterCommand(CliSession &session, int waitingBefore, int timeoutSeconds = 5);
} // namespace StoreUploadCli
