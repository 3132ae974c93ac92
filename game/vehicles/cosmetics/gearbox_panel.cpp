/*
 * Moves a gear lever through its gate to match the speedometer. Frame updates start with gameplay;
 * each one picks a gear from the speed, restarts the move if the gear changed, advances the move
 * state and steps the handle. The lever travels in three legs: back to the neutral row, sideways
 * along it, then into the slot.
 */
#include "game/vehicles/cosmetics/gearbox_panel.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/hud/speedometer.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_ENUM(GearboxPanel::MoveState, moveVertical0, moveHorizontal1, moveVertical1);
ENGINE_TYPE(GearboxPanel, Engine::Component, FIELDS(gearsPos, gearsMaxSpeed, handle, lerpSpeed));

namespace {
constexpr float kArrived = 0.05f;  ///< Local units.
constexpr int kGateGears = 6;      ///< The gear sounds there are.
}  // namespace

void GearboxPanel::OnCreate() {
    // No real gear is -1, so the first working frame always shifts and plays a sound.
    currentGear = -1;
    if (auto* lever = handle.Get()) {
        const auto at = lever->LocalPosition();
        targetPos = {at.x, at.y};
        // The handle's placed height becomes the neutral row that each shift passes through.
        zeroPosY = at.y;
    }
    SetEnabled(false);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &GearboxPanel::HandleGameplayStart);
    }
}

void GearboxPanel::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &GearboxPanel::HandleGameplayStart);
    }
}

void GearboxPanel::HandleGameplayStart() {
    SetEnabled(true);
}

// Takes the first gear whose limit reaches the speed, so limits must ascend. With 20, 40, 60:
// speed 20 gives 0, 21 gives 1, and 75 stays in the last gear, 2.
int GearboxPanel::GetGearIndex(float speed) const {
    for (size_t i = 0; i < gearsMaxSpeed.size(); ++i) {
        if (gearsMaxSpeed[i] >= speed) {
            return static_cast<int>(i);
        }
    }
    return static_cast<int>(gearsMaxSpeed.size()) - 1;
}

void GearboxPanel::OnFrame() {
    if (gearsPos.empty() || gearsMaxSpeed.empty() || !handle) {
        return;  // A gate without gears has nothing to show.
    }
    const auto* speedometer = Speedometer::Instance();
    newGear = GetGearIndex(speedometer ? speedometer->currentSpeed : 0);
    if (newGear != currentGear) {
        ShiftTo(newGear);
    }
    ChooseTarget();
    MoveHandle();
}

void GearboxPanel::ShiftTo(int gear) {
    currentGear = gear;
    // A shift during a move also starts over from the neutral row, so the lever doesn't cut across
    // the gate.
    moveState = MoveState::moveVertical0;
    auto* sound = SfxManager::Instance();
    if (sound && gear < kGateGears) {
        sound->PlaySound(static_cast<SfxManager::ClipType>(static_cast<int>(SfxManager::ClipType::gear1) + gear));
    }
}

void GearboxPanel::ChooseTarget() {
    // There may be fewer slots than speed limits; the extra gears share the last slot.
    const size_t gear = std::min(static_cast<size_t>(currentGear), gearsPos.size() - 1);
    newTargetPos = gearsPos[gear];
    const auto at = handle->LocalPosition();
    switch (moveState) {
        case MoveState::moveVertical0:
            targetPos.y = zeroPosY;
            if (std::abs(at.y - zeroPosY) <= kArrived) {
                moveState = MoveState::moveHorizontal1;
            }
            break;
        case MoveState::moveHorizontal1:
            targetPos.x = newTargetPos.x;
            if (std::abs(at.x - newTargetPos.x) <= kArrived) {
                moveState = MoveState::moveVertical1;
            }
            break;
        case MoveState::moveVertical1:
            targetPos = newTargetPos;
            break;
    }
}

void GearboxPanel::MoveHandle() {
    const auto at = handle->LocalPosition();
    const Engine::Vec2 from{at.x, at.y};
    const Engine::Vec2 gap = targetPos - from;
    const float length = gap.Length();
    const float step = lerpSpeed * Engine::Time::Delta();
    // Constant speed, landing exactly when the gap fits in one step: a step of 0.04 covers 40
    // percent of a 0.1 gap. The length test also avoids dividing by zero.
    const Engine::Vec2 next = length <= step || length <= 0 ? targetPos : from + gap * (step / length);
    handle->SetLocalPosition({next.x, next.y, 0});
}
