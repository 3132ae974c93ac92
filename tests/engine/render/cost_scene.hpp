/*
 * Two independent builders fill the scene that is current when they are called, one with the 3D
 * world and the other with the interface over it. Neither draws a frame or returns a handle, so
 * the caller runs the frames. Positions, turns, shapes and colours follow from loop indices alone,
 * so every build lays out the same work and measurements stay comparable.
 */
#pragma once
// A full scene for measuring what drawing costs: a thousand lit, shadowed objects of four shapes in five
// materials, fog, a sun, a camera, and a HUD of twelve panels with text. Used by a test and by the bench.

#include <memory>
#include <vector>

#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"

namespace Engine::Testing {

inline void BuildCostWorld() {
    RenderSettings::SetFog(true);
    RenderSettings::SetFogEnd(250);
    auto& sun = SceneObject::Create("Sun");
    sun.transform().SetEulerAngles({50, 30, 0});
    sun.AddComponent<Light>();
    std::vector<Material*> palette;
    // Static because the renderers are given bare pointers and must find the materials after this
    // function returns. Each call appends five more and frees none; growth moves only the owning
    // pointers, so addresses already in the palette stay valid.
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
        // Rows of 25, 3 apart: x runs from -36 to 36 and z from 0 to 117. Object 27 is in column 2
        // of row 1, at x = -30, z = 3.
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
        // Four shapes against five materials share no factor, so all 20 pairings occur, 50 objects
        // each.
        renderer.SetSharedMaterial(palette[i % palette.size()]);
    }
    auto& camera = SceneObject::Create("Camera");
    camera.SetTag("MainCamera");
    camera.transform().SetPosition({0, 12, -18});
    camera.transform().SetEulerAngles({25, 0, 0});
    // Beyond the fog's end at 250, so distant things fade out before they are clipped.
    camera.AddComponent<Camera>().farClip = 300;
}

inline void BuildCostHud() {
    auto& root = SceneObject::Create("Hud");
    root.AddComponent<RectTransform>();
    root.AddComponent<Canvas>();
    root.AddComponent<CanvasScaler>();
    for (int i = 0; i < 12; ++i) {
        auto& panel = SceneObject::Create("Panel", &root);
        auto& rect = panel.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = {0.5f, 1};
        // Measured down from the top centre: -100 for the first panel, -1640 for the last. Steps
        // of 140 leave 20 between panels 120 high.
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

}  // namespace Engine::Testing
