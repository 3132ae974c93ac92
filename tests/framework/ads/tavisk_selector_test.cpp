// The mediation selector with a second provider standing where cross-promotion will: its interval, limit,
// possible-first rule, revenue threshold, placement cap, retries and remote overrides.

#include <gtest/gtest.h>

#include "framework/ads/tavisk_selector.hpp"
#include "tests/framework/ads/fake_providers.hpp"

namespace AdsTests {

using Vantorel::Advertisements::IRewardedAdResult;
using Vantorel::Advertisements::ProviderPtr;
using Vantorel::Advertisements::RewardedAdResult;
using Selector = Vantorel::Advertisements::Selectors::TaviskSelector<IRewardedAdResult>;

// The list shares its providers with the named pointers, so a field changed by a test is seen by
// the selector at its next look.
class TaviskSelectorTest : public SelectorTest {
protected:
    void Make(const std::string& rewarded) {
        Configure(R"("waitBeforeRetry":100,"rewardedVideoConfiguration":)" + rewarded);
        // Built after Configure, so the selector can find only the new section, and a second Make
        // in one test starts again with no shows counted and with fresh providers.
        selector = std::make_unique<Selector>();
        mediation = std::make_shared<FakeMediation>();
        crossPromo = std::make_shared<FakeCrossPromo>();
        providers = {mediation, crossPromo};
    }

    /// Selects, runs until the answer is in, and returns "M", "C" or "-".
    std::string Select(bool immediate = false, double seconds = 10) {
        auto task = selector->SelectProvider(providers, "test", immediate, {});
        // The limit is counted in frames of a sixtieth of a second: 0.1 seconds allows 6 frames,
        // the default 10 allows 600. A task that is already done runs none.
        for (int frame = 0; frame < seconds * 60 && !task.IsDone(); ++frame) {
            RunFrames(1);
        }
        EXPECT_TRUE(task.IsDone());
        const auto chosen = task.Result();
        return chosen == nullptr ? "-" : chosen.get() == mediation.get() ? "M" : "C";
    }

    /// Selects with both providers ready and reports a successful show of the chosen one, `count` times.
    std::string Sequence(int count) {
        std::string chosen;
        for (int i = 0; i < count; ++i) {
            // With both ready, the pick depends on the rules and the shows reported so far, not on
            // who fills faster.
            mediation->ready = crossPromo->ready = true;
            const std::string pick = Select();
            chosen += pick;
            RewardedAdResult result("test");
            result.SetWasSuccess(true);
            // The selector is told by type who served, so the type has to match the pick for the
            // next turn to count rightly.
            result.SetProviderType(pick == "M" ? &Engine::TypeOf<FakeMediation>() : &Engine::TypeOf<FakeCrossPromo>());
            selector->OnFinished(result);
        }
        return chosen;
    }

