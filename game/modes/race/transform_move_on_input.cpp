/*
 * Steers the rider sideways from the pointer, narrows or widens that movement by zones and
 * per-level bands, mirrors it on a slider and sets ride clip speeds. The steering component turns
 * the pointer into a target, eases the local x toward it, measures speeds, derives a yaw and
 * raises all three as factors. Zones and bands act by writing its public range and multipliers,
 * and the slider only listens to its events. Steering sleeps from OnStart until gameplay start
 * records fresh positions. The clip speed controller works apart from it, woken by racer or car
 * events.
 */
#include "game/modes/transform_move_on_input.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "game/flow/extensions.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/simple_tutorial.hpp"
#include "game/vehicles/jump_triggers.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(TransformMoveOnInput, Engine::Component,
            FIELDS(multipierByVelocity, multipierByVelocityMultiplier, moveRangeMinMax, moveUseLocalSpeed, moveByVelocity,
                   globalMoveSpeedMultiplier, useViewport, useViewportPercentage, moveSpeedViewport, moveSpeed,
                   externalMoveSpeedFactor, levelMoveSpeedFactor, canRotate, rotUseLocalSpeed, rotByVelocity,
                   globalRotSpeedMultiplier, rotateFactor, rotateSpeed, rotateRestoreSpeed, rotateRangeMinMin, useAxisZ,
                   multiplierAxisZ));
ENGINE_TYPE(TransformMoveCustomArea, Engine::Component,
            FIELDS(distanceToGetTarget, exitDistanceToGetDefault, targetMoveRangeMinMax, targetSpeedMultiplier));
ENGINE_TYPE(TransformMoveCustomPerLevel, Engine::Component, FIELDS(moveRangeMinMax, moveSpeedFactor));
ENGINE_TYPE(TransformMoveSliderUI, Engine::Component,
            FIELDS(hideWhenMoveDisbaled, hideGuiAnims, useCurrentValue, slider, sliderIconToRevert, tutorialGuiAnims,
                   tutorialAnims));
ENGINE_TYPE(SingleAnimSpeedController::AnimParameters, Engine::NoBase,
            FIELDS(animName, animSpeedMultiplier, maxAnimSpeed));
ENGINE_TYPE(SingleAnimSpeedController, Engine::Component, FIELDS(anim, anims, usePlayerLocalSpeed, useRearWheelDrive));

namespace {

using Engine::Quat;
using Engine::Vec3;

float Clamp01(float v) {
    return std::clamp(v, 0.0f, 1.0f);
}

bool PointerHeld() {
    return Engine::Input::GetMouseButton(0);
}

bool PointerPressed() {
    return Engine::Input::GetMouseButtonDown(0);
}

bool PointerReleased() {
    return Engine::Input::GetMouseButtonUp(0);
}

/// The pointer across the picture: in the mirrored picture a drag to the right steers toward the right of what the
/// screen shows, and a press on the screen's right puts the rider on the side of the road shown there.
Engine::Vec2 PointerInPicture() {
    return Engine::Camera::MainPicturePoint(Engine::Input::MousePosition());
}

float PointerX() {
    return PointerInPicture().x;
}

// fmod keeps the sign of its input, so a negative result is moved up a turn: -30 becomes 330 and
// 370 becomes 10.
float NormalizeDegrees(float a) {
    a = std::fmod(a, 360.0f);
    return a < 0 ? a + 360 : a;
}

}  // namespace

// Steering.

void TransformMoveOnInput::OnCreate() {
    isEnabled = false;
    // The range is published for the revive code and for the slider, which divides RevivePlayerX
    // by it. TransformMoveCustomPerLevel overwrites it with the level's own range.
    ReviveController::RevivePlayerMaxX = moveRangeMinMax;
    JumpTrigger::OnJumpEvent.Add(*this, &TransformMoveOnInput::JumpEvent);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &TransformMoveOnInput::GameplayStart);
        manager->OnGameplayStop.Add(*this, &TransformMoveOnInput::GameplayStop);
    }
    BaseAnimController::OnGameplayEndPositionReadyStaticEvent.Add(*this,
                                                                  &TransformMoveOnInput::GameplayEndPositionReady);
}

