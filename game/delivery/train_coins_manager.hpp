#pragma once
// The coins of the delivery games, kept apart from the ramp games' wallet: one balance, its label, the "+" flash,
// the burst of flying coins, and the counter of the level's chests.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class CoinAnim;
class GuiImageAnim;
class GuiRectAnim;

class TrainCoinsManager : public SceneSingleton<TrainCoinsManager> {
public:
    static constexpr std::string_view kCoinsKey = "train_coins";

    int32_t coins = 0;
    Engine::Ref<Engine::Text> coinsTextField;
    std::string displayPrefix = "$";
    Engine::Ref<GuiImageAnim> addCoinsEffect;
    Engine::Ref<Engine::Text> addCoinsTextFieldEffect;
    Engine::Ref<GuiRectAnim> chestIndicatorAnim;
    Engine::Ref<Engine::Image> chestIndicatorCompleted;
    Engine::Ref<Engine::Text> chestProgressText;
    Engine::Ref<Engine::SceneObject> coinsAnimParent;
    std::vector<Engine::Ref<CoinAnim>> coinAnims;
    int32_t moneyBoxCounter = 0;
    int32_t moneyBoxOpened = 0;

    /// `a + b`, held at the ends of a 32-bit balance.
    static int32_t SaturatingAdd(int32_t a, int32_t b);
    /// Coins flown for a payment of `coinValue` with `sprites` coin sprites.
    static int CoinsToFly(int coinValue, int sprites);

    /// Pays a signed amount, flying coins to `target` (or the label) when `showAnim`.
    void AddCoins(int amount, bool showAnim, Engine::Transform* target = nullptr);
    void DecCoins(int amount);
    bool CanAfford(int cost) const { return coins >= cost; }
    int GetCoins() const { return coins; }
    void SetCoins(int amount);
    void ShowCoinAnim(int coinValue, Engine::Vec3 target);
    void AddCoinsForRailcarLoad();
    void AddCoinsForRailcarUnload(bool toSuitcase);
    /// Counts one more chest open at once and pays it the unload income of one railcar `delay` game seconds later
    /// (at once for none); `paid` runs in the frame that stores the coins. What is still due when the wallet goes
    /// with its scene is paid then.
    void AddChestCoins(float delay, std::function<void()> paid = {});
    /// Pays the earliest chest still due, with the income taken when it was opened.
    void AddChestCoinsDelay();
    void RegisterChest(bool open);
    void AddOpenChest();
    void UpdateChest(bool show);
    void LoadCoins();
    void SaveCoins();
    void UpdateCoinsText();

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    struct DueChest {
        int coins = 0;
        std::function<void()> paid;
    };
    /// Chests opened whose coins are still to come, the earliest first.
    std::vector<DueChest> dueChests_;
};
