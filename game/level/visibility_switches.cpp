/*
 * Switches level objects on or off, fades them in, detaches them or changes their layer, through
 * small components that share no state with each other. Some act from a single engine callback or
 * after a delay; others poll each frame, reading the vehicle's position or the run flag kept
 * elsewhere. The fade and the detaching at the run start switch their own polling off when done.
 * The components that hide an object do not show it again.
 */
#include "game/level/visibility_switches.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(EnableObjectAtStart, Engine::Component, FIELDS(atAwake, objects));
ENGINE_TYPE(DisableObjectBehindPlayer, Engine::Component,
            FIELDS(posThreshold, checkInUpdate, useSavedPlayerPosAtStart, disableOnlyInGameplay,
                   disableObjectFrontOfPlayer));
ENGINE_TYPE(ShowChildsAtDistance, Engine::Component, FIELDS(useRagdoll, showAtDistanceZ, showSpeed));
ENGINE_TYPE(DisableObjectOnInvisible, Engine::Component, FIELDS(disableYourOwnObject, objectsToDisable));
ENGINE_TYPE(DisableAfterTime, Engine::Component, FIELDS(disableTime));
ENGINE_TYPE(UnparentAtGameplayStart, Engine::Component, FIELDS(setIsTriggerToFalse));
ENGINE_TYPE(ChangeLayer, Engine::Component, FIELDS(newLayer, unparent, delay));

// ---------------------------------------------------------------------------------------------------------------

void EnableObjectAtStart::OnCreate() {
    if (atAwake) {
        ShowAll();
    }
}

void EnableObjectAtStart::OnStart() {
    if (!atAwake) {
        ShowAll();
    }
}

void EnableObjectAtStart::ShowAll() {
    for (const auto& shown : objects) {
        if (shown && !shown->ActiveSelf()) {
            shown->SetActive(true);
        }
    }
}

// ---------------------------------------------------------------------------------------------------------------

void DisableObjectBehindPlayer::OnStart() {
    savedPlayerPos = RearWheelDrive::WorldPos();
    // Stops the frame checks only; CheckObject can still be called from outside, with the position
    // saved above if so configured.
    if (!checkInUpdate) {
        SetEnabled(false);
    }
}

void DisableObjectBehindPlayer::OnFrame() {
    if (!disableOnlyInGameplay || GameManager::inGameplay) {
        // Passes the live position whatever useSavedPlayerPosAtStart says; that flag counts only
        // in the overload without arguments.
        CheckObject(RearWheelDrive::WorldPos());
    }
}

void DisableObjectBehindPlayer::CheckObject() {
    CheckObject(useSavedPlayerPosAtStart ? savedPlayerPos : RearWheelDrive::WorldPos());
}

void DisableObjectBehindPlayer::CheckObject(Engine::Vec3 playerPosition) {
    // An object at z 100 with a threshold of 5 compares against 105: a player at 106 hides it, or
    // one at 104 when turned round. At exactly 105 both settings hide it.
    const float at = transform().Position().z + posThreshold;
    const bool hide = disableObjectFrontOfPlayer ? playerPosition.z <= at : playerPosition.z >= at;
    if (hide) {
        object().SetActive(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------

void ShowChildsAtDistance::OnStart() {
    std::vector<Engine::Renderer*> found;
    object().FindAllInChildren(found, false);
    renderers_.assign(found.begin(), found.end());
    for (Engine::Renderer* renderer : found) {
        // The first renderer's material replaces that of the others, so one colour write fades
        // them all.
        if (!material_) {
            material_ = &renderer->GetMaterial();
        } else {
            renderer->SetSharedMaterial(material_.Get());
        }
    }
    if (material_) {
        // Read before the transparent colour is written over it, as this is what the fade returns
        // to.
        fullColor_ = material_->MainColor();
        hiddenColor_ = fullColor_;
        hiddenColor_.a = 0;
        material_->SetMainColor(hiddenColor_);
    }
    // Taken once: an object that moves later is still measured from here.
    startZ_ = transform().Position().z;
    for (Engine::Renderer* renderer : found) {
        renderer->SetEnabled(false);
    }
}

void ShowChildsAtDistance::OnFrame() {
    if (showing_) {
        // The renderers came on in an earlier frame at alpha 0, so the fade starts unseen. A
        // showSpeed of 0.5 takes about two game seconds, and the clamped full colour is written
        // before the component switches off.
        factor_ += Engine::Time::Delta() * showSpeed;
        if (material_) {
            material_->SetMainColor(Engine::Color::Lerp(hiddenColor_, fullColor_, std::clamp(factor_, 0.0f, 1.0f)));
        }
        if (factor_ > 1) {
            SetEnabled(false);
        }
        return;
    }
    if (!target_) {
        auto* roster = NewCarCounterManager::Instance();
        RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
        // Tried again each frame until there is a vehicle and, with useRagdoll, a rider's body to
        // measure to.
        if (vehicle == nullptr) {
            return;
        }
        if (!useRagdoll) {
            target_ = &vehicle->transform();
        } else if (vehicle->ragdollController && vehicle->ragdollController->ragdollMainRigid) {
            target_ = &vehicle->ragdollController->ragdollMainRigid->transform();
        }
    }
    if (target_ && std::abs(startZ_ - target_->Position().z) < showAtDistanceZ) {
        for (const auto& renderer : renderers_) {
            if (renderer) {
                renderer->SetEnabled(true);
            }
        }
        showing_ = true;
    }
}

// ---------------------------------------------------------------------------------------------------------------

void DisableObjectOnInvisible::OnBecameInvisible() {
    for (const auto& hidden : objectsToDisable) {
        if (hidden) {
            hidden->SetActive(false);
        }
    }
    if (disableYourOwnObject) {
        object().SetActive(false);
    }
}

void DisableAfterTime::OnEnable() {
    // A countdown left from an earlier switch-on would hide the object too soon. With disableTime
    // 3, an object switched on at 0 s and again at 2 s is to go at 5 s, not at 3 s.
    StopRoutine("HideLater");
    StartRoutine(HideLater(), "HideLater");
}

Engine::Routine DisableAfterTime::HideLater() {
    co_await Engine::GameSeconds{disableTime};
    object().SetActive(false);
}

void UnparentAtGameplayStart::OnFrame() {
    if (!GameManager::inGameplay) {
        return;
    }
    transform().SetParent(nullptr, true);
    // Ends the polling after this frame; the rest of this call still runs.
    SetEnabled(false);
    if (setIsTriggerToFalse) {
        if (auto* collider = GetComponent<Engine::Collider>()) {
            collider->SetTrigger(false);
        }
    }
}

void ChangeLayer::OnStart() {
    if (delay > 0) {
        CallLater("ChangeLayer", delay, [this] { Change(); });
    } else {
        Change();
    }
}

void ChangeLayer::Change() {
    const int layer = Engine::Layers::NameToLayer(newLayer);
    // A name without a layer gives a negative number, which leaves the layer as it is; detaching
    // goes ahead all the same.
    if (layer >= 0) {
        object().SetLayer(layer);
    }
    if (unparent) {
        transform().SetParent(nullptr, true);
    }
}
