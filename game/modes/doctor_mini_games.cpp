/*
 * Drives the doctor mini-games frame by frame: a tool held near a spot raises that spot's
 * progress, and at 1 the spot gets its finish animations and the done event is raised. The hover
 * games share HoverStep, which works on a whole set of touched spots, while the electrode and
 * surgery games hold one current spot and pick the next when it is done. Those two depend on their
 * start step, which hides the spots or points that the frame step then shows one at a time. The
 * ring is given the degrees still to go, 360 for untouched and 0 for finished. Longer movements
 * run as routines beside the frame steps.
 */
#include "game/modes/doctor_mini_games.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/doctor_mini_game_target.hpp"
#include "game/presentation/sound/audio_clip_player.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(DoctorMGHover, MiniGameBase, FIELDS(currTargets, lastTarget, dist, newDist),
            METHODS(GetGameTargets, DisableTargets, ShowMask, HideMask, ToggleMarker));
ENGINE_TYPE(DoctorMGRemoveMark, DoctorMGHover);
ENGINE_TYPE(DoctorMGPicking, DoctorMGHover, FIELDS(eyelids, eyes, eyeMovementFactor));
ENGINE_TYPE(HeartMonitor, Engine::NoBase,
            FIELDS(defLines, defMaxX, defDelta, defSpeed, defLifeSignal, defNoLifeSignal, defibrilattoStartPos,
                   animatonsOnEndAction, defibrilatorUseAudio, ekgAliveAudio, electrodeActiveAudio,
                   defibrilatorActiveAudio, defDelay, defibrilator, aliveAudioCounter));
ENGINE_TYPE(DoctorMiniGame, DoctorMGHover,
            FIELDS(USE_neighbor_progress, enableOnTouch, shuffleTargetsOrder, isDefibrillator, monitor));
ENGINE_TYPE(DoctorMGSurgery, MiniGameBase,
            FIELDS(lastTarget, animatonsOnEndAction, takeThingsAudio, defDelay, toolDefaultSortingLayer, minPosStuff,
                   maxPosStuff, blockUpdate, moveOnWinTran, moveOnWinOffset));
ENGINE_TYPE(DoctorMGDefibrilator, MiniGameBase, FIELDS(lastTarget, monitor));

namespace {
constexpr float kReachOutFactor = 1.6f;   // A touched spot leaves the set beyond this many reaches.
constexpr float kSurgeryReach = 2;        // Distance from the point at which surgery works.
constexpr float kElectrodeReach = 1;      // Distance from its place at which an electrode charges.
// Caps the beat sounds of a won game when the caller asks for a limit; the strip goes on showing
// heartbeats after that.
constexpr int kMaxAliveBeats = 7;

bool Active(const Engine::Ref<DoctorMiniGameTarget>& target) {
    return target && target->object().ActiveInHierarchy();
}

void Play(const Engine::Ref<AudioClipPlayer>& audio) {
    if (audio) {
        audio->PlayRandom();
    }
}

void StartTweens(const std::vector<Engine::Ref<AnimatedObject>>& tweens) {
    for (const auto& tween : tweens) {
        if (tween) tween->Enable();
    }
}

Engine::Vec3 ToolPosition(const MiniGameBase& game) {
    // Without a tool the origin is used, so reach is then measured from there.
    return game.tool ? game.tool->transform().Position() : Engine::Vec3{};
}

void PlaceRing(MiniGameBase& game, Engine::Vec3 at) {
    if (!game.toolProgressBar) return;
    auto& ring = game.toolProgressBar->transform();
    // Only x and y follow the given point; the ring keeps its own z.
    ring.SetPosition({at.x, at.y, ring.Position().z});
}

/// Shows a monitor picture on a strip segment, drawn at the segment's own width.
void ShowPicture(Engine::SpriteRenderer& segment, const std::string& picture) {
    // An empty name leaves the segment's present picture in place.
    if (!picture.empty()) {
        segment.SetSprite(Engine::SpriteRenderer::LoadPicture(picture, segment.pixelWidth));
    }
}

bool InList(const std::vector<Engine::Ref<DoctorMiniGameTarget>>& list, const DoctorMiniGameTarget* target) {
    return std::any_of(list.begin(), list.end(), [&](const auto& t) { return t.Get() == target; });
}

/// Smoothstep easing of the moves.
float Ease(float t, float duration) {
    // A duration of zero or less counts as finished, which avoids the division and puts the object
    // at its end at once.
    const float x = duration > 0 ? std::clamp(t / duration, 0.0f, 1.0f) : 1;
    // The slope is zero at both ends, so moves start and stop softly: a quarter of the way through
    // the time gives about 0.156 of the distance, half gives 0.5.
    return 3 * x * x - 2 * x * x * x;
}
}  // namespace

