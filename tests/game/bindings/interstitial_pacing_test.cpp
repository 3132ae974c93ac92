// The pacing rules of interstitials, read from remote values, on a binding whose framework is taken as started
// but has no ad to give: every occasion that passes the rules is logged as an attempt.

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "tests/support/engine_test.hpp"

namespace {

// Asks the binding for an interstitial again and again and reads from the analytics record whether
// the attempt got past the pacing rules. Begin puts the static pacing state, the authored defaults
// and one set of remote values in place, and Occasion then plays the end of one run and tells
// whether it passed. The counters live in the binding's static state and carry over from one
// occasion to the next, so the order of calls within a case matters. No ad is ever shown, which
// keeps a passed attempt from restarting the pacing.
class InterstitialPacingTest : public Engine::Testing::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        StartWithScene("Main", [] { Engine::SceneObject::Create("Binding").AddComponent<QSPluginsBinding>(); });
        binding = QSPluginsBinding::Instance();
        QSPluginsBinding::IsInitialized = true;
        RunFrames(2);  // Its start-up reads the values at hand.
    }

    /// Fresh pacing as at the start of a process, with these remote values read.
    void Begin(const std::map<std::string, std::string>& remote) {
        // Clears the static pacing state, so the flags below have to be set again after it and not
        // before.
        QSPluginsBinding::ResetForTesting();
        EventManager::ResetForTesting();
        QSPluginsBinding::IsInitialized = true;
        QSPluginsBinding::IsReady = true;
        // The review state counts as known and negative; in review no occasion would pass.
        QSPluginsBinding::isInReview = false;
        QSPluginsBinding::versionWasReaded = true;
        // The remote values default to the authored ones, so each case starts from the scene's defaults.
        binding->END_AD_FREE_GAMES = 1;
        binding->END_AD_INTERVAL = 1;
        binding->END_AD_TIME_INTERVAL = 65;
        binding->END_AD_START_TIME_INTERVAL = 0;
        binding->disableAllAds = false;
        Utils::RemoteValue::RemoteConfigFetchedSuccess(remote);
        // The component read its values once at start-up, so the new ones take effect only through
        // this call, made after both the defaults and the remote values are in place.
        binding->ReadInterstitialValues();
    }

    /// Whether an occasion after a run passes the pacing.
    bool Occasion() {
        // The size before the call is also the index of the first event it adds. Looking there,
        // and not at the end of the record, finds the attempt even when other events follow it.
        const auto before = EventManager::sentEvents.size();
        QSPluginsBinding::TryShowInterstitialAd(true);
        return EventManager::sentEvents.size() > before && EventManager::sentEvents[before].first == "INT_AD_SHOW";
    }

    QSPluginsBinding* binding = nullptr;
};

TEST_F(InterstitialPacingTest, TheRunAndTimeRulesComeFromRemoteValues) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> remote;
        double secondsBefore;  ///< Real time before the occasions.
        std::vector<bool> shows;
    };
    // With an interval of 3 and both rules asked for, occasions one and two fall short and the
    // third passes. With OR the time rule is already met at the start, so the first passes too. In
    // the defaults the single free run uses up the first occasion.
    const std::vector<Case> cases = {
        {"the free run, then every occasion: the failed attempts reset nothing", {}, 0, {false, true, true}},
        {"no free run, three runs between ads, and both rules",
         {{"_GAME_END_AD_FREE_GAMES", "0"}, {"_GAME_END_AD_INTERVAL", "3"}},
         0,
         {false, false, true}},
        {"either rule: the time since start is enough",
         {{"_GAME_END_AD_FREE_GAMES", "0"},
          {"_GAME_END_AD_INTERVAL", "3"},
          {"_GAME_INTERSTITIAL_INTERVAL_DEPENDENCY", "OR"}},
         0,
         {true, true, true}},
        {"\"and\" in lower case is still both rules",
         {{"_GAME_END_AD_FREE_GAMES", "0"},
          {"_GAME_END_AD_INTERVAL", "3"},
          {"_GAME_INTERSTITIAL_INTERVAL_DEPENDENCY", "and"}},
         0,
         {false, false, true}},
        {"a start interval of 30 s holds the first ads back",
         {{"_GAME_END_AD_FREE_GAMES", "0"}, {"_GAME_END_AD_START_TIME_INTERVAL", "30"}},
         0,
         {false, false}},
        {"a start interval below half a second is ignored",
         {{"_GAME_END_AD_FREE_GAMES", "0"}, {"_GAME_END_AD_START_TIME_INTERVAL", "0.4"}},
         0,
         {true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Begin(c.remote);
        RunSeconds(c.secondsBefore);
        std::vector<bool> shows;
        // The number of expected answers sets the number of occasions, and each one builds on the
        // count left by those before it.
        for (size_t i = 0; i < c.shows.size(); ++i) {
            shows.push_back(Occasion());
        }
        EXPECT_EQ(shows, c.shows);
    }
}

TEST_F(InterstitialPacingTest, AStartIntervalEndsOnTheRealClockAndReviewOrTheSceneSwitchStopEverything) {
    Begin({{"_GAME_END_AD_FREE_GAMES", "0"}, {"_GAME_END_AD_START_TIME_INTERVAL", "30"}});
    EXPECT_FALSE(Occasion());
    // 31 seconds pass the start interval of 30, and nothing else changes between the refused
    // occasion and the granted one.
    RunSeconds(31);
    EXPECT_TRUE(Occasion());

    QSPluginsBinding::isInReview = true;
    // Remembered to show that a refusal in review comes before the counting: such runs must not
    // bring the next ad closer.
    const int counter = QSPluginsBinding::interstitialIntervalShowCounter;
    EXPECT_FALSE(Occasion());
    EXPECT_EQ(QSPluginsBinding::interstitialIntervalShowCounter, counter) << "in review an occasion is not counted";

    // Lifted first, so the next refusal is owed to disableAllAds alone.
    QSPluginsBinding::isInReview = false;
    binding->disableAllAds = true;
    EXPECT_FALSE(Occasion());
    EXPECT_EQ(QSPluginsBinding::interstitialIntervalShowCounter, counter);
}

TEST_F(InterstitialPacingTest, AResultRewardIsFreeAfterEnoughResultPageVideosButNotInReview) {
    Begin({});
    binding->RV_FREE_REWARD_INTERVAL = 3;
    // Three tickets, one for each video below, stored before the wallet exists so that it finds
    // them when it starts.
    Engine::Store::SetString(CoinsManager::TicketsStringValuePrefsName, "3");
    Engine::SceneObject::Create("Wallet").AddComponent<CoinsManager>();
    RunFrames(1);
    for (int video = 0; video < 3; ++video) {
        // Asked before each video, with 0, 1 and 2 of them behind; the reward becomes free only
        // once the third is done.
        EXPECT_FALSE(QSPluginsBinding::ItsFreeRV());
        binding->ShowVideo(QSPluginsBinding::BonusType::result_page);  // Paid by a ticket, at once.
    }
    EXPECT_TRUE(QSPluginsBinding::ItsFreeRV());
    QSPluginsBinding::isInReview = true;
    EXPECT_FALSE(QSPluginsBinding::ItsFreeRV());
    // Review ends before the counter is reset, so the last answer is false because of the counter
    // and not because of review.
    QSPluginsBinding::isInReview = false;
    QSPluginsBinding::ResetResultScreenVideoCounter();
    EXPECT_FALSE(QSPluginsBinding::ItsFreeRV());
}

}  // namespace
