/*
 * Switches one slot's icon on at full scale or off, driven by a flag passed in on each call.
 */
#include "game/economy/rewards/ui_radar_target.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

ENGINE_TYPE(UIRadarTarget, Engine::Component, FIELDS(icon, text, scaleUp));

namespace {
constexpr float kShrinkRate = 4;  ///< Scale units per real second.
}

void UIRadarTarget::State(bool activity) {
    if (!icon) {
        return;
    }
    auto& node = icon->transform();
    icon->object().SetActive(activity);
    if (activity) {
        node.SetLocalScale(scaleUp);
    } else {
        // One call is one step, so the scale reaches zero only over repeated calls with false; at
        // 0.02 s a step is 0.08 units.
        node.SetLocalScale(
            Engine::Vec3::MoveTowards(node.LocalScale(), {}, kShrinkRate * Engine::Time::UnscaledDelta()));
    }
}