// ---- Hover treatments ----

void DoctorMGHover::GetGameTargets() {
    std::vector<DoctorMiniGameTarget*> found;
    object().FindAllInChildren(found, true);
    allMiniGameTargets.assign(found.begin(), found.end());
}

void DoctorMGHover::DisableTargets() {
    // The list is rebuilt first so that the masks of the present children are hidden; ShowMask and
    // HideMask work on the list as it stands. The spots themselves stay as they are.
    GetGameTargets();
    SetMasks(false);
}

void DoctorMGHover::SetMasks(bool shown) {
    for (const auto& target : allMiniGameTargets) {
        if (!target) continue;
        for (const auto& mask : target->objectsToEnable) {
            if (mask) mask->SetActive(shown);
        }
    }
}

void DoctorMGHover::ToggleMarker() {
    // One draw serves all spots, so the markers are shown together or hidden together. The result
    // is random and does not depend on their present state.
    const bool shown = Engine::Random::Value() < 0.5f;
    for (const auto& target : allMiniGameTargets) {
        if (target && target->marker) target->marker->SetActive(shown);
    }
}

float DoctorMGHover::TouchedProgress() const { return MeanTargetProgress(currTargets); }

void DoctorMGHover::ShowNeighborProgress() {
    if (lastTarget) {
        // A group progress of 0.25 leaves 270 degrees. Before any spot has been touched the ring
        // is left alone.
        SetRing(360 - 360 * lastTarget->NeighborProgress());
    }
}

// The order matters: spots out of reach are dropped first, then new ones are captured, then every
// spot in the set gains progress, so a spot captured in this frame is already worked on in it.
bool DoctorMGHover::HoverStep(bool beginAnimationsOnCapture) {
    MiniGameBase::FrameStep();
    const Engine::Vec3 toolAt = ToolPosition(*this);
    std::erase_if(currTargets, [&](const Engine::Ref<DoctorMiniGameTarget>& t) {
        // Joining needs a distance below one radius but leaving needs more than 1.6, so a spot at
        // the edge does not flicker in and out. With a radius of 1, a spot taken at 0.9 stays
        // until the tool is more than 1.6 away.
        return !t || t->done || !t->object().ActiveInHierarchy() ||
               PlanarDistance(t->transform().Position(), toolAt) > kReachOutFactor * currRadius;
    });
    if (isDuring) {
        dist = std::numeric_limits<float>::max();
        for (const auto& target : allMiniGameTargets) {
            if (!target) continue;
            const float d = PlanarDistance(target->transform().Position(), toolAt);
            newDist = d;
            // Within one sweep a spot joins only if it is no farther than the one that joined
            // before it, so lastTarget ends as the nearest newcomer. With a radius of 1 and spots
            // at 0.8, 0.5 and 0.6, the first two join now; the third can join in the next sweep,
            // because dist starts afresh.
            if (d < currRadius && !(d > dist) && !target->done && !InList(currTargets, target.Get()) &&
                Active(target)) {
                currTargets.push_back(target);
                dist = d;
                allowTimeFlow = true;
                lastTarget = target;
                if (beginAnimationsOnCapture) target->BeginAnimations(currActionTime);
            }
        }
    }
    if (!allowTimeFlow || isEndGame) {
        return false;
    }
    const float dt = Engine::Time::Delta();
    // A copy: raising the done event may run scene code that touches the set.
    const auto touched = currTargets;
    for (const auto& target : touched) {
        if (!target) continue;
        // A full treatment takes currActionTime seconds of contact: with 2 s and a 0.02 s frame
        // each step adds 0.01. A time of zero or less completes the spot at once instead of
        // dividing by it.
        target->progress = currActionTime > 0 ? std::clamp(target->progress + dt / currActionTime, 0.0f, 1.0f) : 1;
        if (target->progress >= 1 && !target->done) {
            ElementDone(target->transform().Position());
            target->PlayFinishAnimations();
            OnDoneEvent.Invoke();
        }
    }
    return true;
}

void DoctorMGRemoveMark::FrameStep() {
    if (!miniGameStarded) return;
    if (HoverStep(false)) {
        ShowNeighborProgress();
    }
}

