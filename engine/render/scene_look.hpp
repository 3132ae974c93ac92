#pragma once
// The world's look as a scene file writes it: sky, fog and ambient light, applied while the object is active.

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

/// Sets the sky gradient, the fog and the ambient light of the world when enabled, and puts the defaults back
/// when disabled, so that a level carries its own weather.
class SceneLook : public Component {
public:
    Color skyTop{0.33f, 0.55f, 0.92f, 1};
    Color skyHorizon{0.78f, 0.87f, 0.97f, 1};
    Color skyBottom{0.55f, 0.58f, 0.62f, 1};
    bool fog = true;
    Color fogColor{0.78f, 0.87f, 0.97f, 1};
    float fogStart = 60.0f;  ///< Metres from the camera.
    float fogEnd = 260.0f;   ///< Metres from the camera.
    Color ambientLight{0.4f, 0.42f, 0.48f, 1};

    /// Writes the fields into the world's settings; call after changing them at run time.
    void Apply() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace Engine
