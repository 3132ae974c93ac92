// What a full scene costs to draw: a thousand lit, shadowed objects and a HUD at 540×960. The figures are
// printed for the record; the test asserts only what does not depend on the machine.

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "engine/render/gl.hpp"
#include "engine/render/render_world.hpp"
#include "engine/text/font.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "tests/engine/render/cost_scene.hpp"
#include "tests/engine/render/picture_test.hpp"

namespace Engine::Testing {
namespace {

class SceneCostTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(Graphics::Open({.width = 540, .height = 960})) << Graphics::Error();
        Screen::SetSize(540, 960);
        Frame::SetDrawing(true);
    }
};

TEST_F(SceneCostTest, ThousandShadowedObjectsWithHudDrawInFewBatches) {
    StartWithScene("Cost", [] {
        BuildCostWorld();
        BuildCostHud();
    });
    RunFrames(5);
    glFinish();
    constexpr int kFrames = 120;
    // Milliseconds a frame, with `move` run before each.
    auto measure = [&](auto move) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kFrames; ++i) {
            move(i);
            RunFrames(1);
            glFinish();
        }
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / kFrames;
    };
    const double still = measure([](int) {});
    std::printf("scene_frame %.2f ms\nscene_fps %.1f\ndraw_calls %d\ntriangles %d\n", still, 1000.0 / still,
                RenderWorld::DrawCalls(), RenderWorld::Triangles());
    // A camera that follows something redraws the sun's shadow map every frame.
    Transform& camera = Camera::Main()->transform();
    const double moving = measure([&](int i) { camera.SetPosition({0, 12, -18.0f + 0.05f * static_cast<float>(i)}); });
    std::printf("scene_frame_moving_camera %.2f ms\nscene_fps_moving_camera %.1f\n", moving, 1000.0 / moving);
    if (const char* shot = std::getenv("VANTOREL_SHOT")) {
        Graphics::SaveFramePng(shot);  // To look at the scene.
    }
    // Batching: the world draws in a handful of calls however many objects share a mesh and a material.
    EXPECT_LT(RenderWorld::DrawCalls(), 60);
    EXPECT_GT(RenderWorld::Triangles(), 1000 * 12);
}

/// The memory the process holds now, in MB.
double ResidentMb() {
    std::ifstream in("/proc/self/status");
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stod(line.substr(6)) / 1024.0;
        }
    }
    return 0;
}

// Nothing reads the picture here, as nothing does in a game without a display: each frame must still be finished,
// or the rasteriser keeps every frame's work and buffers until the end.
TEST_F(SceneCostTest, FramesThatNobodyReadsAreFinishedAndLetGo) {
#if defined(__SANITIZE_ADDRESS__) || (defined(__has_feature) && __has_feature(address_sanitizer))
    // The address sanitizer holds what is freed back from reuse for a while, so what the process holds grows
    // with every block freed, whether or not the rasteriser lets its frames go.
    GTEST_SKIP() << "resident memory says nothing of frames let go under the address sanitizer";
#endif
    StartWithScene("Cost", [] {
        BuildCostWorld();
        BuildCostHud();
    });
    RunFrames(30);
    const double before = ResidentMb();
    RunFrames(300);
    EXPECT_LT(ResidentMb() - before, 16.0);
}

}  // namespace
}  // namespace Engine::Testing
