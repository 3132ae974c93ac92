/*
 * Switches the listed objects between two states and polls the review flag until it clears or the
 * looks run out. Start records the normal scales and makes the first look, and the frame step
 * makes the later ones. The component disables itself once no look remains, which ends the
 * polling.
 */
#include "game/flow/activators/in_review_object_activator.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/bindings/qs_plugins_binding.hpp"

ENGINE_TYPE(InReviewObjectActivator::ReviewTransform, Engine::NoBase, FIELDS(trans, inReviewScale, defaultScale));
ENGINE_TYPE(InReviewObjectActivator, Engine::Component,
            FIELDS(objectsToEnableIfInReview, objectsToDisableIfInReview, reviewTransform, OnReviewEnabled,
                   OnReviewDisabled, checkInterval, checkCount));

void InReviewObjectActivator::OnStart() {
    // The scales must be recorded before the first look, which may overwrite them with the review
    // scale; the normal state is restored from these copies.
    for (auto& entry : reviewTransform) {
        if (entry.trans) {
            entry.defaultScale = entry.trans->LocalScale();
        }
    }
    isInited = true;
    Check();
}

void InReviewObjectActivator::OnFrame() {
    if (Engine::Time::GameTime() > nextCheckTime) {
        Check();
    }
}

void InReviewObjectActivator::Check() {
    nextCheckTime = static_cast<float>(Engine::Time::GameTime()) + checkInterval;
    if (!QSPluginsBinding::isInReview) {
        ApplyState(0);
        SetEnabled(false);
        return;
    }
    ApplyState(1);
    // With a count of 5, start uses the first look and four more follow. The fifth brings the
    // count to 0 and disables the component, leaving the review state in place.
    --checkCount;
    SetEnabled(checkCount > 0);
}

void InReviewObjectActivator::ApplyState(int state) {
    // The state starts at -1, so the first look takes effect even when it finds the normal state,
    // and raises its event. Later looks with the same result stop here and raise nothing.
    if (state == checkState) {
        return;
    }
    checkState = state;
    for (const auto& entry : reviewTransform) {
        if (entry.trans) {
            entry.trans->SetLocalScale(state == 1 ? entry.inReviewScale : entry.defaultScale);
        }
    }
    for (const auto& object : objectsToDisableIfInReview) {
        if (object) {
            object->SetActive(state == 0);
        }
    }
    for (const auto& object : objectsToEnableIfInReview) {
        if (object) {
            object->SetActive(state == 1);
        }
    }
    state == 1 ? OnReviewEnabled.Invoke() : OnReviewDisabled.Invoke();
}
