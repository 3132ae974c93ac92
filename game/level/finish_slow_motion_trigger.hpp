#pragma once
// The last stretch before a finish target, seen in slow motion.

#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
}  // namespace Engine

/// A zone in front of a finish target: while the vehicle is inside, time runs at a fifth and the camera comes close,
/// so the player watches the car reach the finish. Once the finish is hit, time eases back and the zone is spent.
class FinishSlowMotionTrigger : public Engine::Component {
public:
    bool finishedLevel = false;  ///< A finish target has been hit in this scene.
    bool slowMoEnabled = false;  ///< Slow motion is being entered or held.

    void EnableSlowMotion();
    void DisableSlowMotion();
    /// A finish target was hit.
    void OnFinishTrigger();

protected:
    void OnStart() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

private:
    Engine::Routine EnableSloMoCor();
    Engine::Routine DisableSloMoCor();
};
