#pragma once
// TODO(unbuilt): a component that plays its authored sound; only what the economy and the vehicles' looks call so
// far.

#include <utility>
#include <vector>

#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

class SfxPlayHandler : public Engine::Component {
public:
    void InvokePlaySfx() {}
    void StopSfx() {}
    /// Stops with the given fade.
    void StopSfx(float /*stopDuration*/, float /*endVolume*/, float /*endPitch*/) {}
    const std::vector<SfxManager::ClipType>& Clips() const { return clips_; }
    void SetClips(std::vector<SfxManager::ClipType> clips) { clips_ = std::move(clips); }

private:
    std::vector<SfxManager::ClipType> clips_;
};
