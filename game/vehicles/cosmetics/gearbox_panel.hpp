#pragma once
// The gear lever on the HUD.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Transform;
}

/// An H-gate gear lever on the HUD whose handle follows the car's speed: at each change it goes back to the
/// neutral line, across, and up or down into the new gear, with a gear sound.
class GearboxPanel : public Engine::Component {
public:
    enum class MoveState { moveVertical0 = 0, moveHorizontal1 = 1, moveVertical1 = 2 };

    std::vector<Engine::Vec2> gearsPos;   ///< Local position of the handle in each gear.
    std::vector<float> gearsMaxSpeed;     ///< Highest speed of each gear, ascending, in the speedometer's unit.
    Engine::Ref<Engine::Transform> handle;
    float lerpSpeed = 8;  ///< Local units a second.
    Engine::Vec2 targetPos;
    Engine::Vec2 newTargetPos;
    float zeroPosY = 0;  ///< The neutral line: the handle's y when created.
    int currentGear = -1;  ///< -1: none yet.
    int newGear = 0;
    MoveState moveState = MoveState::moveVertical0;

    /// The first gear whose top speed is not below `speed`; the last one above them all.
    int GetGearIndex(float speed) const;
    void HandleGameplayStart();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ShiftTo(int gear);
    void ChooseTarget();
    void MoveHandle();
};
