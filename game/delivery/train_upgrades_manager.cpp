/*
 * Keeps the upgrade levels, turns each level into a price, and sells the next one for coins, for
 * free or for a video. Instance() loads the stored levels on first use, so callers never see them
 * unread. A click goes from UpgradeButtonClicked to UpdateAfterUpgrade, which raises the level,
 * settles the payment, closes the matching tip, refreshes the labels and saves. Buying a railcar
 * takes a detour through a board and is settled only on approval. The income level also sets what
 * each loaded or unloaded railcar earns.
 */
#include "game/delivery/train_upgrades_manager.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/delivery/add_railcar_manager.hpp"
#include "game/delivery/stored_names.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/economy/store/coins_store_buttons.hpp"
#include "game/economy/store/coins_store_panel.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(TrainUpgradesManager, Engine::Component,
            FIELDS(upgradesTextLevel, upgradesTextPrice, upgradesBaseCost, upgradesGrowthRate, upgradesInactiveImage),
            METHODS(UpgradeButtonClicked));

namespace {

void PlaySound(SfxManager::ClipType clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}

// Single-precision products of 180 with 0.15 and 0.075.
constexpr float kUnloadStep = 27.000002f;
constexpr float kLoadStep = 13.500001f;
constexpr float kBaseIncome = 180;

}  // namespace

TrainUpgradesManager* TrainUpgradesManager::Instance() {
    auto* manager = SceneSingleton<TrainUpgradesManager>::Instance();
    // The first caller triggers loading, whatever order the scene starts its objects in. Reaching
    // the manager through the base class would skip this.
    if (manager && !manager->initialised) {
        manager->Init();
    }
    return manager;
}

void TrainUpgradesManager::Init() {
    // Set before the work, so that an Instance() call made from anything reached below does not
    // start Init again.
    initialised = true;
    // Levels come first, because both the labels and the affordability images are worked out from
    // them.
    LoadUpgrades();
    UpdateUpgradeLabels();
    UpdateUpgradeInactiveImages();
}

std::string TrainUpgradesManager::LevelKey(int upgrade) {
    // The index is part of the key, so renumbering the upgrades would hand one upgrade's stored
    // level to another.
    return EncryptionUtility::EncryptString("Upgrade" + std::to_string(upgrade));
}

// Prices.

int64_t TrainUpgradesManager::RoundToSignificantHalfZeros(int64_t value) {
    if (value <= 0) {
        return 0;
    }
    // Half of the digits, rounded down, become zeros. For 12345 that is 5 digits and a factor of
    // 100, so 123.45 rounds to 123 and gives 12300; 567 gives 570, and a single digit stays as it
    // is.
    const int digits = static_cast<int>(std::floor(std::log10(static_cast<float>(value)) + 1.0f));
    int64_t factor = 1;
    for (int i = 0; i < digits / 2; ++i) {
        factor *= 10;
    }
    const float share = static_cast<float>(value) / static_cast<float>(factor);
    return static_cast<int64_t>(std::nearbyint(share)) * factor;
}

int32_t TrainUpgradesManager::CalculateUpgradeCost(int level, int baseCost, float growthRate) {
    // The price is the base cost times the growth rate to the power of the level. Base 100, rate
    // 1.5 and level 3 give 337.5, which rounds to 338 and then to 340.
    const float p = std::pow(growthRate, static_cast<float>(level));
    double x = static_cast<double>(baseCost) * static_cast<double>(p);
    // A base cost of 0 times a power that has overflowed to infinity is not a number. Clamping
    // would let it through, and converting it to an integer is undefined.
    if (std::isnan(x)) {
        x = 0;
    }
    // An infinite or huge price is cut to the int range here, before the conversion that could not
    // hold it.
    x = std::clamp(x, -2147483648.0, 2147483647.0);
    // In 64 bits: at the top of the range the round number (2147500000) no longer fits 32.
    const auto rounded = RoundToSignificantHalfZeros(static_cast<int64_t>(std::nearbyint(x)));
    // The cap comes after the rounding because rounding can raise a value above the one it was
    // given.
    return static_cast<int32_t>(std::clamp<int64_t>(rounded, 0, kMaxPrice));
}

