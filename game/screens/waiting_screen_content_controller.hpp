#pragma once
// What the waiting board shows while an ad is on its way.

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Shows the interstitial's waiting content or the video's, whichever ad the wait stands before.
class WaitingScreenContentController : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> defaultWaitingScreenContent;
    Engine::Ref<Engine::SceneObject> interstitialWaitingScreenContent;

protected:
    void OnEnable() override;
};
