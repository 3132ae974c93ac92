// A listener or an outside service that fails inside one of the facade's notices: the notice is still complete,
// and the failure is logged by the one who called.

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/ads/ad_unit_controller.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "tests/framework/services/ad_road_fixture.hpp"

namespace AdRoad {

// Keeps the console's messages with their type, but only from the call to Listen, so whatever the
// start logs does not enter the counts.
class ListenerFailureTest : public AdRoadTest {
protected:
    // The handler captures this and writes to logged, so it has to be removed while the fixture
    // still exists; the destructor body runs before the members are destroyed. A test that never
    // called Listen has no subscription to remove.
    ~ListenerFailureTest() override {
        if (listening_) {
            Engine::Console::MessageLogged().Remove(*listening_);
        }
    }
    void Listen() {
        listening_ = Engine::Console::MessageLogged().Add(
            [this](const std::string& text, const std::string&, Engine::LogType type) { logged.emplace_back(type, text); });
    }
    // Type and whole text must both match, so a message with the same words logged as a warning,
    // or with anything added, is not counted.
    int Logged(Engine::LogType type, const std::string& text) const {
        return static_cast<int>(std::count(logged.begin(), logged.end(), std::make_pair(type, text)));
    }

    std::vector<std::pair<Engine::LogType, std::string>> logged;

private:
    std::optional<Engine::SubscriptionId> listening_;
};

TEST_F(ListenerFailureTest, AFullscreenListenerThatFailsIsTheAdServicesErrorAndTheOthersStillHear) {
    Start();
    auto* ads = Vantorel::Tavisk::AdService();
    ASSERT_NE(ads, nullptr);
    std::vector<bool> heard;
    // The failing listener is added ahead of the recording one on purpose: heard fills only if the
    // notice carries on past the exception.
    ads->FullscreenAdShown().Add([](bool) { throw std::runtime_error("the listener broke"); });
    ads->FullscreenAdShown().Add([&heard](bool shown) { heard.push_back(shown); });
    Listen();
    // Compared as a before and after value, because the count may already be above zero when the
    // test gets here.
    const uint64_t uncaught = Engine::UncaughtCount();

    Vantorel::Advertisements::RaiseFullscreenAdEvent(true);
    Vantorel::Advertisements::RaiseFullscreenAdEvent(false);

    EXPECT_EQ(heard, (std::vector<bool>{true, false}));
    // Two notices with one failing listener make two errors: throwing once does not unsubscribe
    // it, and the second notice reaches it again.
    EXPECT_EQ(Logged(Engine::LogType::Error,
                     "[AdvertisementsService:FullscreenAdShown] Exception while invoking event the listener broke."),
              2);
    EXPECT_EQ(Engine::UncaughtCount(), uncaught) << "caught by the service, not left to the engine";
}

TEST_F(ListenerFailureTest, ConversionDataThatAnalyticsCannotTakeStillCountsAsKnown) {
    Start();
    ASSERT_TRUE(Vantorel::Tavisk::Instance());
    auto* attribution = Core::GetService<Vantorel::Attribution::IAttributionService>();
    ASSERT_NE(attribution, nullptr);
    // From here on the analytics side offers none of its calls: setting a user property fails.
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition(Vantorel::Firebase::AndroidFirebase::FirebaseAnalyticsJavaClass));
    // Listening starts only once the start is over and the analytics class has been replaced, so
    // the warning counted below comes from the conversion data.
    Listen();
    int told = 0;
    Vantorel::Tavisk::ReceivedConversionData().Add([&told](const std::map<std::string, std::string>&) { ++told; });

    const Vantorel::Attribution::ConversionData data{
        {"af_status", "Non-organic"}, {"media_source", "Brindle Ads"}, {"campaign", "spring"}};
    // Raising the attribution service's own event sends the data through the facade's handler,
    // which has to store it, try analytics and tell its own listeners. The failure in the
    // analytics step must not stop the other two.
    attribution->ConversionDataReceived().Raise(data);

    // Both checks are ASSERTs because the pointer is dereferenced on the line after them.
    ASSERT_TRUE(Vantorel::Tavisk::HasConversionData());
    ASSERT_NE(Vantorel::Tavisk::ConversionData(), nullptr);
    EXPECT_EQ(*Vantorel::Tavisk::ConversionData(), data) << "kept although telling analytics failed";
    EXPECT_EQ(told, 1);
    // Only the prefix is compared, since the rest of the line depends on the error. The data has
    // three entries, but the failure is reported once for the whole set.
    const auto warned = std::count_if(logged.begin(), logged.end(), [](const auto& line) {
        return line.first == Engine::LogType::Warning &&
               line.second.starts_with("AppsFlyerProvider :: onConversionDataSuccess :: ");
    });
    EXPECT_EQ(warned, 1);
}

}  // namespace AdRoad
