#pragma once
// The clinic's doctor mini-games, each a way for the tool to work on the patient's spots: hover treatments (hold the
// tool over spots until they are treated), surgery (take things out one after another and put them on a tray) and
// the defibrillator (drag electrodes onto the chest while a heart monitor scrolls).

#include <limits>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/modes/mini_game_base.hpp"

namespace Engine {
class SpriteRenderer;
}  // namespace Engine
class AnimatedObject;
class AudioClipPlayer;
class DoctorMiniGameTarget;

/// What the hover treatments share: spots within the tool's reach join the touched set and are worked on together.
class DoctorMGHover : public MiniGameBase {
public:
    std::vector<Engine::Ref<DoctorMiniGameTarget>> currTargets;  ///< The touched set.
    Engine::Ref<DoctorMiniGameTarget> lastTarget;                ///< The spot that joined last.
    float dist = std::numeric_limits<float>::max();
    float newDist = std::numeric_limits<float>::max();

    // Mask operations, for the scene's events.
    void GetGameTargets();
    void DisableTargets();
    void ShowMask() { SetMasks(true); }
    void HideMask() { SetMasks(false); }
    void ToggleMarker();

protected:
    /// Sweep, capture and treatment; false when the treatment was skipped (no contact yet, or ending).
    bool HoverStep(bool beginAnimationsOnCapture);
    /// Mean progress of the touched set; 0 for none.
    float TouchedProgress() const;
    /// The ring from the group of the spot touched last, when there is one.
    void ShowNeighborProgress();

private:
    void SetMasks(bool shown);
};

/// Hover treatment whose ring shows the progress of the group touched last.
class DoctorMGRemoveMark : public DoctorMGHover {
protected:
    void FrameStep() override;
};

/// Hover treatment with a patient whose eyes follow the tool and blink, and a tool that animates while it works.
class DoctorMGPicking : public DoctorMGHover {
public:
    Engine::Ref<Engine::SceneObject> eyelids;  ///< Closed eyelids; optional.
    Engine::Ref<Engine::SceneObject> eyes;     ///< Optional.
    float eyeMovementFactor = 1;

    void ShowMiniGame() override;

protected:
    void FrameStep() override;

private:
    Engine::Routine Blink();
};

/// The heart monitor's strip and the defibrillator's electrodes, shared by both defibrillator forms.
struct HeartMonitor {
    static constexpr float kBlipLeftOf = -3.4f;

    std::vector<Engine::Ref<Engine::SpriteRenderer>> defLines;  ///< Strip segments, in chain order.
    float defMaxX = 4;     ///< Local x beyond which a segment jumps back.
    float defDelta = 2.2f;  ///< Spacing behind the next segment of the chain.
    float defSpeed = 5;     ///< Local units per second to the right.
    std::string defLifeSignal;    ///< Picture of a segment with a heartbeat ("UI/Pictures/...").
    std::string defNoLifeSignal;  ///< Picture of a flat segment.
    Engine::Ref<Engine::SceneObject> defibrilattoStartPos;  ///< Rest position of the electrodes.
    std::vector<Engine::Ref<AnimatedObject>> animatonsOnEndAction;
    Engine::Ref<AudioClipPlayer> defibrilatorUseAudio;
    Engine::Ref<AudioClipPlayer> ekgAliveAudio;
    Engine::Ref<AudioClipPlayer> electrodeActiveAudio;
    Engine::Ref<AudioClipPlayer> defibrilatorActiveAudio;
    float defDelay = 0;  ///< Seconds, counted once, before the first electrode moves.
    Engine::Ref<Engine::SceneObject> defibrilator;
    float aliveAudioCounter = 0;

    /// Scrolls the strip; wrapped segments show a heartbeat once the game is won.
    void Defibrillator(bool won, bool limitBeats);
    /// A heartbeat on the segment nearest the middle left of the blip line, with its sound; nothing at all when
    /// no segment lies there.
    void DefSignal();
};

/// The all-in-one mini-game: a hover treatment, or with `isDefibrillator` the electrodes and the monitor. It starts
/// itself, without the pre-run board.
class DoctorMiniGame : public DoctorMGHover {
public:
    bool USE_neighbor_progress = false;
    std::vector<Engine::Ref<Engine::SceneObject>> enableOnTouch;  ///< Shown while the screen is held.
    bool shuffleTargetsOrder = false;
    bool isDefibrillator = false;
    HeartMonitor monitor{.defDelay = 0.2f};

protected:
    void StartStep() override;
    void FrameStep() override;
};

/// Surgery: the current spot shows a point to reach; the work goes on while the tool stays near it, then the part
/// taken out travels with the tool to the tray.
class DoctorMGSurgery : public MiniGameBase {
public:
    Engine::Ref<DoctorMiniGameTarget> lastTarget;
    std::vector<Engine::Ref<AnimatedObject>> animatonsOnEndAction;
    Engine::Ref<AudioClipPlayer> takeThingsAudio;
    float defDelay = 0.2f;  ///< Seconds, counted once, before work can begin.
    int toolDefaultSortingLayer = 22;
    Engine::Ref<Engine::SceneObject> minPosStuff;  ///< Tray corners.
    Engine::Ref<Engine::SceneObject> maxPosStuff;
    bool blockUpdate = false;  ///< A taken-out part is being put away.
    Engine::Ref<Engine::SceneObject> moveOnWinTran;
    Engine::Vec3 moveOnWinOffset;

    void MiniGameWin() override;
    void MoveTo(Engine::SceneObject* object, Engine::Vec3 end, float duration);

protected:
    void StartStep() override;
    void FrameStep() override;

private:
    Engine::Routine PutAway(Engine::Ref<DoctorMiniGameTarget> target);
    Engine::Routine EasedMove(Engine::Ref<Engine::SceneObject> object, Engine::Vec3 end, float duration);
};

/// The defibrillator: electrodes dragged one after another onto the chest charge there; each makes a heartbeat on
/// the monitor.
class DoctorMGDefibrilator : public MiniGameBase {
public:
    static constexpr Engine::Vec3 kDeviceInView{0, -11.3f, 22.91998f};

    Engine::Ref<DoctorMiniGameTarget> lastTarget;
    HeartMonitor monitor;

    void StartMiniGame() override;
    void LocalMoveTo(Engine::SceneObject* object, Engine::Vec3 end, float duration, float delay);

protected:
    void StartStep() override;
    void FrameStep() override;

private:
    Engine::Routine EasedLocalMove(Engine::Ref<Engine::SceneObject> object, Engine::Vec3 end, float duration,
                                   float delay);
};

/// One frame of the electrodes, for both defibrillator forms. `touched` is the all-in-one form's touched set.
void ElectrodeStep(MiniGameBase& game, HeartMonitor& monitor, Engine::Ref<DoctorMiniGameTarget>& current,
                   std::vector<Engine::Ref<DoctorMiniGameTarget>>* touched, bool useNeighborProgress);
