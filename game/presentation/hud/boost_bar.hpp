#pragma once
// The boost gauge of the gameplay screen: the boost left as a fill and a needle, with warnings as it runs low.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Transform;
}  // namespace Engine

class AnimatedObject;

/// A warning that plays once as the boost left falls to its threshold.
struct BoostBarAnimation {
    float startOnBoostPercent = 0;  ///< 0..1.
    std::vector<Engine::Ref<AnimatedObject>> anims;
    std::vector<Engine::Ref<Engine::SceneObject>> enableWithAnim;
    std::vector<Engine::Ref<Engine::SceneObject>> disableWithAnim;
    bool wasStarted = false;
};

/// Shows how much boost the vehicle has left.
class BoostBar : public SceneSingleton<BoostBar> {
public:
    Engine::Ref<Engine::Image> barImage;
    Engine::Ref<Engine::Image> barImage2;
    Engine::Ref<Engine::Transform> indicatorParent;                 ///< The needle.
    Engine::Curve indicatorCurve = Engine::Curve::Linear(0, 0, 1, 180);  ///< Fill to degrees.
    std::vector<BoostBarAnimation> boostBarAnimations;

    /// The boost left, 0..1.
    void BarFillAmount(float fill);

protected:
    void OnCreate() override;
};
