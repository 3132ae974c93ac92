/*
 * Compares the number of completed passes through the level list with an authored threshold, then
 * shows, hides or re-poses objects. The two switches act in OnCreate or in OnStart, as
 * useAwakeInsteadOfStart says, while GameLoopEvent acts in OnCreate alone. The count is read at
 * that moment and not followed afterwards.
 */
#include "game/level/game_loop_switches.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/level_select_controller.hpp"

ENGINE_TYPE(GameLoopActivator, Engine::Component, FIELDS(activeFromLoop, useAwakeInsteadOfStart));
ENGINE_TYPE(GameLoopDeactivator, Engine::Component, FIELDS(deactiveFromLoop, useAwakeInsteadOfStart));
ENGINE_TYPE(GameLoopEvent::GameLoopTrans, Engine::NoBase, FIELDS(trans, posForLoop, rotForLoop, scaleForLoop));
ENGINE_TYPE(GameLoopEvent, Engine::Component, FIELDS(activeFromLoop, gameLoopTrans, OnLoopActivated));

namespace {

/// Completed passes through the level list. Without a level controller the scene counts as the first pass.
int LoopCount() {
    return LevelSelectController::Instance() ? LevelSelectController::TotalLoopCount() : 0;
}

}  // namespace

void GameLoopActivator::OnCreate() {
    if (useAwakeInsteadOfStart) {
        Init();
    }
}

void GameLoopActivator::OnStart() {
    if (!useAwakeInsteadOfStart) {
        Init();
    }
}

void GameLoopActivator::Init() {
    // Init is public, so a call from elsewhere may come first; later calls then do nothing.
    if (inited) {
        return;
    }
    inited = true;
    std::vector<Engine::Collider*> found;
    object().FindAllInChildren(found, false);
    colliders.assign(found.begin(), found.end());
    const bool show = LoopCount() >= activeFromLoop;
    for (const auto& collider : colliders) {
        if (collider) {
            collider->SetEnabled(show);
        }
    }
    object().SetActive(show);
}

void GameLoopDeactivator::OnCreate() {
    if (useAwakeInsteadOfStart) {
        Apply();
    }
}

void GameLoopDeactivator::OnStart() {
    if (!useAwakeInsteadOfStart) {
        Apply();
    }
}

void GameLoopDeactivator::Apply() {
    // The exact opposite of the activator's test: with both thresholds at 1, loop 0 shows this
    // object and loop 1 the other, never both.
    object().SetActive(LoopCount() < deactiveFromLoop);
}

void GameLoopEvent::OnCreate() {
    // Without a controller nothing happens even for a threshold of 0, unlike the switches, which
    // then take the count as 0.
    if (!LevelSelectController::Instance() || LevelSelectController::TotalLoopCount() < activeFromLoop) {
        return;
    }
    for (const auto& entry : gameLoopTrans) {
        if (!entry.trans) {
            continue;
        }
        entry.trans->SetLocalPosition(entry.posForLoop);
        entry.trans->SetLocalRotation(Engine::Quat::Euler(entry.rotForLoop));
        entry.trans->SetLocalScale(entry.scaleForLoop);
    }
    // Raised after all poses are set, so handlers find the objects in place; an empty list still
    // raises it.
    OnLoopActivated.Invoke();
}
