#pragma once
// The temporary files that unfinished writes of this process hold, so that
// Ctrl+C, a SIGTERM or a hang-up removes them instead of leaving a hidden
// partial file beside the target. A kill -9 cannot be caught: its file stays.

#include <string>

#include "platform/signal_deferral.h"

namespace lk63::platform {

// On SIGINT, SIGTERM and SIGHUP: removes the temporary files of unfinished
// writes, then ends the process by the same signal, so that its parent sees
// the signal's status. A signal the process ignores when this is called (a
// job started with nohup) stays ignored. Call once at start, before any
// thread is created.
void RemoveTemporaryFilesOnSignals();

// A temporary file a signal must remove. Remember it right after creating it
// and forget it right after renaming or removing it, both under a
// TSignalDeferral. Gives -1 when all places are taken (the file is then
// written all the same, only not removed by a signal).
int RememberTemporaryFile(const std::string& path) noexcept;
void ForgetTemporaryFile(int slot) noexcept;

}  // namespace lk63::platform