void DoctorMGPicking::ShowMiniGame() {
    MiniGameBase::ShowMiniGame();
    if (eyelids) {
        StartRoutine(Blink());
    }
}

// Closes the eyes for 0.13 to 0.25 s and opens them for 0.13 to 2.5 s, without ever returning by
// itself. The eyelids are tested again after each wait because they may have gone in the meantime.
Engine::Routine DoctorMGPicking::Blink() {
    while (true) {
        if (eyelids) eyelids->SetActive(true);
        co_await Engine::GameSeconds{Engine::Random::Range(0.13f, 0.25f)};
        if (eyelids) eyelids->SetActive(false);
        co_await Engine::GameSeconds{Engine::Random::Range(0.13f, 2.5f)};
    }
}

void DoctorMGPicking::FrameStep() {
    // Stands before the started check, so the eyes follow the tool even while the treatment has
    // not begun.
    if (eyes && tool) {
        const float f = eyeMovementFactor;
        const Engine::Vec3 local = tool->transform().LocalPosition();
        const float a = std::clamp(local.x / 5 + 0.5f, 0.0f, 1.0f);
        const float b = std::clamp((local.y / 10 + 1) * 0.5f, 0.0f, 1.0f);
        // The tool's local x from -2.5 to 2.5 and y from -10 to 10 are mapped to the eyes' range,
        // f sideways and 0.8 f up and down. With f = 1, a tool at (1.25, 5) puts the eyes at (0.5,
        // 0.4).
        eyes->transform().SetLocalPosition({-f + 2 * f * a, -0.8f * f + 1.6f * f * b, 0});
    }
    if (!miniGameStarded) return;
    if (HoverStep(true)) {
        Progress = TouchedProgress();
        SetRing(currTargets.empty() ? 360 : 360 - 360 * Progress);
    }
}

// ---- Heart monitor and electrodes ----

void HeartMonitor::Defibrillator(bool won, bool limitBeats) {
    // Scaled by the frame time, so the strip runs at the same speed at any frame rate.
    const float step = defSpeed * Engine::Time::Delta();
    for (size_t i = 0; i < defLines.size(); ++i) {
        auto& segment = defLines[i];
        if (!segment) continue;
        auto& t = segment->transform();
        Engine::Vec3 local = t.LocalPosition();
        // A segment past the right limit goes back behind its successor, and the modulo makes the
        // first segment the successor of the last. This needs the list to run from left to right.
        // With defDelta 2.2 and the successor at -2.6, the segment restarts from -4.8.
        if (local.x > defMaxX) {
            const auto& next = defLines[(i + 1) % defLines.size()];
            local.x = (next ? next->transform().LocalPosition().x : local.x) - defDelta;
            // The picture changes only at this jump, so a win reaches the strip segment by segment
            // and never alters one in mid-screen.
            if (won) {
                ShowPicture(*segment, defLifeSignal);
                if (!limitBeats) {
                    Play(ekgAliveAudio);
                } else if (aliveAudioCounter < kMaxAliveBeats) {
                    Play(ekgAliveAudio);
                    aliveAudioCounter += 1;
                }
            } else {
                ShowPicture(*segment, defNoLifeSignal);
            }
        }
        local.x += step;
        t.SetLocalPosition(local);
    }
}

void HeartMonitor::DefSignal() {
    Engine::SpriteRenderer* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& segment : defLines) {
        if (!segment) continue;
        const float x = segment->transform().LocalPosition().x;
        // Of the segments left of the line, the one closest to zero wins: among -3.0, -3.8 and
        // -6.0 it is -3.8. The scrolling then carries the beat to the right.
        if (x < kBlipLeftOf && std::abs(x) < best) {
            best = std::abs(x);
            nearest = segment.Get();
        }
    }
    // A strip with no segment left of the blip line has no place for the beat: the blip is left out.
    if (!nearest) {
        return;
    }
    ShowPicture(*nearest, defLifeSignal);
    Play(ekgAliveAudio);
}

