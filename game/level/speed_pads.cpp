/*
 * Changes the vehicle's speed once per track piece and animates the pads' arrows. SpeedPad does
 * the launch: the trigger switches its collider off, replaces the body's velocity and calls
 * Launched, where the two pad kinds react in their own way. Both prepare a plain and a lit
 * material through SetUpLooks before Light can change an arrow. SlowDownTrigger stands apart: it
 * takes speed from the roster's current car and can lower the static PowerIndicator::power, with a
 * share per trigger that is cached in statics.
 */
#include "game/level/speed_pads.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/screens/power_indicator.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(SpeedPad, Engine::Component, FIELDS(powerFactor, minVelocityMagnitude, defaultColor, highlightColor));
ENGINE_TYPE(BoostScript, SpeedPad, FIELDS(renderers1, renderers2, halos1, halos2, arrows, animSpeed));
ENGINE_TYPE(SpeedArrowsTrigger, SpeedPad, FIELDS(animStepInterval));
ENGINE_TYPE(SlowDownTrigger, Engine::Component,
            FIELDS(useVibrations, slowDownPercent, decreasePower, decreaseAutoCalculate, decreasePowerPercent),
            METHODS(SlowDown));

namespace {

constexpr float kPowerFloor = 0.1f;
// Slightly above the floor, so a power already clamped to 0.1 is not lowered again.
constexpr float kLowestPowerToLower = 0.105f;
constexpr float kMinPowerShare = 0.001f;
constexpr float kMaxPowerShare = 0.9f;

void ShowAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool shown) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(shown);
        }
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Speed pads

Engine::Vec3 SpeedPad::LaunchVelocity(Engine::Vec3 velocity, Engine::Vec3 forward, float powerFactor,
                                      float minVelocityMagnitude) {
    // Only the length of the incoming velocity counts; its direction is dropped and the vehicle
    // leaves along the pad. At 10 m/s a factor of 10 gives 100 m/s. At 0.2 m/s it gives 2 m/s,
    // which a minimum of 5 raises to 5. A vehicle at rest stays at rest, whatever the minimum.
    const float speed = velocity.Length();
    const Engine::Vec3 axis = forward.Normalized();
    Engine::Vec3 launch = axis * (speed * powerFactor);
    if (launch.Length() < minVelocityMagnitude && speed > 0) {
        // Along its own direction, and along the pad when the factor left nothing to rescale: a zero factor must not
        // stop the vehicle.
        const Engine::Vec3 direction = launch.Length() > 0 ? launch.Normalized() : axis;
        launch = direction * minVelocityMagnitude;
    }
    return launch;
}

void SpeedPad::OnTriggerEnter(Engine::Collider& other) {
    RearWheelDrive* vehicle = other.FindInParents<RearWheelDrive>();
    if (vehicle == nullptr || !vehicle->rigid) {
        return;  // Stays armed.
    }
    // Covers a pad entered before its own set-up has stored the collider.
    if (!collider_) {
        collider_ = GetComponent<Engine::Collider>();
    }
    if (collider_) {
        collider_->SetEnabled(false);  // A pad fires once.
    }
    Engine::Body& body = *vehicle->rigid;
    body.SetVelocity(LaunchVelocity(body.Velocity(), transform().Forward(), powerFactor, minVelocityMagnitude));
    Launched();
}

// The entries must not be null, as they are used unchecked. The first one supplies the plain
// material and the others are pointed at it, so a single colour change reaches every arrow. With
// an empty list no materials exist and Light does nothing.
void SpeedPad::SetUpLooks(const std::vector<Engine::Renderer*>& renderers) {
    for (Engine::Renderer* renderer : renderers) {
        if (!defaultMat_) {
            defaultMat_ = &renderer->GetMaterial();
        } else {
            renderer->SetSharedMaterial(defaultMat_.Get());
        }
    }
    if (!defaultMat_) {
        return;
    }
    defaultMat_->SetMainColor(defaultColor);
    // Copied after the plain colour is set and then recoloured, so the two looks differ in their
    // main colour alone.
    highlightMat_ = std::make_shared<Engine::Material>(*defaultMat_);
    highlightMat_->SetMainColor(highlightColor);
}