void TransformMoveOnInput::OnEnable() {
    CanMove = true;
}

void TransformMoveOnInput::OnStart() {
    // Raised at start, after sliders have had their OnCreate to subscribe, so that they can fit
    // their width to this component's viewport setting.
    OnInitEvent.Raise(this);
    isEnabled = false;
    SetEnabled(false);
}

void TransformMoveOnInput::OnDestroy() {
    CanMove = false;
    JumpTrigger::OnJumpEvent.Remove(*this, &TransformMoveOnInput::JumpEvent);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &TransformMoveOnInput::GameplayStart);
        manager->OnGameplayStop.Remove(*this, &TransformMoveOnInput::GameplayStop);
    }
    BaseAnimController::OnGameplayEndPositionReadyStaticEvent.Remove(*this,
                                                                     &TransformMoveOnInput::GameplayEndPositionReady);
}

void TransformMoveOnInput::Stop() {
    isEnabled = false;
    SetEnabled(false);
}

void TransformMoveOnInput::GameplayStart() {
    if (GameplayAnimController::IsInstanceNotNull()) {
        const float factor = GameplayAnimController::Instance()->GetSteeringFactor();
        moveSpeedViewport *= factor;
        moveSpeed *= factor;
        rotateSpeed *= factor;
        rotateRestoreSpeed *= factor;
    }
    lastMousePosX = PointerX();
    // The step has not run before the run starts; from positions never taken, the first frame would measure a speed
    // from the world origin.
    lastPosition = transform().Position();
    lastLocalPosition = transform().LocalPosition();
    isEnabled = true;
    SetEnabled(true);
    // A finger already down when the run begins may give no further press event, and OnFrame
    // ignores a held pointer without wasInputDown. The drag is therefore adopted here, skipping
    // the UI check because the starting tap may still rest on a menu.
    if (PointerHeld() || PointerPressed()) {
        InputDown(true);
    }
}

Engine::Vec2 TransformMoveOnInput::MouseViewportPos() const {
    const Engine::Vec2 pointer = PointerInPicture();
    const float width = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float height = static_cast<float>(std::max(1, Engine::Screen::Height()));
    float x = Clamp01(pointer.x / width);
    const float y = Clamp01(pointer.y / height);
    // Only the middle part of the screen is stretched to 0..1, so the road's edges can be reached
    // without touching the screen's edges. At 0.8 the margin is 0.1: x of 0.1 gives 0, 0.5 stays
    // 0.5 and 0.9 gives 1. The percentage must be above 0, as the divisor 1 - 2 * margin equals
    // it.
    if (useViewportPercentage < 0.999f) {
        const float margin = (1 - useViewportPercentage) * 0.5f;
        x = Clamp01((x - margin) / (1 - 2 * margin));
    }
    return {x, y};
}

bool TransformMoveOnInput::IsPointerOverCanvas() {
    // Without an event system nothing counts as UI, and every press may steer.
    return Engine::EventSystem::Current() && Engine::EventSystem::IsPointerOverUi(0);
}

void TransformMoveOnInput::InputDown(bool ignoreCheckPointerDown) {
    // A press that begins over UI leaves wasInputDown false, and so the whole drag is ignored,
    // even after the pointer slides off the button.
    if (wasInputDown || (!ignoreCheckPointerDown && IsPointerOverCanvas())) {
        return;
    }
    wasInputDown = true;
    lastMousePosX = PointerX();
}

float TransformMoveOnInput::GetSpeedMultiplier() const {
    // The easing in OnFrame reads the speed measured by the previous step, while Rotate runs after
    // the measurement and reads the current one.
    return multipierByVelocity.Evaluate(lastSpeed) * multipierByVelocityMultiplier;
}

float TransformMoveOnInput::GetMoveMultiplier() const {
    return moveByVelocity.Evaluate(moveUseLocalSpeed ? lastLocalSpeed : lastSpeed);
}

