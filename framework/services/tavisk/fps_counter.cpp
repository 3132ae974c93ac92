#include "framework/services/tavisk/fps_counter.hpp"

#include <string>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

ENGINE_TYPE(Vantorel::TaviskSdk::FPSCounter, Engine::Component, FIELDS(fps, timeSinceUpdate, averageFps, x, y));

namespace Vantorel::TaviskSdk {
namespace {

const Engine::Color kBoxColor{0.1f, 0.12f, 0.18f, 0.75f};
const Engine::Color kInkColor{1, 1, 1, 1};
constexpr int kLargestFontSize = 96;  ///< Canvas units; the label shrinks to fit the box.

}  // namespace

void FPSCounter::SetPosition(float px, float py) {
    x = px;
    y = py;
    PlaceBox();
}

void FPSCounter::OnCreate() {
    BuildBox();
    PlaceBox();
}

void FPSCounter::OnFrame() {
    const int shown = fps;
    Count();
    if (fps != shown && label_) {
        label_->SetText(std::to_string(fps));
    }
}

void FPSCounter::Count() {
    const float unscaled = Engine::Time::UnscaledDelta();
    if (unscaled > 0) {  // A frame that took no time says nothing about the rate.
        averageFps = averageFps * ExpSmoothingFactor + (1 - ExpSmoothingFactor) / unscaled;
    }
    if (timeSinceUpdate < RefreshFrequency) {
        timeSinceUpdate += Engine::Time::Delta();
    } else {
        fps = Engine::Math::RoundToInt(averageFps);
        timeSinceUpdate = 0;
    }
}

/// The counter's own canvas, with a button that answers no tap and a label that shrinks to fit it.
void FPSCounter::BuildBox() {
    auto& root = object();
    if (!root.GetComponent<Engine::Canvas>()) {
        root.AddComponent<Engine::Canvas>().sortingOrder = SortingOrder;
        root.AddComponent<Engine::CanvasScaler>();
    }
    auto& boxObject = Engine::SceneObject::Create("FPSBox", &root);
    auto& box = boxObject.AddComponent<Engine::RectTransform>();
    box.sizeDelta = {};
    boxObject.AddComponent<Engine::Image>().color = kBoxColor;
    boxObject.AddComponent<Engine::Button>();
    box_ = &box;

    auto& labelObject = Engine::SceneObject::Create("FPSLabel", &boxObject);
    labelObject.AddComponent<Engine::RectTransform>().Stretch();
    auto& label = labelObject.AddComponent<Engine::Text>();
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.fontStyle = Engine::FontStyle::Bold;
    label.color = kInkColor;
    label.fontSize = kLargestFontSize;
    label.resizeTextForBestFit = true;
    label.resizeTextMaxSize = kLargestFontSize;
    label.raycastTarget = false;
    label.SetText(std::to_string(fps));
    label_ = &label;
}

/// The box's corners follow the fractions; the screen's y runs up, the position's down from the top.
void FPSCounter::PlaceBox() {
    if (!box_) {
        return;
    }
    box_->anchorMin = {x, 1 - y - BoxHeight};
    box_->anchorMax = {x + BoxWidth, 1 - y};
    box_->anchoredPosition = {};
}

}  // namespace Vantorel::TaviskSdk
