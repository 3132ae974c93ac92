/*
 * Moves the engine's shadow distance between a short and a long value as runs start and end. The
 * controller applies the short one when it starts and subscribes to both run events. With
 * variant2DynamicShadows the events switch the distance back and forth; otherwise a run's start
 * calls Enable(), and the run's end changes nothing. ShadowDistanceActivator calls the same
 * Enable() without waiting for a run.
 */
#include "game/flow/quality/shadow_distance_controller.hpp"

#include "engine/core/type.hpp"
#include "engine/render/render_settings.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(ShadowDistanceController, Engine::Component,
            FIELDS(minShadowDistance, maxShadowDistance, isActive, variant2DynamicShadows, overrideMain));
ENGINE_TYPE(ShadowDistanceActivator, Engine::Component);

void ShadowDistanceController::OnCreate() {
    if (!overrideMain) {
        return;
    }
    for (auto* other : Engine::SceneObject::FindAll<ShadowDistanceController>(true)) {
        // Controllers that also override are spared, so two of them do not destroy each other.
        if (other != this && !other->overrideMain) {
            // The whole scene object goes, together with its other components.
            Engine::Destroy(other->object());
        }
    }
}

void ShadowDistanceController::OnStart() {
    // This stands ahead of the guard, so it is applied at each start, while the subscriptions are
    // made once.
    Engine::QualitySettings::SetShadowDistance(minShadowDistance);
    if (subscribed_) {
        return;
    }
    subscribed_ = true;
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add(*this, &ShadowDistanceController::OnRunEnd);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &ShadowDistanceController::OnRunStart);
    }
}

void ShadowDistanceController::OnDestroy() {
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Remove(*this, &ShadowDistanceController::OnRunEnd);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &ShadowDistanceController::OnRunStart);
    }
}

void ShadowDistanceController::OnRunStart() {
    if (variant2DynamicShadows) {
        Engine::QualitySettings::SetShadowDistance(maxShadowDistance);
        return;
    }
    Enable();
}

void ShadowDistanceController::OnRunEnd() {
    if (variant2DynamicShadows) {
        Engine::QualitySettings::SetShadowDistance(minShadowDistance);
    }
}

void ShadowDistanceController::Enable() {
    if (variant2DynamicShadows || isActive) {
        return;
    }
    // Set before the device is checked, so it is true even on a device that then keeps the short
    // distance; later calls return early either way.
    isActive = true;
    // The second memory check is the stricter one: a device with 5000 MB passes the first (4609)
    // and fails the second (6657).
    if (QualityManager::HqEnabledStatic && !QualityManager::IsAndroidWithRamBelow4GB() &&
        !QualityManager::IsAndroidWithRamBelow6GB()) {
        Engine::QualitySettings::SetShadowDistance(maxShadowDistance);
    }
}

void ShadowDistanceActivator::OnStart() {
    if (auto* controller = Engine::SceneObject::FindFirst<ShadowDistanceController>(false)) {
        controller->Enable();
    }
}
