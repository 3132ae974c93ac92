#pragma once
// The highlight of one multiplier slot.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

/// Lights its slot while the indicator stands on it, and shrinks away when the indicator moves on.
class UIRadarTarget : public Engine::Component {
public:
    Engine::Ref<Engine::Image> icon;
    Engine::Ref<Engine::Text> text;
    Engine::Vec3 scaleUp{1.2f, 1.2f, 1.2f};

    void State(bool activity);
};
