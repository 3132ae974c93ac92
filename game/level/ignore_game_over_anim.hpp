#pragma once
// A sign on the 2D tracks that shows while the car is inside a zone that suspends its game-over checks.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

class AnimatedObject;

/// Plays its tweens forward while the car is in a suspending zone (backward as it leaves), and once forward when
/// a suspended game-over check fires.
class IgnoreGameOverAnim : public Engine::Component {
public:
    bool animOnEnterIgnoreGameOverVelocity = false;
    bool animOnEnterIgnoreGameOverUpsideDown = false;
    bool animOnTryGameOverVelocity = false;
    bool animOnTryGameOverUpsideDown = false;
    std::vector<Engine::Ref<AnimatedObject>> anims;
    bool animState = false;  ///< Last shown forward.

    void DoAnim(bool state, bool loop);
    void IgnoreGameOverVelocity(bool entered);
    void IgnoreGameOverUpsideDown(bool entered);
    void TriggeredGameOverVelocity();
    void TriggeredGameOverUpsideDown();

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
