#pragma once
// The segmented gate at the end of the bonus level: the segment the car touches last sets the reward multiplier.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class AnimationState;
class Collider;
class SceneObject;
struct Collision;
}  // namespace Engine

/// The gate's head. Reaching it ends the bonus run, and the gate's wriggle runs down to rest.
class BonusCaterpillarController : public Engine::Component {
public:
    static inline int multiplier = 0;  ///< The bonus reward's multiplier; 0 until a segment is touched.

    Engine::Ref<Engine::AnimationPlayer> anim;
    Engine::Ref<Engine::Collider> coll;
    float speedAnimation = 1;  ///< Playback speed of the wriggle "Anim" until the gate is hit.

    static void SetMultiplier(int value) { multiplier = value; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::AnimationState* AnimState() const;
};

/// One segment of the gate, worth its own multiplier.
class BonusCaterpillarTrigger : public Engine::Component {
public:
    int multiplier = 1;

protected:
    void OnCollisionEnter(const Engine::Collision& collision) override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    void Touch(const Engine::SceneObject& other);
};
