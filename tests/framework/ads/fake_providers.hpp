/*
 * Provides ad tests with rewarded providers steered through plain fields, and a fixture that
 * starts a scene over a configuration written to a temporary directory. Prepare reports its
 * outcome through SetState, either before it returns or later from a delayed task. Show does
 * nothing, so a test plays the part of the SDK and sends the show's states itself. Configure must
 * run before the object under test is used, since it moves the resource root and drops what was
 * cached.
 */
#pragma once
// Two rewarded providers a test steers by hand: one standing for the mediation and one where cross-promotion will
// stand. A prepare makes a provider ready after `fillSeconds` of real time, or never.

#include <unistd.h>
#include <memory>
#include <string>

#include <filesystem>
#include <fstream>

#include "engine/content/resources.hpp"
#include "framework/ads/state_event_base.hpp"
#include "framework/core/config_tools.hpp"
#include "framework/core/core.hpp"
#include "tests/support/engine_test.hpp"

namespace AdsTests {

class FakeProvider : public Vantorel::Advertisements::StateEventBase,
                     public Vantorel::Advertisements::IAdUnitProvider<Vantorel::Advertisements::IRewardedAdResult>,
                     public Vantorel::Advertisements::IPlacementCap {
public:
    using Result = Vantorel::Advertisements::IRewardedAdResult;
    std::shared_ptr<Result> CurrentResult() override { return result; }
    void Initialize() override {}
    void Deinitialize() override {}
    void Prepare(const std::string&) override {
        ++prepares;
        // A ready provider answers inside the call, so a listener has to be attached before
        // Prepare to hear this Ready.
        if (ready) {
            SetState(Vantorel::Advertisements::AdState::Ready);
            return;
        }
        SetState(Vantorel::Advertisements::AdState::Preparing);
        if (fillSeconds >= 0) {
            Fill(this, Life(), fillSeconds);
        }
    }
    void Show(const std::string&) override {}
    bool IsReady() const override { return ready; }
    double ExpectedRevenue() const override { return revenue; }
    bool IsCapped(const std::string&) override { return capped; }

    bool ready = false;
    double fillSeconds = 0.1;  ///< Negative: a prepare never ends.
    double revenue = 0.01;
    bool capped = false;
    int prepares = 0;
    // CurrentResult hands out this same object, so a test fills it in before it sends the closing
    // state.
    std::shared_ptr<Result> result = std::make_shared<Vantorel::Advertisements::RewardedAdResult>("test");

private:
    // The task holds the provider by raw pointer and so does not prolong its life; the token, held
    // by its own shared pointer, outlives it and tells whether `self` may still be touched.
    static Engine::Task<void> Fill(FakeProvider* self, std::shared_ptr<Engine::LifeToken> life, double seconds) {
        co_await Engine::Delay(seconds);
        if (life->alive) {
            self->ready = true;
            self->SetState(Vantorel::Advertisements::AdState::Ready);
        }
    }
};

class FakeMediation : public FakeProvider {};
class FakeCrossPromo : public FakeProvider, public Vantorel::Advertisements::ICrossPromoProvider {
public:
    void AddTrackingParameter(const std::string&, const std::string&) override {}
};

/// A loop on a virtual clock with a configuration of our own; the framework itself is not started.
class SelectorTest : public Engine::Testing::EngineTest {
protected:
    // `sections` is pasted as bare JSON members into the selector's node, whose closing brace is
    // added here; a caller may close that node itself and open a sibling.
    void Configure(const std::string& sections) {
        root = std::filesystem::temp_directory_path() / ("vantorel-selector-" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Core");
        // The temporary stream closes at the end of the statement, so the file is complete before
        // the root points to it.
        std::ofstream(root / "Core/config.json")
            << R"({"servicesFacade":{"initializeCoreAutomatically":false,"remoteConfigHandlerTypeName":""},)"
            << R"("diagnostics":{"throwExceptions":"false"},"TaviskSelectorConfigNode":{"importFirebaseConfig":false,)"
            << sections << "}}";
        Engine::Resources::SetRoot(root);
        Engine::Resources::ClearCache();
        Vantorel::Config::ConfigTools::ResetConfigCache();
        Core::ResetForTesting();
        StartWithScene("Main");
    }
    void TearDown() override {
        std::filesystem::remove_all(root);
        EngineTest::TearDown();
    }
    std::filesystem::path root;
};

}  // namespace AdsTests
