// The frame host on a running loop: per-frame events, delayed calls in game and real time, routines, and the
// main-thread queue that it empties.

#include "framework/core/frame_host_service.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/content/resources.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/task.hpp"
#include "engine/core/time.hpp"
#include "framework/ads/banner_controller.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/thread_utility.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel {
namespace {

namespace fs = std::filesystem;
using Utility::ThreadUtility;

/// A running loop whose first scene starts the framework from a configuration with only the frame host.
class FrameHostTest : public Engine::Testing::EngineTest {
protected:
    // The order counts: the configuration is written and the resource root is set before the scene
    // loads, because loading the scene starts the framework, which reads them.
    void SetUp() override {
        EngineTest::SetUp();
        root = fs::temp_directory_path() / ("vantorel-framehost-" + std::to_string(getpid()));
        fs::create_directories(root / "Core");
        std::ofstream(root / "Core/config.json")
            << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""},"diagnostics":{"throwExceptions":"false"}})";
        Engine::Resources::SetRoot(root);
        StartWithScene("Main");
        ASSERT_TRUE(Core::IsInitialized());
        host = Core::FrameHost();
        ASSERT_NE(host, nullptr);
    }
    void TearDown() override {
        fs::remove_all(root);
        EngineTest::TearDown();
    }

    fs::path root;
    // Belongs to the framework, not to the fixture. After Deinitialize Core::FrameHost() gives
    // null, and this pointer must no longer be used.
    IFrameHostService* host = nullptr;
};

TEST_F(FrameHostTest, RaisesFrameEventsAndStopsWithTheFramework) {
    int frames = 0;
    int late = 0;
    int disabled = 0;
    host->FrameUpdate().Add([&] { ++frames; });
    host->LateFrameUpdate().Add([&] { ++late; });
    host->Disable().Add([&] { ++disabled; });
    RunFrames(3);
    EXPECT_EQ(frames, 3);
    EXPECT_EQ(late, 3);
    Core::Deinitialize();
    EXPECT_EQ(disabled, 1);
    EXPECT_EQ(Core::FrameHost(), nullptr);
}

// A stop that keeps the services keeps the frame host's instance, whose host object is gone: its events are those of
// the host that was, never raised again, and handlers can still leave them. The banner's clean-up does just that
// when the framework has stopped and again when the banner goes.
TEST_F(FrameHostTest, AStopThatKeepsTheServicesLeavesItsEventsToLeaveQuietly) {
    const auto uncaught = Engine::UncaughtCount();
    int frames = 0;
    int disabled = 0;
    const auto counting = host->FrameUpdate().Add([&] { ++frames; });
    host->Disable().Add([&] { ++disabled; });
    auto banner = std::make_unique<Advertisements::BannerController>();
    bool stopped = false;
    // The argument false keeps the services. The callback is expected before ShutDown returns, so
    // the test runs no frame in between.
    Core::ShutDown(false, [&] { stopped = true; });
    ASSERT_TRUE(stopped);
    EXPECT_EQ(disabled, 1);
    ASSERT_EQ(Core::FrameHost(), host);
    RunFrames(2);
    EXPECT_EQ(frames, 0);
    // Neither leaving nor joining an event of the stopped host may throw, and the handler added
    // next reports a failure if it is raised after all.
    host->FrameUpdate().Remove(counting);
    host->ApplicationQuit().Add([&] { ADD_FAILURE() << "a stopped host raised an event"; });
    RunFrames(1);
    banner.reset();
    EXPECT_EQ(Engine::UncaughtCount(), uncaught);
    EXPECT_FALSE(Core::IsInitialized());
}

TEST_F(FrameHostTest, DelayedCallsFollowTheirClock) {
    std::vector<std::string> fired;
    host->InvokeAfter([&] { fired.push_back("game"); }, 0.5f);
    host->InvokeAfterRealtime([&] { fired.push_back("real"); }, 0.5f);
    host->InvokeAfter([&] { fired.push_back("zero"); }, 0);
    host->InvokeAfter([&] { fired.push_back("negative"); }, -1);
    const auto cancelled = host->InvokeAfter([&] { fired.push_back("cancelled"); }, 0.1f);
    host->CancelInvokeAfter(cancelled);
    Engine::Time::SetScale(0);
    RunFrames(1);
    // At time scale 0 a delay of 0 (or less) still ends on the next frame.
    EXPECT_EQ(fired, (std::vector<std::string>{"zero", "negative"}));
    // The 0.6 seconds outlast the real-time delay of 0.5, but at scale 0 game time has not moved,
    // so the list holds zero, negative and real. Once the scale is 1 again, the game delay still
    // has its full 0.5 to run and ends within the next 0.6.
    RunSeconds(0.6);
    EXPECT_EQ(fired.back(), "real");
    EXPECT_EQ(fired.size(), 3u);  // Game time stands still.
    Engine::Time::SetScale(1);
    RunSeconds(0.6);
    EXPECT_EQ(fired.back(), "game");
}