float TransformMoveOnInput::GetRotMultiplier() const {
    return rotByVelocity.Evaluate(rotUseLocalSpeed ? lastLocalSpeed : lastSpeed);
}

void TransformMoveOnInput::OnFrame() {
    const float dt = Engine::Time::SmoothDelta();
    const bool held = PointerHeld();
    const bool pressed = PointerPressed();
    if (PointerReleased()) {
        wasInputDown = false;
    } else if (pressed) {
        InputDown(false);
    } else if (held) {
        // Returning here skips the whole step, not just the input: the rider stops easing toward
        // its target while such a pointer is held.
        if (!wasInputDown || (useViewport && MouseViewportPos().y > 0.9f)) {
            return;
        }
        const float width = static_cast<float>(std::max(1, Engine::Screen::Width()));
        // The drag is converted to pixels of a screen 1080 wide, so the same share of any screen
        // steers equally. A drag of 54 pixels on a screen 540 wide counts as 108.
        currentMouseFixedDeltaX = (PointerX() - lastMousePosX) * 1080 / width;
    }
    if (isEnabled && (held || pressed)) {
        if (useViewport) {
            // Absolute steering maps 0..1 onto the full band: with a range of 3, the middle gives
            // 0 and 0.75 gives 1.5.
            moveTarget = 2 * moveRangeMinMax * Clamp01(MouseViewportPos().x) - moveRangeMinMax;
        } else {
            // Relative steering adds each frame's drag to the target. With dt 0.02, a drag of 50
            // and both multipliers at 1, the target moves by 0.02 * 50 * 0.4 = 0.4. Clamping the
            // stored target means that a drag back from the edge answers at once.
            moveTarget = std::clamp(
                moveTarget + dt * currentMouseFixedDeltaX * GetMoveMultiplier() * 0.4f * globalMoveSpeedMultiplier,
                -moveRangeMinMax, moveRangeMinMax);
        }
    }
    // Cleared each step, so that a rider who has arrived adds no more yaw in Rotate and
    // straightens up.
    positionFixedDelta = 0;
    if (isEnabled) {
        const float x = transform().LocalPosition().x;
        // The small dead band ends the easing, which by itself would approach the target without
        // ever quite reaching it.
        if (std::fabs(x - moveTarget) > 0.005f) {
            const float speed = useViewport ? moveSpeedViewport : moveSpeed;
            // The share is clamped to 1, so a long frame or a large multiplier lands on the target
            // instead of passing it.
            const float t = Clamp01(dt * speed * externalMoveSpeedFactor * levelMoveSpeedFactor * GetSpeedMultiplier() *
                                    globalMoveSpeedMultiplier);
            const float next = x + (moveTarget - x) * t;
            // Local y and z are forced to 0 on every moving frame, so height or forward offsets
            // belong on a parent or a child, not on this transform.
            transform().SetLocalPosition({next, 0, 0});
            positionFixedDelta = next - lastLocalPosition.x;
        }
    }
    // With a zero time step the last speeds are kept, which avoids a division by zero.
    if (dt > 0) {
        // The world speed includes the motion of the parents along the road; the local one covers
        // only movement inside the parent.
        lastSpeed = (transform().Position() - lastPosition).Length() / dt;
        lastLocalSpeed = (transform().LocalPosition() - lastLocalPosition).Length() / dt;
    }
    if (isEnabled && canRotate) {
        Rotate(dt);
    }
    lastMousePosX = PointerX();
    lastPosition = transform().Position();
    lastLocalPosition = transform().LocalPosition();
    if (!OnTargetAndCurrentAndRotateFactorsEvent.Empty()) {
        // The listeners get factors relative to the band, usually -1 to 1. A range of zero is
        // replaced by 1, so they get the raw value instead of infinity.
        const float range = std::fabs(moveRangeMinMax) > 1e-6f ? moveRangeMinMax : 1.0f;
        const float yawRange = std::fabs(rotateRangeMinMin) > 1e-6f ? rotateRangeMinMin : 1.0f;
        OnTargetAndCurrentAndRotateFactorsEvent.Raise(moveTarget / range, transform().LocalPosition().x / range,
                                                       rotateTarget / yawRange);
    }
}

