#include "platform/background_work.h"

#include "platform/signal_deferral.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <thread>

namespace lk63::platform {

namespace {

// How long the thread looks for the next job before it sleeps.
constexpr std::chrono::microseconds kSpin(80);

}  // namespace

struct TBackgroundWork::TState {
    std::atomic<std::uint64_t> Pushed{0};  // jobs handed over so far
    std::mutex Lock;
    std::condition_variable Wake;
    std::deque<std::function<void()>> Jobs;
    std::deque<std::function<void()>> IdleJobs;
    bool Stop = false;
    std::thread Thread;
};

TBackgroundWork& TBackgroundWork::Process() {
    static TBackgroundWork work;
    return work;
}

TBackgroundWork::TBackgroundWork() : state_(std::make_unique<TState>()) {}

TBackgroundWork::~TBackgroundWork() {
    {
        const std::lock_guard guard(state_->Lock);
        state_->Stop = true;
        state_->IdleJobs.clear();  // nobody waits for them
    }
    state_->Wake.notify_one();
    if (state_->Thread.joinable()) state_->Thread.join();
}

void TBackgroundWork::Push(std::function<void()> job, bool idle) {
    {
        const std::lock_guard guard(state_->Lock);
        (idle ? state_->IdleJobs : state_->Jobs).push_back(std::move(job));
        state_->Pushed.fetch_add(1, std::memory_order_release);
        if (!state_->Thread.joinable()) {
            // The signals that remove temporary files go to the threads that defer them.
            const TSignalDeferral quiet;
            state_->Thread = std::thread([this] { Run(); });
        }
    }
    state_->Wake.notify_one();
}

bool TBackgroundWork::RunWaitingJob() {
    std::function<void()> job;
    {
        const std::lock_guard guard(state_->Lock);
        if (state_->Jobs.empty()) return false;
        job = std::move(state_->Jobs.front());
        state_->Jobs.pop_front();
    }
    job();
    return true;
}

void TBackgroundWork::Run() {
    for (;;) {
        std::function<void()> job;
        // Jobs come in bursts (the pieces of a page, then its fonts): waiting
        // a little before sleeping saves waking up for the next one.
        const std::uint64_t seen = state_->Pushed.load(std::memory_order_acquire);
        {
            std::unique_lock guard(state_->Lock);
            if (state_->Jobs.empty() && !state_->Stop) {
                guard.unlock();
                const auto until = std::chrono::steady_clock::now() + kSpin;
                while (state_->Pushed.load(std::memory_order_acquire) == seen &&
                       std::chrono::steady_clock::now() < until) {
                    std::this_thread::yield();
                }
                guard.lock();
            }
            state_->Wake.wait(guard, [this] {
                return state_->Stop || !state_->Jobs.empty() || !state_->IdleJobs.empty();
            });
            // Handed-over jobs are finished even when stopping: their results are awaited.
            std::deque<std::function<void()>>& from = !state_->Jobs.empty() ? state_->Jobs : state_->IdleJobs;
            if (from.empty()) return;
            job = std::move(from.front());
            from.pop_front();
        }
        // A job's exception goes to its future; idle work keeps none.
        try {
            job();
        } catch (...) {
        }
    }
}

}  // namespace lk63::platform
