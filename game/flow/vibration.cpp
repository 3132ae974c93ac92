/*
 * Plays haptic pulses and runs the switch that allows them. The three strengths go through
 * `Pulse`, which checks the player's choice and then a spacing time shared by them. The choice is
 * held twice: `vibrationEnabled` in memory, which `Pulse` reads, and a stored value, which
 * `OnStart` copies into memory and a toggle writes back.
 */
#include "game/flow/vibration.hpp"

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/player_prefs_value.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(VibrationController, Engine::Component,
            FIELDS(vibrateOnChangeState, vibrationOnObjs, vibrationOffObjs, vibrationButtonParent),
            METHODS(ChangeVibrationEnabled, UpdateButton));

namespace {

PlayerPrefsValue& StoredVibration() {
    static PlayerPrefsValue stored("vibrationEnabled", 1);
    return stored;
}

void Pulse(Engine::HapticStrength strength, bool force) {
    if (!VibrationController::vibrationEnabled) {
        return;
    }
    const auto now = static_cast<float>(Engine::Time::GameTime());
    // `force` passes the spacing but not the player's switch. After a pulse at 10.0 s, unforced
    // ones of whatever strength are skipped until 10.15 s.
    if (!force && now < Vibration::allowNextSlightVibeTime) {
        return;
    }
    Vibration::allowNextSlightVibeTime = now + Vibration::maxVibrationInterval;
    Engine::Device::Vibrate(strength);
}

}  // namespace

void Vibration::PlayLightVibe(bool force) {
    Pulse(Engine::HapticStrength::Light, force);
}
void Vibration::PlayMediumVibe(bool force) {
    Pulse(Engine::HapticStrength::Medium, force);
}
void Vibration::PlayHeavyVibe(bool force) {
    Pulse(Engine::HapticStrength::Heavy, force);
}
bool Vibration::HaveHapticVibration() {
    return Engine::Device::HasHaptics();
}

bool VibrationController::VibrationEnabled() {
    // A stored value other than 1 reads as off.
    return StoredVibration().ValueInt() == 1;
}

void VibrationController::SetVibrationEnabled(bool enabled) {
    // Writes the store only; the caller sets `vibrationEnabled` itself.
    StoredVibration().SetInt(enabled ? 1 : 0);
    Engine::Store::Flush();
}

void VibrationController::OnStart() {
    vibrationEnabled = VibrationEnabled();
    UpdateButton();
}

void VibrationController::ChangeVibrationEnabled() {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlayButtonDownSound();
    }
    vibrationEnabled = !vibrationEnabled;
    UpdateButton();
    SetVibrationEnabled(vibrationEnabled);
    // Checked after the flip, so the pulse comes only when switching on, and `Pulse` already sees
    // the new value.
    if (vibrateOnChangeState && vibrationEnabled) {
        Vibration::PlayHeavyVibe(false);
    }
}

void VibrationController::UpdateButton() {
    for (const auto& object : vibrationOnObjs) {
        if (object) {
            object->SetActive(vibrationEnabled);
        }
    }
    for (const auto& object : vibrationOffObjs) {
        if (object) {
            object->SetActive(!vibrationEnabled);
        }
    }
}