void TransformMoveOnInput::Rotate(float dt) {
    // Yaw builds up only from a real sideways step. With dt 0.02, a step of 0.1 and both
    // multipliers at 1, it grows by 0.02 * 0.1 * 360 = 0.72 degrees.
    if (std::fabs(positionFixedDelta) > 0.01f) {
        rotateTarget = std::clamp(rotateTarget + dt * positionFixedDelta * 360 * rotateFactor * GetRotMultiplier(),
                                  -rotateRangeMinMin, rotateRangeMinMin);
    }
    // The target yaw always decays toward 0, also while steering, so the rider faces forward again
    // once the sideways movement fades.
    rotateTarget += (0 - rotateTarget) * Clamp01(dt * rotateRestoreSpeed * GetSpeedMultiplier() * globalRotSpeedMultiplier);
    const Quat current = transform().LocalRotation();
    const Vec3 e = current.EulerAngles();
    const float ex = NormalizeDegrees(e.x);
    const float z = useAxisZ ? multiplierAxisZ * rotateTarget : NormalizeDegrees(e.z);
    const Quat wanted = Quat::Euler(ex, rotateTarget, z);
    // The angle between two rotations is twice the arc cosine of their dot product: 0.9962 gives
    // about 10 degrees. The absolute value is taken because a quaternion and its negative are the
    // same rotation, and the limit of 1 keeps rounding from handing acos an invalid input.
    const float dot = std::fabs(Quat::Dot(current, wanted));
    const float angle = dot > 0.999999f ? 0.0f : 2 * std::acos(std::min(dot, 1.0f)) * 57.29578f;
    if (angle > 0.05f) {
        // The test above uses the current pitch, so pitch alone never starts a turn. The target
        // here has a pitch of 0, so any pitch is eased out while the rider turns.
        const Quat toward = Quat::Euler(0, rotateTarget, z);
        transform().SetLocalRotation(Quat::Lerp(
            current, toward, Clamp01(dt * rotateSpeed * GetSpeedMultiplier() * globalRotSpeedMultiplier)));
    }
}

// The zone.

void TransformMoveCustomArea::OnStart() {
    if (auto* own = GetComponent<Engine::Collider>()) {
        own->SetTrigger(true);
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &TransformMoveCustomArea::Init);
    }
}

void TransformMoveCustomArea::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &TransformMoveCustomArea::Init);
    }
}

// The vehicle is looked up at gameplay start, when the chosen one is known. The range and
// multiplier found then, including a level band already applied, are what leaving the zone
// restores.
void TransformMoveCustomArea::Init() {
    auto* roster = NewCarCounterManager::Instance();
    rwd = roster ? roster->CarScript() : nullptr;
    tmoi = rwd ? rwd->GetComponent<TransformMoveOnInput>() : nullptr;
    isReady = static_cast<bool>(tmoi);
    if (isReady) {
        defaultMoveRangeMinMax = tmoi->moveRangeMinMax;
        defaultSpeedMultiplier = tmoi->globalMoveSpeedMultiplier;
    }
}

bool TransformMoveCustomArea::Counts(Engine::Collider& other) {
    // Either sign is enough: the vehicle's layer, or a collider somewhere below the vehicle's
    // script.
    return other.object().Layer() == RearWheelDrive::CarLayerValue() || other.FindInParents<RearWheelDrive>();
}

void TransformMoveCustomArea::Apply(float range, float multiplier) {
    if (tmoi) {
        tmoi->moveRangeMinMax = range;
        tmoi->globalMoveSpeedMultiplier = multiplier;
    }
}

