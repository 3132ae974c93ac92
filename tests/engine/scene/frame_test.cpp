// The order of one frame, physics steps from scaled time, and the load-time hooks.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/engine/scene/recorder.hpp"
#include "tests/support/engine_test.hpp"

namespace SceneTests {
namespace {

using Engine::Frame;
using Engine::FramePhase;
using Engine::SceneObject;
using ::testing::ElementsAre;

std::vector<std::string>& LoadStages() {
    static std::vector<std::string> stages;
    return stages;
}

ENGINE_ON_LOAD(Engine::LoadStage::AfterFirstScene) {
    LoadStages().push_back(Engine::Scenes::Active().Name().empty() ? "after, no scene" : "after the first scene");
}
ENGINE_ON_LOAD(Engine::LoadStage::CodeLoaded) {
    LoadStages().push_back("code");
}
ENGINE_ON_LOAD(Engine::LoadStage::BeforeFirstScene) {
    LoadStages().push_back(Engine::Scenes::Find("Level") != nullptr ? "before, but loaded" : "before the first scene");
}

class FrameTest : public Engine::Testing::EngineTest {
protected:
    void TearDown() override {
        // The frame keeps its systems for the process: the next test must not hear this one's journal.
        for (const auto& [phase, name] : added_) {
            Frame::RemoveSystem(phase, name);
        }
        EngineTest::TearDown();
    }

    void AddSystem(FramePhase phase, const char* name, std::function<void()> run) {
        Frame::AddSystem(phase, name, std::move(run));
        added_.emplace_back(phase, name);
    }

private:
    std::vector<std::pair<FramePhase, std::string>> added_;
};

TEST_F(FrameTest, LoadHooksRunInTheirStagesOnce) {
    StartWithScene("Level");
    Frame::Start("Level");
    EXPECT_THAT(LoadStages(), ElementsAre("code", "before the first scene", "after the first scene"));
    EXPECT_TRUE(Frame::Running());
}

TEST_F(FrameTest, PhasesRunInTheFramesOrder) {
    StartWithScene("Level");
    const auto note = [](const char* what) { return [what] { Journal().push_back(what); }; };
    AddSystem(FramePhase::Commit, "commit", note("commit"));
    AddSystem(FramePhase::Input, "input", note("input"));
    AddSystem(FramePhase::PhysicsSolve, "solve", note("solve"));
    AddSystem(FramePhase::PhysicsContacts, "contacts", note("contacts"));
    AddSystem(FramePhase::Animation, "animation", note("animation"));
    AddSystem(FramePhase::Layout, "layout", note("layout"));
    AddSystem(FramePhase::Draw, "draw", note("draw"));
    auto& object = SceneObject::Create("Ticking");
    AddTicker(object, "T", "OnLateFrame", [](Recorder& self) {
        if (JournalCount("T.OnLateFrame") == 2) {
            Engine::Destroy(self.object());
            Engine::Scenes::Load("Next", Engine::LoadMode::Additive);
        }
    });
    Engine::Scenes::Register("Next", [](Engine::Scene&) { Journal().push_back("scene load"); });
    Journal().clear();
    RunFrames(2);  // The second frame holds the first physics step.
    EXPECT_THAT(Journal(),
                ElementsAre("input", "T.OnStart", "T.OnFrame", "animation", "T.OnLateFrame", "layout",
                            "commit",  //
                            "input", "T.OnPhysicsStep", "solve", "contacts", "T.OnFrame", "animation", "T.OnLateFrame",
                            "layout", "T.OnDisable", "T.OnDestroy", "scene load", "commit"));

    Journal().clear();
    Frame::SetDrawing(true);
    RunFrames(1);
    EXPECT_THAT(Journal(), ElementsAre("input", "solve", "contacts", "animation", "layout", "draw", "commit"));

    // Drawn on demand: the frame leaves drawing out, and a picture asked for between frames is laid out anew.
    Journal().clear();
    Frame::SetDrawingEveryFrame(false);
    RunFrames(1);
    Frame::DrawNow();
    EXPECT_THAT(Journal(),
                ElementsAre("input", "solve", "contacts", "animation", "layout", "commit", "layout", "draw"));
    Journal().clear();
    Frame::SetDrawing(false);
    Frame::DrawNow();
    EXPECT_THAT(Journal(), ElementsAre());
}

TEST_F(FrameTest, PhysicsStepsFollowScaledTime) {
    struct Case {
        float scale;
        int frames;
        int steps;
    };
    // 60 frames are one second: 50 steps of 0.02 s at scale 1. At most ten steps a frame.
    const Case cases[] = {{1, 60, 50}, {0.5f, 60, 25}, {0, 60, 0}, {2, 60, 100}, {100, 3, 30}};
    StartWithScene("Level");
    auto& ticker = AddTicker(SceneObject::Create("Stepper"), "S");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "time scale " << c.scale);
        Engine::Time::SetScale(c.scale);
        RunFrames(1);  // Settles the frame in which the scale changed.
        Journal().clear();
        RunFrames(c.frames);
        EXPECT_NEAR(JournalCount("S.OnPhysicsStep"), c.steps, 1);
        EXPECT_EQ(JournalCount("S.OnFrame"), c.frames);  // Frames go on whatever the scale.
    }
    EXPECT_TRUE(ticker.IsAlive());
}

// Slow motion shows poses between two steps by how far the frame's game time is past the last one; a frame
// that ran out of steps must not leave the physics clock behind for good.
TEST_F(FrameTest, AFrameThatRunsOutOfStepsLeavesPhysicsAtMostAStepBehind) {
    StartWithScene("Level");
    double stepTime = 0;
    AddTicker(SceneObject::Create("Stepper"), "S", "OnPhysicsStep",
              [&](auto&) { stepTime = Engine::Time::GameTime(); });
    Engine::Time::SetScale(100);  // 1.7 game seconds in one frame: far more steps than a frame may take.
    RunFrames(1);
    Engine::Time::SetScale(1);
    for (int frame = 0; frame < 10; ++frame) {
        SCOPED_TRACE(frame);
        RunFrames(1);
        const double behind = Engine::Time::GameTime() - stepTime;
        EXPECT_GE(behind, 0.0);
        EXPECT_LT(behind, Engine::Time::kPhysicsStep + 1e-6);
    }
}

}  // namespace
}  // namespace SceneTests
