/*
 * Pays coins for watching a reward video and for opening promoted games, and decides which
 * promoted game is offered next. Start works out both rewards, then builds the order of promoted
 * games once the SDK binding is ready and announces the first one not yet unlocked. Opening a game
 * stores the caller's callbacks and waits for the display events, which unlock it, pay and call
 * back. The unlocks are kept in the store, so each game is rewarded once, while the used video is
 * only a flag on the component.
 */
#include "game/bindings/more_games_controller.hpp"

#include <algorithm>
#include <stdexcept>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "game/bindings/display_app_controller.hpp"
#include "game/bindings/promoted_app_order.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"

ENGINE_TYPE(MoreGamesController, Engine::Component,
            FIELDS(rewardVideoMinValue, rewardVideoValue, rewardVideoWasUsed, crossPromoRewardMinValue,
                   crossPromoRewardValue, crossPromoOrder, openingAppType, openingAppCanAddCoins,
                   EDITOR_remoteCrossPromoOrder));
ENGINE_TYPE(MoreGamesPanel, Engine::Component, METHODS(Show, Hide));

namespace {
constexpr const char* kOrderError = "[ZUNTA] [MoreGamesController] Cross Promo order: ";
constexpr const char* kFilterError = "[ZUNTA] [MoreGamesController] Cross Promo available: ";
constexpr float kPriceFactor = 1.5f;         ///< The rewards are worth one and a half of the dearest upgrade.
constexpr float kRewardSoundDelay = 0.016f;  ///< Game seconds.

// Without a wallet the payment is silently dropped.
void PayCoins(int amount) {
    if (auto* wallet = CoinsManager::Instance()) {
        wallet->AddCoins(amount, true, true);
    }
}
}  // namespace

std::string MoreGamesController::UnlockKey(DisplayAppEnumType app) {
    // The enumerator's number is part of the saved key: an app numbered 7 is kept under
    // "cscpunl_7". Renumbering the enum would attach old unlocks to other apps.
    return Engine::Format("cscpunl_{0}", static_cast<int>(app));
}

int MoreGamesController::RoundRewardValue(int value) {
    // Rounds down, to thousands from 10000 up and to hundreds below: 12345 gives 12000, 9999 gives
    // 9900 and 99 gives 0.
    return value > 9999 ? value - value % 1000 : value - value % 100;
}

void MoreGamesController::OnStart() {
    // Must come first, because `InitCrossPromoButtons` may run right away and announces the
    // reward.
    ComputeRewards();
    if (QSPluginsBinding::IsReady) {
        InitCrossPromoButtons();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &MoreGamesController::InitCrossPromoButtons);
    }
}

void MoreGamesController::OnDestroy() {
    DisplayAppController::AppDisplayedEvent.RemoveAllOf(*this);
    DisplayAppController::AppFailDisplayedEvent.RemoveAllOf(*this);
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
}

void MoreGamesController::ComputeRewards() {
    const auto* upgrades = CarParameterManager::Instance();
    const int price = upgrades ? upgrades->GetCurrentMaxUpgradePrice() : 0;
    const int base = Engine::Math::RoundToInt(static_cast<float>(price) * kPriceFactor);
    // The minimum is applied before rounding, so it is rounded down too. A price of 850 gives a
    // base of 1275 and, above the minimum, a reward of 1200; without upgrades the price is 0 and
    // the minimum decides.
    rewardVideoValue = RoundRewardValue(std::max(rewardVideoMinValue, base));
    crossPromoRewardValue = RoundRewardValue(std::max(crossPromoRewardMinValue, base));
}

void MoreGamesController::InitCrossPromoButtons() {
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
    if (QSPluginsBinding::isInReview || !DisplayAppController::IsCrossPromoEnabled()) {
        // A null game with a reward of -1 tells listeners that there is nothing to offer.
        CrossPromoInitedEvent.Raise(nullptr, -1);
        return;
    }
    if (remoteCrossPromoOrder.empty()) {
        remoteCrossPromoOrder = PromotedAppOrder::ReadRemote(kOrderKey, kOrderError);
    }
    if (!remoteCrossPromoOrder.empty()) {
        // The remote order replaces the scene's list entirely. Available games missing from it are
        // then added at the end, so {A, B} with B and C available becomes {A, B, C}.
        crossPromoOrder = remoteCrossPromoOrder;
    }
    for (const auto* info : DisplayAppCrossPromoConfig::AllAvailableIconInfos()) {
        if (!PromotedAppOrder::Holds(crossPromoOrder, info->AppEnumType())) {
            crossPromoOrder.push_back(info->AppEnumType());
        }
    }
    try {
        crossPromoOrder = PromotedAppOrder::KeepOfferable(crossPromoOrder);
    } catch (const std::exception& error) {
        // A failed filter leaves no promoted games rather than an unfiltered list; the event below
        // is still raised, with a null game.
        crossPromoOrder.clear();
        Engine::Console::Error(std::string(kFilterError) + error.what());
    }
    if (!crossPromoOrder.empty()) {
        DisplayAppController::AppDisplayedEvent.Add(*this, &MoreGamesController::UnlockCrossPromo);
        DisplayAppController::AppFailDisplayedEvent.Add(*this, &MoreGamesController::UnlockCrossPromoFail);
    }
    CrossPromoInitedEvent.Raise(GetFirstLockedCrossPromoSettingsInfo(), crossPromoRewardValue);
}

