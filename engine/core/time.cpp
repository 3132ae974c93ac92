#include "engine/core/time.hpp"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>

#include "engine/core/console.hpp"

// How the clocks move.
//
// Real time is read live from the installed source: RealTime = source.Now() − the reading at Install.
//
// BeginFrame reads the source once. The unscaled delta is the real time since the previous BeginFrame, 1/60 s
// on the first frame after Install, and never more than 1/3 s (a long stall is not replayed). The scaled delta
// is unscaled × scale; game time advances by it, so at scale 0 the game clock stands still while frames go on.
// The smoothed delta is the mean scaled delta of the last kSmoothFrames frames.
//
// Physics keeps its own game clock that runs behind the frame's in whole steps of 0.02 game seconds. A step is
// due while the physics clock plus one step does not pass the frame's game time (with a hair of slack, so that
// float frame times that add up to a step count as one), and while the frame has taken fewer than
// kMaxPhysicsStepsPerFrame. BeginPhysicsStep moves the physics clock on by one step, never past the frame's game
// time; until EndPhysicsStep, Delta() reports the step and GameTime() the physics clock, which is at or a little
// behind the frame's game time. A frame that asks for more steps than it may take (a high time scale on a slow
// frame) leaves at most one step over: the surplus is dropped rather than run later as a burst of steps.
namespace Engine {

namespace {

constexpr double kFirstFrameSeconds = 1.0 / 60.0;
constexpr double kMaxFrameSeconds = 1.0 / 3.0;
// The step as the solver and Delta() see it, so that the physics clock moves by what the steps report.
constexpr double kPhysicsStepSeconds = Time::kPhysicsStep;
constexpr double kPhysicsStepSlack = 1e-6;  // Game seconds.
constexpr int kSmoothFrames = 10;
constexpr int kDefaultFrameRate = 60;

class RealClock : public ClockSource {
public:
    double Now() override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    }
    double UtcNow() override {
        return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    }
};

struct Clock {
    std::unique_ptr<ClockSource> source = std::make_unique<RealClock>();
    double origin = source->Now();

    bool started = false;
    double previousFrame = 0;  // Source reading at the last BeginFrame.
    float unscaledDelta = 0;
    float delta = 0;
    float smoothDelta = 0;
    std::array<float, kSmoothFrames> recent{};
    int recentCount = 0;
    int recentNext = 0;

    double gameTime = 0;
    double physicsTime = 0;
    int stepsThisFrame = 0;
    bool inPhysicsStep = false;
    double loadMark = 0;  // RealTime at the last scene load.
    int64_t frames = 0;

    float scale = 1;
    int targetFrameRate = kDefaultFrameRate;

    // Starts over on a new source; the time scale and the frame rate are settings and stay.
    void Restart() {
        origin = source->Now();
        started = false;
        previousFrame = 0;
        unscaledDelta = delta = smoothDelta = 0;
        recent = {};
        recentCount = recentNext = 0;
        gameTime = physicsTime = 0;
        stepsThisFrame = 0;
        inPhysicsStep = false;
        loadMark = 0;
        frames = 0;
    }
};

Clock& TheClock() {
    static Clock clock;
    return clock;
}

}  // namespace

float Time::Delta() {
    const Clock& c = TheClock();
    return c.inPhysicsStep ? kPhysicsStep : c.delta;
}

float Time::UnscaledDelta() {
    return TheClock().unscaledDelta;
}

float Time::SmoothDelta() {
    return TheClock().smoothDelta;
}

double Time::GameTime() {
    const Clock& c = TheClock();
    return c.inPhysicsStep ? c.physicsTime : c.gameTime;
}

double Time::RealTime() {
    Clock& c = TheClock();
    return c.source->Now() - c.origin;
}

double Time::SinceLoad() {
    return RealTime() - TheClock().loadMark;
}

double Time::UtcNow() {
    return TheClock().source->UtcNow();
}

int64_t Time::FrameCount() {
    return TheClock().frames;
}

bool Time::InPhysicsStep() {
    return TheClock().inPhysicsStep;
}

float Time::Scale() {
    return TheClock().scale;
}

void Time::SetScale(float scale) {
    if (!std::isfinite(scale) || scale < 0) {
        Console::Error("Time scale {} refused: it must be a finite number of at least 0.", scale);
        return;
    }
    TheClock().scale = scale;
}

int Time::TargetFrameRate() {
    return TheClock().targetFrameRate;
}

void Time::SetTargetFrameRate(int framesPerSecond) {
    TheClock().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : kDefaultFrameRate;
}

void Time::Install(std::unique_ptr<ClockSource> source) {
    Clock& c = TheClock();
    c.source = source ? std::move(source) : std::make_unique<RealClock>();
    c.Restart();
}

ClockSource& Time::Source() {
    return *TheClock().source;
}

void Time::BeginFrame() {
    Clock& c = TheClock();
    const double now = c.source->Now();
    double unscaled = kFirstFrameSeconds;
    if (c.started) {
        unscaled = std::clamp(now - c.previousFrame, 0.0, kMaxFrameSeconds);
    }
    c.started = true;
    c.previousFrame = now;
    c.inPhysicsStep = false;
    ++c.frames;

    c.unscaledDelta = static_cast<float>(unscaled);
    c.delta = c.unscaledDelta * c.scale;
    c.gameTime += c.delta;
    c.stepsThisFrame = 0;
    c.physicsTime = std::max(c.physicsTime, c.gameTime - (kMaxPhysicsStepsPerFrame + 1) * kPhysicsStepSeconds);

    c.recent[c.recentNext] = c.delta;
    c.recentNext = (c.recentNext + 1) % kSmoothFrames;
    c.recentCount = std::min(c.recentCount + 1, kSmoothFrames);
    float sum = 0;
    for (int i = 0; i < c.recentCount; ++i) {
        sum += c.recent[i];
    }
    c.smoothDelta = sum / static_cast<float>(c.recentCount);
}

bool Time::PhysicsStepDue() {
    const Clock& c = TheClock();
    return c.stepsThisFrame < kMaxPhysicsStepsPerFrame &&
           c.physicsTime + kPhysicsStepSeconds <= c.gameTime + kPhysicsStepSlack;
}

void Time::BeginPhysicsStep() {
    Clock& c = TheClock();
    c.physicsTime = std::min(c.physicsTime + kPhysicsStepSeconds, c.gameTime);
    ++c.stepsThisFrame;
    c.inPhysicsStep = true;
}

void Time::EndPhysicsStep() {
    TheClock().inPhysicsStep = false;
}

void Time::MarkSceneLoaded() {
    TheClock().loadMark = RealTime();
}

}  // namespace Engine
