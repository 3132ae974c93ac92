// The test fixture run as one process: what one test leaves behind (a loaded scene, a scene built by code, a
// frozen clock) is gone before the next one starts. CTest runs each test alone; the whole binary's run (the
// ".whole" test) runs them in this order in one process, where the second of each pair finds what the first left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/event.hpp"
#include "engine/core/store.hpp"
#include "engine/core/task.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Scenes;

/// A static event of the kind the game has many of, and what hears it or wakes after the test that set it up.
Engine::Event<> staticEvent;
int heardByTheFirstTestsHandler = 0;
bool wokeAfterItsTest = false;

Engine::Task<void> WakeAfter(double seconds) {
    co_await Engine::Delay(seconds);
    wokeAfterItsTest = true;
}

class FixtureResetTest : public Engine::Testing::EngineTest {};

// The two tests run in this order: the first leaves, the second finds.
TEST_F(FixtureResetTest, ATestLeavesASceneBuiltByCodeLoadedWithTheClockStopped) {
    StartWithScene("Leftover", [] { Engine::SceneObject::Create("Left behind"); });
    RunFrames(1);
    Engine::Time::SetScale(0);
    ASSERT_NE(Engine::SceneObject::FindNamed("Left behind"), nullptr);
}

TEST_F(FixtureResetTest, TheNextStartsWithNothingLoadedNoSuchSceneAndTheClockRunning) {
    EXPECT_TRUE(Scenes::Loaded().empty());
    EXPECT_EQ(Engine::SceneObject::FindNamed("Left behind"), nullptr);
    EXPECT_FALSE(Scenes::Exists("Leftover")) << "a scene built by code would hide the content scene of its name";
    EXPECT_EQ(Engine::Time::Scale(), 1);
    StartWithScene("Fresh");
    RunFrames(2);
    EXPECT_GT(Engine::Time::GameTime(), 0);
}

// The next test has no fixture of the engine's: the process still gives it a fresh console, store and kept scene.
TEST_F(FixtureResetTest, ATestLeavesAConsoleHandlerAStoredValueAndAnObjectKeptAcrossLoads) {
    StartWithScene("Leftover", [] { Engine::SceneObject::Create("Kept").KeepAcrossLoads(); });
    std::vector<std::string> heard;
    Engine::Console::MessageLogged().Add(
        [&heard](const std::string& message, const std::string&, Engine::LogType) { heard.push_back(message); });
    Engine::Console::SetPrintLevel(Engine::LogType::Exception);
    Engine::Console::Warning("left behind");
    Engine::Store::SetInt("LeftBehind", 1);
    ASSERT_EQ(heard.size(), 1u);
    Engine::ReportUncaught("a leftover", std::make_exception_ptr(1));
    ASSERT_NE(Engine::SceneObject::FindNamed("Kept"), nullptr);
}

TEST(ProcessResetTest, TheNextFindsNoHandlerNoCountNoValueAndNothingKept) {
    EXPECT_EQ(Engine::Console::MessageLogged().Count(), 0u);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), 0);
    EXPECT_EQ(Engine::UncaughtCount(), 0u);
    Engine::Console::Info("heard by nobody");  // The handler above would write into a vector that is gone.
    EXPECT_FALSE(Engine::Store::HasKey("LeftBehind"));
    EXPECT_TRUE(Scenes::Kept().Roots().empty());
    EXPECT_EQ(Engine::SceneObject::FindNamed("Kept"), nullptr);
}

}  // namespace

namespace {

/// Writes down when its memory goes.
class FreedNote : public SceneTests::Recorder {
public:
    using Recorder::Recorder;
    ~FreedNote() override { SceneTests::Journal().push_back(label + ".freed"); }
};

// A load that replaces the scenes leaves what it destroyed to the next frame's first freeing. One left queued at a
// test's end runs in the reset, outside any frame: the next test's first frame still frees what it unloads at its
// own end, as in a fresh process.
TEST_F(FixtureResetTest, ATestLeavesALoadThatReplacesItsSceneQueued) {
    StartWithScene("Leftover");
    Scenes::Register("Queued", [](Engine::Scene&) { Engine::SceneObject::Create("Queued"); });
    RunFrames(1);
    Scenes::Load("Queued");
    ASSERT_TRUE(Scenes::HasPending());
}

TEST_F(FixtureResetTest, TheNextFreesWhatItsFirstFrameUnloadsAtThatFramesEnd) {
    StartWithScene("Fresh", [] { Engine::SceneObject::Create("Unloaded").AddComponent<FreedNote>("Unloaded"); });
    Scenes::Unload("Fresh");
    RunFrames(1);
    EXPECT_TRUE(Scenes::Loaded().empty());
    EXPECT_EQ(SceneTests::JournalCount("Unloaded.OnDestroy"), 1);
    EXPECT_EQ(SceneTests::JournalCount("Unloaded.freed"), 1)
        << "freed a frame late, as if this frame's own load had replaced the scenes";
}

// A handler without an owner on a static event, and a task waiting on the clock: neither outlives its test.
TEST_F(FixtureResetTest, ATestLeavesAHandlerOnAStaticEventAndATaskWaitingOnTheClock) {
    StartWithScene("Leftover");
    int heard = 0;
    staticEvent.Add([&heard] { ++heard; });  // Its local is gone with the test.
    staticEvent.Add([] { ++heardByTheFirstTestsHandler; });
    staticEvent.Raise();
    ASSERT_EQ(heard, 1);
    (void)WakeAfter(0.5);
    RunFrames(1);
    ASSERT_FALSE(wokeAfterItsTest);
}

TEST_F(FixtureResetTest, TheNextHearsNoneOfItsHandlersAndNoTaskOfItWakes) {
    heardByTheFirstTestsHandler = 0;
    EXPECT_TRUE(staticEvent.Empty());
    staticEvent.Raise();
    EXPECT_EQ(heardByTheFirstTestsHandler, 0);
    StartWithScene("Fresh");
    RunSeconds(1);
    EXPECT_FALSE(wokeAfterItsTest) << "the wait of the test before woke in this one";
    int heard = 0;
    staticEvent.Add([&heard] { ++heard; });
    staticEvent.Raise();
    EXPECT_EQ(heard, 1) << "this test's own handlers are heard";
}

}  // namespace
