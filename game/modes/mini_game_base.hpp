#pragma once
// The frame every doctor mini-game of the clinic runs in: it registers as the current mini-game, fixes the reward
// and the patience when play starts, moves the tool with the pointer, keeps the overall progress and the patience
// clock, decides win and loss and hands the outcome to the run.

#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine {
class Camera;
class Renderer;
}  // namespace Engine
class DoctorMiniGameTarget;

class MiniGameBase : public Engine::Component {
public:
    // Shared with the rest of the game; the bonus result page reads the reward and the progress.
    static inline MiniGameBase* Instance = nullptr;  ///< The current mini-game, set by its start step.
    static inline float MiniGameProgress = 0;        ///< Mean target progress, frozen at win or loss.
    static inline float Progress = 0;                ///< Progress of the action in hand; drives the tool's pose.
    static inline float collectedReward = 0;         ///< Coins: 50 at the start, plus one share per treated spot.
    static inline float tmpCollectedReward = 0;      ///< Reward not yet shown in a floating label.

    Engine::AuthoredEvent<> OnStartMGEvent;
    Engine::AuthoredEvent<> OnWinMGEvent;
    Engine::AuthoredEvent<> OnLoseMGEvent;
    Engine::AuthoredEvent<> OnDoneEvent;
    Engine::Ref<Engine::SceneObject> tool;
    Engine::Vec3 fingerOffset{0, 5, 0};  ///< World offset from the pointer to the tool.
    std::vector<Engine::Ref<DoctorMiniGameTarget>> allMiniGameTargets;
    Engine::Curve radiusCurve = Engine::Curve::Linear(0, 1, 1, 1);    ///< Reach over the average upgrade level.
    Engine::Curve patienceCurve = Engine::Curve::Linear(0, 4, 1, 4);  ///< Seconds, before the tool's power.
    Engine::Curve actionTime = Engine::Curve::Linear(0, 0.1f, 1, 0.1f);  ///< Seconds of work per spot.
    float currRadius = 1;
    float currPatienceTime = 4;
    float currActionTime = 0.1f;
    bool isWin = false;
    bool isLose = false;
    bool isEndGame = false;
    bool isDuring = false;
    bool miniGameStarded = false;
    Engine::Ref<Engine::Renderer> toolProgressBar;  ///< The ring; its material's "_Arc2" is the arc, 360 at rest.
    Engine::Ref<Engine::Camera> camera;
    bool allowTimeFlow = false;  ///< The patience clock runs; set on the first contact with a spot.
    Engine::Vec3 pointerPosition;
    float time = 0;  ///< Patience seconds used, game time.
    Engine::Ref<Engine::SceneObject> cursorDepth;
    float totalReward = 0;
    float deltaReward = 0;
    float inputDelay = 0.1f;  ///< Seconds before the pointer moves the tool.
    float tmpProgress = 0;

    virtual bool IsDuring() const { return isDuring; }
    virtual void ShowMiniGame();
    virtual void StartMiniGame();
    virtual void MiniGameWin();
    virtual void MiniGameLose();
    virtual void ElementDone(Engine::Vec3 worldPosition);

    /// Mean progress of the spots; 0 for none.
    float CalculateProgress(const std::vector<Engine::Ref<DoctorMiniGameTarget>>& targets);
    /// Slows the game clock down after `delay` real seconds and back up after `duration`.
    void SlowMotion(float delay, float duration);

    /// Puts the ring's arc.
    void SetRing(float arc);
    /// Any key, mouse button or touch held.
    static bool PointerHeld();
    static Engine::Vec2 PointerScreenPosition();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;
    virtual void StartStep();
    virtual void FrameStep();
    void SwitchToOwnCamera();

private:
    Engine::Routine Finish();
    Engine::Routine SlowMotionRoutine(float delay, float duration);
};

/// A mini-game with a mask sprite and only the frame's behaviour.
class MiniGameTattoo : public MiniGameBase {
public:
    Engine::Ref<Engine::SceneObject> mask;
};

/// A mini-game that never registers and never plays.
class TattooMiniGame : public MiniGameBase {
protected:
    void StartStep() override {}
    void FrameStep() override {}
};

/// A record of masks and progress that nothing reads.
class MiniGameTarget : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::SceneObject>> spriteMasks;
    bool done = false;
    float progress = 0;
};

/// Planar distance: both z values dropped.
float PlanarDistance(Engine::Vec3 a, Engine::Vec3 b);
