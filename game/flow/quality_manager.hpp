#pragma once
// TODO(unbuilt): the graphics tier; only what level selection and the level objects read so far.

#include "engine/core/store.hpp"
#include "game/flow/scene_singleton.hpp"

/// Switches the world's detail between the low and the high tier.
class QualityManager : public SceneSingleton<QualityManager> {
public:
    static inline bool HqEnabledStatic = true;  ///< The last tier set.
    bool disableFogIfLQ = false;                ///< The fog goes with the low tier.
    bool HqEnabled() const { return HqEnabledStatic; }
    /// Without a manager in the scene, the stored choice ("hqEnabled" equal to 1).
    static bool IsHq() {
        const auto* self = Instance();
        return self ? self->HqEnabled() : Engine::Store::GetInt("hqEnabled", 1) == 1;
    }
};
