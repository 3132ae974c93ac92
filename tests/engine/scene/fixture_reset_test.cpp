// The test fixture run as one process: what one test leaves behind (a loaded scene, a scene built by code, a
// frozen clock) is gone before the next one starts. CTest runs each test alone; the whole binary's run (the
// ".whole" test) runs them in this order in one process, where the second of each pair finds what the first left.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Scenes;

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
    ASSERT_NE(Engine::SceneObject::FindNamed("Kept"), nullptr);
}

TEST(ProcessResetTest, TheNextFindsNoHandlerNoCountNoValueAndNothingKept) {
    EXPECT_EQ(Engine::Console::MessageLogged().Count(), 0u);
    EXPECT_EQ(Engine::Console::Count(Engine::LogType::Warning), 0);
    Engine::Console::Info("heard by nobody");  // The handler above would write into a vector that is gone.
    EXPECT_FALSE(Engine::Store::HasKey("LeftBehind"));
    EXPECT_TRUE(Scenes::Kept().Roots().empty());
    EXPECT_EQ(Engine::SceneObject::FindNamed("Kept"), nullptr);
}

}  // namespace
