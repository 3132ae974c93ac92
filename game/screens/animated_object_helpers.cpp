/*
 * Drives AnimatedObject tweens and one UI shadow from outside. Two components work on a list of
 * tweens, collected from the children when none is authored: one starts them staggered, the other
 * starts or stops them on BoardManager's OnBoardShow. The position multiplier waits on an idle
 * timer that input restarts, then grows the tween's movement. The shadow measures its rest
 * position and scale once at start and derives place, scale and alpha from them each frame.
 */
#include "game/screens/animated_object_helpers.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "game/level/visibility_switches.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/ui_pose.hpp"

ENGINE_TYPE(AnimatedObjectDeltaOffset, Engine::Component, FIELDS(deltaOffset, anims));
ENGINE_TYPE(AnimatedObjectStateEnabler, Engine::Component,
            FIELDS(runOnCreate, playOnlyOnce, reverseEnableListBoardAction, enableOnBoards, anims, disableDelay,
                   disableLoop, endAnimSpeedValue, endAnimSpeedMultiplier, useReverseAnimations, disableAnim,
                   setToStartPos, setToEndPos, disableObjectsBehindPlayer, objectsBehindPlayer),
            METHODS(DoEnable));
ENGINE_TYPE(IncreasePositionMultiplier, Engine::Component,
            FIELDS(startAreaPoint, endAreaPoint, idleTimeToStart, targetPositionCurveMultiplier, increaseSpeed,
                   decreaseSpeed),
            METHODS(StartTime));
ENGINE_TYPE(AnimatedShadow, Engine::Component,
            FIELDS(targetTrans, bottomScaleFactor, upperScaleFactor, bottomAlphaCurve, upperAlphaCurve));

namespace {

template <class T>
void CollectBelow(const Engine::SceneObject& root, std::vector<Engine::Ref<T>>& out) {
    std::vector<T*> found;
    root.FindAllInChildren(found, true);
    out.assign(found.begin(), found.end());
}

/// Any key, button or touch held or pressed this frame.
bool AnyInput() {
    return Engine::Input::AnyKey() || Engine::Input::GetMouseButton(0) || Engine::Input::GetMouseButton(1) ||
           Engine::Input::TouchCount() > 0;
}

}  // namespace

void AnimatedObjectDeltaOffset::OnStart() {
    // A list whose size differs from the child count is replaced too: three authored tweens on an
    // object with four children are dropped in favour of those found.
    if (anims.empty() || anims.size() != object().ChildCount()) {
        CollectBelow(object(), anims);
    }
    float offset = 0;
    for (const auto& anim : anims) {
        if (anim) {
            anim->SetDeltaStartTime(offset);
            anim->Enable(false, 0);
        }
        // Empty slots advance the offset as well, so a gap stays a gap: with 0.1 and the second
        // entry empty, the third tween still gets 0.2.
        offset += deltaOffset;
    }
}

void AnimatedObjectStateEnabler::OnCreate() {
    if (anims.empty()) {
        CollectBelow(object(), anims);
    }
    if (disableObjectsBehindPlayer && objectsBehindPlayer.empty()) {
        CollectBelow(object(), objectsBehindPlayer);
    }
    if (BoardManager* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &AnimatedObjectStateEnabler::OnBoardShow);
        // Without this flag the tweens keep the state they have until the next board event, as a
        // board already up is not announced again.
        if (runOnCreate) {
            OnBoardShow(boards->CurrentBoard());
        }
    }
}

void AnimatedObjectStateEnabler::OnDestroy() {
    Unsubscribe();
}

void AnimatedObjectStateEnabler::Unsubscribe() {
    // The manager may already be gone while a scene is torn down. After a stop with `playOnlyOnce`
    // this runs a second time on destruction.
    if (BoardManager* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &AnimatedObjectStateEnabler::OnBoardShow);
    }
}

void AnimatedObjectStateEnabler::OnBoardShow(BoardManager::Board board) {
    const bool listed = std::find(enableOnBoards.begin(), enableOnBoards.end(), board) != enableOnBoards.end();
    // Works as an exclusive or: a listed board starts the tweens, but with the reverse flag set it
    // stops them and an unlisted one starts them.
    if (listed != reverseEnableListBoardAction) {
        DoEnable();
    } else {
        DoDisable(disableDelay);
    }
}

