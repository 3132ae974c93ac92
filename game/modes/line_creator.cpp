/*
 * Turns the finger's drag into a chain of line parts and hands their angles to the level's ramp.
 * While the pointer is down, OnFrame runs Draw, which stretches the part in progress and calls
 * NextPart once it passes full length. Drawing, undo, reset and restore share partIndex,
 * currentPart and the parts' completed flags; after changing them they call InitRamp and
 * SetChunkText, which bring the ramp, the start permission and the counter up to date. SaveLines
 * stores the line as text when a run starts, and Initialise restores it or, before the first
 * attempt, places the prepared line.
 */
#include "game/modes/line_creator.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/drawed_ramp_controller.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/layout_helpers.hpp"
#include "game/screens/pre_gameplay_board.hpp"

ENGINE_TYPE(LinePart, Engine::Component, FIELDS(rectTrans, trans, completed, currentPos, currentSize, currentRot));
ENGINE_TYPE(LineCreator, Engine::Component,
            FIELDS(clearLinesToggle, clearLinesValue, isRampController, rampController, pulseNoLineAnims,
                   pulseAnimState, startOnlyWhenChunks, clearLinesOnSucces, canvas, handPointer, linePart, prevPart,
                   currentPart, partIndex, minPartHeight, maxPartHeight, handPointerDeltaPos, playButton, trashButton,
                   undoButton, alwaysUseTutorialRamp, tutorialRamp, pitchStart, pitchDelta, tabletAnim,
                   tabletUpgradeAnim, tabletButtonAnim, tabletButtonTitlesAnim, tabletTutorialAnim,
                   tabletTutorialAnim2, tapGuiAnim, drawGuiAnim, chunksText, videoButtonParent),
            METHODS(PointerDown, PointerUp, StartGameplay, Undo, ResetLine, RevertDefaultLines, ShowTabletButton,
                    TabletChunkVideoButton, SetClearLines, ResetPointerStartPos));

namespace {
using Clip = SfxManager::ClipType;
using Board = BoardManager::Board;

constexpr float kTickVolume = 0.7f;
constexpr float kButtonVolume = 0.5f;
constexpr float kSwitchOffPitch = 0.925f;

void PlaySound(Clip clip, float volume, float pitch) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip, volume, pitch, 0, 0, false);
    }
}

// std::to_chars writes the shortest text that reads back as the same float and ignores the locale,
// so the decimal sign cannot clash with the ";" and "#" separators. It adds no terminating zero,
// hence the string is built from the end pointer.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return {buffer, result.ptr};
}

// The whole text has to be a number: "12" passes, "12abc" and an empty text do not.
// std::from_chars also accepts "inf" and "nan", which isfinite turns away. On false, value may
// already have been overwritten, as "12abc" leaves 12 in it.
bool ParseFloat(std::string_view text, float& value) {
    const auto* end = text.data() + text.size();
    const auto result = std::from_chars(text.data(), end, value);
    return result.ec == std::errc{} && result.ptr == end && std::isfinite(value);
}

// Empty pieces are kept: "1;;3" gives "1", "" and "3". An empty text gives one empty piece, so the
// result has at least one element, which RevertLines relies on when it takes the last part.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        pieces.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) {
            return pieces;
        }
        start = at + 1;
    }
}

/// The parts in the stored line's form, joined by "#".
std::string LineText(const std::vector<const LinePart*>& parts) {
    std::string lines;
    for (const auto* part : parts) {
        if (!part) {
            continue;
        }
        // The separator goes in only between written parts, so a skipped null at the front leaves
        // no leading "#" that would later read as a broken part.
        if (!lines.empty()) {
            lines += "#";
        }
        lines += part->GetStringValue();
    }
    return lines;
}

// std::fmod keeps the sign of its first argument, so a negative remainder needs one more turn: -30
// becomes 330, and 725 becomes 5.
float Angle360(float degrees) {
    float angle = std::fmod(degrees, 360.0f);
    return angle < 0 ? angle + 360.0f : angle;
}

void ShowAll(const std::vector<Engine::Ref<GuiRectAnim>>& panels, bool show) {
    for (const auto& panel : panels) {
        if (!panel) {
            continue;
        }
        if (show) {
            panel->Show();
        } else {
            panel->Hide();
        }
    }
}

void SetInteractable(const Engine::Ref<Engine::Button>& button, bool interactable) {
    if (button) {
        button->SetInteractable(interactable);
    }
}
}  // namespace

// The part

void LinePart::OnCreate() {
    TakeRefs();
    ReadCurrent();
}

