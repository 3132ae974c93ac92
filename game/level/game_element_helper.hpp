#pragma once
// TODO(unbuilt): keeps a level object gone in later runs; only what the breakable props call so far.

#include "engine/scene/component.hpp"

/// Remembers, under "GameElementHelper_Collide_" and its key number, that its object was destroyed for good.
class GameElementHelper : public Engine::Component {
public:
    void ObjectCollide() {}
};
