#include "tests/support/engine_test.hpp"

#include <cmath>
#include <memory>

#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"

namespace Engine::Testing {

namespace {
constexpr double kFrameSeconds = 1.0 / 60.0;
}

void EngineTest::SetUp() {
    // What a test before this one in the same process left loaded goes now, before this test builds its first
    // scene: a scene builder that calls game code would otherwise find the old objects still alive, and what it
    // tied to them (a vehicle parked under the old start line) would go with them when its scene replaces theirs.
    for (const Scene* scene : Scenes::Loaded()) {
        Scenes::Unload(scene->Name());
    }
    Scenes::RunPending();
    // A scene it built by code would hide the content scene of that name from this one, and may hold on to it.
    Scenes::ForgetRegistered();
    auto source = std::make_unique<VirtualClock>();
    clock = source.get();
    Time::Install(std::move(source));
    Time::SetScale(1);  // A clock of its own runs at the normal rate, whatever a test before it froze.
    Random::Seed(1);
    // The store stays in memory: it is never opened on a file.
    Store::DeleteAll();
    Frame::SetDrawing(false);
    Frame::SetDrawingEveryFrame(true);
}

void EngineTest::TearDown() {
    clock = nullptr;
}

void EngineTest::StartWithScene(const std::string& name, std::function<void()> build) {
    Scenes::Register(name, [build = std::move(build)](Scene&) {
        if (build) {
            build();
        }
    });
    Frame::Start(name);
}

void EngineTest::RunFrames(int frames) {
    for (int i = 0; i < frames; ++i) {
        clock->Advance(kFrameSeconds);
        Frame::Run();
    }
}

void EngineTest::RunSeconds(double seconds) {
    RunFrames(static_cast<int>(std::ceil(seconds / kFrameSeconds - 1e-9)));
}

}  // namespace Engine::Testing