// Called from ReadCurrent and SetPos as well as OnCreate, because both can run on a part whose
// OnCreate has not run yet. A reference that is already set is kept.
void LinePart::TakeRefs() {
    if (!rectTrans) {
        rectTrans = GetComponent<Engine::RectTransform>();
    }
    if (!trans) {
        trans = transform();
    }
}

void LinePart::ReadCurrent() {
    TakeRefs();
    if (rectTrans) {
        currentPos = rectTrans->anchoredPosition;
        currentSize = rectTrans->sizeDelta;
    }
    if (trans) {
        currentRot = Angle360(trans->LocalEulerAngles().z);
        // EndPosition takes currentSize.y as the length in the parent's frame, which holds only at
        // a scale of one.
        trans->SetLocalScale(Engine::Vec3::One());
    }
}

std::string LinePart::GetStringValue() const {
    return FloatText(currentPos.x) + ";" + FloatText(currentPos.y) + ";" + FloatText(currentSize.y) + ";" +
           FloatText(currentRot);
}

bool LinePart::SetStringValue(const std::string& text) {
    object().SetActive(true);
    // The width is not part of the text. It is read from the box here, and SetPos then changes
    // only the height.
    ReadCurrent();
    const auto fields = Split(text, ';');
    float values[4] = {};
    // Further fields are ignored. All four numbers are parsed before the part is moved, so a
    // broken text cannot leave it half placed.
    bool parsed = fields.size() >= 4;
    for (size_t i = 0; parsed && i < 4; ++i) {
        parsed = ParseFloat(fields[i], values[i]);
    }
    if (!parsed) {
        object().SetActive(false);
        return false;
    }
    SetPos(values[0], values[1], values[2], values[3]);
    object().SetActive(true);
    return true;
}

void LinePart::SetPos(float x, float y, float height, float rotation) {
    TakeRefs();
    if (rectTrans) {
        rectTrans->sizeDelta.y = height;
        rectTrans->anchoredPosition = {x, y};
        currentSize = rectTrans->sizeDelta;
    } else {
        currentSize.y = height;
    }
    currentPos = {x, y};
    if (trans) {
        trans->SetLocalRotation(Engine::Quat::Euler(0, 0, rotation));
        // The angle is read back from the transform, so currentRot holds what the rotation really
        // became, in the same 0 to 360 form that ReadCurrent gives.
        currentRot = Angle360(trans->LocalEulerAngles().z);
    } else {
        currentRot = Angle360(rotation);
    }
}

// A part at (10, 20) that is 55 long and turned by 90 degrees ends at (-45, 20): the sine is 1 and
// the cosine 0, so the whole length goes to the left.
Engine::Vec2 LinePart::EndPosition() const {
    const float radians = currentRot * Engine::kDegToRad;
    // Turning by +r about the view axis carries the part's up direction (0, 1) to (-sin r, cos r).
    return currentPos + Engine::Vec2{-std::sin(radians), std::cos(radians)} * currentSize.y;
}

// Stored values

LineCreator* LineCreator::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<LineCreator>(true);
    }
    return instance_.Get();
}

int LineCreator::VideoChunkCount() {
    return Engine::Store::GetInt("VideoChunkCount", 0);
}

void LineCreator::SetVideoChunkCount(int count) {
    if (count != VideoChunkCount()) {
        Engine::Store::SetInt("VideoChunkCount", count);
    }
}

std::string LineCreator::SavedLastLines() {
    return Engine::Store::GetString("SavedLastLines", "");
}

void LineCreator::SetSavedLastLines(const std::string& lines) {
    if (lines != SavedLastLines()) {
        Engine::Store::SetString("SavedLastLines", lines);
    }
}

bool LineCreator::ClearLines() {
    // The cache starts at -1, so the store is read once; SetClearLines keeps the cache and the
    // store in step afterwards.
    if (clearLinesValue < 0) {
        clearLinesValue = Engine::Store::GetInt("ClearLinesValue", 0);
    }
    return clearLinesValue == 1;
}

// The ramp is searched for again only while the reference is empty. HandleLevelLoaded therefore
// has to overwrite it when a new level arrives while the old ramp still exists.
DrawedRampController* LineCreator::RampController() {
    if (!rampController) {
        rampController = Engine::SceneObject::FindFirst<DrawedRampController>();
        isRampController = static_cast<bool>(rampController);
    }
    return rampController.Get();
}

int LineCreator::Available() const {
    return CarParameterManager::AvailableDrawRampChunks();
}

// Creation