void TransformMoveCustomArea::OnTriggerEnter(Engine::Collider& other) {
    // A vehicle may have several colliders, each raising this event. The latch lets only the first
    // one count and is not cleared here, so the zone acts on one pass.
    if (!isReady || wasEnter || !Counts(other)) {
        return;
    }
    wasEnter = true;
    ++triggerCount;
    if (distanceToGetTarget > 0.001f) {
        StartRoutine(LerpByTargetDistance(false), "LerpByTargetDistance");
    } else {
        Apply(targetMoveRangeMinMax, targetSpeedMultiplier);
    }
}

void TransformMoveCustomArea::OnTriggerExit(Engine::Collider& other) {
    if (!isReady || wasExit || !Counts(other)) {
        return;
    }
    wasExit = true;
    // The value before the decrement is tested: it is 1 after a counted entry. An exit without an
    // entry sees 0 and restores nothing.
    const int before = triggerCount--;
    if (before != 1) {
        return;
    }
    if (exitDistanceToGetDefault > 0.001f) {
        StartRoutine(LerpByTargetDistance(true), "LerpByTargetDistance");
    } else {
        Apply(defaultMoveRangeMinMax, defaultSpeedMultiplier);
    }
}

// Blends range and speed by the distance the vehicle has covered, not by time, so a slow vehicle
// changes just as gradually along the road. It starts from the values in force at that moment,
// which avoids a jump when an earlier blend was not finished. Entering with a distance of 10 and a
// range going from 3 to 1, the range is 2 after 5 units.
Engine::Routine TransformMoveCustomArea::LerpByTargetDistance(bool restore) {
    if (!tmoi || !rwd) {
        co_return;
    }
    const Vec3 start = rwd->transform().Position();
    const float startRange = tmoi->moveRangeMinMax;
    const float startMultiplier = tmoi->globalMoveSpeedMultiplier;
    const float targetRange = restore ? defaultMoveRangeMinMax : targetMoveRangeMinMax;
    const float targetMultiplier = restore ? defaultSpeedMultiplier : targetSpeedMultiplier;
    float distance = 0;
    while (true) {
        // Checked before dividing, so a distance of 0 applies the target at once, and the last
        // step writes the exact target values.
        if (distance >= distanceToGetTarget) {
            Apply(targetRange, targetMultiplier);
            co_return;
        }
        const float f = Clamp01(distance / distanceToGetTarget);
        Apply(startRange + f * (targetRange - startRange), startMultiplier + f * (targetMultiplier - startMultiplier));
        // The vehicle may be gone after a wait; Apply checks the steering reference by itself.
        if (!rwd) {
            co_return;
        }
        distance = (rwd->transform().Position() - start).Length();
        co_await Engine::EndOfFrame{};
    }
}

// The level's band.

void TransformMoveCustomPerLevel::OnStart() {
    ReviveController::RevivePlayerMaxX = moveRangeMinMax;
    NewCarCounterManager::SelectedCarEvent.Add(*this, &TransformMoveCustomPerLevel::SelectedCar);
    // A car loaded before this component started has already raised its event, so the band is
    // applied directly.
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        Apply();
    }
}

void TransformMoveCustomPerLevel::OnDestroy() {
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &TransformMoveCustomPerLevel::SelectedCar);
}

void TransformMoveCustomPerLevel::SelectedCar(const NewCarCounterManager::CarSettings& /*car*/) {
    Apply();
}

void TransformMoveCustomPerLevel::Apply() {
    auto* roster = NewCarCounterManager::Instance();
    rwd = roster ? roster->CarScript() : nullptr;
    tmoi = rwd ? rwd->GetComponent<TransformMoveOnInput>() : nullptr;
    if (!rwd || !tmoi) {
        return;
    }
    // Written again because a newly created steering component publishes its own range in
    // OnCreate, replacing the level's.
    ReviveController::RevivePlayerMaxX = moveRangeMinMax;
    tmoi->moveRangeMinMax = moveRangeMinMax;
    // The level has its own factor, separate from globalMoveSpeedMultiplier, so a zone can change
    // and restore its multiplier without losing the level's.
    tmoi->levelMoveSpeedFactor = moveSpeedFactor;
}

// The slider.