// Works as a two-state machine on `current`: when it is empty, one frame only picks and shows the
// next spot; otherwise the frame moves that spot's electrode and charges it. Finishing empties
// `current` again. A null `touched` selects the form without a touched set.
void ElectrodeStep(MiniGameBase& game, HeartMonitor& monitor, Engine::Ref<DoctorMiniGameTarget>& current,
                   std::vector<Engine::Ref<DoctorMiniGameTarget>>* touched, bool useNeighborProgress) {
    const float dt = Engine::Time::Delta();
    const Engine::Vec3 rest =
        monitor.defibrilattoStartPos ? monitor.defibrilattoStartPos->transform().Position() : Engine::Vec3{};
    const bool allInOne = touched != nullptr;
    if (!current) {
        for (const auto& target : game.allMiniGameTargets) {
            // An inactive object marks a spot still waiting its turn, which is why both start
            // steps switch all spots off. A spot that is already active is passed over.
            if (!target || target->done || target->object().ActiveInHierarchy()) continue;
            current = target;
            target->object().SetActive(true);
            if (target->movableElement) target->movableElement->transform().SetPosition(rest);
            Play(monitor.electrodeActiveAudio);
            if (touched) touched->push_back(target);
            break;
        }
    } else {
        auto* target = current.Get();
        if (!allInOne) target->TargetIsActive();
        // Never refilled here, so it holds back only the first electrode. While it runs, the
        // return below also leaves the ring as it was.
        monitor.defDelay -= dt;
        if (monitor.defDelay > 0) {
            return;
        }
        {
            if (Engine::Input::GetMouseButtonDown(0)) {
                Play(monitor.electrodeActiveAudio);
            }
            if (target->movableElement) {
                auto& electrode = target->movableElement->transform();
                const Engine::Vec3 p = electrode.Position();
                Engine::Vec3 goal = rest;
                // Released, the electrode glides home by a share of the remaining way, 5% per
                // frame at 60 frames a second; held, the factor 60 brings it to the tool in a
                // single such frame. The clamp keeps a long frame from overshooting.
                float k = std::clamp(3 * dt, 0.0f, 1.0f);
                if (Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0) {
                    const Engine::Vec3 toolAt = ToolPosition(game);
                    goal = {toolAt.x, toolAt.y, toolAt.z - 2};
                    k = std::clamp(60 * dt, 0.0f, 1.0f);
                }
                electrode.SetPosition(p + (goal - p) * k);
                const Engine::Vec3 place =
                    target->target ? target->target->transform().Position() : target->transform().Position();
                // Measured from the electrode and not from the tool, so it still charges while
                // gliding home within reach. Progress already made is kept when it leaves.
                if (PlanarDistance(place, electrode.Position()) < kElectrodeReach) {
                    game.allowTimeFlow = true;
                    target->progress = game.currActionTime > 0
                                           ? std::clamp(target->progress + dt / game.currActionTime, 0.0f, 1.0f)
                                           : 1;
                    if (target->progress >= 1 && !target->done) {
                        // Snapped onto its place before ElementDone, which is given the
                        // electrode's position.
                        electrode.SetPosition({place.x, place.y, place.z - 1});
                        target->PlayFinishAnimations();
                        game.ElementDone(electrode.Position());
                        // Marked done and released before the event is raised, so scene code
                        // already finds the spot finished, and the next frame picks another.
                        target->done = true;
                        current = {};
                        Play(monitor.defibrilatorUseAudio);
                        game.OnDoneEvent.Invoke();
                        Vibration::PlayMediumVibe(false);
                        monitor.DefSignal();
                        StartTweens(monitor.animatonsOnEndAction);
                        // Emptied so that the finished spot does not count in the mean shown for
                        // the next electrode.
                        if (touched) touched->clear();
                    }
                }
            }
        }
    }
    // The ring.
    if (allInOne && useNeighborProgress) {
        // In this mode the ring is neither moved to the electrode nor reset when a spot has just
        // been finished.
        if (current) game.SetRing(360 - 360 * current->NeighborProgress());
        return;
    }
    if (current) {
        if (current->movableElement) PlaceRing(game, current->movableElement->transform().Position());
        game.SetRing(360 - 360 * (allInOne ? MeanTargetProgress(*touched) : current->progress));
    } else {
        game.SetRing(360);
    }
}

// ---- All-in-one ----

void DoctorMiniGame::StartStep() {
    if (toolProgressBar) {
        if (auto* material = toolProgressBar->SharedMaterial()) material->SetMainColor(Engine::Color::White());
    }
    SetRing(360);
    currTargets.clear();
    if (camera) camera->SetEnabled(true);
    // Each spot gets a random key and the list is sorted by key alone. The new order decides which
    // electrode comes first and in which order the hover sweep meets the spots.
    if (shuffleTargetsOrder) {
        std::vector<std::pair<float, Engine::Ref<DoctorMiniGameTarget>>> keyed;
        for (auto& target : allMiniGameTargets) keyed.emplace_back(Engine::Random::Value(), target);
        std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (size_t i = 0; i < keyed.size(); ++i) allMiniGameTargets[i] = keyed[i].second;
    }
    // ElectrodeStep takes only inactive spots, so all are switched off here. Both running flags
    // are set directly, which lets FrameStep begin the electrodes without a further start call.
    if (isDefibrillator) {
        for (const auto& target : allMiniGameTargets) {
            if (target) target->object().SetActive(false);
        }
        Play(monitor.defibrilatorActiveAudio);
        isDuring = true;
        miniGameStarded = true;
    }
}