void LineCreator::OnCreate() {
    if (!instance_) {
        instance_ = *this;
    }
    // Set before the panels are hidden below, so that the first hide already goes by it.
    // tabletAnim is left out here and keeps its own setting.
    for (const auto* list : {&tabletUpgradeAnim, &tabletButtonAnim, &tabletButtonTitlesAnim, &tabletTutorialAnim,
                             &tabletTutorialAnim2}) {
        for (const auto& panel : *list) {
            if (panel) {
                panel->disableObjectOnHide = true;
            }
        }
    }
    for (const auto* list : {&tabletAnim, &tabletUpgradeAnim, &tabletButtonAnim, &tabletButtonTitlesAnim,
                             &tabletTutorialAnim, &tabletTutorialAnim2}) {
        for (const auto& panel : *list) {
            if (panel) {
                panel->HideImmediately();
            }
        }
    }
    CarParameterManager::EngineUpgradeEvent.Add(*this, &LineCreator::HandleEngineUpgrade);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &LineCreator::HandleGameplayStart);
    }
    HookBoards();
    if (clearLinesToggle) {
        // Set without notifying, so that showing the stored choice does not count as the player
        // flipping the switch.
        clearLinesToggle->SetIsOnWithoutNotify(ClearLines());
    }
    if (!canvas) {
        canvas = FindInParents<Engine::Canvas>(true);
    }
    cam3D = Engine::Camera::Main();
    SetControlsInteractable(false);
    // The resting places of the first part and the hand are taken before Initialise, which may
    // restore a line and move both. HidePart and ResetLine return to them.
    if (linePart && linePart->rectTrans) {
        partDefaultPos = linePart->rectTrans->anchoredPosition;
    }
    if (handPointer) {
        handPointerDefaultPos = handPointer->anchoredPosition;
    }
    // The order matters: Initialise fills the copies made by BuildParts and may need the prepared
    // line collected by TakePreparedLine.
    BuildParts();
    TakePreparedLine();
    const auto* levels = LevelSelectController::Instance();
    // If the level is not loaded yet, the set-up waits for HandleLevelLoaded, which runs it while
    // isReady is still false.
    if (!levels || levels->IsLevelLoaded()) {
        Initialise();
    }
    LevelSelectController::LevelLoadedEvent.Add(*this, &LineCreator::HandleLevelLoaded);
}

// OnFrame repeats this call until a BoardManager exists. The flag keeps the handlers from being
// added a second time.
void LineCreator::HookBoards() {
    if (boardsHooked_) {
        return;
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &LineCreator::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &LineCreator::HandleBoardHide);
        boardsHooked_ = true;
    }
}

// The template itself becomes part 0 and the copies fill slots 1 to 29 under the same parent, so
// the anchored positions of all parts share one frame. All are hidden until a line is drawn or
// restored.
void LineCreator::BuildParts() {
    if (!linePart) {
        return;
    }
    lineParts[0] = linePart;
    auto* parent = linePart->transform().Parent();
    for (int i = 1; i < kPartCount; ++i) {
        auto& copy = Engine::SceneObject::Copy(linePart->object(), parent ? &parent->object() : nullptr);
        copy.SetName("Part_" + std::to_string(i));
        lineParts[static_cast<size_t>(i)] = copy.GetComponent<LinePart>();
    }
    for (const auto& part : lineParts) {
        if (part) {
            part->object().SetActive(false);
        }
    }
}

void LineCreator::TakePreparedLine() {
    if (!tutorialRamp) {
        return;
    }
    tutorialRampLines.clear();
    std::vector<LinePart*> parts;
    tutorialRamp->FindAllInChildren<LinePart>(parts, true);
    for (auto* part : parts) {
        // A part of a prepared line that starts hidden is never created, and would hand on a line of zeros.
        part->ReadCurrent();
        tutorialRampLines.emplace_back(part);
    }
    bool show = false;
    // This decides only whether the prepared ramp object is visible. Its parts were collected
    // above either way, so RevertDefaultLines works in later levels too.
    if (alwaysUseTutorialRamp) {
        show = true;
    } else if (LiveOpsManager::Instance()) {
        show = LiveOpsManager::missionIndex() == 0 && LiveOpsManager::variantIndex() == 0;
    } else {
        show = LevelSelectController::CurrentSelectedLevelIndex() == 0 &&
               LevelSelectController::CurrentVariantIndex() <= 0;
    }
    tutorialRamp->SetActive(show);
}

void LineCreator::HandleLevelLoaded(const std::string& /*scene*/, bool /*success*/,
                                    const std::vector<Engine::SceneObject*>& roots) {
    if (!isReady) {
        Initialise();
        return;
    }
    // A level loaded under the open menu (the bonus level taken from its offer) brings a ramp of its own, which
    // would otherwise stay bare until the line changes: it takes the line on the panel. The level it replaced may
    // not be gone yet, so the ramp is looked for in the new one.
    for (auto* root : roots) {
        if (auto* ramp = root ? root->FindInChildren<DrawedRampController>(true) : nullptr) {
            rampController = ramp;
            isRampController = true;
            break;
        }
    }
    InitRamp();
}