void TransformMoveSliderUI::OnCreate() {
    if (slider) {
        // The limits match the factors raised by the steering. Values are set without notification
        // throughout, so showing a position is not taken for the user moving the slider.
        slider->minValue = -1;
        slider->maxValue = 1;
        slider->SetValueWithoutNotify(0);
    }
    if (hideWhenMoveDisbaled) {
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStop.Add(*this, &TransformMoveSliderUI::GameplayStop);
        }
    }
    if (sliderIconToRevert) {
        sliderIconDefPos = sliderIconToRevert->LocalPosition();
    }
    TransformMoveOnInput::OnInitEvent.Add(*this, &TransformMoveSliderUI::Init);
    TransformMoveOnInput::OnTargetAndCurrentAndRotateFactorsEvent.Add(
        *this, &TransformMoveSliderUI::OnTargetAndCurrentAndRotateFactors);
    if (!tutorialAnims.empty()) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &TransformMoveSliderUI::BoardShow);
            // Remembered because BoardShow unsubscribes itself once play begins, and OnDestroy
            // should remove only a handler that is still there.
            listensToBoards_ = true;
        }
    }
    SimpleTutorial::ShowSecondTutorialSteepEvent.Add(*this, &TransformMoveSliderUI::SimpleTutorialSecondTutorialSteep);
    SimpleTutorial::HideTutorialEvent.Add(*this, &TransformMoveSliderUI::SimpleTutorialHideTutorial);
}

void TransformMoveSliderUI::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStop.Remove(*this, &TransformMoveSliderUI::GameplayStop);
    }
    TransformMoveOnInput::OnInitEvent.Remove(*this, &TransformMoveSliderUI::Init);
    TransformMoveOnInput::OnTargetAndCurrentAndRotateFactorsEvent.Remove(
        *this, &TransformMoveSliderUI::OnTargetAndCurrentAndRotateFactors);
    if (listensToBoards_) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Remove(*this, &TransformMoveSliderUI::BoardShow);
        }
    }
    SimpleTutorial::ShowSecondTutorialSteepEvent.Remove(*this,
                                                        &TransformMoveSliderUI::SimpleTutorialSecondTutorialSteep);
    SimpleTutorial::HideTutorialEvent.Remove(*this, &TransformMoveSliderUI::SimpleTutorialHideTutorial);
}

void TransformMoveSliderUI::Init(TransformMoveOnInput* steering) {
    if (!steering || !steering->useViewport || !slider) {
        return;
    }
    if (auto* rect = slider->GetComponent<Engine::RectTransform>()) {
        // With the anchors stretched over the parent, sizeDelta is the difference from the
        // parent's width, so the width is read only after they are set. A measured width of 1000
        // at 0.8 gives -200. This matches the slider to the part of the screen that
        // MouseViewportPos maps to 0..1.
        rect->anchorMin = {0, 0};
        rect->anchorMax = {1, 1};
        rect->pivot = {0.5f, 0.5f};
        const float width = rect->GetRect().width;
        rect->sizeDelta = {width * steering->useViewportPercentage - width, rect->sizeDelta.y};
    }
}

void TransformMoveSliderUI::OnTargetAndCurrentAndRotateFactors(float targetFactor, float currentFactor,
                                                               float /*currentRotateFactor*/) {
    if (slider) {
        slider->SetValueWithoutNotify(useCurrentValue ? currentFactor : targetFactor);
    }
    // Once the gameplay board is up, the icon glides back to the place saved in OnCreate, by a
    // tenth of the gap per frame at 60 frames a second, and snaps within 0.05. It moves only while
    // the steering raises this event.
    if (revertSliderIconPos && sliderIconToRevert) {
        const Vec3 at = sliderIconToRevert->LocalPosition();
        const Vec3 gap = sliderIconDefPos - at;
        if (gap.Length() <= 0.05f) {
            sliderIconToRevert->SetLocalPosition(sliderIconDefPos);
            revertSliderIconPos = false;
        } else {
            sliderIconToRevert->SetLocalPosition(at + gap * Clamp01(Engine::Time::SmoothDelta() * 6));
        }
    }
}

