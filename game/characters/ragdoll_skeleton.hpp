#pragma once
// TODO(unbuilt): the x-ray view of the rider's bones; only what the slow-motion zones set so far.

#include "engine/scene/component.hpp"

/// Shows the rider's skeleton over the picture after a hard hit.
class RagdollSkeleton : public Engine::Component {
public:
    static inline bool WasSlowMotion = false;  ///< A timed slow motion ran in this scene.
};