// RevertLines may restore nothing, for example when the line is to be cleared after a win; the
// parts then stay hidden as BuildParts left them. isReady is set last, because OnFrame draws only
// after it.
void LineCreator::Initialise() {
    const int runs = GameManager::AttemptsCounter();
    if (runs == 0) {
        ResetToPreparedLine(false);
    } else {
        RevertLines();
        // With one run started the drawing panel stays closed; an empty line there could never be played.
        if (runs == 1 && !HasCompletedPart()) {
            ResetToPreparedLine(false);
        }
    }
    SetChunkText();
    isReady = true;
}

void LineCreator::OnDestroy() {
    CarParameterManager::EngineUpgradeEvent.Remove(*this, &LineCreator::HandleEngineUpgrade);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &LineCreator::HandleGameplayStart);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &LineCreator::HandleBoardShow);
        boards->OnBoardHide.Remove(*this, &LineCreator::HandleBoardHide);
    }
    LevelSelectController::LevelLoadedEvent.Remove(*this, &LineCreator::HandleLevelLoaded);
    UpgradeButton::OnButtonActionEvent.Remove(*this, &LineCreator::HandleUpgradePressed);
    UpgradeButton::OnPlayDontEnoughCoinsAnimEvent.Remove(*this, &LineCreator::HandleUpgradePressed);
    // Another editor may already have registered itself, and its reference must survive this one's
    // end.
    if (instance_.Get() == this) {
        instance_ = {};
    }
}

// Drawing

Engine::Vec3 LineCreator::FingerOnCanvas() const {
    const Engine::Vec2 screen = Engine::Input::MousePosition();
    if (!canvas) {
        // Without a canvas the raw screen position is used. Draw needs only the difference between
        // two readings, so the origin does not matter, but the scale is then in screen pixels.
        return {screen.x, screen.y, 0};
    }
    const Engine::Vec2 point = CanvasExtensions::ScreenToCanvas(*canvas, {screen.x, screen.y, 0}, cam3D.Get());
    return {point.x, point.y, 0};
}

Engine::Vec2 LineCreator::HandPosition() const {
    return handPointer ? handPointer->anchoredPosition : Engine::Vec2{};
}

Engine::Vec2 LineCreator::DrawingPoint() const {
    return HandPosition() + handPointerDeltaPos;
}

void LineCreator::OnFrame() {
    HookBoards();
    if (isReady && pointerDown) {
        Draw();
    }
}

// One part more than the player owns may be started, because a part becomes completed only when
// the next one begins. With 3 owned, starting the fourth completes the third and raises partIndex
// to 4; from then on the hand stays put and the pulse runs. PointerUp drops that fourth part.
void LineCreator::Draw() {
    const int available = Available();
    float distance = 0;
    if (partIndex < available + 1) {
        if (handPointer) {
            const Engine::Vec3 finger = FingerOnCanvas();
            // The hand moves by the finger's travel since the last anchor point instead of jumping
            // under the finger, so a drag can start anywhere on the drawing area.
            handPointer->anchoredPosition =
                handPointerStartPos + Engine::Vec2{finger.x - mouseStartPos.x, finger.y - mouseStartPos.y};
        }
        if (!currentPart) {
            NextPart();
        }
        distance = Engine::Vec2::Distance(currentPartPos0, DrawingPoint());
        currentDist = distance;
        if (currentPart) {
            RotateTowardsHand(*currentPart, currentPartPos0, std::clamp(distance, minPartHeight, maxPartHeight));
        }
    } else {
        SetPulseAnim(true);
        distance = Engine::Vec2::Distance(currentPartPos0, DrawingPoint());
    }
    // The part's length is capped, so the base of the next one is the end of this part and not the
    // finger. With a limit of 55, a reach of 80 gives a part of 55 and the other 25 are dropped,
    // so one frame adds at most one part after this one.
    if (distance > maxPartHeight && currentPart) {
        ReAnchorAt(*currentPart);
        NextPart();
    }
}

// The vector runs from the hand back to the base, and the added 90 degrees turn the part's up
// direction towards the hand. A hand straight above the base gives atan2 = -90 and a rotation of
// 0; a hand to the right gives 180 + 90 = 270.
void LineCreator::RotateTowardsHand(LinePart& part, Engine::Vec2 base, float height) {
    // The hand and the parts share one parent, so their anchored positions differ as their world positions do.
    const Engine::Vec2 hand = HandPosition();
    Engine::Vec2 away{base.x - hand.x, base.y - hand.y};
    const float length = away.Length();
    // With the hand on the base there is no direction. The zero vector avoids dividing by zero,
    // and atan2(0, 0) is 0, so the part gets 90 degrees.
    away = length > 0.00001f ? away / length : Engine::Vec2{};
    const float rotation = std::atan2(away.y, away.x) * Engine::kRadToDeg + 90.0f;
    part.SetPos(base.x, base.y, height, rotation);
}

