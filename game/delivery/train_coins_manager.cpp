/*
 * Keeps the player's coin balance, shows it, flies coin sprites and counts the level's chests.
 * Changes to the balance go to the store straight away, and the flying sprites are display only,
 * so the coins count before any sprite lands. Chest income takes a longer way: it waits in a
 * queue, is paid by a delayed call, and whatever is still queued when the object is destroyed is
 * paid then. Each queued entry carries a callback that runs after its coins have been added.
 */
#include "game/delivery/train_coins_manager.hpp"

#include <cmath>
#include <limits>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(TrainCoinsManager, Engine::Component,
            FIELDS(coinsTextField, displayPrefix, addCoinsEffect, addCoinsTextFieldEffect, chestIndicatorAnim,
                   chestIndicatorCompleted, chestProgressText, coinsAnimParent),
            METHODS(AddCoinsForRailcarLoad, AddCoinsForRailcarUnload));

namespace {

constexpr float kScatterRadius = 290;   ///< Canvas units.
// Passed to each coin as its wait between scattering and flying on to the target.
constexpr float kScatterWait = 0.69f;   ///< Real seconds at the scatter point.

}  // namespace

// Adds in 64 bits and clamps, so a huge balance stops at the limit instead of turning negative:
// 2147483600 + 100 gives 2147483647.
int32_t TrainCoinsManager::SaturatingAdd(int32_t a, int32_t b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// One sprite for every full 10 coins, up to all of them: with 12 sprites, 35 coins fly 3 and 120
// or more fly 12. Amounts below 10, negative ones included, fly none.
int TrainCoinsManager::CoinsToFly(int coinValue, int sprites) {
    return coinValue < 10 * sprites ? std::max(coinValue / 10, 0) : sprites;
}

void TrainCoinsManager::OnCreate() {
    SceneSingleton::OnCreate();
    // Load before UpdateCoinsText below, or the text would show the balance from before loading.
    LoadCoins();
    if (addCoinsTextFieldEffect) {
        addCoinsTextFieldEffect->SetText("");
    }
    UpdateCoinsText();
    coinAnims.clear();
    if (coinsAnimParent) {
        for (size_t i = 0; i < coinsAnimParent->ChildCount(); ++i) {
            auto& child = coinsAnimParent->Child(i);
            auto* coin = child.GetComponent<CoinAnim>();
            // Children without a CoinAnim get one, so the parent can hold plain images. All start
            // hidden.
            if (!coin) {
                coin = &child.AddComponent<CoinAnim>();
            }
            coin->Init();
            coin->Hide();
            coinAnims.emplace_back(coin);
        }
    }
}

void TrainCoinsManager::LoadCoins() {
    coins = Engine::Store::GetInt(kCoinsKey, 0);
}

void TrainCoinsManager::SaveCoins() {
    Engine::Store::SetInt(kCoinsKey, coins);
}

void TrainCoinsManager::UpdateCoinsText() {
    if (coinsTextField) {
        coinsTextField->SetText(displayPrefix + std::to_string(coins));
    }
    // Upgrade images are refreshed with the text, so they follow each change of balance made
    // through here.
    if (auto* upgrades = TrainUpgradesManager::Instance()) {
        upgrades->UpdateUpgradeInactiveImages();
    }
}

void TrainCoinsManager::AddCoins(int amount, bool showAnim, Engine::Transform* target) {
    if (amount == 0) {
        return;
    }
    const auto* manager = TrainGameManager::Instance();
    // Recording mode drops the flight but still pays the coins.
    if (showAnim && !(manager && manager->GAME_RECORDING_MODE)) {
        // Without an explicit target the sprites fly to the balance text; with neither, there is
        // no flight.
        const Engine::Transform* to = target ? target : (coinsTextField ? &coinsTextField->transform() : nullptr);
        if (to) {
            ShowCoinAnim(amount, to->Position());
        }
    }
    coins = SaturatingAdd(coins, amount);
    UpdateCoinsText();
    if (addCoinsEffect) {
        addCoinsEffect->ShowImmediately();
        addCoinsEffect->Hide();
    }
    if (addCoinsTextFieldEffect) {
        addCoinsTextFieldEffect->SetText("+" + displayPrefix + std::to_string(amount));
    }
    SaveCoins();
}

// Spending the exact balance is allowed and leaves 0. A larger amount is logged and the balance
// stays as it was, so callers that must know the outcome have to compare beforehand.
void TrainCoinsManager::DecCoins(int amount) {
    if (coins < amount) {
        Engine::Console::Error("Not enough coins to subtract.");
    } else {
        coins = SaturatingAdd(coins, -amount);
    }
    UpdateCoinsText();
    SaveCoins();
}

void TrainCoinsManager::SetCoins(int amount) {
    coins = amount;
    UpdateCoinsText();
    SaveCoins();
}

void TrainCoinsManager::ShowCoinAnim(int coinValue, Engine::Vec3 target) {
    if (!coinsAnimParent) {
        return;
    }
    // The count never exceeds the list, so the index below stays in range. Each call starts from
    // the first sprite, so flights close together share sprites.
    const int count = CoinsToFly(coinValue, static_cast<int>(coinAnims.size()));
    const Engine::Vec3 origin = coinsAnimParent->transform().Position();
    for (int i = 0; i < count; ++i) {
        auto* coin = coinAnims[static_cast<size_t>(i)].Get();
        if (!coin) {
            continue;
        }
        const float angle = Engine::Random::Range(0.0f, 2 * Engine::kPi);
        const float u = Engine::Random::Value();
        // The square root spreads the points evenly over the disc; a plain u would crowd them at
        // the centre. For example, u = 0.25 lands at half the radius, 145 units.
        const Engine::Vec3 scatter =
            origin + Engine::Vec3{std::cos(angle), std::sin(angle), 0} * (std::sqrt(u) * kScatterRadius);
        coin->Show(origin, scatter, kScatterWait, target);
    }
}

// Pays nothing without an upgrades manager, unlike the unload income, which falls back to a
// default amount.
void TrainCoinsManager::AddCoinsForRailcarLoad() {
    if (const auto* upgrades = TrainUpgradesManager::Instance()) {
        AddCoins(upgrades->GetCoinsForRailcarLoad(), true);
    }
}

void TrainCoinsManager::AddCoinsForRailcarUnload(bool toSuitcase) {
    const auto* upgrades = TrainUpgradesManager::Instance();
    const int income = upgrades ? upgrades->GetCoinsForRailcarUnload() : TrainUpgradesManager::CoinsForRailcar(0, true);
    // The wallet and the suitcase are alternatives: income sent to the suitcase leaves the balance
    // here untouched.
    if (!toSuitcase) {
        AddCoins(income, true);
        return;
    }
    auto* page = TrainResultPage::Instance();
    if (!page || !page->suitcase) {
        return;
    }
    page->suitcase->AddCoins(income);
    const auto* manager = TrainGameManager::Instance();
    if (!(manager && manager->GAME_RECORDING_MODE)) {
        ShowCoinAnim(income, page->suitcase->transform().Position());
    }
}

// Chests.

void TrainCoinsManager::AddChestCoins(float delay, std::function<void()> paid) {
    // The income is fixed when the chest opens, so an upgrade bought during the delay doesn't
    // change it.
    const auto* upgrades = TrainUpgradesManager::Instance();
    const int income = upgrades ? upgrades->GetCoinsForRailcarUnload() : TrainUpgradesManager::CoinsForRailcar(0, true);
    // Queue before paying: AddChestCoinsDelay takes its entry from the front of this list, even
    // when called at once.
    dueChests_.push_back({income, std::move(paid)});
    if (delay <= 0) {
        AddChestCoinsDelay();
    } else {
        CallLater("AddChestCoinsDelay", delay, [this] { AddChestCoinsDelay(); });
    }
    // The chest counts as opened now, although its coins may still be waiting.
    ++moneyBoxOpened;
    UpdateChest(true);
}

void TrainCoinsManager::AddChestCoinsDelay() {
    if (dueChests_.empty()) {
        return;
    }
    // Taken out of the queue before anything is paid, so OnDestroy can't pay the same entry again.
    auto due = std::move(dueChests_.front());
    dueChests_.erase(dueChests_.begin());
    AddCoins(due.coins, true);
    // Runs after AddCoins has saved, so whatever the callback records never gets ahead of the
    // coins.
    if (due.paid) {
        due.paid();
    }
}

void TrainCoinsManager::OnDestroy() {
    // A level left under a stopped clock (the level-completed board holds it) never reaches the delayed payment:
    // the coins of a chest opened just before are stored as the scene goes, without the flight that no one sees.
    for (auto& due : dueChests_) {
        // Adds directly instead of through AddCoins, which would also update texts and effects.
        // Saving still comes before the callback, as in the delayed payment.
        coins = SaturatingAdd(coins, due.coins);
        SaveCoins();
        if (due.paid) {
            due.paid();
        }
    }
    dueChests_.clear();
}

// Builds the level's total one chest at a time. A chest already open counts on both sides, while a
// closed one updates the numbers without showing the indicator.
void TrainCoinsManager::RegisterChest(bool open) {
    ++moneyBoxCounter;
    if (open) {
        ++moneyBoxOpened;
    }
    UpdateChest(open);
}

void TrainCoinsManager::AddOpenChest() {
    ++moneyBoxOpened;
    UpdateChest(true);
}

void TrainCoinsManager::UpdateChest(bool show) {
    if (show && chestIndicatorAnim) {
        chestIndicatorAnim->Show();
    }
    // With 2 of 3 open the text reads "2 / 3"; at 3 of 3 it is emptied and the completed mark
    // takes over.
    const bool done = moneyBoxOpened == moneyBoxCounter;
    if (chestProgressText) {
        chestProgressText->SetText(done ? std::string() : std::to_string(moneyBoxOpened) + " / " + std::to_string(moneyBoxCounter));
    }
    if (chestIndicatorCompleted) {
        chestIndicatorCompleted->SetEnabled(done);
    }
}
