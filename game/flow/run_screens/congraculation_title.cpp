/*
 * Enables the end tween when the manager reports that gameplay has stopped, and leaves the later
 * tweens to calls of InvokeAnim, which walks the list with a cursor that only moves forward.
 */
#include "game/flow/run_screens/congraculation_title.hpp"

#include "engine/core/type.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(CongraculationTitle, Engine::Component, FIELDS(endGameAnim, anims),
            Method<&CongraculationTitle::InvokeAnim>("InvokeAnim"));

void CongraculationTitle::OnStart() {
    if (auto* manager = GameManager::Instance(); manager && !subscribed_) {
        manager->OnGameplayStop.Add(*this, &CongraculationTitle::GameStop);
        subscribed_ = true;
    }
}

void CongraculationTitle::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStop.Remove(*this, &CongraculationTitle::GameStop);
    }
}

void CongraculationTitle::GameStop() {
    if (endGameAnim) {
        endGameAnim->Enable();
    }
}

void CongraculationTitle::InvokeAnim(int index) {
    // From a cursor of 0, index 2 enables entries 0, 1 and 2 and leaves the cursor at 3. An empty
    // reference is skipped but counts as played.
    for (; nextAnim_ <= index && nextAnim_ < static_cast<int>(anims.size()); ++nextAnim_) {
        if (auto* anim = anims[nextAnim_].Get()) {
            anim->Enable();
        }
    }
    if (nextAnim_ <= index) {
        nextAnim_ = index + 1;  // Indices past the list still count as played.
    }
}
