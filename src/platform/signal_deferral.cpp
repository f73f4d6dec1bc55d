/*
 * Builds the set of three terminating signals and blocks it on the calling thread for the lifetime
 * of a TSignalDeferral.
 */
#include "platform/signal_deferral.h"

#include <pthread.h>

#include <initializer_list>

namespace lk63::platform {

sigset_t DeferredSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&set, s);
    return set;
}

TSignalDeferral::TSignalDeferral() {
    const sigset_t deferred = DeferredSignals();
    ::pthread_sigmask(SIG_BLOCK, &deferred, &saved_);
}

// Restores the exact saved mask, so an inner deferral leaves an outer one's blocking in place.
TSignalDeferral::~TSignalDeferral() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

}  // namespace lk63::platform
