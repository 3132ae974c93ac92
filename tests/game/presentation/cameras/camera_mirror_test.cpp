/*
 * Checks that one stored setting mirrors a camera's projection, swaps two objects and negates a
 * sign's scale, and that a second flip undoes it. The static controller holds the setting and
 * raises an event, and the camera, enabler and scaler components answer it. A flip is checked
 * without running a frame, so it has to reach them within the call. The setting can also be stored
 * before the scene starts, which must then come up mirrored.
 */
#include <gtest/gtest.h>

#include "engine/core/store.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/cameras/camera_mirror.hpp"
#include "tests/support/engine_test.hpp"

namespace {

using Engine::SceneObject;

class CameraMirrorTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The cached setting is static and outlives a test, so it is dropped here; otherwise a
        // value written to the store before Start could be passed over for the previous test's.
        CameraMirrorController::ForgetCache();
    }
    /// A camera, a pair of switched objects and a scaled sign, all following the setting.
    void Start() {
        StartWithScene("Main", [this] {
            auto& view = SceneObject::Create("View");
            camera = &view.AddComponent<Engine::Camera>();
            view.AddComponent<CameraMirror>();
            normal = &SceneObject::Create("Normal");
            flipped = &SceneObject::Create("Flipped");
            sign = &SceneObject::Create("Sign");
            // A width of 2 and not 1 shows that mirroring changes the sign and keeps the size: 2
            // becomes -2 and then 2 again.
            sign->transform().SetLocalScale({2, 1, 1});
            auto& adapters = SceneObject::Create("Adapters");
            auto& enabler = adapters.AddComponent<CameraMirrorObjectEnabler>();
            enabler.normalMirrorVerticallyObjects = {normal};
            enabler.flippedMirrorVerticallyObjects = {flipped};
            adapters.AddComponent<CameraMirrorObjectScaler>().mirrorVerticallyObjects = {&sign->transform()};
        });
        RunFrames(1);
    }

    Engine::Camera* camera = nullptr;
    SceneObject* normal = nullptr;
    SceneObject* flipped = nullptr;
    SceneObject* sign = nullptr;
};

TEST_F(CameraMirrorTest, NothingIsMirroredOrWrittenUntilTheFirstFlip) {
    Start();
    EXPECT_FALSE(CameraMirrorController::CameraMirrorVerticalEnabled());
    EXPECT_FALSE(camera->HasCustomProjection());
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_FALSE(flipped->ActiveSelf());
    CameraMirrorController::SetCameraMirrorVerticalEnabled(false);
    EXPECT_FALSE(Engine::Store::HasKey(CameraMirrorController::CameraMirrorVerticalPrefs))
        << "setting the value it has writes nothing";
}

TEST_F(CameraMirrorTest, AFlipMirrorsEverythingAndASecondPutsItBack) {
    Start();
    // The point lies off the axis because one with x = 0 would look the same mirrored or not.
    const Engine::Vec3 unmirrored = camera->ProjectionMatrix().MultiplyPoint(Engine::Vec3{1, 0, 5});

    // The button needs no scene object here, since its click works through the static controller.
    CameraMirrorButton button;
    button.VerticalCameraMirrorClicked();
    // The fallback of -1 differs from both stored values, so a missing key can't pass for 0 or 1.
    EXPECT_EQ(Engine::Store::GetInt(CameraMirrorController::CameraMirrorVerticalPrefs, -1), 1);
    EXPECT_TRUE(camera->HasCustomProjection());
    const Engine::Vec3 mirrored = camera->ProjectionMatrix().MultiplyPoint(Engine::Vec3{1, 0, 5});
    EXPECT_NEAR(mirrored.x, -unmirrored.x, 1e-5f);
    EXPECT_FALSE(normal->ActiveSelf());
    EXPECT_TRUE(flipped->ActiveSelf());
    EXPECT_FLOAT_EQ(sign->transform().LocalScale().x, -2);

    CameraMirrorController::FlipMirrorCameraInVertically();
    EXPECT_EQ(Engine::Store::GetInt(CameraMirrorController::CameraMirrorVerticalPrefs, -1), 0);
    EXPECT_FALSE(camera->HasCustomProjection());
    EXPECT_TRUE(normal->ActiveSelf());
    EXPECT_FLOAT_EQ(sign->transform().LocalScale().x, 2);
}

TEST_F(CameraMirrorTest, TheMirroredPictureFollowsTheLensAsItZoomsAfterTheFlip) {
    Start();
    // This camera has no CameraMirror, so it keeps giving the plain picture to compare with after
    // the flip.
    auto& plain = SceneObject::Create("Plain").AddComponent<Engine::Camera>();
    CameraMirrorController::FlipMirrorCameraInVertically();
    // A follow camera eases its field of view through a run, from a long lens on the menu to a wide one in flight.
    for (const float fieldOfView : {15.0f, 120.0f}) {
        SCOPED_TRACE(fieldOfView);
        // The lens changes after the flip, so a mirrored matrix computed once at the flip would
        // fail here; it has to follow the current field of view.
        camera->fieldOfView = plain.fieldOfView = fieldOfView;
        const Engine::Vec3 point{1, 0.5f, 5};
        const Engine::Vec3 seen = plain.ProjectionMatrix().MultiplyPoint(point);
        const Engine::Vec3 mirrored = camera->ProjectionMatrix().MultiplyPoint(point);
        EXPECT_NEAR(mirrored.x, -seen.x, 1e-5f);
        EXPECT_NEAR(mirrored.y, seen.y, 1e-5f);
    }
}

TEST_F(CameraMirrorTest, AReloadedSceneShowsTheStoredSettingAndDroppedObjectsLeaveTheEvent) {
    Engine::Store::SetInt(CameraMirrorController::CameraMirrorVerticalPrefs, 1);
    Start();
    EXPECT_TRUE(camera->HasCustomProjection());
    EXPECT_FLOAT_EQ(sign->transform().LocalScale().x, -2);
    // The three listeners are the CameraMirror, the enabler and the scaler. Destroying the view
    // takes its CameraMirror off the event at once, which leaves two.
    EXPECT_EQ(CameraMirrorController::CameraVerticallyMirrorEvent.Count(), 3u);
    Engine::DestroyNow(camera->object());
    EXPECT_EQ(CameraMirrorController::CameraVerticallyMirrorEvent.Count(), 2u);
}

}  // namespace
