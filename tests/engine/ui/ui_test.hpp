#pragma once
// A fixture with a portrait screen of 540×960 pixels, a canvas scaled from 1080×1920 (half a pixel a unit) and
// a pointer dispatcher; no picture unless a test opens one.

#include <gtest/gtest.h>

#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "tests/support/engine_test.hpp"

namespace Engine::Testing {

class UiTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Input::Reset();
        Screen::SetSize(540, 960);
    }

    /// Starts a scene with a canvas and a dispatcher, then runs `build` inside it.
    void StartCanvas(std::function<void()> build = {}) {
        StartWithScene("Ui", [this, build] {
            auto& root = SceneObject::Create("Canvas");
            root.AddComponent<RectTransform>();
            canvas = &root.AddComponent<Canvas>();
            root.AddComponent<CanvasScaler>();
            auto& events = SceneObject::Create("Events");
            events.AddComponent<EventSystem>();
            events.AddComponent<StandaloneInputModule>();
            if (build) {
                build();
            }
        });
        RunFrames(1);
    }

    /// A box under `parent` (the canvas when null), anchored at `anchor` with its pivot in the middle.
    RectTransform& Box(const char* name, Vec2 anchor, Vec2 position, Vec2 size, SceneObject* parent = nullptr) {
        auto& object = SceneObject::Create(name, parent ? parent : &canvas->object());
        auto& rect = object.AddComponent<RectTransform>();
        rect.anchorMin = rect.anchorMax = anchor;
        rect.anchoredPosition = position;
        rect.sizeDelta = size;
        return rect;
    }

    /// Press and release at a screen pixel, a frame each.
    void Tap(Vec2 pixels) {
        Input::PointerDown(pixels);
        Input::PointerUp();
        RunFrames(2);
    }

    Canvas* canvas = nullptr;
};

}  // namespace Engine::Testing
