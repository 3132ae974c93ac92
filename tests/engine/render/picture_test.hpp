#pragma once
// A fixture that draws: a loop on the virtual clock, an off-screen GL context of 64×64 pixels, and helpers to
// build a scene and read pixels of the last frame.

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "tests/support/engine_test.hpp"

namespace Engine::Testing {

class PictureTest : public EngineTest {
protected:
    static constexpr int kSize = 64;

    void SetUp() override {
        EngineTest::SetUp();
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        ASSERT_TRUE(Graphics::Open({.width = kSize, .height = kSize})) << Graphics::Error();
        Screen::SetSize(kSize, kSize);
        Frame::SetDrawing(true);
        RenderSettings::Reset();
        RenderSettings::SetAmbientLight(Color::White());
    }

    void TearDown() override { EngineTest::TearDown(); }

    /// A camera at the origin looking along +z, clearing to black.
    Camera& AddCamera(const char* name = "Camera", Vec3 position = {}) {
        auto& object = SceneObject::Create(name);
        object.SetTag("MainCamera");
        object.transform().SetPosition(position);
        auto& camera = object.AddComponent<Camera>();
        camera.clearFlags = CameraClear::SolidColor;
        camera.backgroundColor = Color::Black();
        return camera;
    }

    /// An unlit box of `color` unless `lit`.
    MeshRenderer& AddBox(const char* name, Vec3 position, Color color, Vec3 size = Vec3::One(), bool lit = false) {
        auto& object = SceneObject::Create(name);
        object.transform().SetPosition(position);
        auto& renderer = object.AddComponent<MeshRenderer>();
        renderer.shape.box = size;
        auto& material = renderer.GetMaterial();
        if (!lit) {
            material.SetShader(Shader::Find("Unlit/Color"));
        }
        material.SetMainColor(color);
        return renderer;
    }

    /// A sun 60 degrees down towards +z that casts full shadows, a dim ambient light, and a white ground 400 m across
    /// just below the origin.
    void AddSunOverGround() {
        RenderSettings::SetAmbientLight({0.2f, 0.2f, 0.2f, 1});
        auto& sun = SceneObject::Create("Sun");
        sun.transform().SetEulerAngles({60, 0, 0});
        sun.AddComponent<Light>().shadowStrength = 1;
        AddBox("Ground", {0, -1, 0}, Color::White(), {400, 0.2f, 400}, true);
    }

    /// Two frames, the second of which draws the sun's shadow map whole where its box stands: a new size draws it
    /// whole, and so does the old size again.
    void DrawShadowMapWhole() {
        QualitySettings::SetShadowResolution(ShadowResolution::Medium);
        RunFrames(1);
        QualitySettings::SetShadowResolution(ShadowResolution::High);
        RunFrames(1);
    }

    /// The last frame's pixels, rows from the top.
    static std::vector<Color32> Picture() {
        int width = 0;
        int height = 0;
        return Graphics::ReadFrame(width, height);
    }

    Color32 Pixel(int x, int y) {
        int width = 0;
        int height = 0;
        const auto pixels = Graphics::ReadFrame(width, height);
        // Rows come from the top; tests count from the bottom as screens do.
        return pixels.at(static_cast<size_t>(height - 1 - y) * width + x);
    }
    Color32 Centre() { return Pixel(kSize / 2, kSize / 2); }
};

/// Channels within `tolerance` of each other.
inline ::testing::AssertionResult Near(Color32 actual, Color32 expected, int tolerance = 8) {
    if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
        std::abs(actual.b - expected.b) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "pixel (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
                                         << ") is not near (" << int(expected.r) << ", " << int(expected.g) << ", "
                                         << int(expected.b) << ")";
}

}  // namespace Engine::Testing