// Adds one to the counter after each frame it waits for, and ends after the given number. The
// pointer must stay valid until the routine has ended or been stopped.
Engine::Routine CountFrames(int frames, int* counted) {
    for (int i = 0; i < frames; ++i) {
        co_await Engine::NextFrame();
        ++*counted;
    }
}

TEST_F(FrameHostTest, RoutinesRunOnTheHostAndReportTheirEnd) {
    int counted = 0;
    int completed = 0;
    host->StartRoutine(CountFrames(3, &counted), [&](const Engine::RoutineHandle&) { ++completed; });
    int stoppedCount = 0;
    const auto stopped = host->StartRoutine(CountFrames(10, &stoppedCount), [&](const Engine::RoutineHandle&) {
        ADD_FAILURE() << "a stopped routine reported its end";
    });
    // Two frames bring both routines to 2. The second is stopped there, and the first needs one
    // more of the next five frames to reach 3 and report its end once.
    RunFrames(2);
    host->StopRoutine(stopped);
    RunFrames(5);
    EXPECT_EQ(counted, 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(stoppedCount, 2);
}

TEST_F(FrameHostTest, WorkFromOtherThreadsRunsInTheNextFrameInOrder) {
    std::vector<int> ran;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i) {
            ThreadUtility::ExecuteOnMainThread([&ran, i] { ran.push_back(i); });
        }
    });
    // Joining first puts all 100 entries in the queue before -1 is handed over. That -1 still
    // comes first shows that a call from the main thread does not wait its turn in the queue.
    worker.join();
    ThreadUtility::ExecuteOnMainThread([&] { ran.push_back(-1); });  // On the main thread: at once.
    ASSERT_EQ(ran, std::vector<int>{-1});
    RunFrames(1);
    // One frame empties the whole queue: -1 and 100 entries make 101, and entry i stands at
    // position i + 1.
    ASSERT_EQ(ran.size(), 101u);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(ran[static_cast<size_t>(i) + 1], i);
    }
}

TEST_F(FrameHostTest, ACallbackThatThrowsDoesNotDropTheRestOfThePump) {
    int after = 0;
    const auto uncaught = Engine::UncaughtCount();
    std::thread worker([&] {
        // The throwing entry is queued first, so the counter reaches 1 only if the pump goes on
        // past it; the exception itself is counted once as uncaught.
        ThreadUtility::ExecuteOnMainThread([] { throw std::runtime_error("broken"); });
        ThreadUtility::ExecuteOnMainThread([&] { ++after; });
    });
    worker.join();
    RunFrames(1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(Engine::UncaughtCount(), uncaught + 1);
}

TEST(ThreadUtility, RunsAMethodOnItsOwnThreadAndLogsItsFailure) {
    std::atomic<bool> calledBack{false};
    std::thread::id ranOn;
    auto thread = ThreadUtility::RunMethodInThread(
        "Failing",
        [&] {
            ranOn = std::this_thread::get_id();
            throw std::runtime_error("no");
        },
        [&] { calledBack = true; });
    // The join makes the plain ranOn ready to read. The checks show that the end callback runs
    // although the method threw, and that the exception does not leave the thread, where it would
    // end the program.
    thread.join();
    EXPECT_TRUE(calledBack);
    EXPECT_NE(ranOn, std::this_thread::get_id());
}

}  // namespace
}  // namespace Vantorel

namespace Vantorel {
namespace {

TEST(ThreadUtility, TheAsyncFormWaitsForItsWorkWhateverWayItEnds) {
    const std::function<void(std::promise<void>&)> ends[] = {
        [](std::promise<void>& work) { work.set_value(); },
        [](std::promise<void>& work) { work.set_exception(std::make_exception_ptr(Engine::Canceled())); },
        [](std::promise<void>& work) { work.set_exception(std::make_exception_ptr(std::runtime_error("no"))); },
    };
    for (const auto& end : ends) {
        std::promise<void> work;
        std::atomic<bool> ended{false};
        std::atomic<bool> calledBack{false};
        // The callback stores the value of ended, not plain true, so one that came before the work
        // was over would leave false and fail the last check.
        auto thread = ThreadUtility::RunMethodInThreadAsync(
            "Waiting", [&] { return work.get_future(); }, [&] { calledBack = ended.load(); });
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_FALSE(calledBack);  // Still waiting for the work.
        // Set before the work ends: the other way round, the thread could call back and read false
        // although it had waited as it should.
        ended = true;
        end(work);
        thread.join();
        EXPECT_TRUE(calledBack);
    }
}

}  // namespace
}  // namespace Vantorel
