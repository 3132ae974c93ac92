#pragma once
// The steering wheel on the HUD.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class Transform;
}
class AnimatedObject;
class GuiRectAnim;
class RearWheelDrive;

/// A steering wheel on the HUD that turns with the player's in-air rotation input, slides in at the start or the
/// take-off and goes at the first hit. It shows only for vehicles that rotate by input, unless forced.
class SteeringWheel : public Engine::Component {
public:
    bool forceShow = false;
    bool showOnJump = false;  ///< Slides in at the take-off rather than at the start of the run.
    bool hideOnHit = false;   ///< Slides out at the first hit rather than vanishing.
    bool dontDisableContent = false;
    Engine::Ref<Engine::SceneObject> content;
    Engine::Ref<Engine::Transform> rotTrans;  ///< The wheel.
    float minMaxRot = 90;                     ///< Degrees either way.
    bool useRotTrans2 = false;
    Engine::Ref<Engine::Transform> rotTrans2;
    float rotTrans2Multiplier = 0;
    Engine::Ref<AnimatedObject> hitLoopAnim;
    Engine::Vec3 targetRot;  ///< Euler degrees; z is replaced by the wheel angle.
    Engine::Ref<RearWheelDrive> rearWheelDrive;
    std::vector<Engine::Ref<GuiRectAnim>> guiAnims;

    void CarSelected(const NewCarCounterManager::CarSettings& carSettings);
    void Show();
    void Hide();
    void Disable();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Unsubscribe();
    void TurnWheel(const RearWheelDrive& car);
};
