// The 3D games as shipped, steered in the picture the settings' "Mirror view" switch turns left to right: a drag
// to the right takes the player toward the right of what the screen shows, as it does in the plain picture.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::Vec3;

/// A point of the player and a way from it whose picture tells where the player goes: the flyer and its up, which
/// leans to the side it turns to.
struct Pose {
    Vec3 at;
    Vec3 toward;
};

Pose Flyer(Vec3 /*start*/) {
    auto* rider = RagdollController::Ins();
    if (!rider || !rider->rigid) {
        return {};
    }
    return {rider->position(), rider->rigid->Rotation() * Vec3::Up()};
}

struct Game {
    const char* game;
    Pose (*pose)(Vec3 start);
    float steerAfter;  ///< Seconds held from the start before the drag, to where the game steers.
    float drag;        ///< Share of the screen width dragged to either side.
    float watch;       ///< Seconds the drag is held before the picture is read.
};

class Mirror3DTest : public Engine::Testing::EngineTest, public ::testing::WithParamInterface<Game> {
protected:
    /// A run of the game, the picture mirrored or not, held from its start and then dragged by `drag` of the screen
    /// width for a while. How far to the right the screen shows the player going or leaning at the end, in pixels.
    float ShownRight(bool mirrored, float drag) {
        CameraMirrorController::ForgetCache();
        Engine::Screen::SetSize(1080, 1920);
        Engine::Resources::SetRoot(VANTOREL_CONTENT_ROOT);
        Engine::Resources::SetVariant(GetParam().game);
        MultiProject::MultiProjectTypeConfig::ForgetInstance();
        // Past the first-run tutorials, whose hands stop the time while nobody holds the screen.
        Engine::Store::SetInt("attemptsEndCounter", 3);
        Engine::Store::SetInt(CameraMirrorController::CameraMirrorVerticalPrefs, mirrored ? 1 : 0);
        Engine::Frame::Start("Main");
        RunSeconds(3);
        auto* manager = GameManager::Instance();
        if (!manager) {
            ADD_FAILURE() << "no game manager";
            return 0;
        }
        manager->StartGameplay();
        RunFrames(20);
        Engine::Input::PressAt({0.5f, 0.3f});
        RunSeconds(GetParam().steerAfter);
        // A fresh press where the game steers, then the drag.
        Engine::Input::Release();
        RunFrames(1);
        Engine::Input::PressAt({0.5f, 0.3f});
        RunFrames(2);
        const Vec3 start = GetParam().pose({}).at;
        Engine::Input::MoveTo({0.5f + drag, 0.3f});
        RunSeconds(GetParam().watch);
        const Pose pose = GetParam().pose(start);
        Engine::Input::Release();
        const auto* camera = Engine::Camera::Main();
        if (!camera) {
            ADD_FAILURE() << "no main camera";
            return 0;
        }
        EXPECT_EQ(camera->PictureMirrored(), mirrored);
        // The way across the view, taken beside the player at its depth, where the screen shows it.
        const Vec3 forward = camera->transform().Forward();
        const Vec3 across = pose.toward - forward * Vec3::Dot(pose.toward, forward);
        return camera->WorldToScreenPoint(pose.at + across).x - camera->WorldToScreenPoint(pose.at).x;
    }

    /// From a fresh start, as a new process would make it.
    void Again() {
        TearDown();
        SetUp();
    }
};

// In the mirrored picture the games steered from the pointer's own x on the screen, so that a drag to the right
// went to the left of the picture: the flyer banked the other way from the plain picture's.
// The mirrored picture shows a drag to either side doing what the plain picture shows it doing.
TEST_P(Mirror3DTest, ADragShowsTheSameMoveInTheMirroredPictureAsInThePlainOne) {
    for (const float drag : {GetParam().drag, -GetParam().drag}) {
        const float plain = ShownRight(false, drag);
        Again();
        const float mirrored = ShownRight(true, drag);
        Again();
        EXPECT_GT(std::abs(plain), 5) << "drag " << drag << ": the screen shows the move";
        EXPECT_NEAR(mirrored, plain, 0.25f * std::abs(plain)) << "drag " << drag;
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Mirror3DTest,
                         ::testing::Values(Game{"Sorvane", Flyer, 3.5f, 0.2f, 1}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
