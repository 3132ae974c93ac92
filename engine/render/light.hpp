#pragma once
// Lights. The game uses one sun (a directional light that casts shadows); point lights only tint.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

enum class LightType { Directional, Point };
enum class LightShadows { None, Hard, Soft };

class Light : public Component {
public:
    LightType type = LightType::Directional;
    Color color = Color::White();
    float intensity = 1.0f;  ///< Multiplies the colour.
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.8f;  ///< 0 no darkening, 1 full.
    float range = 10.0f;          ///< Metres, point lights.

    /// The enabled lights, in the order they were enabled.
    static const std::vector<Light*>& All();

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