void DoctorMiniGame::FrameStep() {
    // Runs before the started check so that the strip scrolls while the game waits; beat sounds
    // have no limit in this form.
    monitor.Defibrillator(isWin, false);
    if (!miniGameStarded) return;
    if (isDefibrillator) {
        MiniGameBase::FrameStep();
        ElectrodeStep(*this, monitor, lastTarget, &currTargets, USE_neighbor_progress);
        return;
    }
    // The result is kept and tested later because the objects shown on touch must follow the
    // finger even before the first contact.
    const bool treated = HoverStep(false);
    if (isDuring) {
        const bool held = Engine::Input::GetMouseButton(0) || Engine::Input::TouchCount() > 0;
        for (const auto& shown : enableOnTouch) {
            if (shown) shown->SetActive(held);
        }
    }
    if (!treated) return;
    if (USE_neighbor_progress) {
        ShowNeighborProgress();
    } else {
        SetRing(currTargets.empty() ? 360 : 360 - 360 * TouchedProgress());
    }
}

// ---- Surgery ----

void DoctorMGSurgery::StartStep() {
    MiniGameBase::StartStep();
    SetRing(360);
    for (const auto& target : allMiniGameTargets) {
        if (target && target->target) target->target->SetActive(false);
    }
}

void DoctorMGSurgery::FrameStep() {
    // While a removed part is being put away the base step is skipped too, not just the work on
    // spots.
    if (blockUpdate || isEndGame || !miniGameStarded) return;
    MiniGameBase::FrameStep();
    if (!lastTarget) {
        for (const auto& target : allMiniGameTargets) {
            if (!target || target->done) continue;
            lastTarget = target;
            target->object().SetActive(true);
            if (target->target) target->target->SetActive(true);
            break;
        }
    } else {
        const float dt = Engine::Time::Delta();
        // Counts on below zero and is not refilled, so only the first spot has to wait.
        defDelay -= dt;
        if (defDelay > 0) return;
        auto* target = lastTarget.Get();
        const Engine::Vec3 point = target->target ? target->target->transform().Position() : target->transform().Position();
        const bool near = PlanarDistance(point, ToolPosition(*this)) < kSurgeryReach;
        // Leaving the point hides the ring but keeps the progress, and work resumes from there on
        // return.
        if (near) {
            allowTimeFlow = true;
            target->progress =
                currActionTime > 0 ? std::clamp(target->progress + dt / currActionTime, 0.0f, 1.0f) : 1;
            if (toolProgressBar) {
                toolProgressBar->object().SetActive(true);
                PlaceRing(*this, point);
            }
        } else if (toolProgressBar) {
            toolProgressBar->object().SetActive(false);
        }
        if (near && target->progress >= 1 && !target->done) {
            ElementDone(target->transform().Position());
            // Stops further frame steps until PutAway lifts the block, about 0.6 s later.
            blockUpdate = true;
            // One below the tool's value, 21 with the default of 22.
            if (target->movableSprite) target->movableSprite->sortingOrder = toolDefaultSortingLayer - 1;
            target->PlayFinishAnimations();
            // The routine takes its reference by value, so emptying lastTarget below does not take
            // the spot away from it.
            StartRoutine(PutAway(lastTarget));
            target->done = true;
            if (target->target) target->target->SetActive(false);
            lastTarget = {};
            Play(takeThingsAudio);
            OnDoneEvent.Invoke();
            Vibration::PlayMediumVibe(false);
            StartTweens(animatonsOnEndAction);
        }
    }
    if (lastTarget) {
        Progress = lastTarget->progress;
        SetRing(360 - 360 * lastTarget->progress);
    } else {
        SetRing(360);
    }
}

