#pragma once
// The currency page of the store.

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/economy/store/coins_store_type.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class RectTransform;
class ScrollRect;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
namespace Vantorel::UI {
class Label;
}
class AnimatedObject;
class ButtonCoinsForCP;
class GuiRectAnim;
class GuiImageAnim;

/// The store's page of coins, gems and tickets: a free handful of coins and of gems for a rewarded video, and the
/// maker's other games that pay coins once for a visit to their store page. Rewards grow with the dearest next
/// upgrade. Inside the tabbed store it is the currency tab; alone, it is the coins-store screen.
class CoinsStorePanel : public SceneSingleton<CoinsStorePanel> {
public:
    /// Counts: [0] everything, [1] the coins video, [2] the gems video, [3] unpaid promoted apps.
    static inline Engine::Event<const std::array<int, 4>&> NotificationDotChangedEvent;
    /// The promoted-app order from the remote value, read once a process.
    static inline std::vector<DisplayAppEnumType> remoteCrossPromoOrder;

    float showDelay = 0.5f;  ///< Game seconds before a standalone show that asks for a delay.
    Engine::Ref<Engine::SceneObject> blockInputObject;
    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims;
    std::vector<Engine::Ref<GuiImageAnim>> guiImageAnims;
    // The coins offer.
    Engine::Ref<Engine::SceneObject> notifParentToEnable;
    Engine::Ref<AnimatedObject> notifAnim;
    Engine::Ref<Vantorel::UI::Label> notifRewardTxt;
    Engine::Ref<Engine::Transform> notifReparentTrans;
    std::vector<Engine::Ref<Engine::Text>> rewardVideoCapacityTexts;
    int rewardVideoMinValue = 500;
    // The gems offer.
    Engine::Ref<Engine::SceneObject> gemsNotifParentToEnable;
    Engine::Ref<AnimatedObject> gemsNotifAnim;
    Engine::Ref<Vantorel::UI::Label> gemsNotifRewardTxt;
    Engine::Ref<Engine::Transform> gemsNotifReparentTrans;
    std::vector<Engine::Ref<Engine::Text>> gemsRewardVideoCapacityTexts;
    int gemsRewardVideoMinValue = 2;
    // The tickets notification.
    Engine::Ref<Engine::SceneObject> ticketsNotifParentToEnable;
    Engine::Ref<AnimatedObject> ticketsNotifAnim;
    Engine::Ref<Vantorel::UI::Label> ticketsNotifRewardTxt;
    Engine::Ref<Engine::Transform> ticketsNotifReparentTrans;
    // Promoted apps.
    std::string EDITOR_remoteCrossPromoOrder;
    Engine::Ref<ButtonCoinsForCP> crossPromoOriginButton;  ///< Copied once for every app.
    int crossPromoRewardMinValue = 500;
    int maxCrossPromoOnScreen = 2;

    /// Opens the page on a section: through the store's tabs when the scene has them.
    void ShowStore(bool addDelay, CoinsStoreTypeEnum coinsStoreType);
    void ShowStore(CoinsStoreTypeEnum coinsStoreType) { ShowStore(false, coinsStoreType); }
    void HideStore();
    /// The standalone page's close button.
    void CloseStore();
    bool IsShowed() const { return isShowed; }
    /// Scrolls to the section, then refreshes.
    void RefreshStore(CoinsStoreTypeEnum storeType);
    /// Refreshes the amounts and the dots.
    void RefreshStore();

    bool CanShowRewardVideo() const;
    bool CanShowRewardVideoGems() const;
    int RewardVideoValue() const { return rewardVideoValue; }
    int GemsRewardVideoValue() const { return gemsRewardVideoValue; }
    int CrossPromoRewardValue() const { return crossPromoRewardValue; }
    void TryAddRewardVideoCoins(std::function<void()> onSucces, std::function<void()> onFail);
    void TryAddRewardVideoGems(std::function<void()> onSucces, std::function<void()> onFail);
    /// Results of the two offers' videos, routed by the ad binding.
    void RewardVideoCoinsSucces();
    void RewardVideoCoinsFail();
    void RewardVideoGemsSucces();
    void RewardVideoGemsFail();

    std::array<int, 4> GetAvailableCountPerGroup() const;
    int GetAvailableCount() const { return GetAvailableCountPerGroup()[0]; }
    void RefreshNotificationDot();

    // Promoted apps.
    void OpenCrossPromo(DisplayAppEnumType app);
    bool IsCrossPromoInQueue(DisplayAppEnumType app) const;
    bool IsCrossPromoUnlocked(DisplayAppEnumType app) const;
    DisplayAppEnumType GetFirstLockedCrossPromoType() const;
    const DisplayAppCrossPromoInfo* GetFirstLockedCrossPromoSettingsInfo() const;
    const std::vector<DisplayAppEnumType>& CrossPromoOrder() const { return crossPromoOrder; }
    const std::vector<Engine::Ref<ButtonCoinsForCP>>& CrossPromoButtons() const { return crossPromoButtons; }
    void InitCrossPromoButtons();
    /// The page's start, once: the offers' values and the promoted apps. In the tabbed store the page waits hidden
    /// under the tabs until the store is first opened, so the store starts it with the scene; the menu's dot would
    /// otherwise miss the offers until then.
    void StartOffers();
    void RefreshCrossPromoRewardValue();
    void RefreshCrossPromoButtons();
    void UnlockCrossPromo(DisplayAppEnumType app);
    void UnlockCrossPromoFail(DisplayAppEnumType app);

    void ShowRewardNotif(int reward, bool coins, bool gems, bool tickets);
    /// Rounds down to a multiple of 100, or of 1000 above 9999.
    static int RoundRewardValue(int reward);
    /// What every reward grows from: the dearest next upgrade, or the delivery games' mean price.
    static float BasePrice();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void RefreshVideoRewardValue();
    void ReadRemoteCrossPromoOrder();
    void FilterCrossPromoOrder();
    void CreateCrossPromoButtons();
    void HandleBindingReady();
    Engine::Vec2 GetScrollItemPosition(int index) const;
    Engine::Routine ShowAfterDelay(bool addDelay);
    Engine::Routine FixScrollPosition(int index);
    static std::string UnlockKey(DisplayAppEnumType app);

    bool isShowed = false;
    bool offersStarted = false;
    BoardManager::Board boardToBack = BoardManager::Board::none;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    bool scrollRectPosNeedFix = true;
    Engine::Vec2 scrollLayoutTopBottom{};  ///< Top and bottom margins of the list's layout.
    std::vector<Engine::Ref<Engine::RectTransform>> scrollChilds;
    bool rewardVideoWasUsed = false;
    int rewardVideoValue = -1;
    std::function<void()> rewardVideoSuccesAction;
    std::function<void()> rewardVideoFailAction;
    bool gemsRewardVideoWasUsed = false;
    int gemsRewardVideoValue = -1;
    std::function<void()> gemsRewardVideoSuccesAction;
    std::function<void()> gemsRewardVideoFailAction;
    std::vector<DisplayAppEnumType> crossPromoOrder;
    std::vector<Engine::Ref<ButtonCoinsForCP>> crossPromoButtons;
    int crossPromoRewardValue = -1;
    DisplayAppEnumType openingAppType = DisplayAppEnumType::NONE;
};
