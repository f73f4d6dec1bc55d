#include "platform/background_work.h"

#include <gtest/gtest.h>

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace lk63::platform {
namespace {

// Holds the process's thread inside a job until released, so that the
// jobs handed over behind it can only be run by a thread that waits.
class TBlockedThread {
public:
    explicit TBlockedThread(TBackgroundWork& work) {
        done_ = work.Submit([this] {
            std::unique_lock lock(mutex_);
            started_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        });
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return started_; });
    }
    ~TBlockedThread() { Release(); }
    void Release() {
        {
            const std::lock_guard lock(mutex_);
            released_ = true;
        }
        changed_.notify_all();
        if (done_.valid()) done_.get();
    }

private:
    std::mutex mutex_;
    std::condition_variable changed_;
    bool started_ = false;
    bool released_ = false;
    std::future<void> done_;
};

// Ctrl+C, SIGTERM and a hang-up remove the temporary files of unfinished
// writes: they must reach a thread that holds them back while it makes a
// file, never the process's helper thread, which holds them back for good.
TEST(BackgroundWork, ItsThreadLeavesTheSignalsThatEndTheProcessToOthers) {
    std::future<bool> blocked = TBackgroundWork::Process().Submit([] {
        sigset_t mask;
        ::pthread_sigmask(SIG_BLOCK, nullptr, &mask);
        return sigismember(&mask, SIGINT) == 1 && sigismember(&mask, SIGTERM) == 1 && sigismember(&mask, SIGHUP) == 1;
    });
    // Not Await: that could run the job on this thread.
    EXPECT_TRUE(blocked.get());
}

TEST(BackgroundWork, ResultsAndErrorsArriveThroughTheirFutures) {
    TBackgroundWork& work = TBackgroundWork::Process();
    std::future<std::string> text = work.Submit([] { return std::string("packed"); });
    std::future<int> failed = work.Submit([]() -> int { throw std::runtime_error("font subset: the subsetter failed"); });
    EXPECT_EQ(work.Await(text), "packed");
    try {
        work.Await(failed);
        FAIL() << "the job's exception was lost";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "font subset: the subsetter failed");
    }
}

TEST(BackgroundWork, AWaitingThreadRunsTheJobsWhileTheThreadIsBusy) {
    TBackgroundWork& work = TBackgroundWork::Process();
    TBlockedThread busy(work);
    const std::thread::id here = std::this_thread::get_id();
    std::vector<int> order;  // only this thread runs them while the other is held
    std::future<std::thread::id> first = work.Submit([&] {
        order.push_back(1);
        return std::this_thread::get_id();
    });
    std::future<std::thread::id> second = work.Submit([&] {
        order.push_back(2);
        return std::this_thread::get_id();
    });
    // Waiting for the second runs the first too, in the order handed over.
    EXPECT_EQ(work.Await(second), here);
    EXPECT_EQ(work.Await(first), here);
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_FALSE(work.RunWaitingJob());
}

TEST(BackgroundWork, IdleWorkIsLeftToTheThreadAndRunsOnceItIsFree) {
    TBackgroundWork& work = TBackgroundWork::Process();
    std::atomic<bool> ran{false};
    std::atomic<bool> ranHere{false};
    const std::thread::id here = std::this_thread::get_id();
    {
        TBlockedThread busy(work);
        work.SubmitIdle([&] {
            ranHere = std::this_thread::get_id() == here;
            ran = true;
        });
        std::future<int> job = work.Submit([] { return 7; });
        EXPECT_EQ(work.Await(job), 7);
        EXPECT_FALSE(work.RunWaitingJob());  // the idle job is not among the waiting ones
        EXPECT_FALSE(ran);
    }
    // Once released, the thread takes it up by itself.
    std::future<void> after = work.Submit([] {});
    after.wait();
    for (int i = 0; i < 2000 && !ran; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    EXPECT_TRUE(ran);
    EXPECT_FALSE(ranHere);
}

TEST(BackgroundWork, JobsFromSeveralThreadsAllFinish) {
    TBackgroundWork& work = TBackgroundWork::Process();
    std::atomic<int> sum{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&work, &sum, t] {
            std::vector<std::future<int>> results;
            for (int i = 0; i < 50; ++i) results.push_back(work.Submit([t, i] { return t * 100 + i; }));
            for (std::future<int>& r : results) sum += work.Await(r);
        });
    }
    for (std::thread& t : threads) t.join();
    int expected = 0;
    for (int t = 0; t < 4; ++t)
        for (int i = 0; i < 50; ++i) expected += t * 100 + i;
    EXPECT_EQ(sum, expected);
}

}  // namespace
}  // namespace lk63::platform
