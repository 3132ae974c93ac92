#pragma once
// A floating "+N" label that rises and fades out on real time.

#include <string>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class Outline;
class RectTransform;
class Text;
}  // namespace Engine

/// The little label that pops up over a counter or a hit with the coins just earned, and floats away.
class HitPointAnim : public Engine::Component {
public:
    float speed = 4;           ///< Fade factor lost a real second.
    float translateSpeed = 5;  ///< Units a frame it rises, times the factor + 0.33.
    Engine::Ref<Engine::RectTransform> trans;
    Engine::Ref<Engine::Text> txt;
    Engine::Ref<Engine::Image> img;
    Engine::Ref<Engine::Outline> outline;
    Engine::Color c0;
    Engine::Color c1;
    Engine::Color cb0;
    Engine::Color cb1;
    bool awaked = false;
    float factor = 0;
    Engine::Color colorTmp;

    /// At the anchored position (x, y).
    void Show(float x, float y);
    /// With the text; at the world point (x, y, 0) when `useTransformPosition`.
    void Show(float x, float y, std::string txtVal, bool useTransformPosition, bool forceLocalPosZToMinusOne);
    void Show(Engine::Vec2 pos) { Show(pos.x, pos.y); }
    void Show(Engine::Vec2 pos, std::string txtVal, bool useTransformPosition, bool forceLocalPosZToMinusOne) {
        Show(pos.x, pos.y, std::move(txtVal), useTransformPosition, forceLocalPosZToMinusOne);
    }
    std::string text;  ///< The text last shown, also without a text component.

protected:
    void OnFrame() override;

private:
    void SetUp();
    void Restart();
    void PlaceAtWorld(Engine::Vec3 world);
    void ApplyColours(float f);
};