void AnimatedObjectStateEnabler::DoEnable() {
    // Moving between two listed boards must not restart tweens that already play.
    if (isEnabledState_ == 1) {
        return;
    }
    isEnabledState_ = 1;
    for (const auto& anim : anims) {
        if (anim) {
            anim->Enable(false, 0);
            anim->object().SetActive(true);
        }
    }
}

void AnimatedObjectStateEnabler::DoDisable(float delay) {
    if (playOnlyOnce) {
        // Done before the delay is looked at, so a board shown during the wait can no longer start
        // the tweens.
        Unsubscribe();
    }
    // Drops a stop still waiting under this name, so repeated calls leave one pending and the last
    // delay counts. The delayed call comes back with 0, skips the branch below and stops at once.
    CancelCalls("DoDisable");
    if (delay >= 0.0001f) {
        CallLater("DoDisable", delay, [this] { DoDisable(0); });
        return;
    }
    // A second stop in a row must not reach the multiplier below: a speed of 1 with a multiplier
    // of 2 would become 2, then 4. The initial -1 passes, so a first stop does its work even if
    // nothing was started.
    if (isEnabledState_ == 0) {
        return;
    }
    isEnabledState_ = 0;
    for (const auto& anim : anims) {
        if (!anim) {
            continue;
        }
        if (disableLoop) {
            anim->DisableLoop();
        }
        if (endAnimSpeedValue >= 0.0001f) {
            anim->speed = endAnimSpeedValue;
        }
        // Applied after the fixed value, so the two combine: value 2 and multiplier 1.5 end at
        // speed 3.
        if (endAnimSpeedMultiplier >= 0.0001f) {
            anim->speed *= endAnimSpeedMultiplier;
        }
    }
    // Each option below runs over the whole list before the next one starts. The order matters:
    // positions are set after the reverse run and the disabling, and with both position flags the
    // end position is set last.
    const auto each = [this](void (*action)(AnimatedObject&)) {
        for (const auto& anim : anims) {
            if (anim) {
                action(*anim);
            }
        }
    };
    if (useReverseAnimations) {
        each([](AnimatedObject& a) { a.Enable(true, 0); });
    }
    if (disableAnim) {
        each([](AnimatedObject& a) { a.Disable(false); });
    }
    if (setToStartPos) {
        each([](AnimatedObject& a) { a.SetStartPosition(); });
    }
    if (setToEndPos) {
        each([](AnimatedObject& a) { a.SetEndPosition(); });
    }
    if (disableObjectsBehindPlayer) {
        for (const auto& hidden : objectsBehindPlayer) {
            if (hidden) {
                hidden->CheckObject();
            }
        }
    }
}

void IncreasePositionMultiplier::OnCreate() {
    guiAnim_ = FindInParents<GuiRectAnim>(true);
    anim_ = GetComponent<AnimatedObject>();
    // With no tween beside it the component removes itself; `inited_` stays false, so the other
    // callbacks do nothing meanwhile.
    if (!anim_) {
        SetEnabled(false);
        Engine::Destroy(*this);
        return;
    }
    startPositionCurveMultiplier_ = anim_->PositionCurveMultiplier();
    inited_ = true;
    if (guiAnim_) {
        guiAnim_->OnShowStartEvent.Handlers().Add(*this, &IncreasePositionMultiplier::StartTime);
        // A panel already up has raised its start event before this handler was added, so the
        // timer is started by hand.
        if (guiAnim_->show) {
            StartTime();
        }
    }
}

void IncreasePositionMultiplier::OnEnable() {
    // With a panel above, its show event starts the timer instead; without one, each enabling
    // does.
    if (inited_ && !guiAnim_) {
        StartTime();
    }
}

void IncreasePositionMultiplier::StartTime() {
    if (!anim_) {
        return;
    }
    // Back to the waiting state, with the authored movement restored at once rather than eased. At
    // game time 12 and 5 idle seconds, growth may begin at 17.
    isIncreasing_ = false;
    checkingTime_ = true;
    anim_->positionCurveMultiplier = startPositionCurveMultiplier_;
    startIncreaseTime_ = Engine::Time::GameTime() + idleTimeToStart;
}

