#pragma once
// The screens' sounds go through the scene's sound player; a scene without one stays silent.

#include "game/presentation/sfx_manager.hpp"

namespace ScreenSounds {

using Clip = SfxManager::ClipType;

inline void Play(Clip clip) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(clip);
    }
}
inline void Play(Clip clip, float volume, float pitch) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(clip, volume, pitch, 0, 0, false);
    }
}
inline void Stop(Clip clip) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->StopSound(clip);
    }
}
inline void StopTossingCoins() {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->StopTossingCoinsAudio();
    }
}

}  // namespace ScreenSounds
