// Figures of the engine's core: what a frame costs, and what allocates.

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "tests/engine/content/crowd_scene.hpp"
#include "tools/bench/bench_report.hpp"

namespace Bench {

/// The components of the crowd scene.
class Lamp : public Engine::Component {
public:
    float intensity = 1;
};

class CrateMark : public Engine::Component {
public:
    float weight = 0;
    Engine::Ref<Lamp> lamp;
};

ENGINE_TYPE(Bench::Lamp, Engine::Component, FIELDS(intensity));
ENGINE_TYPE(Bench::CrateMark, Engine::Component, FIELDS(weight, lamp));

namespace {

using Clock = std::chrono::steady_clock;

// Overrides no hook, so its instances show what a component costs a frame merely by being there.
class Idle : public Engine::Component {};

class Ticking : public Engine::Component {
public:
    int ticks = 0;

protected:
    void OnFrame() override { ++ticks; }
};

class Listener : public Engine::Tracked {
public:
    int heard = 0;
    void Hear(int value) { heard += value; }
};

class Waiter : public Engine::Component {
public:
    int resumed = 0;
    // Has no end of its own: a pass waits for the next frame and then counts, so `resumed` follows
    // the frames run.
    Engine::Routine Loop() {
        for (;;) {
            co_await Engine::NextFrame();
            ++resumed;
        }
    }
};

// Not owned: Engine::Time holds the clock. BenchCore sets this before the first RunFrame, which
// uses it unchecked.
Engine::VirtualClock* clock = nullptr;

// Game time moves by a sixtieth of a second however long the frame really takes, so a slow machine
// runs the same frames as a fast one.
void RunFrame() {
    clock->Advance(1.0 / 60.0);
    Engine::Frame::Run();
}

/// Median real time of one frame, in microseconds.
double MedianFrameMicroseconds(int frames) {
    std::vector<double> times;
    times.reserve(frames);
    for (int i = 0; i < frames; ++i) {
        const auto start = Clock::now();
        RunFrame();
        times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
    }
    // Only the middle element has to be in its place, so a full sort is not needed. With 300
    // frames it is index 150, the upper of the two middle times; `frames` must be at least 1.
    std::nth_element(times.begin(), times.begin() + frames / 2, times.end());
    return times[frames / 2];
}

Engine::SceneObject& Holder(const char* name) { return Engine::SceneObject::Create(name); }

/// Real milliseconds of the frame at whose end the scene `name` is built.
double LoadMilliseconds(const char* name) {
    Engine::Scenes::Load(name);
    const auto start = Clock::now();
    RunFrame();
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Loads one scene of 2000 objects twice. The first load also parses its file, the second only
// creates the objects, so the difference between the two figures is the parsing. Going to the
// empty "Bench" scene in between makes the second load build the crowd anew.
void BenchSceneCreation() {
    const auto folder = std::filesystem::temp_directory_path() / fmt::format("vantorel-bench-{}", getpid());
    Engine::Testing::WriteCrowdScene(folder, "Crowd", 2000);
    Engine::Resources::SetRoot(folder);
    Print("scene_2000_objects_parse_and_create", LoadMilliseconds("Crowd"), "ms");
    LoadMilliseconds("Bench");
    Print("scene_2000_objects_create", LoadMilliseconds("Crowd"), "ms");
    LoadMilliseconds("Bench");
    std::filesystem::remove_all(folder);
}

}  // namespace

void BenchCore() {
    auto source = std::make_unique<Engine::VirtualClock>();
    // Taken before the move below, which leaves `source` empty.
    clock = source.get();
    Engine::Time::Install(std::move(source));
    // Builds nothing, so that "frame_empty" is the cost of the loop itself. Registered before
    // Start, which asks for it by name.
    Engine::Scenes::Register("Bench", [](Engine::Scene&) {});
    Engine::Frame::Start("Bench");
    RunFrame();

    constexpr int kComponents = 10000;
    constexpr int kFrames = 300;
    const double empty = MedianFrameMicroseconds(kFrames);
    Print("frame_empty", empty, "us");

    auto& idle = Holder("Idle");
    for (int i = 0; i < kComponents; ++i) {
        idle.AddComponent<Idle>();
    }
    RunFrame();  // The first frame takes the hookless components off the frame lists.
    const double withIdle = MedianFrameMicroseconds(kFrames);
    Print("frame_10000_hookless_components_added", withIdle - empty, "us");

    // The idle components stay while these are measured: taking withIdle from withTicking then
    // leaves the hook calls alone.
    auto& ticking = Holder("Ticking");
    for (int i = 0; i < kComponents; ++i) {
        ticking.AddComponent<Ticking>();
    }
    RunFrame();
    const double withTicking = MedianFrameMicroseconds(kFrames);
    // Microseconds to nanoseconds, shared among the components: 50 us more a frame is 50 * 1000 /
    // 10000 = 5 ns a hook.
    Print("frame_hook", (withTicking - withIdle) * 1000.0 / kComponents, "ns");
    // Both crowds go before allocations are counted, so that the frames below carry only the
    // routine's holder.
    Engine::DestroyNow(idle);
    Engine::DestroyNow(ticking);
    RunFrame();

    Engine::Event<int> event;
    Listener listeners[3];
    for (auto& listener : listeners) {
        event.Add(listener, &Listener::Hear);
    }
    // One raise ahead of the count, so that anything set up on first use is not charged to the
    // thousand measured.
    event.Raise(1);
    const auto beforeRaise = Allocations();
    for (int i = 0; i < 1000; ++i) {
        event.Raise(1);
    }
    Print("event_raise_allocations", static_cast<double>(Allocations() - beforeRaise) / 1000.0, "per_raise");

    auto& waiter = Holder("Waiter").AddComponent<Waiter>();
    waiter.StartRoutine(waiter.Loop());
    // These frames let the routine get under way, so that its start is not counted as the cost of
    // resuming it.
    RunFrame();
    RunFrame();
    const int resumedBefore = waiter.resumed;
    const auto beforeResume = Allocations();
    constexpr int kResumes = 200;
    for (int i = 0; i < kResumes; ++i) {
        RunFrame();
    }
    const auto frameAllocations = Allocations() - beforeResume;
    // Shows that the routine really ran in the counted frames: one resume a frame makes 200.
    // Without it, a stalled routine would pass for a cheap one.
    Print("routine_resumes", waiter.resumed - resumedBefore, "count");
    // Counts whatever this thread allocated in those frames, the loop's own share included, not
    // the routine's alone.
    Print("frame_with_routine_allocations", static_cast<double>(frameAllocations) / kResumes, "per_frame");

    BenchSceneCreation();
}

}  // namespace Bench
