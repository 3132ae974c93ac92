// Resuming routines must not allocate: a frame full of waiting routines costs no heap traffic.

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/allocation_counter.hpp"
#include "tests/support/engine_test.hpp"

namespace {

class Busy : public Engine::Component {
public:
    long long atStart = 0;
    long long during = 0;  ///< Allocations between the first and the last routine of each frame.
    int frames = 0;
    int resumes = 0;
    bool flag = false;

    Engine::Routine First() {
        for (;;) {
            co_await Engine::NextFrame();
            atStart = Engine::Testing::Allocations();
        }
    }
    Engine::Routine Last() {
        for (;;) {
            co_await Engine::NextFrame();
            during += Engine::Testing::Allocations() - atStart;
            ++frames;
        }
    }
    Engine::Routine Work(int kind) {
        for (;;) {
            switch (kind) {
                case 0:
                    co_await Engine::NextFrame();
                    break;
                case 1:
                    co_await Engine::GameSeconds(0.05);
                    break;
                case 2:
                    co_await Engine::RealSeconds(0.1);
                    break;
                default:
                    co_await Engine::Until([this] { return (++resumes % 3) == 0; });
                    break;
            }
            ++resumes;
        }
    }
};

class RoutineAllocationTest : public Engine::Testing::EngineTest {};

TEST_F(RoutineAllocationTest, WaitingAndResumingAllocateNothing) {
    Busy* busy = nullptr;
    StartWithScene("Busy", [&] { busy = &Engine::SceneObject::Create("Busy").AddComponent<Busy>(); });
    busy->StartRoutine(busy->First());
    for (int i = 0; i < 40; ++i) {
        busy->StartRoutine(busy->Work(i % 4));
    }
    busy->StartRoutine(busy->Last());
    RunFrames(2);
    busy->during = 0;
    busy->frames = 0;
    const int resumesBefore = busy->resumes;
    RunFrames(60);
    EXPECT_EQ(busy->frames, 60);
    EXPECT_GT(busy->resumes - resumesBefore, 60 * 10);
    EXPECT_EQ(busy->during, 0);
}

// The count is the calling thread's: what a content parser allocates on its worker while a frame runs is not the
// frame's, and a whole-process count gave quiet frames the parsers' allocations at random.
TEST(AllocationCounter, CountsTheCallingThreadAlone) {
    const long long before = Engine::Testing::Allocations();
    std::thread worker([] {
        const long long workerBefore = Engine::Testing::Allocations();
        std::vector<std::unique_ptr<int>> held;
        for (int i = 0; i < 1000; ++i) {
            held.push_back(std::make_unique<int>(i));
        }
        EXPECT_GE(Engine::Testing::Allocations() - workerBefore, 1000);
    });
    worker.join();
    // Starting the thread allocates its state here, once; the worker's thousand are its own.
    EXPECT_LE(Engine::Testing::Allocations() - before, 2);
    const long long beforeMine = Engine::Testing::Allocations();
    auto mine = std::make_unique<int>(1);
    asm volatile("" : : "g"(mine.get()) : "memory");  // kept, not folded away
    EXPECT_EQ(Engine::Testing::Allocations() - beforeMine, 1);
}

}  // namespace
