#pragma once
// The first tap of a run that launches the vehicle like a slingshot.

#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

class RearWheelDrive;

/// On levels that start with a launch: the first tap after the run begins shoots the vehicle forward, once.
class StartBoostForce : public Engine::Component {
public:
    int power = 100;  ///< Launch strength; the vehicle leaves at power × 0.15 m/s.

    /// The scene's launcher, found on first use.
    static StartBoostForce* Instance();
    void DoBoost();

protected:
    void OnCreate() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void HandleSelectedCar(const NewCarCounterManager::CarSettings& settings);
    void HandleGameplayStart();

    static inline Engine::Ref<StartBoostForce> instance_;
    Engine::Ref<RearWheelDrive> rwd;
    bool boostEnabled = false;
    bool pointerDown = false;
};
