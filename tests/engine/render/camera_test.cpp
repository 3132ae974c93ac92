// Conversions between the world, the viewport and the screen; the sky behind everything.

#include <functional>
#include <utility>

#include "engine/render/render_world.hpp"
#include "tests/engine/render/picture_test.hpp"

namespace Engine::Testing {
namespace {

class CameraMathTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetSize(540, 960);
    }
};

::testing::AssertionResult Close(Vec3 a, Vec3 b, float e = 1e-3f) {
    if ((a - b).Length() <= e) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                         << ", " << b.z << ")";
}

TEST_F(CameraMathTest, PointsRoundTripBetweenWorldViewportAndScreen) {
    Camera* perspective = nullptr;
    Camera* flat = nullptr;
    StartWithScene("Cameras", [&] {
        auto& a = SceneObject::Create("Perspective");
        a.transform().SetPosition({1, 2, -3});
        a.transform().SetEulerAngles({20, 30, 0});
        perspective = &a.AddComponent<Camera>();
        auto& b = SceneObject::Create("Flat");
        flat = &b.AddComponent<Camera>();
        flat->orthographic = true;
        flat->orthographicSize = 10;
        flat->rect = {0.5f, 0, 0.5f, 1};  // The right half of the screen.
    });
    for (Camera* camera : {perspective, flat}) {
        for (const Vec3 world : {Vec3(1, 2, 10), Vec3(-4, 0.5f, 30), Vec3(3, -2, 7)}) {
            const Vec3 screen = camera->WorldToScreenPoint(world);
            EXPECT_TRUE(Close(camera->ScreenToWorldPoint(screen), world, 2e-3f)) << camera->object().Name();
            const Vec3 viewport = camera->WorldToViewportPoint(world);
            EXPECT_TRUE(Close(camera->ViewportToWorldPoint(viewport), world, 2e-3f));
            const Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
            const float along = Vec3::Dot(world - ray.origin, ray.direction);
            EXPECT_TRUE(Close(ray.GetPoint(along), world, 2e-3f));
        }
    }
    // The centre of the view is straight ahead; the flat camera's centre is the right half's middle.
    EXPECT_TRUE(Close(
        perspective->WorldToViewportPoint(perspective->transform().Position() + perspective->transform().Forward() * 5),
        {0.5f, 0.5f, 5}));
    const Vec3 centre = flat->WorldToScreenPoint({0, 0, 5});
    EXPECT_NEAR(centre.x, 405, 1e-2);
    EXPECT_NEAR(centre.y, 480, 1e-2);
    EXPECT_NEAR(flat->WorldToScreenPoint({0, 10, 5}).y, 960, 1e-2);  // Half the height seen is the size.
}

// A camera remembers its view between questions: after it, or what carries it, moved or turned, a point is seen
// from where it stands now, as a camera placed there afresh sees it.
TEST_F(CameraMathTest, APointIsSeenFromWhereTheCameraStandsAfterItOrWhatCarriesItMoved) {
    Camera* riding = nullptr;
    Camera* placed = nullptr;
    SceneObject* rig = nullptr;
    StartWithScene("Cameras", [&] {
        rig = &SceneObject::Create("Rig");
        auto& a = SceneObject::Create("Riding", rig);
        a.transform().SetLocalPosition({0, 2, -6});
        riding = &a.AddComponent<Camera>();
        placed = &SceneObject::Create("Placed").AddComponent<Camera>();
    });
    const Vec3 point{3, 1, 12};
    const std::pair<const char*, std::function<void()>> moves[] = {
        {"the rig moved", [&] { rig->transform().SetPosition({5, 0, 20}); }},
        {"the rig turned", [&] { rig->transform().SetEulerAngles({0, 40, 0}); }},
        {"the camera turned on the rig", [&] { riding->transform().SetLocalEulerAngles({15, 0, 0}); }},
        {"the camera moved on the rig", [&] { riding->transform().SetLocalPosition({1, 3, -8}); }},
    };
    riding->WorldToViewportPoint(point);
    for (const auto& [what, move] : moves) {
        move();
        placed->transform().SetPose(riding->transform().Position(), riding->transform().Rotation());
        EXPECT_TRUE(Close(riding->WorldToViewportPoint(point), placed->WorldToViewportPoint(point), 1e-5f)) << what;
    }
}

TEST_F(PictureTest, SkyIsAGradientFromHorizonToTop) {
    StartWithScene("Sky", [this] {
        Camera& camera = AddCamera();
        camera.clearFlags = CameraClear::Skybox;
        camera.fieldOfView = 90;
        RenderSettings::SetSky(Color::Blue(), Color::White(), Color::Green());
    });
    RunFrames(1);
    const Color32 top = Pixel(kSize / 2, kSize - 1);
    const Color32 horizon = Pixel(kSize / 2, kSize / 2);
    const Color32 bottom = Pixel(kSize / 2, 0);
    EXPECT_GT(top.b, top.r + 40);
    EXPECT_GT(horizon.r, 230);
    EXPECT_GT(bottom.g, bottom.r + 40);
}

