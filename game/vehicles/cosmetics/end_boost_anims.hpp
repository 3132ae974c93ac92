#pragma once
// Animations of the vehicle that play when its flying boost runs out.

#include <vector>

#include "engine/scene/component.hpp"

class AnimatedObject;

/// Plays its tweens and swaps its objects when the flying boost runs out, and plays the tweens back when the run
/// ends: wings that fold, a parachute that opens.
class EndBoostAnims : public Engine::Component {
public:
    bool revertOnGameStop = true;
    std::vector<Engine::Ref<AnimatedObject>> anims;
    std::vector<Engine::Ref<Engine::SceneObject>> enableWithAnim;
    std::vector<Engine::Ref<Engine::SceneObject>> disableWithAnim;

    void OnBoostEnd();
    void OnGameEnd();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetObjects(bool boostEnded);
};
