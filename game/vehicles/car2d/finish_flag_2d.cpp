/*
 * Animates the finish flag and turns car hits on the pole into a star count. Triggers hit by the
 * car's layer raise static events, which the pole subscribes to in OnStart and drops in OnDestroy,
 * and the score then comes from the car's height or from a fixed number. ReachedStars is static
 * and shared by pole and triggers, so it must be reset for a new run. Scoring and flag motion use
 * the same local height, and a scored hit also fixes where the flag settles.
 */
#include "game/vehicles/car2d/finish_flag_2d.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/scene/transform.hpp"
#include "game/screens/animated_object.hpp"
#include "game/vehicles/car2d/car_controller.hpp"

ENGINE_TYPE(FinishFlag2D, Engine::Component,
            FIELDS(flagFrames, flagFrameSpeed, flagParent, flagMoveSpeed, minLocalFlagY, maxLocalFlagY, positionStar1,
                   positionStar2, positionStar3, animsStar1, animsStar2, animsStar3));
ENGINE_TYPE(FinishFlagTrigger2D, Engine::Component, FIELDS(OnFlagHitEvent, increaseStarsCount, forceReachStars),
            METHODS(FlagHitted));

// The pole.

void FinishFlag2D::OnStart() {
    ReachedStars = 0;
    FinishFlagTrigger2D::OnFlagHittedEvent.Add(*this, &FinishFlag2D::OnFlagHittedEvent);
    FinishFlagTrigger2D::OnFlagForceStarsEvent.Add(*this, &FinishFlag2D::OnFlagForceStarsEvent);
    if (auto* car = CarController::Instance()) {
        targetParent = &car->transform();
    }
    flagFramesLength = static_cast<int>(flagFrames.size());
    useFlagFrames = flagFramesLength > 0;
    if (useFlagFrames) {
        // Each frame's share of one waving cycle: four frames get 0.25 each.
        steepFactor = 1.0f / static_cast<float>(flagFramesLength);
    }
    useMoveAnim = flagParent && targetParent;
    if (useMoveAnim) {
        flagParentParent = flagParent->Parent();
        targetLocalPos = flagParent->LocalPosition();
    }
    if (!useFlagFrames && !useMoveAnim) {
        SetEnabled(false);
    }
}

void FinishFlag2D::OnDestroy() {
    FinishFlagTrigger2D::OnFlagHittedEvent.Remove(*this, &FinishFlag2D::OnFlagHittedEvent);
    FinishFlagTrigger2D::OnFlagForceStarsEvent.Remove(*this, &FinishFlag2D::OnFlagForceStarsEvent);
}

// Drawing passes true, so that the flag stays with the recorded hit; scoring passes false, because
// a new hit must be judged by where the car is now.
float FinishFlag2D::GetLocalTargetY(bool overrideByStarPos) const {
    if (overrideByStarPos && useStarHitPosition) {
        return startHitPosition;
    }
    if (!targetParent) {
        return minLocalFlagY;
    }
    const Engine::Vec3 world = targetParent->Position();
    // The result is compared with local heights under the flag's parent, so the car's position is
    // brought into that space; without a parent, world and local are the same.
    const Engine::Vec3 local = flagParentParent ? flagParentParent->InverseTransformPoint(world) : world;
    return std::clamp(local.y, minLocalFlagY, maxLocalFlagY);
}

void FinishFlag2D::OnFrame() {
    if (useFlagFrames) {
        timeFactor += Engine::Time::Delta() * flagFrameSpeed;
        if (timeFactor > 0.99999f) {
            timeFactor = 0.00001f;
        }
        for (int i = 0; i < flagFramesLength; ++i) {
            const float from = static_cast<float>(i) * steepFactor;
            // The ranges are half open, so neighbouring frames don't share a moment: with four
            // frames, a factor of 0.6 falls in 0.5 to 0.75 and shows index 2.
            const bool shown = from <= timeFactor && timeFactor < from + steepFactor;
            if (flagFrames[i] && flagFrames[i]->ActiveSelf() != shown) {
                flagFrames[i]->SetActive(shown);
            }
        }
    }
    if (useMoveAnim && flagParent) {
        const float y = flagParent->LocalPosition().y;
        const float target = GetLocalTargetY(true);
        // Covers a share of the remaining gap: at 0.02 s and speed 5 the share is 0.1, so a flag
        // at 2 heading for 4 moves to 2.2. The clamp keeps a long frame from overshooting.
        const float moved = y + (target - y) * Engine::Math::Clamp01(Engine::Time::Delta() * flagMoveSpeed);
        flagParent->SetLocalPosition({targetLocalPos.x, moved, targetLocalPos.z});
    }
}

void FinishFlag2D::OnFlagHittedEvent() {
    if (ReachedStars >= 3) {
        return;
    }
    const float h = GetLocalTargetY(false);
    // Only a higher hit replaces the recorded one, so a later, lower touch can't pull the flag
    // down.
    if (!useStarHitPosition || h > startHitPosition) {
        useStarHitPosition = true;
        startHitPosition = h;
    }
    const auto reached = [&](const Engine::Ref<Engine::Transform>& mark) {
        return mark && h >= mark->LocalPosition().y;
    };
    // Tested from the top down, because a high hit also passes the lower marks: with marks at 2, 5
    // and 8, a hit at 6 misses the third and earns two stars. An unset mark counts as not reached.
    if (reached(positionStar3)) {
        OnFlagForceStarsEvent(3);
    } else if (reached(positionStar2)) {
        OnFlagForceStarsEvent(2);
    } else if (reached(positionStar1)) {
        OnFlagForceStarsEvent(1);
    }
}

void FinishFlag2D::Play(const std::vector<Engine::Ref<AnimatedObject>>& anims) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->Enable();
        }
    }
}

void FinishFlag2D::OnFlagForceStarsEvent(int reachedStars) {
    if (ReachedStars >= 3) {
        return;
    }
    // The count only rises here; a call for the same number or fewer does nothing. A jump straight
    // to three also plays the animations of the stars it passed.
    if (reachedStars == 1 && ReachedStars == 0) {
        ReachedStars = 1;
        Play(animsStar1);
    } else if (reachedStars == 2 && ReachedStars <= 1) {
        ReachedStars = 2;
        Play(animsStar2);
        Play(animsStar1);
    } else if (reachedStars == 3 && ReachedStars <= 2) {
        ReachedStars = 3;
        Play(animsStar3);
        Play(animsStar2);
        Play(animsStar1);
    }
}

// The triggers.

void FinishFlagTrigger2D::OnCreate() { FinishFlag2D::ReachedStars = 0; }

void FinishFlagTrigger2D::OnTriggerEnter2D(Engine::Collider2D& other) {
    if (other.object().Layer() == CarController::CarLayerValue()) {
        FlagHitted();
    }
}

void FinishFlagTrigger2D::OnCollisionEnter2D(const Engine::Collision2D& contact) {
    if (contact.collider && contact.collider->object().Layer() == CarController::CarLayerValue()) {
        FlagHitted();
    }
}

void FinishFlagTrigger2D::FlagHitted() {
    if (increaseStarsCount) {
        // A counting trigger adds its star once, however many car colliders strike it; the other
        // modes respond to each hit.
        if (wasHitted) {
            return;
        }
        wasHitted = true;
        FinishFlag2D::ReachedStars += 1;
    } else {
        wasHitted = true;
        if (forceReachStars <= 0) {
            OnFlagHittedEvent.Raise();
        } else {
            OnFlagForceStarsEvent.Raise(forceReachStars);
        }
    }
    OnFlagHitEvent.Invoke();
}
