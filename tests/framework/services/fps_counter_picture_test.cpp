// The frame-rate counter on a drawn frame: its box stands over the game where its fractions put it.

#include <gtest/gtest.h>

#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "framework/services/tavisk/fps_counter.hpp"
#include "tests/engine/render/picture_test.hpp"

namespace {

using Vantorel::TaviskSdk::FPSCounter;

class FPSCounterPictureTest : public Engine::Testing::PictureTest {};

TEST_F(FPSCounterPictureTest, TheBoxIsDrawnInItsCornerOverTheGame) {
    StartWithScene("Main", [this] {
        AddCamera();
        Engine::SceneObject::Create("fpsCounter").AddComponent<FPSCounter>();
    });
    RunFrames(3);
    // 64 by 64 pixels: the box holds x 51..63 and y 0..6 from the bottom; the rest is the camera's black.
    const Engine::Color32 inBox = Pixel(52, 1);
    EXPECT_GT(inBox.b, 20) << "the box's blue-grey";
    EXPECT_TRUE(Engine::Testing::Near(Pixel(32, 32), {0, 0, 0, 255}));
    EXPECT_TRUE(Engine::Testing::Near(Pixel(52, 10), {0, 0, 0, 255})) << "above the box";

    auto* counter = Engine::SceneObject::FindFirst<FPSCounter>(false);
    ASSERT_NE(counter, nullptr);
    counter->SetPosition(0, 0);
    RunFrames(1);
    EXPECT_GT(Pixel(1, 62).b, 20) << "moved to the top left corner";
    EXPECT_TRUE(Engine::Testing::Near(Pixel(52, 1), {0, 0, 0, 255}));
}

}  // namespace
