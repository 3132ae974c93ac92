#include "tests/support/process_reset.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/audio/audio_device.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/event.hpp"
#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/physics2d/physics2d.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/bridge.hpp"

extern char** environ;

namespace Engine::Testing {

namespace {

constexpr size_t kLayers = 4;

std::array<std::vector<std::function<void()>>, kLayers>& Resets() {
    static std::array<std::vector<std::function<void()>>, kLayers> resets;
    return resets;
}

std::vector<std::function<void()>>& FirstTakes() {
    static std::vector<std::function<void()>> takes;
    return takes;
}

std::map<std::string, std::string> Environment() {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text(*entry);
        const auto equals = text.find('=');
        if (equals != std::string::npos) {
            variables.emplace(text.substr(0, equals), text.substr(equals + 1));
        }
    }
    return variables;
}

/// What the process began with, taken before the first test.
struct Start {
    std::map<std::string, std::string> environment;
    std::filesystem::path contentRoot;
    const Culture* culture = nullptr;
};

Start& Begun() {
    static Start start;
    return start;
}

/// A test that sets LC_ALL or a proxy leaves it to every later test; they go back to what the process was given.
void RestoreEnvironment() {
    const auto& start = Begun().environment;
    for (const auto& [name, value] : Environment()) {
        if (!start.contains(name)) {
            ::unsetenv(name.c_str());
        }
    }
    for (const auto& [name, value] : start) {
        const char* now = std::getenv(name.c_str());
        if (now == nullptr || value != now) {
            ::setenv(name.c_str(), value.c_str(), 1);
        }
    }
}

void RunLayer(ResetLayer layer) {
    for (const auto& reset : Resets()[static_cast<size_t>(layer)]) {
        reset();
    }
}

/// Starts every test but the first with the process as a fresh one has it; a process that runs one test (as CTest
/// runs them) never resets. What a test (or the code it ran) added to an event without an owner lives as long as
/// the test: a handler on a static event that counts into the test's fixture or locals is never called once they
/// are gone, not even by what the reset sets off.
class ProcessReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        if (std::exchange(testsBefore_, true)) {
            ResetProcessState();
        } else {
            for (const auto& take : FirstTakes()) {
                take();
            }
        }
        testLife_ = std::make_shared<LifeToken>();
        Detail::SetUnownedHandlersLife(testLife_);
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        Detail::SetUnownedHandlersLife(nullptr);
        testLife_->alive = false;
    }

    bool testsBefore_ = false;
    std::shared_ptr<LifeToken> testLife_;
};

}  // namespace

bool AfterEachTest(ResetLayer layer, std::function<void()> reset) {
    Resets()[static_cast<size_t>(layer)].push_back(std::move(reset));
    return true;
}

bool BeforeTheFirstTest(std::function<void()> take) {
    FirstTakes().push_back(std::move(take));
    return true;
}

void ResetProcessState() {
    // Handlers that the test added may hold on to its fixture, which is gone: none may hear what the resets log.
    Console::MessageLogged().Clear();
    RunLayer(ResetLayer::Stop);
    RunLayer(ResetLayer::Game);
    for (const Scene* scene : Scenes::Loaded()) {
        Scenes::Unload(scene->Name());
    }
    for (SceneObject* root : Scenes::Kept().Roots()) {
        DestroyNow(*root);
    }
    Scenes::RunPending();
    Scenes::ForgetRegistered();
    // A load that the test left queued has just replaced its scenes, outside a frame: the next test's first frame
    // frees what it destroys at its end, as a fresh process's does.
    Scenes::ForgetReplaced();
    RunLayer(ResetLayer::Framework);
    Scheduler::Reset();
    Time::SetScale(1);
    Random::Seed(1);
    AudioDevice::Reset();
    Physics::ResetSettings();
    Physics2D::ResetSettings();
    Store::Reset();
    Device::Reset();
    Bridge::Reset();
    Input::Reset();
    Frame::SetPaused(false);
    Frame::SetFocused(true);
    Frame::SetDrawing(false);
    Frame::SetDrawingEveryFrame(true);
    RestoreEnvironment();
    if (Resources::Root() != Begun().contentRoot) {
        Resources::SetRoot(Begun().contentRoot);
    }
    Resources::ClearCache();
    Culture::SetCurrent(*Begun().culture);
    RunLayer(ResetLayer::Helper);
    Console::Reset();
    ResetUncaughtCount();
}

void InstallProcessReset() {
    Begun() = {Environment(), Resources::Root(), &Culture::Current()};
    Bridge::KeepStartingClasses();
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessReset);
}

}  // namespace Engine::Testing
