#pragma once
// The title that celebrates the end of a run, and the titles that animation events of the scene call after it.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

class AnimatedObject;

/// Plays its title tween when a run ends, and further tweens in order on request.
class CongraculationTitle : public Engine::Component {
public:
    Engine::Ref<AnimatedObject> endGameAnim;
    std::vector<Engine::Ref<AnimatedObject>> anims;

    void GameStop();
    /// Plays every tween from the next one up to `index`; an index already played plays nothing.
    void InvokeAnim(int index);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    int nextAnim_ = 0;
    bool subscribed_ = false;
};
