#pragma once

#include <QString>

// Ctrl+C (SIGINT), SIGTERM and SIGHUP during a command that writes the
// working copy: the copy this run made is removed, as at a normal end, and
// the process then ends by that signal. The commands run the link on this
// thread with blocking waits, so no event loop would see the signal in time:
// the handler itself removes the files, calling only unlink() and access()
// (safe in a handler) on paths prepared before it was armed. A working copy
// whose unsaved-work marker exists is kept: the tool offers it back.
namespace CliInterrupt {
// Catches the signals; until arm() they end the process as before.
void install();
// From now on the signals remove workingCopy (and its journal files) unless
// marker exists.
void arm(const QString &workingCopy, const QString &marker);
} // namespace CliInterrupt
