#include "tests/support/process_reset.hpp"

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"

namespace Engine::Testing {

namespace {

std::vector<std::function<void()>>& Resets() {
    static std::vector<std::function<void()>> resets;
    return resets;
}

/// Ends every test, passed or failed, with the process as a fresh one has it.
class ProcessReset : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override { ResetProcessState(); }
};

}  // namespace

bool AfterEachTest(std::function<void()> reset) {
    Resets().push_back(std::move(reset));
    return true;
}

void ResetProcessState() {
    // Handlers that the test added may hold on to its fixture, which is gone: none may hear what the unloads log.
    Console::MessageLogged().Clear();
    for (const Scene* scene : Scenes::Loaded()) {
        Scenes::Unload(scene->Name());
    }
    for (SceneObject* root : Scenes::Kept().Roots()) {
        DestroyNow(*root);
    }
    Scenes::RunPending();
    Scenes::ForgetRegistered();
    for (const auto& reset : Resets()) {
        reset();
    }
    Time::SetScale(1);
    Random::Seed(1);
    Store::Reset();
    Frame::SetDrawing(false);
    Frame::SetDrawingEveryFrame(true);
    Console::Reset();
}

void InstallProcessReset() {
    ::testing::UnitTest::GetInstance()->listeners().Append(new ProcessReset);
}

}  // namespace Engine::Testing