Engine::Routine DoctorMGSurgery::PutAway(Engine::Ref<DoctorMiniGameTarget> target) {
    co_await Engine::GameSeconds{0.2};
    if (target && target->movableElement) {
        // Hung under the part so that the tool travels to the tray with it.
        if (tool) tool->transform().SetParent(&target->movableElement->transform(), true);
        // The corners may be given in either order, since min and max sort each axis: x values of
        // 3 and 1 give a range of 1 to 3. Without the second corner the first is the exact landing
        // point.
        const Engine::Vec3 a = minPosStuff ? minPosStuff->transform().Position() : Engine::Vec3{};
        const Engine::Vec3 b = maxPosStuff ? maxPosStuff->transform().Position() : a;
        const Engine::Vec3 own = target->movableElement->transform().Position();
        MoveTo(target->movableElement.Get(),
               {Engine::Random::Range(std::min(a.x, b.x), std::max(a.x, b.x)),
                Engine::Random::Range(std::min(a.y, b.y), std::max(a.y, b.y)), own.z},
               0.35f);
    }
    // Must outlast the 0.35 s move above; a shorter wait would unhook the tool while the part is
    // still on its way.
    co_await Engine::GameSeconds{0.4};
    if (tool) tool->transform().SetParent(&transform(), true);
    // Lifted last, when the tool is back under this game, so that no new spot is begun while it
    // still hangs on the part.
    blockUpdate = false;
}

void DoctorMGSurgery::MoveTo(Engine::SceneObject* object, Engine::Vec3 end, float duration) {
    if (object) StartRoutine(EasedMove(Engine::Ref<Engine::SceneObject>(object), end, duration));
}

Engine::Routine DoctorMGSurgery::EasedMove(Engine::Ref<Engine::SceneObject> object, Engine::Vec3 end,
                                           float duration) {
    if (!object) co_return;
    const Engine::Vec3 start = object->transform().Position();
    // Starting with one frame's time makes the first update move the object already.
    float t = Engine::Time::Delta();
    while (true) {
        co_await Engine::EndOfFrame{};
        // The object may have gone during the wait, so the reference is tested on every pass.
        if (!object) co_return;
        if (t > duration) {
            // Set exactly, since the last eased step generally falls short of the end.
            object->transform().SetPosition(end);
            co_return;
        }
        object->transform().SetPosition(start + (end - start) * Ease(t, duration));
        t += Engine::Time::Delta();
    }
}

void DoctorMGSurgery::MiniGameWin() {
    // Tested before the base call: the goal is relative to the present position, so a repeated win
    // would otherwise add the offset again.
    if (!isWin && moveOnWinTran) {
        MoveTo(moveOnWinTran.Get(), moveOnWinTran->transform().Position() + moveOnWinOffset, 2);
    }
    MiniGameBase::MiniGameWin();
}

// ---- Defibrillator ----

void DoctorMGDefibrilator::StartStep() {
    MiniGameBase::StartStep();
    SetRing(360);
    for (const auto& target : allMiniGameTargets) {
        if (target) target->object().SetActive(false);
    }
    Play(monitor.defibrilatorActiveAudio);
}

void DoctorMGDefibrilator::StartMiniGame() {
    MiniGameBase::StartMiniGame();
    // The device waits one second, then slides into view for one second.
    LocalMoveTo(monitor.defibrilator.Get(), kDeviceInView, 1, 1);
}

void DoctorMGDefibrilator::FrameStep() {
    // Called before the checks so that the strip keeps moving, and shows heartbeats, after the
    // game has ended. The beat sounds are limited here.
    monitor.Defibrillator(isWin, true);
    if (!miniGameStarded || isEndGame) return;
    MiniGameBase::FrameStep();
    ElectrodeStep(*this, monitor, lastTarget, nullptr, false);
}

void DoctorMGDefibrilator::LocalMoveTo(Engine::SceneObject* object, Engine::Vec3 end, float duration, float delay) {
    if (object) StartRoutine(EasedLocalMove(Engine::Ref<Engine::SceneObject>(object), end, duration, delay));
}

Engine::Routine DoctorMGDefibrilator::EasedLocalMove(Engine::Ref<Engine::SceneObject> object, Engine::Vec3 end,
                                                     float duration, float delay) {
    if (!object) co_return;
    // Read before the delay, so the slide starts from where the object stood at the call, even if
    // it was moved during the wait.
    const Engine::Vec3 start = object->transform().LocalPosition();
    co_await Engine::GameSeconds{delay};
    float t = 0;
    while (true) {
        co_await Engine::EndOfFrame{};
        if (!object) co_return;
        t += Engine::Time::Delta();
        if (t > duration) {
            object->transform().SetLocalPosition(end);
            co_return;
        }
        object->transform().SetLocalPosition(start + (end - start) * Ease(t, duration));
    }
}
