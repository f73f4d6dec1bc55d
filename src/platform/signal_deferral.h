#pragma once
// Holding back the signals that end the process (SIGINT, SIGTERM, SIGHUP):
// their handler removes the temporary files of unfinished writes
// (io/temporary_files.h), so they must reach a thread that holds them back
// while a file is made, never a helper thread.

#include <signal.h>

#include <future>
#include <utility>

namespace lk63::platform {

// SIGINT, SIGTERM and SIGHUP.
sigset_t DeferredSignals();

// While alive, the three signals wait for this thread. A thread started
// meanwhile keeps them blocked for its whole life: start every helper thread
// under one, so that they always reach a thread that defers them.
class TSignalDeferral {
public:
    TSignalDeferral();
    ~TSignalDeferral();
    TSignalDeferral(const TSignalDeferral&) = delete;
    TSignalDeferral& operator=(const TSignalDeferral&) = delete;

private:
    sigset_t saved_{};  // the thread's previous signal mask
};

// std::async on a thread of its own that keeps the three signals blocked.
template <typename F>
auto AsyncHoldingSignalsBack(F&& f) {
    const TSignalDeferral deferred;
    return std::async(std::launch::async, std::forward<F>(f));
}

}  // namespace lk63::platform
