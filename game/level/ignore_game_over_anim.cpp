/*
 * Turns the 2D car's game-over events into playback of a list of tweens. Zone events carry an
 * entered flag and run the tweens forward on entry and backward on exit, while the events of a
 * suspended check ask for one forward pass. Each handler first consults its own switch, then goes
 * through the one method that compares the request with the direction last shown, so repeated
 * events do not restart the tweens.
 */
#include "game/level/ignore_game_over_anim.hpp"

#include "engine/core/type.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/car2d/car_controller.hpp"
#include "game/vehicles/car2d/collider_2d_trigger_event.hpp"

ENGINE_TYPE(IgnoreGameOverAnim, Engine::Component,
            FIELDS(animOnEnterIgnoreGameOverVelocity, animOnEnterIgnoreGameOverUpsideDown, animOnTryGameOverVelocity,
                   animOnTryGameOverUpsideDown, anims));

void IgnoreGameOverAnim::OnCreate() {
    Collider2DTriggerEvent::IgnoreGameOverVelocityEvent.Add(*this, &IgnoreGameOverAnim::IgnoreGameOverVelocity);
    Collider2DTriggerEvent::IgnoreGameOverUpsideDownEvent.Add(*this, &IgnoreGameOverAnim::IgnoreGameOverUpsideDown);
    CarController::TriggeredGameOverVelocityEvent.Add(*this, &IgnoreGameOverAnim::TriggeredGameOverVelocity);
    CarController::TriggeredGameOverUpsideDownEvent.Add(*this, &IgnoreGameOverAnim::TriggeredGameOverUpsideDown);
}

// Mirrors OnCreate pair by pair; an event left subscribed would keep calling into a destroyed
// component.
void IgnoreGameOverAnim::OnDestroy() {
    Collider2DTriggerEvent::IgnoreGameOverVelocityEvent.Remove(*this, &IgnoreGameOverAnim::IgnoreGameOverVelocity);
    Collider2DTriggerEvent::IgnoreGameOverUpsideDownEvent.Remove(*this, &IgnoreGameOverAnim::IgnoreGameOverUpsideDown);
    CarController::TriggeredGameOverVelocityEvent.Remove(*this, &IgnoreGameOverAnim::TriggeredGameOverVelocity);
    CarController::TriggeredGameOverUpsideDownEvent.Remove(*this, &IgnoreGameOverAnim::TriggeredGameOverUpsideDown);
}

void IgnoreGameOverAnim::IgnoreGameOverVelocity(bool entered) {
    if (animOnEnterIgnoreGameOverVelocity) {
        DoAnim(entered, true);
    }
}

void IgnoreGameOverAnim::IgnoreGameOverUpsideDown(bool entered) {
    if (animOnEnterIgnoreGameOverUpsideDown) {
        DoAnim(entered, true);
    }
}

void IgnoreGameOverAnim::TriggeredGameOverVelocity() {
    if (animOnTryGameOverVelocity) {
        animState = false;  // A single forward pass, even over a zone's showing.
        DoAnim(true, false);
    }
}

void IgnoreGameOverAnim::TriggeredGameOverUpsideDown() {
    if (animOnTryGameOverUpsideDown) {
        // Without this reset a sign already showing would make DoAnim return early, and the pass
        // would not play.
        animState = false;
        DoAnim(true, false);
    }
}

// Looping applies only to a forward run: DoAnim(true, true) loops, while DoAnim(false, true) plays
// back once.
void IgnoreGameOverAnim::DoAnim(bool state, bool loop) {
    if (state == animState) {
        return;
    }
    animState = state;
    for (const auto& anim : anims) {
        if (!anim) {
            continue;
        }
        anim->SetLoop(state && loop);
        if (state) {
            anim->Enable();
        } else {
            anim->EnableRewers();
        }
    }
}