int32_t TrainUpgradesManager::GetUpgradePrice(int i) const {
    // An index missing from either list is priced at 0, so the lists may differ in length without
    // a read past the end.
    if (i < 0 || static_cast<size_t>(i) >= upgradesBaseCost.size() || static_cast<size_t>(i) >= upgradesGrowthRate.size()) {
        return 0;
    }
    return CalculateUpgradeCost(Level(i), upgradesBaseCost[static_cast<size_t>(i)], upgradesGrowthRate[static_cast<size_t>(i)]);
}

int TrainUpgradesManager::GetCurrentAverageUpgradePrice() const {
    // Summed in 64 bits, as three prices near the top would overflow an int. The division drops
    // the remainder: 100, 110 and 140 average to 116.
    const int64_t sum = static_cast<int64_t>(GetUpgradePrice(0)) + GetUpgradePrice(1) + GetUpgradePrice(2);
    return static_cast<int>(sum / 3);
}

int TrainUpgradesManager::CoinsForRailcar(int incomeLevel, bool unload) {
    // Level 0 earns 180 either way. At level 10 loading earns 315 and unloading 450, since the
    // unloading step is twice the loading one.
    const float f = static_cast<float>(incomeLevel) * (unload ? kUnloadStep : kLoadStep) + kBaseIncome;
    // Past about 79 million levels the income leaves the int range: it stays at the most a railcar can earn.
    return Engine::Math::RoundToInt(f);
}

int TrainUpgradesManager::GetCoinsForRailcarLoad() const {
    return CoinsForRailcar(Level(kIncome), false);
}

int TrainUpgradesManager::GetCoinsForRailcarUnload() const {
    return CoinsForRailcar(Level(kIncome), true);
}

// Buying.

void TrainUpgradesManager::UpgradeButtonClicked(int i) {
    // The price is taken before the level goes up; asked for again afterwards, it would be that of
    // the next level.
    const int cost = GetUpgradePrice(i);
    auto* wallet = TrainCoinsManager::Instance();
    // A tip that has stopped the clock until a railcar is bought gave the coins for it when it opened; spent on
    // another upgrade under the tip, they would leave it waiting for good. The railcar's button gives them again.
    if (const auto* tutorial = TrainGameTutorial::Instance();
        i == kAddRailcar && wallet && !wallet->CanAfford(cost) && tutorial && tutorial->WaitsForARailcar()) {
        TrainGameTutorial::TopUpForARailcar();
    }
    // The wallet is asked again here, so coins just given by the tip count. The free upgrade
    // passes even without a wallet.
    if ((wallet && wallet->CanAfford(cost)) || i == upgradeForFreeIndex) {
        switch (i) {
            case kIncome:
                PlaySound(SfxManager::ClipType::gear4);
                UpdateAfterUpgrade(i, cost);
                break;
            case kAddRailcar:
                PlaySound(SfxManager::ClipType::buttonDown);
                // Nothing is charged or raised yet: the board only opens here, and
                // AddRailcarApproved completes the purchase.
                if (auto* board = AddRailcarManager::Instance()) {
                    board->ShowBoard();
                }
                break;
            case kEngine:
                PlaySound(SfxManager::ClipType::gear3);
                UpdateAfterUpgrade(i, cost);
                // Comes after UpdateAfterUpgrade, because the train is given the level just
                // reached.
                SetMainTrainEngineUpgrade();
                break;
            default:
                UpdateAfterUpgrade(i, cost);
                break;
        }
        return;
    }
    PlaySound(SfxManager::ClipType::buttonInactive);
    if (auto* store = CoinsStorePanel::Instance()) {
        store->ShowStore(CoinsStoreTypeEnum::Coins);
    }
}

void TrainUpgradesManager::UpdateAfterUpgrade(int i, int cost) {
    // The level list is as long as the list of level labels, so an upgrade without a slot there is
    // neither raised nor charged.
    if (i < 0 || static_cast<size_t>(i) >= upgrades.size()) {
        return;
    }
    RaiseLevel(i);
    // The free offer is used up by one purchase and costs no coins. The images are redrawn because
    // this upgrade must now be affordable to look active.
    if (i == upgradeForFreeIndex) {
        upgradeForFreeIndex = -1;
        UpdateUpgradeInactiveImages();
    } else if (auto* wallet = TrainCoinsManager::Instance()) {
        wallet->DecCoins(cost);
    }
    if (auto* tutorial = TrainGameTutorial::Instance()) {
        if (i == kEngine) {
            tutorial->CloseSpeedTutorial();
        } else if (i == kAddRailcar) {
            tutorial->CloseSecondHopperTutorial();
        }
    }
    // All prices are written anew from the current levels, which also replaces the FREE text of an
    // offer just used.
    UpdateUpgradeLabels();
    SaveUpgrades();
}