void IncreasePositionMultiplier::OnFrame() {
    if (!inited_ || !anim_) {
        return;
    }
    if (checkingTime_) {
        bool restart = AnyInput();
        if (startAreaPoint && endAreaPoint) {
            const Engine::Vec3 at = transform().Position();
            const Engine::Vec3 a = startAreaPoint->Position();
            const Engine::Vec3 b = endAreaPoint->Position();
            // The start point is the upper left corner and the end point the lower right, since y
            // falls from one to the other. With (0, 10) and (20, 0), (5, 5) is inside and (5, 12)
            // outside; a point on the edge counts as outside.
            const bool inside = at.x > a.x && at.x < b.x && at.y > b.y && at.y < a.y;
            restart = restart || !inside;
        }
        if (restart) {
            StartTime();
        } else if (Engine::Time::GameTime() >= startIncreaseTime_) {
            // From here the box is no longer tested and input only eases the movement back;
            // StartTime alone returns to waiting.
            isIncreasing_ = true;
            checkingTime_ = false;
        }
    }
    if (isIncreasing_) {
        const bool held = AnyInput();
        const float target = held ? startPositionCurveMultiplier_ : targetPositionCurveMultiplier;
        const float rate = held ? decreaseSpeed : increaseSpeed;
        const float e = anim_->PositionCurveMultiplier();
        // Covers a share of the remaining gap per frame: from 1 towards 2 with a delta of 0.02 and
        // rate 1 gives 1.02. The clamp keeps a long frame from overshooting the target.
        anim_->positionCurveMultiplier = e + (target - e) * std::clamp(Engine::Time::Delta() * rate, 0.0f, 1.0f);
    }
}

void AnimatedShadow::OnStart() {
    if (!targetTrans) {
        Engine::Destroy(*this);
        return;
    }
    transDefPos_ = UiPose::LocalPosition(object());
    transDefScale_ = transform().LocalScale();
    canvasGroup_ = GetComponent<Engine::CanvasGroup>();
    if (!canvasGroup_) {
        canvasGroup_ = &object().AddComponent<Engine::CanvasGroup>();
    }
    canvasGroup_->interactable = false;
    canvasGroup_->blocksRaycasts = false;
    canvasGroup_->ignoreParentGroups = false;
    const Engine::Vec3 target = UiPose::LocalPosition(targetTrans->object());
    // The caster's height at start becomes the unit of `factor_`: 0 level with the shadow, 1 at
    // the start height, above 1 higher up.
    maxDist_ = std::abs(target.y - transDefPos_.y);
    shift_ = transDefPos_.x - target.x;
    ready_ = true;
}

void AnimatedShadow::OnFrame() {
    if (!ready_ || !targetTrans) {
        return;
    }
    const Engine::Vec3 target = UiPose::LocalPosition(targetTrans->object());
    // If both start at the same height there is no unit to divide by, and `factor_` keeps its
    // initial 1, which means full size.
    if (maxDist_ > 0) {
        factor_ = (target.y - transDefPos_.y) / maxDist_;
    }
    // Follows the caster sideways at the starting distance; the shadow's own height never changes.
    UiPose::SetLocalPosition(object(), {target.x + shift_, transDefPos_.y, transDefPos_.z});
    float alpha = 1;
    if (factor_ <= 1) {
        // Shadow at -50 and caster starting at 150 make a unit of 200. At 50 the factor is 0.5,
        // and a bottom scale of 0.5 gives 0.5 + 0.5 * 0.5 = 0.75 of the size.
        transform().SetLocalScale(transDefScale_ *
                                  (bottomScaleFactor + std::clamp(factor_, 0.0f, 1.0f) * (1 - bottomScaleFactor)));
        alpha = bottomAlphaCurve.Evaluate(factor_);
    } else {
        // Continues from full size at factor 1: at 1.5 with an upper scale of 2 the shadow is 1.5
        // times as large, and the default curve gives alpha 0.5.
        transform().SetLocalScale(transDefScale_ * (1 + std::clamp(factor_ - 1, 0.0f, 1.0f) * (upperScaleFactor - 1)));
        alpha = upperAlphaCurve.Evaluate(factor_ - 1);
    }
    canvasGroup_->alpha = alpha;
}
