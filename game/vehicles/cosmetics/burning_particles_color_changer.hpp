#pragma once
// A scene's own look and sound for the vehicle's burning.

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

class RearWheelDrive;

/// Restyles the burning effect of whichever vehicle the player drives in this scene: another flame colour and
/// another sound, or none.
class BurningParticlesColorChanger : public Engine::Component {
public:
    bool disableBurningSound = false;
    bool useNewBurningSound = false;
    SfxManager::ClipType newBurningClip = SfxManager::ClipType::engineLoopMedium;
    Engine::Color newStartColor{1, 1, 1, 1};
    Engine::Ref<RearWheelDrive> rwd;

    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void ReplaceBurningSound(RearWheelDrive& car);
};
