/*
 * Streams a chain of scenery pieces along one axis, recycles the piece that has gone too far, and
 * can hand the motion over to a train. On a frame the chain is reordered first, then the parent
 * moves, and last the speeds change if a stop condition holds, so a new scenery speed shows one
 * frame later. The ground hit comes in through an event and is only latched; the frame update acts
 * on it.
 */
#include "game/level/level_loop.hpp"

#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_sound_controller.hpp"
#include "game/flow/game_manager.hpp"

ENGINE_TYPE(LevelLoop, Engine::Component,
            FIELDS(parent, trainParent, parts, partEnds, speed, speedTrain, moveDir, speedMultiplier, flipPosition,
                   stopOnHit, stopOnGameplay, animationOnHit_v2));

void LevelLoop::OnStart() {
    RagdollSoundController::OnRagollHitEvent.Add(*this, &LevelLoop::RiderHit);
}

void LevelLoop::OnDestroy() {
    RagdollSoundController::OnRagollHitEvent.Remove(*this, &LevelLoop::RiderHit);
}

void LevelLoop::RiderHit(const Engine::Collision& collision) {
    if (!hit && collision.collider != nullptr && collision.collider->object().CompareTag(kGroundTag)) {
        hit = true;
    }
}

bool LevelLoop::FirstPieceIsFar() const {
    if (parts.empty() || !parts.front()) {
        return false;
    }
    const Engine::Vec3 position = parts.front()->Position();
    // An axis counts only if its moveDir component is at least 1 in size. With moveDir {0, 0, 1}
    // and flipPosition 3000, a piece at z 3001 is far and one at 3000 is not.
    return (moveDir.z >= 1 && position.z > flipPosition) || (moveDir.z <= -1 && position.z < -flipPosition) ||
           (moveDir.x >= 1 && position.x > flipPosition) || (moveDir.x <= -1 && position.x < -flipPosition);
}

void LevelLoop::MoveFirstPieceToFront() {
    if (partEnds.empty()) {
        return;
    }
    // The ends must turn after the placing, because partEnds.back() still has to be the end of the
    // old last piece. Parts A, B, C with ends a, b, c become B, C, A; A is placed at c, and only
    // then do the ends become b, c, a, matching by index again.
    std::rotate(parts.begin(), parts.begin() + 1, parts.end());
    if (parts.back() && partEnds.back()) {
        parts.back()->SetPosition(partEnds.back()->Position());
    }
    std::rotate(partEnds.begin(), partEnds.begin() + 1, partEnds.end());
}

void LevelLoop::OnFrame() {
    const float delta = Engine::Time::Delta();
    changeOrder = FirstPieceIsFar();
    if (changeOrder) {
        MoveFirstPieceToFront();
    }
    if (parent) {
        parent->SetPosition(parent->Position() + moveDir * (delta * speed * speedMultiplier));
    }
    if ((stopOnHit && hit) || (stopOnGameplay && GameManager::inGameplay)) {
        Stop(delta);
    }
}

void LevelLoop::Stop(float delta) {
    const float fullTrain = speedMultiplier * kFullSpeed;
    if (animationOnHit_v2) {
        // At 1.5 s the scenery is at 50 and the train at half of fullTrain. The scenery speed
        // leaves out speedMultiplier, which OnFrame applies, while speedTrain already includes it.
        speed = kFullSpeed - kFullSpeed * std::clamp(time / kLinearStopSeconds, 0.0f, 1.0f);
        time += delta;
        speedTrain = fullTrain * std::clamp(time / kLinearStopSeconds, 0.0f, 1.0f);
    } else {
        // The share grows with time: nothing on the first frame, half of the remaining speed at 2
        // s, and all of it from 4 s on, which sets the scenery speed to exactly 0.
        speed += (0 - speed) * std::clamp(time * kEaseRate, 0.0f, 1.0f);
        time += delta;
        speedTrain += (fullTrain - speedTrain) * std::clamp(time * kEaseRate, 0.0f, 1.0f);
    }
    if (trainParent) {
        trainParent->SetPosition(trainParent->Position() - moveDir * (delta * speedTrain));
    }
}
