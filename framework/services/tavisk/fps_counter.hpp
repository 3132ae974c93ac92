#pragma once
// The frame rate that the facade can show over the game, for testers.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class RectTransform;
class Text;
}  // namespace Engine

namespace Vantorel::TaviskSdk {

/// A small box over everything else that reads the game's frame rate: smoothed over the last frames and written
/// again every 0.4 s of game time, so it holds still while the game is paused. Tapping it does nothing.
class FPSCounter : public Engine::Component {
public:
    static constexpr float ExpSmoothingFactor = 0.9f;  ///< Share of the average kept each frame.
    static constexpr float RefreshFrequency = 0.4f;    ///< Seconds of game time between two shown numbers.
    static constexpr float BoxWidth = 0.2f;            ///< Of the screen's width.
    static constexpr float BoxHeight = 0.1f;           ///< Of the screen's height.
    static constexpr int SortingOrder = 31000;         ///< Above the game's canvases.

    int fps = 0;                ///< The number shown.
    float timeSinceUpdate = 0;  ///< Game seconds since the shown number changed.
    float averageFps = 1;       ///< Frames a second, smoothed; real time.
    float x = 0.8f;             ///< The box's left edge, a fraction of the screen's width from the left.
    float y = 0.9f;             ///< The box's top edge, a fraction of the screen's height from the top.

    void SetPosition(float px, float py);

    /// The drawn box and its label, once created.
    Engine::RectTransform* Box() const { return box_.Get(); }
    Engine::Text* Label() const { return label_.Get(); }

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void BuildBox();
    void Count();
    void PlaceBox();

    Engine::Ref<Engine::RectTransform> box_;
    Engine::Ref<Engine::Text> label_;
};

}  // namespace Vantorel::TaviskSdk
