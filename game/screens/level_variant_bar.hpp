#pragma once
// The result page's bar of the level's stages: the stages already done stand at their end, the current one plays.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
}
class AnimatedObject;

/// Shows how far through the current level's stages the player is, with the next level's picture.
class LevelVariantBar : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Image>> levelImages;
    std::vector<Engine::Ref<AnimatedObject>> targetAnims;  ///< One tween per stage.
    bool isLevelDone = false;
    int currentVariantIndex = -1;

    void Init(bool isDone, int levelVariantIndex);
    void Init(bool isDone, float progress01);
    void Show();
    /// After `delay` game seconds.
    void Show(float delay);
    void ShowDeleyed();

private:
    void ShowNextLevelPicture(bool isDone);
    void PoseStages();
};