// Moves the hand so that DrawingPoint falls on the part's end, then restarts the drag's
// measurements from there. A part at (100, 0), 55 long and upright, with an offset of (0, 500),
// puts the hand at (100, -445). Without the new start positions, the next frame would add the
// finger's old travel again and throw the hand off the line.
void LineCreator::ReAnchorAt(LinePart& part) {
    if (handPointer) {
        handPointer->anchoredPosition = part.EndPosition() - handPointerDeltaPos;
    }
    handPointerStartPos = HandPosition();
    mouseStartPos = FingerOnCanvas();
    currentPartPos0 = DrawingPoint();
}

void LineCreator::NextPart() {
    // partIndex is still the count before this part, so with the default values the first part
    // ticks at pitch 0.5 and the third at 0.52.
    PlaySound(Clip::resultPageTick, kTickVolume, pitchStart + pitchDelta * static_cast<float>(partIndex));
    Vibration::PlayMediumVibe();
    const int available = Available();
    if (partIndex < available + 1) {
        currentPartPos0 = DrawingPoint();
        prevPart = currentPart;
        currentPart = lineParts[static_cast<size_t>(std::clamp(partIndex, 0, kPartCount - 1))];
        if (currentPart) {
            currentPart->object().SetActive(true);
        }
        ++partIndex;
        startedPartThisDrag_ = startedPartThisDrag_ || pointerDown;
        // A part counts as drawn only now that its successor exists. After an undo or a restore
        // currentPart is empty, so prevPart is too and nothing needs completing; Draw then sets
        // the new part's place and angle.
        if (prevPart && currentPart) {
            prevPart->completed = true;
            // The new part leans the way the finger went from the previous one.
            const Engine::Vec2 hand = HandPosition();
            Engine::Vec2 away{prevPart->currentPos.x - hand.x, prevPart->currentPos.y - hand.y};
            const float length = away.Length();
            away = length > 0.00001f ? away / length : Engine::Vec2{};
            const float rotation = std::atan2(away.y, away.x) * Engine::kRadToDeg + 90.0f;
            currentPart->SetPos(currentPartPos0.x, currentPartPos0.y, minPartHeight, rotation);
        }
    } else if (available >= 1) {
        currentPart = lineParts[static_cast<size_t>(std::clamp(available - 1, 0, kPartCount - 1))];
        if (currentPart) {
            currentPart->object().SetActive(true);
            currentPart->completed = true;
        }
    }
    // Runs after the completed flags are set, so the ramp grows by the part just finished and not
    // by the one in progress.
    InitRamp();
    SetChunkText();
}

void LineCreator::PointerDown() {
    // A second press during a drag is ignored; taking new start positions in mid-drag would shift
    // the line.
    if (pointerDown) {
        return;
    }
    pointerDown = true;
    startedPartThisDrag_ = false;
    handPointerStartPos = HandPosition();
    mouseStartPos = FingerOnCanvas();
    // Undo, clear and play stay blocked during the drag, so the line cannot change under the part
    // in progress.
    SetControlsInteractable(false);
}

void LineCreator::PointerUp() {
    if (!pointerDown) {
        return;
    }
    pointerDown = false;
    // The count includes the part this drag began, so a value above 1 leaves at least one finished
    // part after the drop below. A drag that started four parts on an empty line ends with three.
    if (partIndex > 1) {
        SetControlsInteractable(true);
    }
    // Only the part this drag began is dropped: a touch that drew nothing keeps the finished line whole.
    if (startedPartThisDrag_) {
        UndoPart(false);
    }
    startedPartThisDrag_ = false;
}

// Makes the present hand and finger positions the new zero of the drag, without moving the hand or
// the line.
void LineCreator::ResetPointerStartPos() {
    handPointerStartPos = HandPosition();
    mouseStartPos = FingerOnCanvas();
}

// Undo, reset, restore

void LineCreator::Undo() {
    UndoPart(true);
}

void LineCreator::HidePart(LinePart& part) {
    part.completed = false;
    part.object().SetActive(false);
    if (part.rectTrans) {
        part.rectTrans->anchoredPosition = partDefaultPos;
    }
    part.currentPos = partDefaultPos;
}

