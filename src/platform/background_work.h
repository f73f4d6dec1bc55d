#pragma once
// Work done on one thread the process keeps for it, beside the thread that
// hands it over: deflating, subsetting fonts. The thread starts with the
// first job and lives until the process ends, so a save does not pay for
// starting a thread.
//
// A thread that waits for a result runs jobs still waiting itself (Await):
// a job never waits for a busy thread, and with the second core taken the
// work is done as fast as in line. Jobs must not wait for other jobs.

#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <thread>
#include <type_traits>
#include <utility>

namespace lk63::platform {

class TBackgroundWork {
public:
    // The process's one.
    static TBackgroundWork& Process();

    // `job()` run on the thread, in the order handed over; its result or
    // exception arrives through the future. Everything the job reads must
    // stay as it is until then.
    template <typename F>
    auto Submit(F job) -> std::future<std::invoke_result_t<F&>> {
        using R = std::invoke_result_t<F&>;
        auto task = std::make_shared<std::packaged_task<R()>>(std::move(job));
        std::future<R> result = task->get_future();
        Push([task] { (*task)(); }, false);
        return result;
    }

    // Work that pays off only later (preparing a font for faster subsets):
    // run when the thread has nothing else to do, never by a waiting thread.
    void SubmitIdle(std::function<void()> job) { Push(std::move(job), true); }

    // The result, running waiting jobs on this thread while it is not there.
    // With none left, the other thread is on its last one: looking again for
    // a moment is sooner than being woken.
    template <typename T>
    T Await(std::future<T>& result) {
        const auto ready = [&result] {
            return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
        };
        while (!ready()) {
            if (RunWaitingJob()) continue;
            const auto until = std::chrono::steady_clock::now() + std::chrono::microseconds(200);
            while (!ready() && std::chrono::steady_clock::now() < until) std::this_thread::yield();
            break;
        }
        return result.get();
    }

    // Runs the next waiting job (not idle work) here; false when none waits.
    bool RunWaitingJob();

    ~TBackgroundWork();
    TBackgroundWork(const TBackgroundWork&) = delete;
    TBackgroundWork& operator=(const TBackgroundWork&) = delete;

private:
    struct TState;
    TBackgroundWork();
    void Push(std::function<void()> job, bool idle);
    void Run();

    std::unique_ptr<TState> state_;
};

}  // namespace lk63::platform
