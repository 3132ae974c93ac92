// What a full scene costs to draw: a thousand lit, shadowed objects and a HUD at 540×960. The figures are
// printed for the record; the test asserts only what does not depend on the machine.

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "engine/render/gl.hpp"
#include "engine/render/render_world.hpp"
#include "engine/text/font.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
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

    static void BuildWorld() {
        RenderSettings::SetFog(true);
        RenderSettings::SetFogEnd(250);
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({50, 30, 0});
        sun.AddComponent<Light>();
        std::vector<Material*> palette;
        static std::vector<std::unique_ptr<Material>> materials;
        for (const Color c : {Color(0.9f, 0.3f, 0.2f), Color(0.2f, 0.6f, 0.9f), Color(0.95f, 0.8f, 0.2f),
                              Color(0.3f, 0.8f, 0.4f), Color(0.8f, 0.8f, 0.85f)}) {
            materials.push_back(std::make_unique<Material>());
            materials.back()->SetMainColor(c);
            palette.push_back(materials.back().get());
        }
        auto& ground = SceneObject::Create("Ground");
        ground.transform().SetPosition({0, -0.5f, 60});
        auto& groundRenderer = ground.AddComponent<MeshRenderer>();
        groundRenderer.shape.plane = Vec2{200, 200};
        groundRenderer.SetSharedMaterial(palette[3]);
        for (int i = 0; i < 1000; ++i) {
            auto& object = SceneObject::Create("Prop");
            object.transform().SetPosition({static_cast<float>(i % 25) * 3 - 36, 0.5f, static_cast<float>(i / 25) * 3});
            object.transform().SetEulerAngles({0, static_cast<float>(i * 37 % 360), 0});
            auto& renderer = object.AddComponent<MeshRenderer>();
            switch (i % 4) {
                case 0:
                    renderer.shape.box = Vec3{1, 1, 1};
                    break;
                case 1:
                    renderer.shape.sphere = 1.0f;
                    break;
                case 2:
                    renderer.shape.cylinder = Vec2{1, 1};
                    break;
                default:
                    renderer.shape.wedge = Vec3{1, 1, 1.5f};
                    break;
            }
            renderer.SetSharedMaterial(palette[i % palette.size()]);
        }
        auto& camera = SceneObject::Create("Camera");
        camera.SetTag("MainCamera");
        camera.transform().SetPosition({0, 12, -18});
        camera.transform().SetEulerAngles({25, 0, 0});
        camera.AddComponent<Camera>().farClip = 300;
    }

    static void BuildHud() {
        auto& root = SceneObject::Create("Hud");
        root.AddComponent<RectTransform>();
        root.AddComponent<Canvas>();
        root.AddComponent<CanvasScaler>();
        for (int i = 0; i < 12; ++i) {
            auto& panel = SceneObject::Create("Panel", &root);
            auto& rect = panel.AddComponent<RectTransform>();
            rect.anchorMin = rect.anchorMax = {0.5f, 1};
            rect.anchoredPosition = {0, -100.0f - 140.0f * i};
            rect.sizeDelta = {900, 120};
            panel.AddComponent<Image>().color = {0, 0, 0, 0.4f};
            auto& label = SceneObject::Create("Label", &panel);
            label.AddComponent<RectTransform>().Stretch();
            auto& text = label.AddComponent<Text>();
            text.fontSize = 60;
            text.alignment = TextAnchor::MiddleCenter;
            text.SetText("Coins 12,345");
        }
    }
};

TEST_F(SceneCostTest, ThousandShadowedObjectsWithHudDrawInFewBatches) {
    StartWithScene("Cost", [] {
        BuildWorld();
        BuildHud();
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

}  // namespace
}  // namespace Engine::Testing