bool MoreGamesController::CanShowRewardVideo() const {
    return rewardVideoValue > 0 && !rewardVideoWasUsed && !QSPluginsBinding::isInReview;
}

void MoreGamesController::TryAddRewardVideoCoins(Callback onSucces, Callback onFail) {
    if (rewardVideoWasUsed) {
        return;
    }
    // Both callbacks are held until the video's success or failure is reported, and whichever
    // comes first drops the pair.
    rewardVideoSuccesAction = std::move(onSucces);
    rewardVideoFailAction = std::move(onFail);
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::more_games);
    }
}

void MoreGamesController::RewardVideoCoinsSucces() {
    if (rewardVideoWasUsed) {
        return;
    }
    // Set before the payment and the callback, so a repeated report of success pays nothing.
    rewardVideoWasUsed = true;
    if (rewardVideoValue > 0) {
        EconomySounds::Play(EconomySounds::Clip::pickupCoin);
        PayCoins(rewardVideoValue);
    }
    // The callback is taken out and both fields are emptied before it runs, so it may store new
    // callbacks without losing them afterwards.
    auto success = std::move(rewardVideoSuccesAction);
    rewardVideoSuccesAction = nullptr;
    rewardVideoFailAction = nullptr;
    if (success) {
        success();
    }
}

void MoreGamesController::RewardVideoCoinsFail() {
    // A failed video leaves the reward open for another try.
    rewardVideoWasUsed = false;
    auto fail = std::move(rewardVideoFailAction);
    rewardVideoSuccesAction = nullptr;
    rewardVideoFailAction = nullptr;
    if (fail) {
        fail();
    }
}

DisplayAppEnumType MoreGamesController::GetFirstLockedCrossPromoType() const {
    for (const auto app : crossPromoOrder) {
        if (!IsCrossPromoUnlocked(app)) {
            return app;
        }
    }
    return DisplayAppEnumType::NONE;
}

const DisplayAppCrossPromoInfo* MoreGamesController::GetFirstLockedCrossPromoSettingsInfo() const {
    const auto app = GetFirstLockedCrossPromoType();
    return app == DisplayAppEnumType::NONE ? nullptr : DisplayAppCrossPromoConfig::GetAppSettingsInfo(app);
}

bool MoreGamesController::IsCrossPromoUnlocked(DisplayAppEnumType appType) const {
    // With an empty order this says locked even for a game whose unlock is in the store.
    if (appType == DisplayAppEnumType::NONE || crossPromoOrder.empty()) {
        return false;
    }
    return Engine::Store::GetInt(UnlockKey(appType), 0) == 1;
}

bool MoreGamesController::IsCrossPromoInQueue(DisplayAppEnumType appType) const {
    return appType != DisplayAppEnumType::NONE && PromotedAppOrder::Holds(crossPromoOrder, appType);
}

void MoreGamesController::OpenCrossPromo(DisplayAppEnumType appType, bool canAddCoins, Callback onSucces,
                                         Callback onFail) {
    // A game outside the order is ignored, and neither callback is called or stored.
    if (appType == DisplayAppEnumType::NONE || !IsCrossPromoInQueue(appType)) {
        return;
    }
    crossPromoSuccesAction = std::move(onSucces);
    crossPromoFailAction = std::move(onFail);
    // The opening state is in place before the page is requested, since the display handlers read
    // it to tell whether this controller started the opening.
    openingAppType = appType;
    openingAppCanAddCoins = canAddCoins;
    DisplayAppController::DisplayAppPage(appType, "more_games");
}

void MoreGamesController::UnlockCrossPromo(DisplayAppEnumType appType) {
    // The event also reports pages opened elsewhere. With no opening pending here, nothing is
    // unlocked or paid.
    if (appType == DisplayAppEnumType::NONE || openingAppType == DisplayAppEnumType::NONE) {
        openingAppType = DisplayAppEnumType::NONE;
        openingAppCanAddCoins = false;
        FinishOpening(false);
        return;
    }
    openingAppType = DisplayAppEnumType::NONE;
    // A game that was unlocked before pays no second time, and the caller gets the failure
    // callback although the page was shown.
    if (IsCrossPromoUnlocked(appType)) {
        openingAppCanAddCoins = false;
        FinishOpening(false);
        return;
    }
    // Stored before the payment, so a further report for the same game ends in the check above.
    Engine::Store::SetInt(UnlockKey(appType), 1);
    if (openingAppCanAddCoins && crossPromoRewardValue > 0) {
        // Only the sound is delayed; the coins are added at once.
        CallLater("pickupCoin", kRewardSoundDelay, [] { EconomySounds::Play(EconomySounds::Clip::pickupCoin); });
        PayCoins(crossPromoRewardValue);
    }
    openingAppCanAddCoins = false;
    FinishOpening(true);
}

void MoreGamesController::UnlockCrossPromoFail(DisplayAppEnumType) {
    openingAppType = DisplayAppEnumType::NONE;
    openingAppCanAddCoins = false;
    FinishOpening(false);
}

void MoreGamesController::FinishOpening(bool succeeded) {
    // Both callbacks leave the fields before either runs, so the one not chosen is dropped and the
    // chosen one may open another game from inside its call.
    auto success = std::move(crossPromoSuccesAction);
    auto fail = std::move(crossPromoFailAction);
    crossPromoSuccesAction = nullptr;
    crossPromoFailAction = nullptr;
    if (succeeded ? success : fail) {
        (succeeded ? success : fail)();
    }
}