void TrainUpgradesManager::RaiseLevel(int i) {
    // A level at the top of the int range comes only from a spoilt store: one more stays there, where it wrapped
    // below zero and was read back as the first.
    auto& level = upgrades[static_cast<size_t>(i)];
    level = Engine::Math::AddSaturated(level, 1);
}

void TrainUpgradesManager::AddRailcarApproved() {
    // The price is read at approval, and the shared path lets a free offer on the railcar apply
    // here too.
    UpdateAfterUpgrade(kAddRailcar, GetUpgradePrice(kAddRailcar));
}

void TrainUpgradesManager::AddVideoUpgrade(int i) {
    // A video pays for this level, so the wallet and any pending free offer stay untouched.
    if (i < 0 || static_cast<size_t>(i) >= upgrades.size()) {
        return;
    }
    RaiseLevel(i);
    UpdateUpgradeInactiveImages();
    UpdateUpgradeLabels();
    SaveUpgrades();
}

void TrainUpgradesManager::SetUpgradeForFree(int i) {
    upgradeForFreeIndex = i;
    // A negative index means that no upgrade is free, and it has no label or image to change.
    if (i < 0) {
        return;
    }
    if (static_cast<size_t>(i) < upgradesTextPrice.size() && upgradesTextPrice[static_cast<size_t>(i)]) {
        upgradesTextPrice[static_cast<size_t>(i)]->SetText("FREE");
    }
    // The image covers an upgrade that cannot be bought, so it is switched off without asking the
    // wallet.
    if (static_cast<size_t>(i) < upgradesInactiveImage.size() && upgradesInactiveImage[static_cast<size_t>(i)]) {
        upgradesInactiveImage[static_cast<size_t>(i)]->SetEnabled(false);
    }
}

void TrainUpgradesManager::SetMainTrainEngineUpgrade() {
    auto* manager = TrainGameManager::Instance();
    if (manager && manager->mainTrain) {
        manager->mainTrain->SetEngineUpgrade(Level(kEngine));
    }
}

// Labels and storage.

void TrainUpgradesManager::UpdateUpgradeLabels() {
    for (size_t i = 0; i < upgradesTextLevel.size() && i < upgrades.size(); ++i) {
        if (upgradesTextLevel[i]) {
            upgradesTextLevel[i]->SetText(std::to_string(upgrades[i]));
        }
    }
    UpdateUpgradesPrices();
}

void TrainUpgradesManager::UpdateUpgradesPrices() {
    const auto* wallet = TrainCoinsManager::Instance();
    const std::string prefix = wallet ? wallet->displayPrefix : "$";
    for (size_t i = 0; i < upgradesTextPrice.size(); ++i) {
        if (upgradesTextPrice[i]) {
            upgradesTextPrice[i]->SetText(prefix + std::to_string(GetUpgradePrice(static_cast<int>(i))));
        }
    }
}

void TrainUpgradesManager::UpdateUpgradeInactiveImages() {
    const auto* wallet = TrainCoinsManager::Instance();
    for (size_t i = 0; i < upgradesInactiveImage.size(); ++i) {
        if (!upgradesInactiveImage[i]) {
            continue;
        }
        const int index = static_cast<int>(i);
        const bool affordable = wallet && wallet->CanAfford(GetUpgradePrice(index));
        // Without a wallet nothing counts as affordable, and only the free upgrade stays
        // uncovered.
        upgradesInactiveImage[i]->SetEnabled(!(index == upgradeForFreeIndex || affordable));
    }
}

void TrainUpgradesManager::LoadUpgrades() {
    // One level for each label slot, starting at 0; an upgrade with no stored key stays there.
    upgrades.assign(upgradesTextLevel.size(), 0);
    for (size_t i = 0; i < upgrades.size(); ++i) {
        // A level below the first comes only from a spoilt store, and a train with it cannot move off.
        upgrades[i] = std::max(0, Engine::Store::GetInt(LevelKey(static_cast<int>(i)), 0));
    }
}

void TrainUpgradesManager::SaveUpgrades() {
    // Every level is written, not just the one raised, so the stored set matches memory after each
    // purchase.
    for (size_t i = 0; i < upgrades.size(); ++i) {
        Engine::Store::SetInt(LevelKey(static_cast<int>(i)), upgrades[i]);
    }
}
