#pragma once
// The finish flag, planted where the vehicle came to rest.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class AnimationPlayer;
class BoxCollider;
class Body;
class ParticleSystem;
class Transform;
}  // namespace Engine

class FlagMarker : public SceneSingleton<FlagMarker> {
public:
    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::ParticleSystem> particles;
    Engine::Ref<Engine::BoxCollider> boxCollider;
    Engine::Ref<Engine::Body> rigidbody;

    static constexpr int kBurstParticles = 50;

    /// Plants the flag at `position`, facing the way the camera looks, riding on `parent` from now on.
    void Show(Engine::Vec3 position, Engine::Transform* parent);
};
