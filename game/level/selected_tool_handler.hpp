#pragma once
// A level that changes with the tool the player picks on the pre-run board.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AnimationPlayer;
class SceneObject;
}  // namespace Engine

/// One clip a tool plays after it is chosen.
class AnimationUnit {
public:
    float preDelay = 0;  ///< Game seconds from the button press to the clip.
    std::string animName;
    Engine::Ref<Engine::AnimationPlayer> animationComponent;
};

/// One camera pull-back step of a tool.
class LevelToolConfiguration {
public:
    int index = 0;                                  ///< The tool (button) it belongs to.
    float duration = 1;                             ///< Game seconds the pull-back holds.
    float startZoomOut = 1;                         ///< Camera distance factor when the step begins.
    float endZoomOut = 1;                           ///< Camera distance factor when it ends.
    bool disableRagdollSkeletonSlowMotion = false;  ///< No bone-injury slow motion in this run.
};

/// Shows the objects of the tool the player picks (0, 1 or 2), hides what it replaces, plays its clips and can pull
/// the follow camera back for a while.
class SelectedToolHandler : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> tools0Container;
    std::vector<Engine::Ref<Engine::SceneObject>> tools1Container;
    std::vector<Engine::Ref<Engine::SceneObject>> tools2Container;
    std::vector<Engine::Ref<Engine::SceneObject>> objects0Disable;
    std::vector<Engine::Ref<Engine::SceneObject>> objects1Disable;
    std::vector<Engine::Ref<Engine::SceneObject>> objects2Disable;
    std::vector<AnimationUnit> tool0Animations;
    std::vector<AnimationUnit> tool1Animations;
    std::vector<AnimationUnit> tool2Animations;
    std::vector<LevelToolConfiguration> configs;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void ButtonDown(int index);
    void ShowTool(std::vector<Engine::Ref<Engine::SceneObject>>& shown, std::vector<AnimationUnit>& clips,
                  std::vector<Engine::Ref<Engine::SceneObject>>& hidden);
    Engine::Routine PullBack(int index);

    int pullBacksRunning_ = 0;
    float zoomOutBefore_ = 1;  ///< The camera factor before the first running pull-back.
};
