/*
 * Reacts to the board's button event: the number of the pressed button selects which objects to
 * show, which clips to schedule and which objects to hide. If there are any configs, each press
 * also starts a routine that steps through those with the same index and writes the camera's
 * shared zoom factor. Overlapping routines share one counter and one saved factor, from which
 * OnDestroy undoes an unfinished pull-back.
 */
#include "game/level/selected_tool_handler.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/level/utility.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/screens/pre_gameplay_board.hpp"

ENGINE_TYPE(AnimationUnit, Engine::NoBase, FIELDS(preDelay, animName, animationComponent));
ENGINE_TYPE(LevelToolConfiguration, Engine::NoBase,
            FIELDS(index, duration, startZoomOut, endZoomOut, disableRagdollSkeletonSlowMotion));
ENGINE_TYPE(SelectedToolHandler, Engine::Component,
            FIELDS(tools0Container, tools1Container, tools2Container, objects0Disable, objects1Disable, objects2Disable,
                   tool0Animations, tool1Animations, tool2Animations, configs));

namespace {

void SetActive(std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

}  // namespace

void SelectedToolHandler::OnCreate() {
    SetActive(tools0Container, false);
    SetActive(tools1Container, false);
    SetActive(tools2Container, false);
    PreGameplayBoard::OnButtonDownEvent.Add(*this, &SelectedToolHandler::ButtonDown);
}

void SelectedToolHandler::OnDestroy() {
    PreGameplayBoard::OnButtonDownEvent.Remove(*this, &SelectedToolHandler::ButtonDown);
    // The camera factor outlives the scene: a pull-back cut short by a reload must not leave it changed.
    if (pullBacksRunning_ > 0) {
        CameraMove::ZoomOut = zoomOutBefore_;
    }
}

void SelectedToolHandler::ButtonDown(int index) {
    switch (index) {
        case 0:
            ShowTool(tools0Container, tool0Animations, objects0Disable);
            break;
        case 1:
            ShowTool(tools1Container, tool1Animations, objects1Disable);
            break;
        case 2:
            ShowTool(tools2Container, tool2Animations, objects2Disable);
            break;
        default:
            break;
    }
    if (!configs.empty()) {
        StartRoutine(PullBack(index));
    }
}

void SelectedToolHandler::ShowTool(std::vector<Engine::Ref<Engine::SceneObject>>& shown,
                                   std::vector<AnimationUnit>& clips,
                                   std::vector<Engine::Ref<Engine::SceneObject>>& hidden) {
    SetActive(shown, true);
    for (const auto& clip : clips) {
        // The player and the name are captured by copy because the call may run after this loop
        // has ended. The player is tested when the clip is due, as it may be gone by then.
        Utility::Invoke(
            *this,
            [player = clip.animationComponent, name = clip.animName] {
                if (player) {
                    player->Play(name);
                }
            },
            clip.preDelay);
    }
    SetActive(hidden, false);
}

Engine::Routine SelectedToolHandler::PullBack(int index) {
    // Only the first running routine saves the factor; one started meanwhile would read a value
    // that is already changed.
    if (pullBacksRunning_++ == 0) {
        zoomOutBefore_ = CameraMove::ZoomOut;
    }
    for (size_t i = 0; i < configs.size(); ++i) {
        // A copy, so nothing refers into configs across the wait below.
        const LevelToolConfiguration step = configs[i];
        if (step.index != index) {
            continue;
        }
        if (step.disableRagdollSkeletonSlowMotion) {
            RagdollSkeleton::WasSlowMotion = true;
        }
        CameraMove::ZoomOut = step.startZoomOut;
        co_await Engine::GameSeconds(step.duration);
        // A further matching step overwrites this at once, with no wait between; the last step's
        // value stays in force after the routine ends.
        CameraMove::ZoomOut = step.endZoomOut;
    }
    --pullBacksRunning_;
}
