#pragma once
// TODO(unbuilt): the pre-run board; only what the economy calls so far.

#include "engine/scene/component.hpp"

class PreGameplayBoard : public Engine::Component {
public:
    bool isShown = false;
    static PreGameplayBoard* Instance() { return Engine::SceneObject::FindFirst<PreGameplayBoard>(); }
    void StartPreGameplay() { isShown = true; }
};