// Takes back the newest part, finished or not. With partIndex at 3 it hides part 2, and drawing
// goes on from the end of part 1.
void LineCreator::UndoPart(bool withSound) {
    if (partIndex < 1) {
        return;
    }
    --partIndex;
    if (auto* part = lineParts[static_cast<size_t>(std::clamp(partIndex, 0, kPartCount - 1))].Get()) {
        HidePart(*part);
    }
    // ResetLine brings back the resting hand position and the drawing hint, and plays the button
    // sound itself, so the sound below must not follow it.
    if (partIndex == 0) {
        ResetLine();
        return;
    }
    if (withSound) {
        PlaySound(Clip::buttonDown, kButtonVolume, 1);
    }
    if (auto* last = lineParts[static_cast<size_t>(std::clamp(partIndex - 1, 0, kPartCount - 1))].Get()) {
        ReAnchorAt(*last);
    }
    // Left empty so that the next drag begins a fresh part instead of stretching a finished one.
    currentPart = {};
    InitRamp();
    SetChunkText();
    if (partIndex < Available()) {
        SetPulseAnim(false);
    }
}

void LineCreator::ResetLine() {
    PlaySound(Clip::buttonDown, kButtonVolume, 1);
    SetControlsInteractable(false);
    for (const auto& part : lineParts) {
        if (part) {
            HidePart(*part);
        }
    }
    currentPart = {};
    prevPart = {};
    partIndex = 0;
    if (handPointer) {
        handPointer->anchoredPosition = handPointerDefaultPos;
    }
    // With the parts hidden and partIndex at 0, this passes kNoPart in every slot and cannot allow
    // the start. InitRamp never takes that permission back, so canStartGame is cleared here
    // separately.
    InitRamp();
    if (tapGuiAnim) {
        tapGuiAnim->Hide();
    }
    if (drawGuiAnim) {
        drawGuiAnim->Show();
    }
    canStartGame = false;
    SetChunkText();
    SetPulseAnim(false);
}

bool LineCreator::RevertLines() {
    // When a win clears the line, the stored one comes back only if the flag asks for it. The flag
    // is used up by one call, even if nothing turns out to be stored.
    if (clearLinesOnSucces && !RevertLastLinesAndCreateIt) {
        return false;
    }
    RevertLastLinesAndCreateIt = false;
    const std::string stored = SavedLastLines();
    if (stored.empty()) {
        return false;
    }
    const auto texts = Split(stored, '#');
    // Texts beyond the 30 parts are ignored.
    const int count = std::min(static_cast<int>(texts.size()), kPartCount);
    bool whole = true;
    for (int i = 0; i < kPartCount; ++i) {
        auto* part = lineParts[static_cast<size_t>(i)].Get();
        if (!part) {
            continue;
        }
        if (i < count) {
            // The part is placed before whole is looked at; the other way round, one bad text
            // would stop the later ones from being read.
            whole = part->SetStringValue(texts[static_cast<size_t>(i)]) && whole;
            part->completed = true;
        } else {
            part->completed = false;
            part->object().SetActive(false);
        }
    }
    if (!whole) {
        // A damaged stored line is dropped; the run starts from the prepared line instead.
        SetSavedLastLines("");
        for (const auto& part : lineParts) {
            if (part) {
                HidePart(*part);
            }
        }
        partIndex = 0;
        currentPart = {};
        prevPart = {};
        // This ends in RevertLines once more, now with the prepared line's text in the store and
        // the flag set again.
        return RevertPreparedLine();
    }
    // count is at least 1, since Split never returns an empty list, so the index count - 1 below
    // is valid; a part before the last exists only from 2 on.
    prevPart = count >= 2 ? lineParts[static_cast<size_t>(count - 2)] : Engine::Ref<LinePart>{};
    SetControlsInteractable(true);
    if (auto* last = lineParts[static_cast<size_t>(count - 1)].Get()) {
        ReAnchorAt(*last);
    }
    currentPart = {};
    currentDist = 0;
    // Set before InitRamp, which allows the start only when partIndex is above 0.
    partIndex = count;
    InitRamp();
    SetChunkText();
    if (count < Available()) {
        SetPulseAnim(false);
    } else {
        prevPart = {};
        currentDist = maxPartHeight + 1;
        SetPulseAnim(true);
    }
    return true;
}

// The prepared line takes the same way as a drawn one: its parts are written to the store as text
// and read back into the editor's own parts. This replaces the stored line. The flag lets
// RevertLines past its first check.
bool LineCreator::RevertPreparedLine() {
    if (tutorialRampLines.empty()) {
        return false;
    }
    std::vector<const LinePart*> parts;
    for (const auto& part : tutorialRampLines) {
        parts.push_back(part.Get());
    }
    SetSavedLastLines(LineText(parts));
    RevertLastLinesAndCreateIt = true;
    return RevertLines();
}

