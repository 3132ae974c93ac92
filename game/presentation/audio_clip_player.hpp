#pragma once
// TODO(unbuilt): a player of a few clips in turn; only what the breakable props call so far.

#include "engine/scene/component.hpp"

/// Plays the next of its clips on its own object.
class AudioClipPlayer : public Engine::Component {
public:
    bool playOnStart = false;
    void PlayRandom() {}
};
