/*
 * Looks the sound player up again on every call and keeps no pointer to it, so callers need
 * neither a check of their own nor a fixed order of calls.
 */
#pragma once
// The economy's sounds go through the scene's sound player; a scene without one stays silent.

#include "game/presentation/sfx_manager.hpp"

namespace EconomySounds {

using Clip = SfxManager::ClipType;

inline void Play(Clip clip) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(clip);
    }
}
inline void Play(Clip clip, float volume, float pitch, float delay, float startTime, bool loop) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(clip, volume, pitch, delay, startTime, loop);
    }
}
inline bool IsPlaying(Clip clip) {
    // Without a player the answer is false, so a caller that waits for a clip to end does not wait
    // for ever.
    const auto* sounds = SfxManager::Instance();
    return sounds && sounds->IsPlaying(clip);
}
inline void Stop(Clip clip) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->StopSound(clip);
    }
}
inline void TossCoins(float seconds) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlayTossingCoins(seconds);
    }
}
inline void StopTossingCoins() {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->StopTossingCoinsAudio();
    }
}

}  // namespace EconomySounds
