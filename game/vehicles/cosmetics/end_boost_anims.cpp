/*
 * Listens to the car's static boost and game end events to drive a set of tweens and two opposite
 * groups of objects. Boost end swaps the groups and starts the tweens; game end only runs the
 * tweens back and leaves the groups as they are.
 */
#include "game/vehicles/cosmetics/end_boost_anims.hpp"

#include "game/screens/animated_object.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(EndBoostAnims, Engine::Component, FIELDS(revertOnGameStop, anims, enableWithAnim, disableWithAnim));

void EndBoostAnims::OnCreate() {
    RearWheelDrive::OnBoostEndEvent.Add(*this, &EndBoostAnims::OnBoostEnd);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add(*this, &EndBoostAnims::OnGameEnd);
    for (const auto& anim : anims) {
        if (auto* live = anim.Get()) {
            live->SetStartPosition();
        }
    }
    // Puts the scene in its state before boost end: enableWithAnim hidden, disableWithAnim shown.
    SetObjects(false);
}

void EndBoostAnims::OnDestroy() {
    RearWheelDrive::OnBoostEndEvent.Remove(*this, &EndBoostAnims::OnBoostEnd);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Remove(*this, &EndBoostAnims::OnGameEnd);
}

void EndBoostAnims::SetObjects(bool boostEnded) {
    for (const auto& shown : enableWithAnim) {
        if (auto* live = shown.Get()) {
            live->SetActive(boostEnded);
        }
    }
    for (const auto& hidden : disableWithAnim) {
        if (auto* live = hidden.Get()) {
            live->SetActive(!boostEnded);
        }
    }
}

void EndBoostAnims::OnBoostEnd() {
    SetObjects(true);
    for (const auto& anim : anims) {
        if (auto* live = anim.Get()) {
            live->Enable();
        }
    }
}

// Doesn't check that the boost ever ended, so the tweens are told to rewind on each game end while
// revertOnGameStop is set.
void EndBoostAnims::OnGameEnd() {
    if (!revertOnGameStop) {
        return;
    }
    for (const auto& anim : anims) {
        if (auto* live = anim.Get()) {
            live->DisableLoop();
            live->EnableRewers();
        }
    }
}
