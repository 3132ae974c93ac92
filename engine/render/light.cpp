/*
 * Keeps one list of enabled lights: each light appends itself when enabled and erases itself when
 * disabled, which preserves the others' order.
 */
#include "engine/render/light.hpp"

#include <algorithm>

#include "engine/core/type.hpp"

namespace Engine {

ENGINE_ENUM(LightType, Directional, Point);
ENGINE_ENUM(LightShadows, None, Hard, Soft);
ENGINE_TYPE(Light, Component, FIELDS(type, color, intensity, shadows, shadowStrength, range));

namespace {
std::vector<Light*>& Lights() {
    static std::vector<Light*> lights;
    return lights;
}
}  // namespace

const std::vector<Light*>& Light::All() {
    // The live list, not a copy: enabling or disabling a light while looping over it invalidates
    // the loop.
    return Lights();
}

void Light::OnEnable() {
    Lights().push_back(this);
}

void Light::OnDisable() {
    std::erase(Lights(), this);
}

}  // namespace Engine