void TransformMoveSliderUI::ShowPanels(bool shown, bool tutorialToo) {
    for (auto* list : {&hideGuiAnims, &tutorialGuiAnims}) {
        if (list == &tutorialGuiAnims && !tutorialToo) {
            continue;
        }
        for (auto& panel : *list) {
            if (panel) {
                shown ? panel->Show() : panel->Hide();
            }
        }
    }
}

void TransformMoveSliderUI::StopTutorialTweens() {
    for (auto& tween : tutorialAnims) {
        if (tween) {
            tween->Disable();
        }
    }
}

void TransformMoveSliderUI::GameplayStop() {
    for (auto& panel : hideGuiAnims) {
        if (panel) {
            panel->Hide();
        }
    }
}

void TransformMoveSliderUI::BoardShow(BoardManager::Board board) {
    // Boards are ignored while the simple tutorial is on; SimpleTutorialHideTutorial replays the
    // current board afterwards.
    if (isInSimpleTutorial) {
        return;
    }
    using Board = BoardManager::Board;
    switch (board) {
        case Board::playMenu:
            ShowPanels(true, true);
            for (auto& tween : tutorialAnims) {
                if (tween) {
                    tween->Enable();
                }
            }
            break;
        case Board::gamePlay:
        case Board::gamePlayLO:
            revertSliderIconPos = true;
            // Play has begun, so the slider stops following boards. Only the tutorial panels go
            // away; the hideGuiAnims panels stay for the run, until GameplayStop.
            if (auto* boards = BoardManager::Instance(); boards && listensToBoards_) {
                boards->OnBoardShow.Remove(*this, &TransformMoveSliderUI::BoardShow);
                listensToBoards_ = false;
            }
            for (auto& panel : tutorialGuiAnims) {
                if (panel) {
                    panel->Hide();
                }
            }
            StopTutorialTweens();
            break;
        case Board::playMenuRevive:
            ShowPanels(true, true);
            for (auto& tween : tutorialAnims) {
                if (tween) {
                    // The hint swings a quarter as far on the revive board; the multiplier is set
                    // before the tween is enabled.
                    tween->SetPositionCurveMultiplier(0.25f * tween->PositionCurveMultiplier());
                    tween->Enable();
                }
            }
            // The slider shows where the rider will come back: x of 1.5 in a range of 3 gives 0.5.
            // A range of zero leaves it as it was.
            if (slider && std::fabs(ReviveController::RevivePlayerMaxX) > 1e-6f) {
                slider->SetValueWithoutNotify(ReviveController::RevivePlayerX / ReviveController::RevivePlayerMaxX);
            }
            break;
        default:
            ShowPanels(false, true);
            StopTutorialTweens();
            break;
    }
}

void TransformMoveSliderUI::SimpleTutorialSecondTutorialSteep(int /*step*/) {
    // The handler removes itself, so only the first such step hides the panels.
    SimpleTutorial::ShowSecondTutorialSteepEvent.Remove(*this,
                                                        &TransformMoveSliderUI::SimpleTutorialSecondTutorialSteep);
    isInSimpleTutorial = true;
    ShowPanels(false, true);
    StopTutorialTweens();
}

void TransformMoveSliderUI::SimpleTutorialHideTutorial() {
    SimpleTutorial::HideTutorialEvent.Remove(*this, &TransformMoveSliderUI::SimpleTutorialHideTutorial);
    // Must be cleared before BoardShow, which returns at once while it is set.
    isInSimpleTutorial = false;
    if (auto* boards = BoardManager::Instance()) {
        BoardShow(boards->CurrentBoard());
    }
}

// Ride clip speeds.

void SingleAnimSpeedController::AnimParameters::SetSpeed(Engine::AnimationPlayer& player, float speed) {
    if (!Extensions::HasAnimation(player, animName)) {
        return;
    }
    // Both values are kept: with a multiplier of 1.5, a speed of 2 and a limit of 2.5, the
    // unclamped one is 3 and the clip plays at 2.5. Only the upper side is limited.
    unclampedAnimSpeed = currentAnimSpeed = animSpeedMultiplier * speed;
    currentAnimSpeed = std::min(currentAnimSpeed, maxAnimSpeed);
    if (auto* state = player.State(animName)) {
        state->speed = currentAnimSpeed;
    }
}

