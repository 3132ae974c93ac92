#pragma once
// TODO(unbuilt): a component that plays its authored sound; only what the economy calls so far.

#include "engine/scene/component.hpp"

class SfxPlayHandler : public Engine::Component {
public:
    void InvokePlaySfx() {}
    void StopSfx() {}
};
