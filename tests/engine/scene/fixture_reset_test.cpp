// The test fixture run as one process: what one test leaves behind (a loaded scene, a scene built by code, a
// frozen clock) is gone before the next one starts. CTest runs this file's tests in one process as well.

#include <gtest/gtest.h>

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

}  // namespace
