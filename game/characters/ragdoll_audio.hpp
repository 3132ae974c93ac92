#pragma once
// TODO(unbuilt): the character's voice; only what the ragdoll's hit sounds call so far.

#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

/// The rider's voice: shouts at the jump, groans at the hits, steps while running.
class RagdollAudio : public Engine::Component {
public:
    /// The scene's voice; null when there is none.
    static RagdollAudio* Ins() { return Engine::SceneObject::FindFirst<RagdollAudio>(); }
    /// Reacts to a hit of the rider's body.
    void Rc_onHitAction() {}
};