void SpeedPad::Light(Engine::Renderer& renderer, bool lit) const {
    // Both materials are made in the same call, so testing the plain one covers the lit one as
    // well.
    if (defaultMat_) {
        renderer.SetSharedMaterial(lit ? highlightMat_.get() : defaultMat_.Get());
    }
}

void BoostScript::OnCreate() {
    collider_ = GetComponent<Engine::Collider>();
    std::vector<Engine::Renderer*> all;
    // Both rows go into one list and so share one pair of materials. This has to happen before the
    // routines start, since they change the arrows' looks.
    for (const auto* row : {&renderers1, &renderers2}) {
        for (const auto& renderer : *row) {
            if (renderer) {
                all.push_back(renderer.Get());
            }
        }
    }
    SetUpLooks(all);
    StartRoutine(AnimCoro(renderers1, halos1));
    StartRoutine(AnimCoro(renderers2, halos2));
}

// The lists are taken by value because the routine outlives the call that starts it; later edits
// to the component's lists do not reach it. One cycle is a dark step, one step per arrow and an
// extra step with the row full: three arrows at animSpeed 1 take 5 × 0.3 = 1.5 game seconds. A
// larger animSpeed makes the row slower, and it is read once, at the start.
Engine::Routine BoostScript::AnimCoro(std::vector<Engine::Ref<Engine::MeshRenderer>> renderers,
                                      std::vector<Engine::Ref<Engine::SceneObject>> halos) {
    const float step = animSpeed * kStepSeconds;
    while (true) {
        for (const auto& renderer : renderers) {
            if (renderer) {
                Light(*renderer, false);
            }
        }
        ShowAll(halos, false);
        co_await Engine::GameSeconds{step};
        for (size_t i = 0; i < renderers.size(); ++i) {
            if (renderers[i]) {
                Light(*renderers[i], true);
            }
            // The halo list may be shorter than the row; halos beyond the last arrow are never
            // lit.
            if (i < halos.size() && halos[i]) {
                halos[i]->SetActive(true);
            }
            co_await Engine::GameSeconds{step};
        }
        co_await Engine::GameSeconds{step};
    }
}

void BoostScript::Launched() {
    SetEnabled(false);  // The rows go on glowing.
}

void SpeedArrowsTrigger::OnStart() {
    collider_ = GetComponent<Engine::Collider>();
    std::vector<Engine::Renderer*> all;
    object().FindAllInChildren(all, false);
    renderers_.assign(all.begin(), all.end());
    SetUpLooks(all);
    nextAnimStepTime_ = Engine::Time::RealTime();
}

void SpeedArrowsTrigger::OnFrame() {
    // Real time keeps the chaser's pace steady while game time is slowed. It makes at most one
    // step per frame and does not catch up after a long one, because the next step is timed from
    // now.
    if (chasing_ && !renderers_.empty() && Engine::Time::RealTime() > nextAnimStepTime_) {
        NextAnimStep();
    }
}

void SpeedArrowsTrigger::NextAnimStep() {
    // This method is public and can be called without OnFrame's test; an empty list would make the
    // modulo below divide by zero.
    if (renderers_.empty()) {
        return;
    }
    if (renderers_[animIndex_]) {
        Light(*renderers_[animIndex_], false);
    }
    // Wraps to the first arrow after the last. With a single arrow the index stays 0, so it is
    // darkened and lit again at once.
    animIndex_ = (animIndex_ + 1) % renderers_.size();
    if (renderers_[animIndex_]) {
        Light(*renderers_[animIndex_], true);
    }
    nextAnimStepTime_ = Engine::Time::RealTime() + animStepInterval;
}

void SpeedArrowsTrigger::Launched() {
    StopRoutine("ArrowsCor");
    StartRoutine(ArrowsCor(), "ArrowsCor");
}

