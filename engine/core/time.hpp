#pragma once
// The one clock that everything reads. The loop advances it once a frame; tests and playthroughs install a
// virtual source so that a run never depends on the machine's speed.

#include <cstdint>
#include <memory>

namespace Engine {

/// Where real time comes from.
class ClockSource {
public:
    virtual ~ClockSource() = default;
    /// Seconds since some fixed start, never decreasing.
    virtual double Now() = 0;
    /// Seconds since the Unix epoch, UTC.
    virtual double UtcNow() = 0;
};

/// A clock that moves only when told to. `UtcNow` starts at `utcStart`.
class VirtualClock : public ClockSource {
public:
    explicit VirtualClock(double utcStart = 1767225600.0) : utcStart_(utcStart) {}
    double Now() override { return now_; }
    double UtcNow() override { return utcStart_ + now_; }
    void Advance(double seconds) { now_ += seconds; }

private:
    double now_ = 0;
    double utcStart_;
};

class Time {
public:
    /// Game seconds of one physics step.
    static constexpr float kPhysicsStep = 0.02f;
    /// Physics steps one frame runs at most. Past this the game falls behind rather than spending ever longer
    /// frames catching up.
    static constexpr int kMaxPhysicsStepsPerFrame = 10;

    // Per frame, in seconds.
    /// Scaled; 0 while the time scale is 0. Inside a physics step: the step.
    static float Delta();
    static float UnscaledDelta();  ///< Real.
    static float SmoothDelta();    ///< Scaled, smoothed over the last frames.
    /// The physics step, inside a step or not.
    static float FixedDelta() { return kPhysicsStep; }

    // Since the start of the process, in seconds.
    static double GameTime();      ///< Scaled; physics steps advance it inside their step.
    static double RealTime();      ///< Unscaled.
    static double SinceLoad();     ///< Real seconds since the last single scene load.
    static double UtcNow();        ///< Seconds since the Unix epoch.
    static int64_t FrameCount();   ///< Frames begun since the start.
    static bool InPhysicsStep();

    static float Scale();
    /// Negative or non-finite values are refused with a logged error.
    static void SetScale(float scale);

    /// Frames a second that the loop keeps; 60 by default.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);

    /// Replaces the real clock (null restores it). The loop owns time from then on.
    static void Install(std::unique_ptr<ClockSource> source);
    static ClockSource& Source();

    // Driven by the loop only. A frame is: BeginFrame, then `while (PhysicsStepDue()) { BeginPhysicsStep(); ...;
    // EndPhysicsStep(); }`, then the rest of the frame.
    static void BeginFrame();
    /// Whether game time has moved far enough past the last step for another one, and the frame may take it.
    static bool PhysicsStepDue();
    static void BeginPhysicsStep();
    static void EndPhysicsStep();
    static void MarkSceneLoaded();
};

}  // namespace Engine
