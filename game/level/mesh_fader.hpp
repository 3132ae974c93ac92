#pragma once
// TODO(unbuilt): fades a level mesh in and out; only what the delivery stations call so far.

#include "engine/scene/component.hpp"

/// A mesh on the ground (a stop mark, a glow) that fades in and out.
class MeshFader : public Engine::Component {
public:
    /// Switches its object on and fades the mesh in.
    void ShowFade() {}
    /// Fades the mesh out.
    void HideFade() {}
};