Engine::Routine SpeedArrowsTrigger::ArrowsCor() {
    // Holds the chaser off during the flash, or its steps would darken arrows one by one.
    // Afterwards it goes on from the index where it stopped.
    chasing_ = false;
    for (const auto& renderer : renderers_) {
        if (renderer) {
            Light(*renderer, true);
        }
    }
    co_await Engine::GameSeconds{kFlashSeconds};
    for (const auto& renderer : renderers_) {
        if (renderer) {
            Light(*renderer, false);
        }
    }
    chasing_ = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Slow-down triggers

int SlowDownTrigger::AllSlowDownTrigger() {
    // -1 means not counted yet; a count of 0 is kept like any other.
    if (asdt_ == -1) {
        asdt_ = static_cast<int>(Engine::SceneObject::FindAll<SlowDownTrigger>(false).size());
    }
    return asdt_;
}

float SlowDownTrigger::calculatedDecreasePowerPercent() {
    if (cdpp_ < 0) {
        const int count = AllSlowDownTrigger();
        // Four triggers give 0.25 each. A single one would give 1 and is held to 0.9, and two
        // thousand would give 0.0005 and are raised to 0.001.
        cdpp_ = std::clamp(count > 0 ? 1.0f / static_cast<float>(count) : kMaxPowerShare, kMinPowerShare,
                           kMaxPowerShare);
    }
    return cdpp_;
}

void SlowDownTrigger::OnStart() {
    if (decreasePower) {
        // The power is shared, so each such trigger that starts sets it back to full; one that
        // starts in the middle of a run would undo earlier losses.
        PowerIndicator::power = 1;
        if (decreaseAutoCalculate) {
            decreasePowerPercent = calculatedDecreasePowerPercent();
        }
    }
    // The current car is read directly as well, since the event reports only selections made after
    // this point.
    if (auto* roster = NewCarCounterManager::Instance()) {
        rwd_ = roster->CarScript();
    }
    NewCarCounterManager::SelectedCarEvent.Add(*this, &SlowDownTrigger::SelectedCar);
}

void SlowDownTrigger::OnDestroy() {
    // The event is static and outlives this component, so the handler has to be taken off here.
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &SlowDownTrigger::SelectedCar);
}

void SlowDownTrigger::SelectedCar(const NewCarCounterManager::CarSettings& /*settings*/) {
    if (auto* roster = NewCarCounterManager::Instance()) {
        rwd_ = roster->CarScript();
    }
}

void SlowDownTrigger::OnTriggerEnter(Engine::Collider& other) {
    Touched(other);
}

void SlowDownTrigger::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider != nullptr) {
        Touched(*collision.collider);
    }
}

void SlowDownTrigger::Touched(Engine::Collider& other) {
    if (!wasTriggered_ && other.object().Layer() == RearWheelDrive::CarLayerValue() &&
        other.FindInParents<RearWheelDrive>() != nullptr) {
        SlowDown();
    }
}

void SlowDownTrigger::SlowDown() {
    // Tested here as well as in Touched, because SlowDown is public and can be called without a
    // contact.
    if (wasTriggered_) {
        return;
    }
    wasTriggered_ = true;
    // The effects go to the roster's car, not to the vehicle that made the contact. Without a car
    // nothing is slowed, yet the trigger is still used up.
    if (rwd_) {
        if (useVibrations) {
            Vibration::PlayHeavyVibe();
        }
        if (decreasePower && PowerIndicator::power > kLowestPowerToLower) {
            // With four triggers at 0.25 the power goes 1, 0.75, 0.5, 0.25 and then 0.1, as the
            // floor replaces 0.
            PowerIndicator::power = std::clamp(PowerIndicator::power - decreasePowerPercent, kPowerFloor, 1.0f);
        }
        // The race controller takes over the slowing when there is one, and the body is then left
        // alone so the loss is not applied twice. Otherwise a share of 0.05 turns 20 m/s into 19.
        if (auto* race = GameplayAnimController::Instance()) {
            race->SlowDown(slowDownPercent);
        } else if (rwd_->rigid) {
            rwd_->rigid->SetVelocity(rwd_->rigid->Velocity() * (1 - slowDownPercent));
        }
    }
    SetEnabled(false);
}
