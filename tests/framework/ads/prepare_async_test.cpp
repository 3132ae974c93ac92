// The awaited prepare: what it writes and finishes when the provider answers in time, after the time-out, after a
// cancellation or never, and that a prepare that is over leaves nothing attached to its provider.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/console.hpp"
#include "framework/ads/state_event_base.hpp"
#include "tests/framework/ads/fake_providers.hpp"

namespace AdsTests {

using Vantorel::Advertisements::AdState;
using Vantorel::Advertisements::AdvertisementsExtensions;
using Vantorel::Advertisements::IRewardedAdResult;

class PrepareAsyncTest : public SelectorTest {
protected:
    void SetUp() override {
        SelectorTest::SetUp();
        Configure("");
        subscription = Engine::Console::MessageLogged().Add(
            [this](const std::string& message, const std::string&, Engine::LogType) {
                if (message.find("[Advertisements:") != std::string::npos) {
                    lines.push_back(message);
                }
            });
    }
    void TearDown() override {
        Engine::Console::MessageLogged().Remove(subscription);
        SelectorTest::TearDown();
    }

    /// How many of the lines written contain `text`.
    int Written(const std::string& text) const {
        return static_cast<int>(std::count_if(
            lines.begin(), lines.end(), [&](const std::string& line) { return line.find(text) != std::string::npos; }));
    }

    std::vector<std::string> lines;
    Engine::SubscriptionId subscription = 0;
};

struct PrepareCase {
    const char* name;
    double fillSeconds;    ///< When the provider answers Ready; negative: only after the prepare is over.
    double cancelSeconds;  ///< When the caller cancels; negative: never.
    bool readyWhenDone;    ///< What the caller reads from the provider it gets back.
    const char* lastLine;  ///< The prepare's own last line.
    int listenerLines;     ///< The listener's lines: "state changed to" and "Prepare completed".
};

class PrepareEndTest : public PrepareAsyncTest, public ::testing::WithParamInterface<PrepareCase> {};

// The time-out is the configuration's default, 10 s of real time. The provider answers Ready late in the rows
// whose prepare ended first: that answer must find nothing attached and write none of the listener's lines.
TEST_P(PrepareEndTest, EndsWithTheProviderAndLeavesNothingAttached) {
    const auto& row = GetParam();
    auto provider = std::make_shared<FakeMediation>();
    provider->fillSeconds = row.fillSeconds;
    Engine::CancellationSource cancellation;
    auto prepare = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "test", cancellation.Token());
    EXPECT_EQ(provider->StateChanged().Count(), 1u);
    for (int frame = 0; frame < 12 * 60 && !prepare.IsDone(); ++frame) {
        if (row.cancelSeconds >= 0 && frame == static_cast<int>(row.cancelSeconds * 60)) {
            cancellation.Cancel();
        }
        RunFrames(1);
    }
    ASSERT_TRUE(prepare.IsDone());
    EXPECT_EQ(prepare.Result().get(), provider.get());  // Always the provider that was passed in.
    EXPECT_EQ(prepare.Result()->IsReady(), row.readyWhenDone);
    EXPECT_EQ(Written(row.lastLine), 1);
    EXPECT_EQ(provider->StateChanged().Count(), 0u);
    EXPECT_EQ(provider.use_count(), 1 + 1);  // The test's copy and the one in the finished prepare's result.

    if (row.fillSeconds < 0) {
        provider->ready = true;
        provider->SetState(AdState::Ready);
        RunFrames(1);
    }
    EXPECT_EQ(Written("Prepare async, state changed to Ready") + Written("Prepare completed for"), row.listenerLines);
    EXPECT_EQ(Written("OnProviderStateChanged"), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Ends, PrepareEndTest,
    ::testing::Values(PrepareCase{"AnsweredInTime", 0.5, -1, true, "Returning  task completion source", 2},
                      PrepareCase{"TimedOut", -1, -1, false, "Returning  task completion source", 0},
                      PrepareCase{"Cancelled", -1, 1, false, "Cancellation requested  IRewardedAdResult", 0}),
    [](const ::testing::TestParamInfo<PrepareCase>& info) { return std::string(info.param.name); });

// A banner asks again on every swap while its provider keeps preparing: what it leaves behind must not grow.
TEST_F(PrepareAsyncTest, PreparesThatTimeOutOnAProviderThatNeverAnswersKeepNothing) {
    auto provider = std::make_shared<FakeMediation>();
    provider->fillSeconds = -1;
    for (int i = 0; i < 20; ++i) {
        const auto prepare = AdvertisementsExtensions::PrepareAsync<IRewardedAdResult>(provider, "test");
        RunSeconds(10.5);
        ASSERT_TRUE(prepare.IsDone());
    }
    EXPECT_EQ(provider->prepares, 20);
    EXPECT_EQ(provider->StateChanged().Count(), 0u);
    EXPECT_EQ(provider.use_count(), 1);  // No listener holds it.
}

}  // namespace AdsTests
