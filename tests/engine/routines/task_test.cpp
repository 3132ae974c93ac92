/*
 * Checks how tasks start, resume whoever awaits them and pass on values, failures and
 * cancellation, and how the scheduler brings work to the main thread. Small coroutines take tasks
 * as input; a test finishes that input through a completion source and looks at what the coroutine
 * made of it. On the main thread, finishing a source resumes its awaiters inside the call, so
 * results are checked without running a frame. Delays and anything finished or posted from another
 * thread need frames to move on.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/errors.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/task.hpp"
#include "engine/core/time.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Task;
using Engine::TaskCompletionSource;

class TaskTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Tasks");
    }
};

// Has nothing to wait for, so the task is already done when the call returns.
Task<int> Ready(int value) {
    co_return value;
}

// Catches nothing, so a failure or cancellation of the input becomes its own outcome.
Task<int> Doubled(Task<int> input) {
    co_return 2 * co_await input;
}

Task<std::string> Describe(Task<int> input) {
    try {
        co_return std::to_string(co_await input);
    } catch (const Engine::Canceled&) {
        // Handlers are tried in order; this one stands first so that the general one below cannot
        // take a cancellation.
        co_return "canceled";
    } catch (const std::exception& error) {
        co_return std::string("failed: ") + error.what();
    }
}

// Throws its own error only if the input gives a value. With a cancelled input the await throws
// first, and the task ends cancelled instead of failed.
Task<void> Fails(Task<int> input) {
    co_await input;
    throw std::runtime_error("task broke");
}

Task<bool> Caught(Task<void> input) {
    try {
        co_await input;
    } catch (...) {
        co_return true;
    }
    co_return false;
}

/// Records the thread it resumed on after each of `count` awaits.
Task<void> NoteThreads(std::vector<Task<int>> inputs, std::vector<std::thread::id>* threads) {
    // The vector is a by-value parameter, so it lives in the coroutine's frame and the reference
    // stays good across waits. The thread list is only pointed to and must outlive the task.
    for (const auto& input : inputs) {
        co_await input;
        threads->push_back(std::this_thread::get_id());
    }
}

TEST_F(TaskTest, RunsEagerlyAndGoesOnAtOnceAfterAFinishedTask) {
    const auto ready = Ready(21);
    ASSERT_TRUE(ready.IsDone());
    const auto doubled = Doubled(ready);
    ASSERT_TRUE(doubled.IsDone());
    EXPECT_EQ(doubled.Result(), 42);
}

TEST_F(TaskTest, EveryAwaiterOfACompletionSourceResumesWithItsValue) {
    TaskCompletionSource<int> answer;
    const auto first = Doubled(answer.GetTask());
    const auto second = Describe(answer.GetTask());
    EXPECT_FALSE(first.IsDone());
    // Asking for a result too early throws; it does not block until there is one.
    EXPECT_THROW(first.Result(), std::logic_error);

    answer.SetResult(5);
    ASSERT_TRUE(first.IsDone() && second.IsDone());
    EXPECT_EQ(first.Result(), 10);
    EXPECT_EQ(second.Result(), "5");
    // The first value stays: a second attempt is refused with false or an exception, and the task
    // still gives 5.
    EXPECT_FALSE(answer.TrySetResult(6));
    EXPECT_THROW(answer.SetResult(6), std::logic_error);
    EXPECT_EQ(answer.GetTask().Result(), 5);
}

TEST_F(TaskTest, FailuresAndCancellationReachTheAwaiter) {
    struct Case {
        const char* name;
        void (*finish)(const TaskCompletionSource<int>&);
        const char* described;
        bool failed;
        bool canceled;
    };
    // The third row passes Canceled in as an exception. It must end up just like SetCanceled:
    // cancelled and not failed.
    const Case cases[] = {
        {"failure", [](const auto& s) { s.SetException(std::make_exception_ptr(std::runtime_error("no network"))); },
         "failed: no network", true, false},
        {"cancellation", [](const auto& s) { s.SetCanceled(); }, "canceled", false, true},
        {"cancellation thrown", [](const auto& s) { s.SetException(std::make_exception_ptr(Engine::Canceled())); },
         "canceled", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TaskCompletionSource<int> answer;
        const auto described = Describe(answer.GetTask());
        const auto doubled = Doubled(answer.GetTask());
        c.finish(answer);
        EXPECT_EQ(described.Result(), c.described);
        EXPECT_EQ(answer.GetTask().IsFailed(), c.failed);
        EXPECT_EQ(answer.GetTask().IsCanceled(), c.canceled);
        // Passed on through a task that does not catch it.
        EXPECT_EQ(doubled.IsFailed(), c.failed);
        EXPECT_EQ(doubled.IsCanceled(), c.canceled);
        EXPECT_ANY_THROW(doubled.Result());
    }
}

TEST_F(TaskTest, OnlyAFailureThatNobodyReadIsReported) {
    const auto uncaught = Engine::UncaughtCount();
    {
        TaskCompletionSource<int> answer;
        // Of the three failing tasks, this one's error is read by its awaiter, the next is dropped
        // and reported, and the last ends cancelled, which is no failure. That makes exactly one
        // report.
        const auto awaited = Caught(Fails(answer.GetTask()));
        Fails(answer.GetTask());  // Dropped at once.
        TaskCompletionSource<int> canceled;
        Fails(canceled.GetTask());
        canceled.SetCanceled();
        answer.SetResult(1);
        EXPECT_TRUE(awaited.Result());
        EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
    }
    // Checked again after the scope, since destroying the sources and tasks must not add a second
    // report.
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
}

TEST_F(TaskTest, DelayCountsRealTimeAtAnyTimeScale) {
    Engine::Time::SetScale(0);
    const auto delay = Engine::Delay(0.5);
    RunSeconds(0.45);
    EXPECT_FALSE(delay.IsDone());
    RunSeconds(0.1);
    EXPECT_TRUE(delay.IsDone());
    EXPECT_FALSE(delay.IsFailed());
}

TEST_F(TaskTest, WhenAnyGivesTheFirstToFinish) {
    TaskCompletionSource<int> answer;
    const auto first = Engine::WhenAny(answer.GetTask(), Engine::Delay(1));
    RunSeconds(0.5);
    EXPECT_FALSE(first.IsDone());
    answer.SetResult(3);
    ASSERT_TRUE(first.IsDone());
    // The result is the position of the finished task among the arguments: 0 for the answer, 1 for
    // the delay.
    EXPECT_EQ(first.Result(), 0u);

    TaskCompletionSource<int> never;
    const auto timedOut = Engine::WhenAny(never.GetTask(), Engine::Delay(1));
    RunSeconds(1.1);
    ASSERT_TRUE(timedOut.IsDone());
    EXPECT_EQ(timedOut.Result(), 1u);

    // A failed one counts as finished; one that already was wins at once.
    TaskCompletionSource<int> failing;
    // Positions 1 and 2 are both finished when WhenAny looks, and the lower one is expected.
    const std::vector<Task<int>> list{never.GetTask(), failing.GetTask(), Ready(1)};
    failing.SetCanceled();
    EXPECT_EQ(Engine::WhenAny(list).Result(), 1u);
    // Nothing in an empty list could finish, so the call itself throws and gives back no task.
    EXPECT_THROW(Engine::WhenAny(std::vector<Task<int>>{}), std::invalid_argument);
}

TEST_F(TaskTest, CancellingATokenEndsItsDelayAtOnce) {
    Engine::CancellationSource source;
    const auto token = source.Token();
    TaskCompletionSource<int> never;
    const auto first = Engine::WhenAny(never.GetTask(), Engine::Delay(10, token));
    int called = 0;
    const auto registration = token.Register([&] { called += 1; });
    // Unregistered at once; had it stayed, the count after cancelling would include its 100.
    token.Unregister(token.Register([&] { called += 100; }));
    EXPECT_NE(registration, 0u);
    RunFrames(2);
    EXPECT_FALSE(first.IsDone());

    source.Cancel();
    // A second cancel must change nothing: the callback has run once, and the delay ended with no
    // further frame.
    source.Cancel();
    ASSERT_TRUE(first.IsDone());
    EXPECT_EQ(first.Result(), 1u);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(token.IsCancellationRequested());
    EXPECT_THROW(token.ThrowIfCancellationRequested(), Engine::Canceled);

    // After cancellation: a new delay ends cancelled, a new callback runs at once.
    EXPECT_TRUE(Engine::Delay(10, token).IsCanceled());
    token.Register([&] { called += 1; });
    EXPECT_EQ(called, 2);
    EXPECT_FALSE(Engine::CancellationToken().CanBeCanceled());
    EXPECT_FALSE(Engine::CancellationToken().IsCancellationRequested());
}

TEST_F(TaskTest, PostedWorkAndAwaitersRunOnTheMainThreadInTheFrame) {
    const auto main = std::this_thread::get_id();
    std::vector<std::thread::id> ran;
    std::atomic<int> posted{0};
    TaskCompletionSource<int> fromWorker;
    std::vector<std::thread::id> resumedOn;
    // The second input is already finished, so its entry follows the first on the same thread
    // without another wait.
    const auto awaiting = NoteThreads({fromWorker.GetTask(), Ready(1)}, &resumedOn);

    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            Engine::Scheduler::Post([&] {
                ran.push_back(std::this_thread::get_id());
                ++posted;
            });
        }
        EXPECT_FALSE(Engine::Scheduler::IsMainThread());
        fromWorker.SetResult(7);
    });
    // After the join, all posts and the result are certainly in, so a count of 0 means that the
    // work is queued and not merely late.
    worker.join();
    EXPECT_TRUE(Engine::Scheduler::IsMainThread());
    EXPECT_EQ(posted, 0);
    EXPECT_FALSE(awaiting.IsDone());  // Its continuation waits for the main thread.

    RunFrames(1);
    EXPECT_EQ(posted, 100);
    EXPECT_TRUE(std::all_of(ran.begin(), ran.end(), [&](auto id) { return id == main; }));
    EXPECT_TRUE(awaiting.IsDone());
    EXPECT_EQ(resumedOn, std::vector<std::thread::id>({main, main}));
}

TEST_F(TaskTest, WorkPostedWhileTheQueueDrainsWaitsForTheNextFrame) {
    std::vector<int> order;
    Engine::Scheduler::Post([&] {
        order.push_back(1);
        // Posted before the throw, so it stays queued despite the error. It runs a frame later
        // than the work below, which was in the queue when draining began, giving 1, 2 and then 3.
        Engine::Scheduler::Post([&] { order.push_back(3); });
        throw std::runtime_error("posted work broke");
    });
    Engine::Scheduler::Post([&] { order.push_back(2); });
    const auto uncaught = Engine::UncaughtCount();
    RunFrames(1);
    EXPECT_EQ(order, std::vector<int>({1, 2}));
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
    RunFrames(1);
    EXPECT_EQ(order, std::vector<int>({1, 2, 3}));
}

}  // namespace
