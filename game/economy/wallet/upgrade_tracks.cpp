/*
 * Gives the upgrade boards their shared helpers, which keep no state of their own. The track
 * number indexes the tables of video purposes and analytics events, so one function covers all
 * three tracks. A tap is sorted by the button's state: a video tap ends in a request for the
 * video, a coin tap in a yes or no from the wallet. Accepting a tap neither charges the wallet nor
 * raises a level; true tells the caller that it may do so.
 */
#include "game/economy/wallet/upgrade_tracks.hpp"

#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/screens/upgrade_button.hpp"

namespace UpgradeTracks {

namespace {

using Clip = SfxManager::ClipType;
using Event = EventManager::EventType;
using State = UpgradeButton::State;

// Indexed by Track, so the entries must stay in the order engine, boost, earnings; the two event
// tables below follow the same order.
constexpr std::array<QSPluginsBinding::BonusType, 3> kVideoPurposes = {
    QSPluginsBinding::BonusType::upgrade_engine, QSPluginsBinding::BonusType::upgrade_boost,
    QSPluginsBinding::BonusType::upgrade_bonus};
constexpr std::array<Event, 3> kForCoins = {Event::UPGRADE_ENGINE_FOR_COINS, Event::UPGRADE_BOOST_FOR_COINS,
                                            Event::UPGRADE_BONUS_FOR_COINS};
constexpr std::array<Event, 3> kForVideo = {Event::UPGRADE_ENGINE_FOR_VIDEO, Event::UPGRADE_BOOST_FOR_VIDEO,
                                            Event::UPGRADE_BONUS_FOR_VIDEO};

}  // namespace

void StoreInt(const std::string& key, int value) {
    // A missing key or one that holds no number reads as the fallback, which is never the value itself: a text
    // under the key is written over even when the level is the one a missing key would read as.
    const int missing = value == 0 ? 1 : 0;
    // Storing 0 under a missing key reads the fallback 1, which differs, so 0 is written. Storing
    // 5 over a stored 5 reads 5 and writes nothing.
    if (Engine::Store::GetInt(key, missing) != value) {
        Engine::Store::SetInt(key, value);
    }
}

bool CanAfford(int price) {
    auto* wallet = CoinsManager::Instance();
    // Without a wallet nothing is affordable.
    return wallet && wallet->HasCoins(price, false, false);
}

bool IsVideoAvailable(Track track) {
    return QSPluginsBinding::IsVideoAvailable(kVideoPurposes[track]);
}

int MinPrice(const std::array<int, 3>& prices) {
    return std::min({prices[0], prices[1], prices[2]});
}

int MaxPrice(const std::array<int, 3>& prices) {
    return std::max({prices[0], prices[1], prices[2]});
}

int AveragePrice(const std::array<int, 3>& prices) {
    // Summed as double because three int prices can exceed the int range: 2,000,000,000 three
    // times is 6,000,000,000. Prices of 100, 150 and 201 sum to 451, and a third of that, 150.33,
    // rounds to 150.
    const double sum = static_cast<double>(prices[0]) + prices[1] + prices[2];
    return Engine::Math::RoundToInt(static_cast<float>(sum / 3.0));
}

int BoardMaxPrice() {
    if (const auto* upgrades = CarParameterManager::Instance()) {
        return upgrades->GetCurrentMaxUpgradePrice();
    }
    const auto* upgrades2D = Car2DParameters::Instance();
    return upgrades2D ? upgrades2D->GetCurrentMaxUpgradePrice() : 0;
}

bool AcceptTap(UpgradeButton& button, Track track, bool customizable) {
    // The customisable states count only when the caller asks for them; otherwise such a button is
    // answered below as an inactive one.
    const bool forVideo = button.state == State::forVideo || (customizable && button.state == State::customizeForVideo);
    const bool forCoins = button.state == State::forCoins || (customizable && button.state == State::customizeForCoins);
    if (forVideo) {
        EconomySounds::Play(Clip::buttonDown);
        if (auto* binding = QSPluginsBinding::Instance()) {
            binding->ShowVideo(kVideoPurposes[track]);
        }
        // False although a video may have been requested: the level comes later as the video's
        // reward, so the caller must not charge or upgrade on this tap.
        return false;
    }
    if (!forCoins) {
        EconomySounds::Play(Clip::buttonInactive);
        return false;
    }
    auto* wallet = CoinsManager::Instance();
    // Tests the price held by the button, and unlike CanAfford lets the wallet show its own
    // shortage tween and open the store.
    if (!wallet || !wallet->HasCoins(button.price, true, true)) {
        EconomySounds::Play(Clip::buttonInactive);
        button.PlayDontEnoughCoinsAnim(false);
        return false;
    }
    return true;
}

void LogBoughtForCoins(Track track, int level) {
    EventManager::LogEventUpgrade(kForCoins[track], level);
}

void LogEarnedByVideo(Track track, int level) {
    EventManager::LogEventUpgrade(kForVideo[track], level);
}

}  // namespace UpgradeTracks
