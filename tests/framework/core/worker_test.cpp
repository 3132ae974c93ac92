// The task worker on the frame host: one task at a time, and the queue simplified before each.

#include "framework/core/worker.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "tests/support/engine_test.hpp"

namespace Vantorel::Worker {
namespace {

std::vector<std::string> ran;

/// Shows or hides a window, or switches to a state; finishes at once.
class NamedTask : public Task {
public:
    NamedTask(std::string kind, std::string target) : kind(std::move(kind)), target(std::move(target)) {}
    void Execute() override {
        Task::Execute();
        ran.push_back(kind + " " + target);
        Success();
    }
    bool WouldCancel(const Task& other) const override {
        const auto& named = static_cast<const NamedTask&>(other);
        return named.target == target && named.kind == "show" && kind == "hide";
    }
    bool IsTheSameAs(const Task& other) const override {
        const auto& named = static_cast<const NamedTask&>(other);
        return named.kind == kind && named.target == target;
    }
    std::string kind;
    std::string target;
};

using TaskPtr = std::shared_ptr<NamedTask>;

class WorkerTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("vantorel-worker-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Core");
        std::ofstream(root / "Core/config.json") << R"({"servicesFacade":{"remoteConfigHandlerTypeName":""}})";
        Engine::Resources::SetRoot(root);
        StartWithScene("Main");
        ran.clear();
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    std::filesystem::path root;
};

TEST_F(WorkerTest, SimplifiesTheQueueBeforeEachTask) {
    Worker<TaskPtr> worker;
    worker.Lock();  // Queue everything first.
    worker.RegisterTask(std::make_shared<NamedTask>("show", "shop"));
    worker.RegisterTask(std::make_shared<NamedTask>("hide", "shop"));  // Cancels the one before.
    worker.RegisterTask(std::make_shared<NamedTask>("state", "one"));
    worker.RegisterTask(std::make_shared<NamedTask>("state", "two"));
    worker.RegisterTask(std::make_shared<NamedTask>("state", "one"));  // Repeats the one two before.
    auto twice = std::make_shared<NamedTask>("state", "three");
    EXPECT_TRUE(worker.RegisterTask(twice));
    EXPECT_FALSE(worker.RegisterTask(twice));  // Already queued.
    EXPECT_EQ(worker.LockDepth(), 1);
    worker.Unlock();
    RunFrames(5);
    EXPECT_EQ(ran, (std::vector<std::string>{"state one", "state three"}));
    EXPECT_TRUE(worker.Tasks().empty());
}

TEST_F(WorkerTest, RunsOneTaskAtATimeAndStartsAgainWhenNewWorkComes) {
    Worker<TaskPtr> worker;
    worker.RegisterTask(std::make_shared<NamedTask>("show", "a"));
    EXPECT_EQ(ran, std::vector<std::string>{"show a"});  // The routine runs to its first wait at once.
    RunFrames(2);
    worker.RegisterTask(std::make_shared<NamedTask>("show", "b"));
    RunFrames(2);
    EXPECT_EQ(ran, (std::vector<std::string>{"show a", "show b"}));
}

/// Not valid: the worker aborts it instead of running it.
class InvalidTask : public NamedTask {
public:
    using NamedTask::NamedTask;
    bool IsValidTask() const override { return false; }
};

TEST_F(WorkerTest, GivesEachRunTaskItsOwnFrameAndSkipsAnInvalidOneAtOnce) {
    Worker<TaskPtr> worker;
    worker.Lock();
    const auto first = std::make_shared<NamedTask>("show", "a");
    worker.RegisterTask(first);
    worker.RegisterTask(std::make_shared<InvalidTask>("show", "skipped"));
    worker.RegisterTask(std::make_shared<NamedTask>("show", "b"));
    worker.Unlock();
    // The first task finished inside Execute, yet holds the worker until the next frame.
    EXPECT_EQ(ran, std::vector<std::string>{"show a"});
    EXPECT_EQ(worker.CurrentTask().get(), first.get());
    RunFrames(1);
    // The invalid one was aborted without a frame of its own, and the last one ran in the same frame.
    EXPECT_EQ(ran, (std::vector<std::string>{"show a", "show b"}));
    ASSERT_NE(worker.CurrentTask(), nullptr);
    EXPECT_EQ(worker.CurrentTask()->target, "b");
    EXPECT_FALSE(worker.RegisterTask(std::make_shared<NamedTask>("show", "b")));  // The same as the running one.
    RunFrames(1);
    EXPECT_EQ(worker.CurrentTask(), nullptr);
    EXPECT_TRUE(worker.Tasks().empty());
}

}  // namespace
}  // namespace Vantorel::Worker