    std::unique_ptr<Selector> selector;
    std::shared_ptr<FakeMediation> mediation;
    std::shared_ptr<FakeCrossPromo> crossPromo;
    std::vector<ProviderPtr<IRewardedAdResult>> providers;
};

struct MixCase {
    const char* name;
    const char* section;
    const char* sequence;  ///< M: mediation, C: cross-promotion, over successful shows with both ready.
};

// Each row gets a new fixture, so no count of shows carries over from one row to another.
class SelectorMixTest : public TaviskSelectorTest, public ::testing::WithParamInterface<MixCase> {};

TEST_P(SelectorMixTest, MixesCrossPromotionIntoTheMediationStream) {
    Make(GetParam().section);
    // Six picks make two full rounds of the default mix, which shows that the count starts again
    // after a cross-promotion.
    EXPECT_EQ(Sequence(6), GetParam().sequence);
}

// The interval is the number of mediation shows before a cross-promotion: 3 gives MMMC and then
// the first two of the next round. Zero turns the mix off, and -1 gives cross-promotion every
// turn, save the first when it may not be first. A limit of 1 is used up by the third pick, so the
// rest are M.
INSTANTIATE_TEST_SUITE_P(Intervals, SelectorMixTest,
                         ::testing::Values(MixCase{"Defaults", "{}", "MMCMMC"},
                                           MixCase{"IntervalOff", R"({"crossPromoAdInterval":0})", "MMMMMM"},
                                           MixCase{"IntervalThree", R"({"crossPromoAdInterval":3})", "MMMCMM"},
                                           MixCase{"LimitOfOne", R"({"crossPromoMaxNumber":1})", "MMCMMM"},
                                           MixCase{"NegativeIntervalFirst", R"({"crossPromoAdInterval":-1})", "CCCCCC"},
                                           MixCase{"NegativeIntervalNotFirst",
                                                   R"({"crossPromoAdInterval":-1,"crossPromoPossibleFirst":false})",
                                                   "MCCCCC"}),
                         [](const ::testing::TestParamInfo<MixCase>& info) { return std::string(info.param.name); });

TEST_F(TaviskSelectorTest, CrossPromotionFillsInWhenMediationHasNothing) {
    Make("{}");
    // Mediation stays in Preparing, while cross-promotion keeps its default fill of 0.1 s and can
    // answer once it is asked.
    mediation->fillSeconds = -1;
    EXPECT_EQ(Select(), "C");
    EXPECT_EQ(mediation->prepares, 1);
}

TEST_F(TaviskSelectorTest, WithoutAFirstMediationImpressionCrossPromotionMayNotServeFirst) {
    Make(R"({"crossPromoPossibleFirst":false})");
    mediation->fillSeconds = -1;
    crossPromo->ready = true;
    EXPECT_EQ(Select(), "-");
    // Cross-promotion is ready, yet it is not even asked to prepare: the rule is applied before
    // the provider is touched.
    EXPECT_EQ(crossPromo->prepares, 0);
}

TEST_F(TaviskSelectorTest, ACheapMediationAdMakesWayForCrossPromotion) {
    Make(R"({"revenueThreshold":5})");
    mediation->ready = true;
    // The threshold is per thousand shows and the revenue per show: 0.004 × 1000 = 4, which is
    // below 5.
    mediation->revenue = 0.004;  // 4 per thousand.
    EXPECT_EQ(Select(), "C");
    // When cross-promotion is not ready within the time-out, mediation serves after all.
    crossPromo->ready = false;
    // Clearing `ready` alone would not do, because the next prepare would fill it again after 0.1
    // s.
    crossPromo->fillSeconds = -1;
    EXPECT_EQ(Select(), "M");
}

TEST_F(TaviskSelectorTest, ACappedPlacementGoesToCrossPromotion) {
    Make("{}");
    mediation->capped = true;
    // Neither provider is ready yet and both have the same fill time, so it is the cap that
    // decides.
    EXPECT_EQ(Select(), "C");
    // A mediation ad that is ready at once is returned, capped or not.
    mediation->ready = true;
    EXPECT_EQ(Select(), "M");
}

TEST_F(TaviskSelectorTest, EveryWaitIsBoundedAndRetriesEndInNothing) {
    Make(R"({"crossPromoMaxNumber":0,"retryCount":3})");
    // A maximum of 0 does not take cross-promotion out: its waits are part of the time measured
    // below.
    mediation->fillSeconds = crossPromo->fillSeconds = -1;
    const double started = Engine::Time::RealTime();
    EXPECT_EQ(Select(false, 20), "-");
    // Three cycles of one second for each provider and 0.1 s between them.
    EXPECT_NEAR(Engine::Time::RealTime() - started, 6.3, 0.2);

    // Make replaced the providers, so the fill time has to be set again. With no retries the
    // answer must come within 6 frames, well before a one-second wait could end.
    Make(R"({"retryCount":0})");
    mediation->fillSeconds = -1;
    EXPECT_EQ(Select(false, 0.1), "-");
}

TEST_F(TaviskSelectorTest, ImmediateTakesAReadyFallback) {
    Make("{}");
    mediation->fillSeconds = -1;
    crossPromo->ready = true;
    // The limit of 6 frames proves the point: waiting out mediation first would take a second.
    EXPECT_EQ(Select(true, 0.1), "C");
}

// `values` is what the remote configuration delivers; the other fields are what the section must
// hold after the import.
struct RemoteCase {
    Vantorel::Firebase::RemoteValues values;
    int maxNumber;
    int interval;
    bool possibleFirst;
    double threshold;
};

TEST_F(TaviskSelectorTest, RemoteValuesOverrideTheSectionOnlyWhenTheyRead) {
    Make(R"({"crossPromoMaxNumber":7,"crossPromoAdInterval":2})");
    // In the first row the CP name wins over the Selvo one even though "abc" is no number, so 7
    // stays and 3 is not taken. The second shows that the Selvo name counts when it stands alone,
    // and that spaces and a plus sign are accepted. A flag of "1" reads as false, "True" as true,
    // and "1,000.5" is read with its thousands separator.
    const RemoteCase cases[] = {
        {{{"CPRewardedMaxNumber", "abc"}, {"SelvoRewardedMaxNumber", "3"}}, 7, 2, true, 0},
        {{{"SelvoRewardedMaxNumber", " +3 "}, {"SelvoRewardedInterval", "4"}}, 3, 4, true, 0},
        {{{"CpRewardedPossibleFirst", "1"}}, 7, 2, false, 0},
        {{{"CpRewardedPossibleFirst", "True"}, {"MediationRewardedRevenueThreshold", "1,000.5"}}, 7, 2, true, 1000.5},
        {{{"MediationRewardedRevenueThreshold", ""}, {"CPRewardedInterval", ""}}, 7, 2, true, 0},
    };
    for (const auto& row : cases) {
        // A new section for each row keeps one row's overrides out of the next; the flag and the
        // threshold start from the type's own defaults, true and 0.
        auto section = std::make_shared<Vantorel::Advertisements::Selectors::TaviskSelectorAdUnitConfig>();
        section->crossPromoMaxNumber = 7;
        section->crossPromoAdInterval = 2;
        // The importer writes into the section it was given, so the row is checked on that same
        // object without running a selector.
        Vantorel::Advertisements::Selectors::TaviskFirebaseConfigurationImporter<IRewardedAdResult> importer(section);
        importer.GetConfiguration(row.values);
        EXPECT_EQ(section->crossPromoMaxNumber, row.maxNumber);
        EXPECT_EQ(section->crossPromoAdInterval, row.interval);
        EXPECT_EQ(section->crossPromoPossibleFirst, row.possibleFirst);
        EXPECT_DOUBLE_EQ(section->revenueThreshold, row.threshold);
    }
}

}  // namespace AdsTests

namespace {
using RewardedContract = Vantorel::Advertisements::IAdUnitProvider<Vantorel::Advertisements::IRewardedAdResult>;
}
// Abstract for the registry, so that controllers make only the two below.
ENGINE_TYPE(AdsTests::FakeProvider, Vantorel::Advertisements::StateEventBase);
// The registry knows just the interfaces listed here. The placement cap is listed for the
// mediation fake alone, although both classes inherit it in C++.
ENGINE_TYPE(AdsTests::FakeMediation, AdsTests::FakeProvider, INTERFACES(RewardedContract),
            INTERFACES(Vantorel::Advertisements::IPlacementCap));
ENGINE_TYPE(AdsTests::FakeCrossPromo, AdsTests::FakeProvider, INTERFACES(RewardedContract),
            INTERFACES(Vantorel::Advertisements::ICrossPromoProvider));
