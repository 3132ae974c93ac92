// The 2D games as shipped, with the settings' "Mirror view" switch on: the picture turns left to right, and the
// slingshot's pull still follows the finger in it.

#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/selectable.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "game/vehicles/car2d/car_slingshot_controller.hpp"
#include "game/vehicles/car2d/slingshot_controller.hpp"
#include "tests/game/screens/shipped_screens_fixture.hpp"

namespace {

using Engine::SceneObject;
using Engine::Vec2;
using Engine::Vec3;

struct Game {
    const char* game;
    const char* sign = nullptr;  ///< A text in the world that must still read in the mirrored picture.
};

class Mirror2DTest : public ShippedMainTest<Game> {
protected:
    void SetUp() override {
        CameraMirrorController::ForgetCache();
        ShippedMainTest<Game>::SetUp();
        RunSeconds(3);
    }

    static void Press(SceneObject* object) {
        ASSERT_TRUE(object && object->GetComponent<Engine::Button>());
        object->GetComponent<Engine::Button>()->Press();
    }

    /// A tap on the shown object of that name, through the hit test, as the player taps it.
    void TapVisible(std::string_view name) {
        for (auto* object : Engine::EventSystem::FindByNameOrPath(name)) {
            const auto tap = Engine::EventSystem::FindTapPoint(*object);
            if (tap.result == Engine::TapPoint::Result::Visible) {
                Engine::Input::PointerDown(tap.screen);
                RunFrames(2);
                Engine::Input::PointerUp();
                RunFrames(2);
                return;
            }
        }
        FAIL() << "no " << name << " shown";
    }

    static const Engine::Camera* Lens() {
        auto* camera = SceneObject::FindNamed("Main Camera");
        return camera ? camera->GetComponent<Engine::Camera>() : nullptr;
    }
};

// The switch stored the setting while the side-view camera took no notice, so the picture stayed as it was. The
// switch mirrors it and a second press puts it back; the words of a sign in the world turn round with the picture,
// so that they still read from left to right.
TEST_P(Mirror2DTest, TheSettingsSwitchMirrorsThePicture) {
    const auto* lens = Lens();
    ASSERT_NE(lens, nullptr);
    const Vec3 point{1, 0, 5};
    const float plain = lens->ProjectionMatrix().MultiplyPoint(point).x;
    ASSERT_NE(plain, 0);
    const Engine::Transform* sign = nullptr;
    if (GetParam().sign) {
        const auto* hint = SceneObject::FindNamed("AirHint");
        ASSERT_NE(hint, nullptr);
        const auto* text = hint->Find(GetParam().sign);
        ASSERT_NE(text, nullptr);
        sign = &text->transform();
    }
    const float signWidth = sign ? sign->LocalScale().x : 0;
    auto* shortcuts = SceneObject::FindNamed("Shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    Press(shortcuts->Find("Settings"));
    RunSeconds(1.5);
    auto* mirror = SceneObject::FindNamed("Boards")->Find("Settings/Panel/Mirror/Switch");
    ASSERT_NE(mirror, nullptr);
    for (const bool mirrored : {true, false}) {
        ASSERT_EQ(Engine::EventSystem::FindTapPoint(*mirror).result, Engine::TapPoint::Result::Visible);
        Press(mirror);
        RunFrames(2);
        EXPECT_EQ(CameraMirrorController::CameraMirrorVerticalEnabled(), mirrored);
        EXPECT_EQ(Engine::Store::GetInt(CameraMirrorController::CameraMirrorVerticalPrefs, -1), mirrored ? 1 : 0);
        EXPECT_NEAR(lens->ProjectionMatrix().MultiplyPoint(point).x, mirrored ? -plain : plain, 1e-5f)
            << (mirrored ? "mirrored" : "back");
        if (sign) {
            EXPECT_FLOAT_EQ(sign->LocalScale().x, mirrored ? -signWidth : signWidth) << "the hint's words";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Shipped, Mirror2DTest, ::testing::Values(Game{"Dravello", "Sign/Text"}, Game{"Ombrix"}),
                         [](const auto& info) { return std::string(info.param.game); });

using MirroredSlingshotTest = Mirror2DTest;

// In the mirrored picture the yard runs from right to left, so the band is pulled back towards the right of the
// screen. A pull held to the left of the press, then mirrored with the pointer taken to the same place on the
// other side, holds the pouch where it was, behind the rest point; let go, the car flies forward to its target.
TEST_P(MirroredSlingshotTest, APullInTheMirroredPictureAimsAsInThePlainOne) {
    auto* slingshot = SlingshotController::Instance();
    ASSERT_NE(slingshot, nullptr);
    ASSERT_TRUE(slingshot->slingshotHandle);
    const Vec3 rest = slingshot->slingshotHandle->Position();
    TapVisible("TapToPlay");
    RunSeconds(2);
    Engine::Input::PressAt({0.5f, 0.5f});
    RunFrames(2);
    Engine::Input::MoveTo({0.1f, 0.4f});
    RunSeconds(2);
    const Vec3 plainPouch = slingshot->slingshotHandle->Position();
    const float plainStretch = slingshot->GetSlingshotStretch();
    ASSERT_LT(plainPouch.x, rest.x - 6) << "pulled back";
    ASSERT_GT(plainStretch, 0.3f);

    CameraMirrorController::FlipMirrorCameraInVertically();  // What the switch does.
    Engine::Input::MoveTo({0.9f, 0.4f});
    RunSeconds(1);
    const Vec3 mirroredPouch = slingshot->slingshotHandle->Position();
    EXPECT_NEAR(mirroredPouch.x, plainPouch.x, 0.05f);
    EXPECT_NEAR(mirroredPouch.y, plainPouch.y, 0.05f);
    EXPECT_NEAR(slingshot->GetSlingshotStretch(), plainStretch, 0.01f);

    auto* car = slingshot->CurrentCar();
    ASSERT_TRUE(car && car->carRigid);
    Engine::Input::Release();
    RunSeconds(0.5);
    EXPECT_GT(car->carRigid->Velocity().x, 5) << "forward, away from the pull";
}

INSTANTIATE_TEST_SUITE_P(Ombrix, MirroredSlingshotTest, ::testing::Values(Game{"Ombrix"}),
                         [](const auto& info) { return std::string(info.param.game); });

}  // namespace