void LineCreator::RevertDefaultLines() {
    ResetToPreparedLine(true);
}

void LineCreator::ResetToPreparedLine(bool withSound) {
    RevertPreparedLine();
    if (withSound) {
        PlaySound(Clip::buttonDown, kButtonVolume, 1);
    }
}

void LineCreator::SetClearLines(bool state) {
    clearLinesValue = state ? 1 : 0;
    Engine::Store::SetInt("ClearLinesValue", clearLinesValue);
    // The line stored so far goes as well, so that it cannot come back at the next initialisation.
    if (state) {
        SetSavedLastLines("");
    }
    PlaySound(Clip::buttonDown, 1, state ? 1 : kSwitchOffPitch);
}

// The ramp, the counter, the pulse

bool LineCreator::HasCompletedPart() const {
    return std::any_of(lineParts.begin(), lineParts.end(), [](const auto& part) { return part && part->completed; });
}

std::array<float, LineCreator::kPartCount> LineCreator::RampAngles() const {
    std::array<float, kPartCount> angles{};
    // The slot is the part's number, and undrawn parts keep their slots as kNoPart, so the ramp
    // receives 30 values whatever is drawn.
    for (size_t i = 0; i < lineParts.size(); ++i) {
        const auto* part = lineParts[i].Get();
        angles[i] = part && part->completed ? Angle360(part->transform().EulerAngles().z) : kNoPart;
    }
    return angles;
}

// Opens the way to play once a finished part exists, then passes the angles on. It must follow any
// change to the completed flags or partIndex, or the ramp shows the previous line.
void LineCreator::InitRamp() {
    const auto angles = RampAngles();
    if (HasCompletedPart() && partIndex > 0) {
        if (tapGuiAnim) {
            tapGuiAnim->Show();
        }
        canStartGame = true;
        if (drawGuiAnim) {
            drawGuiAnim->Hide();
        }
    }
    if (auto* ramp = RampController()) {
        ramp->InitRamp(std::vector<float>(angles.begin(), angles.end()));
    }
}

void LineCreator::SetChunkText() {
    const int available = Available();
    if (chunksText) {
        // Counts finished parts and not partIndex, which includes the part in progress: two
        // finished parts and a third under the finger, with 5 owned, read "2/5".
        const auto drawn = std::count_if(lineParts.begin(), lineParts.end(),
                                         [](const auto& part) { return part && part->completed; });
        chunksText->SetText(std::to_string(drawn) + "/" + std::to_string(available));
    }
    if (videoButtonParent) {
        videoButtonParent->SetActive(GameManager::AttemptsCounter() >= 2 &&
                                     available < CarParameterManager::MaxDrawRampChunksWithVideo);
    }
}

void LineCreator::SetPulseAnim(bool state) {
    // Draw asks for the pulse on every frame once the parts have run out; without this check the
    // animation would be started anew each time.
    if (state == pulseAnimState) {
        return;
    }
    pulseAnimState = state;
    for (const auto& pulse : pulseNoLineAnims) {
        if (!pulse) {
            continue;
        }
        pulse->loop = state;
        if (state) {
            pulse->Enable();
        } else {
            pulse->EnableRewers();
        }
    }
}

void LineCreator::SetControlsInteractable(bool interactable) {
    SetInteractable(playButton, interactable);
    SetInteractable(trashButton, interactable);
    SetInteractable(undoButton, interactable);
}

// Videos, upgrades, the run

void LineCreator::TabletChunkVideoButton() {
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::tablet_chunk);
    }
}

void LineCreator::TabletChunkVideoSucces() {
    // The sum stops at the largest int instead of overflowing.
    SetVideoChunkCount(Engine::Math::AddSaturated(VideoChunkCount(), 1));
    SetChunkText();
    SetPulseAnim(false);
}

void LineCreator::HandleEngineUpgrade(int /*level*/) {
    SetChunkText();
    SetPulseAnim(false);
}

void LineCreator::StartGameplay() {
    if (!canStartGame && startOnlyWhenChunks) {
        return;
    }
    // On a play menu with the pre-run board the start goes through it, so that its tap-to-play goes away too.
    if (auto* preRun = PreGameplayBoard::Instance(); preRun && preRun->allowStartGameplay) {
        preRun->StartGameplay();
    } else if (auto* manager = GameManager::Instance()) {
        manager->StartGameplay();
    }
}