// A window asked for again at another size takes that size and keeps its context: a picture drawn after it covers
// the whole of it, as it did at the size it had.
TEST_F(PictureTest, AWindowOpenedAgainAtAnotherSizeTakesIt) {
    ASSERT_TRUE(Graphics::Open({.width = 2 * kSize, .height = kSize}));
    EXPECT_EQ(Graphics::Width(), 2 * kSize);
    EXPECT_EQ(Graphics::Height(), kSize);
    Screen::SetSize(2 * kSize, kSize);
    StartWithScene("Wide", [this] { AddCamera().backgroundColor = Color::Red(); });
    RunFrames(1);
    int width = 0;
    int height = 0;
    const auto pixels = Graphics::ReadFrame(width, height);
    ASSERT_EQ(width, 2 * kSize);
    ASSERT_EQ(height, kSize);
    EXPECT_GT(pixels[static_cast<size_t>(height / 2) * width + width - 1].r, 230) << "the right edge is drawn";
    ASSERT_TRUE(Graphics::Open({.width = kSize, .height = kSize}));  // Back to the fixture's, for the next test.
    EXPECT_EQ(Graphics::Width(), kSize);
}

// The window is cleared to black once a frame unless its first camera covers it and clears it itself. Each case
// follows a frame that painted the whole window magenta, so that a clear left out where it was needed shows.
TEST_F(PictureTest, TheWindowIsClearedOnlyWhereItsFirstCameraLeavesPixelsUnwritten) {
    const Color32 magenta{255, 0, 255, 255};
    const Color32 black{0, 0, 0, 255};
    const Color32 red{255, 0, 0, 255};
    const Color32 sky{0, 255, 0, 255};
    const Color32 blue{0, 0, 255, 255};
    struct Case {
        const char* what;
        CameraClear clear;
        Rect rect;
        int clears;     ///< Of the whole window, in the second frame.
        Color32 left;   ///< At the left edge's middle.
        Color32 right;  ///< At the right edge's middle.
    };
    const Case cases[] = {
        {"a sky over the whole window", CameraClear::Skybox, {0, 0, 1, 1}, 0, sky, sky},
        {"a colour over the whole window", CameraClear::SolidColor, {0, 0, 1, 1}, 0, blue, blue},
        {"a sky over the left half", CameraClear::Skybox, {0, 0, 0.5f, 1}, 1, sky, black},
        {"a colour over the right half", CameraClear::SolidColor, {0.5f, 0, 0.5f, 1}, 1, black, blue},
        {"a sky a pixel short of the top", CameraClear::Skybox, {0, 0, 1, 1 - 1.0f / kSize}, 1, sky, sky},
        {"depth alone over the whole window", CameraClear::Depth, {0, 0, 1, 1}, 1, black, black},
        {"nothing cleared over the whole window", CameraClear::Nothing, {0, 0, 1, 1}, 1, black, black},
    };
    Camera* painter = nullptr;
    Camera* camera = nullptr;
    StartWithScene("Window", [&] {
        RenderSettings::SetSky(Color::Green(), Color::Green(), Color::Green());
        AddBox("Box", {0, 0, 5}, Color::Red());
        painter = &AddCamera("Painter");
        painter->backgroundColor = Color(1, 0, 1, 1);
        camera = &AddCamera("Camera");
        camera->backgroundColor = Color::Blue();
    });
    for (const Case& c : cases) {
        painter->SetEnabled(true);
        camera->SetEnabled(false);
        camera->clearFlags = c.clear;
        camera->rect = c.rect;
        RunFrames(1);
        ASSERT_TRUE(Near(Pixel(0, kSize / 2), magenta)) << c.what;
        painter->SetEnabled(false);
        camera->SetEnabled(true);
        RunFrames(1);
        EXPECT_EQ(RenderWorld::WindowClears(), c.clears) << c.what;
        EXPECT_TRUE(Near(Pixel(0, kSize / 2), c.left)) << c.what;
        EXPECT_TRUE(Near(Pixel(kSize - 1, kSize / 2), c.right)) << c.what;
        EXPECT_TRUE(Near(Pixel(kSize - 1, kSize - 1), c.rect.height < 1 ? black : c.right)) << c.what;
        if (c.clear != CameraClear::Nothing && c.rect.x == 0 && c.rect.width == 1) {
            EXPECT_TRUE(Near(Centre(), red)) << c.what;  // The camera's own depth clear let the box through.
        }
    }
}

}  // namespace
}  // namespace Engine::Testing
