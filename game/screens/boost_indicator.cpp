/*
 * Lights the boost indicator while the car has its flying boost or when the player presses after a
 * jump. It goes out once the boost is over and the minimum lit time has passed, and an event is
 * invoked either way.
 */
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/screens/upgrade_button.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

void BoostIndicator::OnFrame() {
    const RearWheelDrive* car = RearWheelDrive::instance.Get();
    if (!car) {
        return;
    }
    const bool imageOn = indicatorImage && indicatorImage->Enabled();
    const bool touched = Engine::Input::GetMouseButtonDown(0) && car->afterJump;
    // A press counts even when the indicator is already lit: it restarts the minimum time and
    // invokes `OnBoostEnabled` again.
    if ((car->addFlyingBoost && !imageOn) || touched) {
        SetIndicatorEnabled(true);
    } else if (!car->addFlyingBoost && imageOn && Engine::Time::GameTime() - enableTime > kMinLitSeconds) {
        SetIndicatorEnabled(false);
    }
}

void BoostIndicator::SetIndicatorEnabled(bool state) {
    if (indicatorImage) {
        indicatorImage->SetEnabled(state);
    }
    if (indicatorObject) {
        indicatorObject->SetActive(state);
    }
    if (state) {
        enableTime = static_cast<float>(Engine::Time::GameTime());
        OnBoostEnabled.Invoke();
    } else {
        OnBoostDisabled.Invoke();
    }
}