void LineCreator::SaveLines() {
    std::vector<const LinePart*> parts;
    // Only as many parts as the player owns are stored, which leaves out the extra one that
    // drawing allows. With no finished part the stored text becomes empty, which RevertLines reads
    // as no line.
    for (int i = 0; i < std::min(Available(), kPartCount); ++i) {
        const auto* part = lineParts[static_cast<size_t>(i)].Get();
        if (part && part->completed) {
            parts.push_back(part);
        }
    }
    SetSavedLastLines(LineText(parts));
    // The flag is static, so it outlives this component and makes the next editor's initialisation
    // restore the line.
    RevertLastLinesAndCreateIt = true;
}

void LineCreator::HandleGameplayStart() {
    // The drag has to end first: PointerUp drops the unfinished part, and its InitRamp may show
    // the tap hint and allow the start again, both of which are undone below.
    if (pointerDown) {
        PointerUp();
    }
    if (!(ClearLines() && clearLinesOnSucces)) {
        SaveLines();
    }
    if (tapGuiAnim) {
        tapGuiAnim->Hide();
    }
    if (drawGuiAnim) {
        drawGuiAnim->Hide();
    }
    canStartGame = false;
}

// The play menu's panels

void LineCreator::HandleBoardShow(Board board) {
    if (board != Board::playMenu || tabletAnim.empty()) {
        return;
    }
    const int runs = GameManager::AttemptsCounter();
    ShowAll(tabletAnim, false);
    ShowAll(tabletTutorialAnim, false);
    if (runs == 0) {
        ShowAll(tabletUpgradeAnim, false);
        ShowAll(tabletButtonAnim, false);
        ShowAll(tabletButtonTitlesAnim, true);
        ShowAll(tabletTutorialAnim2, false);
    } else if (runs == 1) {
        ShowAll(tabletUpgradeAnim, true);
        ShowAll(tabletButtonAnim, false);
        ShowAll(tabletButtonTitlesAnim, false);
        ShowAll(tabletTutorialAnim2, true);
        // The menu can be shown several times before the player presses an upgrade button; the
        // flag keeps the handler from being added each time.
        if (!waitForUpgradePress_) {
            waitForUpgradePress_ = true;
            UpgradeButton::OnButtonActionEvent.Add(*this, &LineCreator::HandleUpgradePressed);
            UpgradeButton::OnPlayDontEnoughCoinsAnimEvent.Add(*this, &LineCreator::HandleUpgradePressed);
        }
    } else {
        ShowAll(tabletUpgradeAnim, true);
        ShowAll(tabletButtonAnim, true);
        ShowAll(tabletButtonTitlesAnim, true);
        ShowAll(tabletTutorialAnim2, false);
    }
    // The panels were just set as for a closed tablet. The toggle reads the tabletButtonAnim state
    // chosen above, so after two or more attempts the tablet opens again.
    if (tabletIsShown) {
        ShowTabletButton();
    }
}

// Either event ends the hint, the press that succeeds or the one without enough coins. Both
// subscriptions go together, so this runs once for each wait.
void LineCreator::HandleUpgradePressed(UpgradeButton::UpgradeButtonTypeEnum /*type*/) {
    waitForUpgradePress_ = false;
    UpgradeButton::OnButtonActionEvent.Remove(*this, &LineCreator::HandleUpgradePressed);
    UpgradeButton::OnPlayDontEnoughCoinsAnimEvent.Remove(*this, &LineCreator::HandleUpgradePressed);
    ShowAll(tabletTutorialAnim2, false);
    ShowAll(tabletButtonTitlesAnim, true);
}

void LineCreator::HandleBoardHide(Board board) {
    if (board != Board::playMenu) {
        return;
    }
    // tabletIsShown is left as it is, so HandleBoardShow knows on the next showing that the tablet
    // was open.
    for (const auto* list : {&tabletAnim, &tabletUpgradeAnim, &tabletButtonAnim, &tabletButtonTitlesAnim,
                             &tabletTutorialAnim, &tabletTutorialAnim2}) {
        ShowAll(*list, false);
    }
}

void LineCreator::ShowTabletButton() {
    if (tabletAnim.empty()) {
        return;
    }
    PlaySound(Clip::buttonDown, 1, 1);
    // The direction comes from the first tabletButtonAnim panel and not from tabletIsShown: if it
    // is shown, the tablet opens and the menu's other panels go away, otherwise the reverse. An
    // empty list or a null first panel counts as a request to close.
    const bool open = !tabletButtonAnim.empty() && tabletButtonAnim[0] && tabletButtonAnim[0]->show;
    tabletIsShown = open;
    ShowAll(tabletAnim, open);
    ShowAll(tabletUpgradeAnim, !open);
    ShowAll(tabletButtonAnim, !open);
    ShowAll(tabletButtonTitlesAnim, !open);
    ShowAll(tabletTutorialAnim, false);
    ShowAll(tabletTutorialAnim2, false);
}