void SingleAnimSpeedController::OnCreate() {
    SetEnabled(false);
    playerAnimController = object().FindInParents<BaseAnimController>(true);
    // The source of speed is chosen once: a racer's controller among the parents if there is one,
    // otherwise the vehicle's start and jump events.
    if (!playerAnimController) {
        RearWheelDrive::AdditionalEvents::OnStartGameEvent.Add(*this, &SingleAnimSpeedController::OnStartGame);
        RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Add(*this, &SingleAnimSpeedController::OnCarJump);
        return;
    }
    playerAnimController->OnAnimStartEvent.Add(*this, &SingleAnimSpeedController::PlayerStart);
    playerAnimController->OnAnimStopEvent.Add(*this, &SingleAnimSpeedController::PlayerStop);
    playerAnimController->OnGameplaySpeedChangeEvent.Add(*this, &SingleAnimSpeedController::PlayerGameplayChangeSpeed);
}

void SingleAnimSpeedController::OnDestroy() {
    RearWheelDrive::AdditionalEvents::OnStartGameEvent.Remove(*this, &SingleAnimSpeedController::OnStartGame);
    RearWheelDrive::AdditionalEvents::OnCarJumpEvent.Remove(*this, &SingleAnimSpeedController::OnCarJump);
    if (playerAnimController) {
        playerAnimController->OnAnimStartEvent.Remove(*this, &SingleAnimSpeedController::PlayerStart);
        playerAnimController->OnAnimStopEvent.Remove(*this, &SingleAnimSpeedController::PlayerStop);
        playerAnimController->OnGameplaySpeedChangeEvent.Remove(*this,
                                                                &SingleAnimSpeedController::PlayerGameplayChangeSpeed);
    }
}

void SingleAnimSpeedController::OnStartGame() {
    useRearWheelDrive = true;
    SetEnabled(true);
}

void SingleAnimSpeedController::OnCarJump() {
    SetEnabled(false);
}

void SingleAnimSpeedController::PlayerStart(BaseAnimController* /*racer*/) {
    useRearWheelDrive = false;
    // Runs until OnFrame finds the speed steady and switches the component off.
    SetEnabled(true);
}

void SingleAnimSpeedController::PlayerStop(BaseAnimController* /*racer*/) {
    SetEnabled(false);
}

void SingleAnimSpeedController::PlayerGameplayChangeSpeed(BaseAnimController* /*racer*/, float /*speed*/) {
    // Wakes a component that went to sleep in OnFrame, so the new speed reaches the clips.
    SetEnabled(true);
}

void SingleAnimSpeedController::OnFrame() {
    if (!anim) {
        return;
    }
    float speed = 0;
    auto* racer = playerAnimController.Get();
    if (useRearWheelDrive) {
        // The divisors bring each kind of velocity to clip speed: a forward speed of 30 gives 1.5
        // here, and a local speed of 6 gives 2 in the racer branch.
        speed = RearWheelDrive::Velocity().z / 20;
    } else if (racer) {
        if (usePlayerLocalSpeed) {
            playerLocalSpeed = racer->PlayerLocalVelocity;
            speed = playerLocalSpeed.z / 3;
        } else {
            speed = racer->gameplayAnimSpeed;
        }
    }
    for (auto& entry : anims) {
        entry.SetSpeed(*anim, speed);
    }
    // A player's racer whose speed is not being increased needs no update each frame, so the
    // component sleeps after applying it once. Opponents, vehicles and measured local speeds can
    // change without an event and keep running.
    if (!useRearWheelDrive && racer && !racer->isGameplaySpeedIncreased && !racer->itsOpponent() &&
        !usePlayerLocalSpeed) {
        SetEnabled(false);
    }
}
