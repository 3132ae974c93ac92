#pragma once
// The delivery train's three upgrades: 0 the engine (top speed), 1 one more railcar (opens the railcar board),
// 2 the income of a delivered railcar. Prices follow an exponential curve cut to a round number.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class TrainUpgradesManager : public SceneSingleton<TrainUpgradesManager> {
public:
    static constexpr int kEngine = 0;
    static constexpr int kAddRailcar = 1;
    static constexpr int kIncome = 2;
    static constexpr int32_t kMaxPrice = 200000;

    std::vector<Engine::Ref<Engine::Text>> upgradesTextLevel;  ///< One per upgrade; its length is the count.
    std::vector<Engine::Ref<Engine::Text>> upgradesTextPrice;
    std::vector<int32_t> upgradesBaseCost;
    std::vector<float> upgradesGrowthRate;
    std::vector<Engine::Ref<Engine::Image>> upgradesInactiveImage;
    std::vector<int32_t> upgrades;
    bool initialised = false;
    int32_t upgradeForFreeIndex = -1;

    /// Finds the scene's manager and loads its levels on first use.
    static TrainUpgradesManager* Instance();
    void Init();

    static int32_t CalculateUpgradeCost(int level, int baseCost, float growthRate);
    static int64_t RoundToSignificantHalfZeros(int64_t value);
    static int CoinsForRailcar(int incomeLevel, bool unload);
    static std::string LevelKey(int upgrade);

    int32_t GetUpgradePrice(int i) const;
    void UpgradeButtonClicked(int upgradeIndex);
    void UpdateAfterUpgrade(int upgradeIndex, int upgradeCost);
    void AddRailcarApproved();
    /// One free level won by a video: 0 engine, 1 railcar, 2 income.
    void AddVideoUpgrade(int upgradeIndex);
    void SetUpgradeForFree(int i);
    void SetMainTrainEngineUpgrade();
    int GetCoinsForRailcarLoad() const;
    int GetCoinsForRailcarUnload() const;
    /// The truncated mean of the three current prices.
    int GetCurrentAverageUpgradePrice() const;
    void UpdateUpgradeLabels();
    void UpdateUpgradesPrices();
    void UpdateUpgradeInactiveImages();
    void LoadUpgrades();
    void SaveUpgrades();

private:
    /// One level more on upgrade `i`, an index of `upgrades`.
    void RaiseLevel(int i);
    int Level(int i) const { return i >= 0 && static_cast<size_t>(i) < upgrades.size() ? upgrades[static_cast<size_t>(i)] : 0; }
};
