/*
 * Works out the free coin and gem rewards of the currency page, pays them after a rewarded video,
 * and shows, hides and scrolls the page. The amounts derive from one base price, are stored in the
 * panel, and are read again when an offer is judged, counted or paid, so they must be refreshed
 * before an offer can stand. A video request stores two actions and asks the ad binding for a
 * video; the result comes back through the matching success or fail method, which runs the stored
 * action. Each success also raises the notification counts again. The page opens through the
 * store's tabs when the scene has them, and otherwise as a board of its own that remembers which
 * board to return to.
 */
#include "game/economy/store/coins_store_panel.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/scroll_rect.hpp"
#include "framework/localization/label.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/store/coins_store_buttons.hpp"
#include "game/economy/store/store_tabs.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/economy/wallet/reward_coins.hpp"
#include "game/economy/wallet/upgrade_tracks.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/bindings/display_app_controller.hpp"

ENGINE_TYPE(CoinsStorePanel, Engine::Component,
            FIELDS(showDelay, blockInputObject, guiRectAnims, guiImageAnims, notifParentToEnable, notifAnim,
                   notifRewardTxt, notifReparentTrans, rewardVideoCapacityTexts, rewardVideoMinValue,
                   gemsNotifParentToEnable, gemsNotifAnim, gemsNotifRewardTxt, gemsNotifReparentTrans,
                   gemsRewardVideoCapacityTexts, gemsRewardVideoMinValue, ticketsNotifParentToEnable, ticketsNotifAnim,
                   ticketsNotifRewardTxt, ticketsNotifReparentTrans, EDITOR_remoteCrossPromoOrder,
                   crossPromoOriginButton, crossPromoRewardMinValue, maxCrossPromoOnScreen),
            METHODS(CloseStore, HideStore));

using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

namespace {

constexpr float kCoinsFactor = 1.5f;       ///< Coins of an offer per coin of the base price.
constexpr float kGemsDivisor = 15000.0f;   ///< Base price per gem of the gems offer.

/// The coins rule of every offer: 1.5 times the base, at least `minimum`, rounded down to hundreds or thousands.
int CoinsReward(float base, int minimum) {
    // The minimum is applied before the rounding. A base of 7,850 gives 11,775 and then 11,000; a
    // base of 100 gives 150, is lifted to a minimum of 500 and stays 500. A minimum that is not
    // itself a round number is rounded down too.
    const int value = Engine::Math::RoundToInt(base * kCoinsFactor);
    return CoinsStorePanel::RoundRewardValue(std::max(value, minimum));
}

void ShowPlus(const std::vector<Engine::Ref<Engine::Text>>& texts, int value) {
    for (const auto& text : texts) {
        if (text) {
            text->SetText(Engine::Format("+{0:N0}", value));
        }
    }
}

void PlaceNotification(const Engine::Ref<Engine::SceneObject>& parent, const Engine::Ref<AnimatedObject>& tween,
                       const Engine::Ref<Engine::Transform>& reparent) {
    if (parent) {
        parent->SetActive(true);
    }
    // The tween moves only when both ends are set; otherwise it keeps the parent it was authored
    // with.
    if (tween && reparent) {
        tween->transform().SetParent(reparent.Get(), false);
    }
}

}  // namespace

// Set-up

void CoinsStorePanel::OnCreate() {
    SceneSingleton::OnCreate();
    if (blockInputObject) {
        blockInputObject->SetActive(false);
    }
    // This button is the template that is copied for each promoted app, so it is hidden and must
    // not appear as an offer itself.
    if (crossPromoOriginButton) {
        crossPromoOriginButton->object().SetActive(false);
    }
    PlaceNotification(notifParentToEnable, notifAnim, notifReparentTrans);
    PlaceNotification(gemsNotifParentToEnable, gemsNotifAnim, gemsNotifReparentTrans);
    PlaceNotification(ticketsNotifParentToEnable, ticketsNotifAnim, ticketsNotifReparentTrans);
    // GetAvailableCountPerGroup counts a video offer only when its button is marked as present, so
    // the marking has to come before StartOffers raises the first counts.
    ButtonCoinsForRV::MarkOffersUnder(object());
    if (auto* scroll = object().FindInChildren<Engine::ScrollRect>(true)) {
        scrollRect = *scroll;
        if (scroll->content) {
            auto& content = scroll->content->object();
            if (auto* layout = content.GetComponent<Engine::LayoutGroup>()) {
                // Stored as x = top and y = bottom; the scroll position uses the top margin.
                scrollLayoutTopBottom = {static_cast<float>(layout->padding.top),
                                         static_cast<float>(layout->padding.bottom)};
            }
            // The order of this list matters: GetScrollItemPosition indexes it with the number of
            // a CoinsStoreTypeEnum value. A child without a RectTransform is left out and shifts
            // those after it down by one, so adding or reordering children of the content changes
            // where each section scrolls to.
            for (size_t i = 0; i < content.ChildCount(); ++i) {
                if (auto* child = content.Child(i).GetComponent<Engine::RectTransform>()) {
                    scrollChilds.emplace_back(*child);
                }
            }
        }
    }
}

void CoinsStorePanel::OnStart() {
    PopupTweens::HideImmediately(guiRectAnims, guiImageAnims);
    StartOffers();
}

// Can be reached both from OnStart and from the store that holds this page, in either order; the
// flag lets the first call do the work and keeps the binding's event from being subscribed to
// twice.
void CoinsStorePanel::StartOffers() {
    if (offersStarted) {
        return;
    }
    offersStarted = true;
    // The video amounts need no binding, so they are worked out and counted at once, while the
    // promoted apps wait for the initialization event.
    if (!QSPluginsBinding::IsReady) {
        RefreshVideoRewardValue();
        RefreshNotificationDot();
        QSPluginsBinding::InitializationEvent.Add(*this, &CoinsStorePanel::HandleBindingReady);
    } else {
        InitCrossPromoButtons();
    }
}

void CoinsStorePanel::HandleBindingReady() {
    InitCrossPromoButtons();
}

// The events belong to other classes rather than to this panel, so its subscriptions are dropped
// here instead of outlasting it.
void CoinsStorePanel::OnDestroy() {
    DisplayAppController::AppDisplayedEvent.RemoveAllOf(*this);
    DisplayAppController::AppFailDisplayedEvent.RemoveAllOf(*this);
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
}

// Rewards

float CoinsStorePanel::BasePrice() {
    // The delivery variants take their price from the train upgrades. Without that manager the
    // base is 0, which brings the offers down to their minimums.
    if (RewardCoins::kDeliveryVariants.HasCurrent()) {
        const auto* train = TrainUpgradesManager::Instance();
        return train ? static_cast<float>(train->GetCurrentAverageUpgradePrice()) : 0.0f;
    }
    // A scene with neither upgrade manager starts from nothing.
    return static_cast<float>(UpgradeTracks::BoardMaxPrice());
}

int CoinsStorePanel::RoundRewardValue(int reward) {
    // 9,999 becomes 9,900, 10,000 stays as it is, and 12,345 becomes 12,000.
    return reward - (reward > 9999 ? reward % 1000 : reward % 100);
}

void CoinsStorePanel::RefreshVideoRewardValue() {
    const float base = BasePrice();
    // An empty list of texts means the page does not carry this offer: its value stays at -1, and
    // CanShowRewardVideo then refuses it. The gems offer below follows the same rule.
    if (!rewardVideoCapacityTexts.empty()) {
        rewardVideoValue = CoinsReward(base, rewardVideoMinValue);
        ShowPlus(rewardVideoCapacityTexts, rewardVideoValue);
    }
    if (!gemsRewardVideoCapacityTexts.empty()) {
        // A base of 45,000 gives 3 gems; 20,000 gives 1.33, rounded to 1, which a minimum of 2
        // then lifts to 2.
        const int gems = Engine::Math::RoundToInt(base / kGemsDivisor);
        gemsRewardVideoValue = std::max(gems, gemsRewardVideoMinValue);
        ShowPlus(gemsRewardVideoCapacityTexts, gemsRewardVideoValue);
    }
}

void CoinsStorePanel::RefreshCrossPromoRewardValue() {
    crossPromoRewardValue = CoinsReward(BasePrice(), crossPromoRewardMinValue);
    for (const auto& button : crossPromoButtons) {
        if (button) {
            button->UpdateRewardValue(crossPromoRewardValue);
        }
    }
}

// Video offers

bool CoinsStorePanel::CanShowRewardVideo() const {
    // The value is -1 until RefreshVideoRewardValue has run, so an offer cannot show before its
    // amount is known.
    return rewardVideoValue > 0 && !rewardVideoWasUsed && !QSPluginsBinding::isInReview;
}

bool CoinsStorePanel::CanShowRewardVideoGems() const {
    return gemsRewardVideoValue > 0 && !gemsRewardVideoWasUsed && !QSPluginsBinding::isInReview;
}

void CoinsStorePanel::TryAddRewardVideoCoins(std::function<void()> onSucces, std::function<void()> onFail) {
    if (rewardVideoWasUsed) {
        return;
    }
    // Both actions are stored before the video is requested, so they are in place whenever the
    // result arrives. A new request replaces the actions of an earlier one.
    rewardVideoSuccesAction = std::move(onSucces);
    rewardVideoFailAction = std::move(onFail);
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::coins_store);
    }
}

void CoinsStorePanel::TryAddRewardVideoGems(std::function<void()> onSucces, std::function<void()> onFail) {
    if (gemsRewardVideoWasUsed) {
        return;
    }
    gemsRewardVideoSuccesAction = std::move(onSucces);
    gemsRewardVideoFailAction = std::move(onFail);
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::gems_store);
    }
}

void CoinsStorePanel::RewardVideoCoinsSucces() {
    if (rewardVideoWasUsed) {
        return;
    }
    // Set before the payment and the action, so a repeated success, even one raised from inside
    // them, returns at the top and pays nothing more.
    rewardVideoWasUsed = true;
    if (rewardVideoValue > 0) {
        EconomySounds::Play(Clip::pickupCoin);
        RewardCoins::Pay(rewardVideoValue);
        if (RewardCoins::kDeliveryVariants.HasCurrent()) {
            Engine::Time::SetScale(0);
        }
        ShowRewardNotif(rewardVideoValue, true, false, false);
    }
    // The exchange empties the member before the call, so the action runs once and may store a new
    // one without having it erased afterwards.
    if (auto action = std::exchange(rewardVideoSuccesAction, nullptr)) {
        action();
    }
    // Comes last, when the offer already counts as used, so the dots drop it.
    RefreshNotificationDot();
}

// Follows the same steps as the coins success, but adds the gems to the wallet directly and leaves
// the time scale alone.
void CoinsStorePanel::RewardVideoGemsSucces() {
    if (gemsRewardVideoWasUsed) {
        return;
    }
    gemsRewardVideoWasUsed = true;
    if (gemsRewardVideoValue > 0) {
        EconomySounds::Play(Clip::pickupCoin);
        if (auto* wallet = CoinsManager::Instance()) {
            wallet->AddGems(gemsRewardVideoValue, true, true);
        }
        ShowRewardNotif(gemsRewardVideoValue, false, true, false);
    }
    if (auto action = std::exchange(gemsRewardVideoSuccesAction, nullptr)) {
        action();
    }
    RefreshNotificationDot();
}

void CoinsStorePanel::RewardVideoCoinsFail() {
    // A failed video does not use up the offer, so the player can ask for it again.
    rewardVideoWasUsed = false;
    if (auto action = std::exchange(rewardVideoFailAction, nullptr)) {
        action();
    }
}

void CoinsStorePanel::RewardVideoGemsFail() {
    gemsRewardVideoWasUsed = false;
    if (auto action = std::exchange(gemsRewardVideoFailAction, nullptr)) {
        action();
    }
}

// Counts

std::array<int, 4> CoinsStorePanel::GetAvailableCountPerGroup() const {
    // Slot 0 is the sum of the other three: with the coins video open, the gems video used and two
    // unpaid apps visible, the result is {3, 1, 0, 2}.
    std::array<int, 4> counts{};
    counts[1] = CanShowRewardVideo() && ButtonCoinsForRV::IsAvailableOnScene ? 1 : 0;
    counts[2] = CanShowRewardVideoGems() && ButtonGemsForRV::IsAvailableOnScene ? 1 : 0;
    for (const auto& button : crossPromoButtons) {
        if (button && button->ButtonVisibleState() && !button->ButtonInstalledState()) {
            ++counts[3];
        }
    }
    counts[0] = counts[1] + counts[2] + counts[3];
    return counts;
}

void CoinsStorePanel::RefreshNotificationDot() {
    NotificationDotChangedEvent.Raise(GetAvailableCountPerGroup());
}

// Showing and scrolling

void CoinsStorePanel::ShowStore(bool addDelay, CoinsStoreTypeEnum coinsStoreType) {
    // The tabs take over the whole opening: addDelay is ignored and isShowed stays false, so a
    // later HideStore returns without touching the boards.
    if (auto* tabs = StoreTabs::Instance()) {
        tabs->ShowStoreTab(StoreTabEnum::Currency, coinsStoreType, 0);
        return;
    }
    if (isShowed) {
        return;
    }
    isShowed = true;
    // The current board has to be read now, because ShowAfterDelay replaces it with the coins
    // store and HideStore needs it to go back.
    const auto* boards = BoardManager::Instance();
    boardToBack = boards ? boards->CurrentBoard() : Board::none;
    if (blockInputObject) {
        blockInputObject->SetActive(true);
    }
    // An earlier show may still be waiting out its delay; stopping it leaves a single routine to
    // open the page.
    StopRoutine("ShowAfterDelay");
    StartRoutine(ShowAfterDelay(addDelay), "ShowAfterDelay");
}

Engine::Routine CoinsStorePanel::ShowAfterDelay(bool addDelay) {
    if (addDelay && showDelay > 0) {
        co_await Engine::GameSeconds{showDelay};
    }
    // The amounts are refreshed before the tweens start, so the page comes in with current values
    // even if prices changed during the delay.
    RefreshStore();
    PopupTweens::Show(guiRectAnims, guiImageAnims);
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(Board::coinsStore);
    }
}

void CoinsStorePanel::HideStore() {
    if (!isShowed) {
        return;
    }
    isShowed = false;
    PopupTweens::Hide(guiRectAnims, guiImageAnims);
    if (blockInputObject) {
        blockInputObject->SetActive(false);
    }
    if (auto* boards = BoardManager::Instance()) {
        // With no board remembered, the way back is the play menu that fits the current mode.
        if (boardToBack == Board::none) {
            boards->ShowBoard(GameManager::liveOps ? Board::liveOps_playMenu : Board::playMenu);
        } else {
            boards->ShowBoard(boardToBack);
        }
    }
}

void CoinsStorePanel::CloseStore() {
    EconomySounds::Play(Clip::buttonDown);
    HideStore();
}

void CoinsStorePanel::RefreshStore(CoinsStoreTypeEnum storeType) {
    if (storeType != CoinsStoreTypeEnum::None && scrollRect && scrollRect->content) {
        // The section's enum value doubles as its index among the list's children. None skips the
        // scrolling and leaves the list where it is.
        const int index = static_cast<int>(storeType);
        scrollRect->content->anchoredPosition = GetScrollItemPosition(index);
        StopRoutine("FixScrollPosition");
        StartRoutine(FixScrollPosition(index), "FixScrollPosition");
    }
    RefreshStore();
}

void CoinsStorePanel::RefreshStore() {
    RefreshVideoRewardValue();
    RefreshCrossPromoRewardValue();
    RefreshNotificationDot();
}

Engine::Vec2 CoinsStorePanel::GetScrollItemPosition(int index) const {
    // Index 0 and indexes outside the list give a zero offset, the list's starting position.
    if (index < 1 || scrollChilds.empty() || index >= static_cast<int>(scrollChilds.size())) {
        return {};
    }
    const auto& first = scrollChilds.front();
    const auto& item = scrollChilds[static_cast<size_t>(index)];
    if (!first || !item) {
        return {};
    }
    const float firstY = first->transform().LocalPosition().y;
    const float itemY = item->transform().LocalPosition().y;
    // With a top margin of 20, a first child at y = -100 and a section at y = -700 that is 400
    // high, the offset is 20 + 600 - 200 = 420.
    return {0, scrollLayoutTopBottom.x + (firstY - itemY) - 0.5f * item->GetRect().height};
}

Engine::Routine CoinsStorePanel::FixScrollPosition(int index) {
    if (!scrollRectPosNeedFix) {
        co_return;
    }
    // The list's layout is built at the end of the first frame; the first scroll is set again after it.
    co_await Engine::EndOfFrame{};
    // Cleared after the wait rather than before it: if RefreshStore stops this routine and starts
    // another within the same frame, the new one still finds the flag set and corrects the
    // position for its own section.
    scrollRectPosNeedFix = false;
    if (scrollRect && scrollRect->content) {
        scrollRect->content->anchoredPosition = GetScrollItemPosition(index);
    }
}

void CoinsStorePanel::ShowRewardNotif(int reward, bool coins, bool gems, bool tickets) {
    Engine::Ref<AnimatedObject> tween;
    Engine::Ref<Vantorel::UI::Label> label;
    // The flags are tried in the order coins, gems, tickets, and the first one set wins. With none
    // set both references stay empty and nothing is shown.
    if (coins) {
        tween = notifAnim;
        label = notifRewardTxt;
    } else if (gems) {
        tween = gemsNotifAnim;
        label = gemsNotifRewardTxt;
    } else if (tickets) {
        tween = ticketsNotifAnim;
        label = ticketsNotifRewardTxt;
    }
    if (!tween || !label) {
        return;
    }
    // The text is set before the tween is enabled, so the notification does not start with the
    // amount of an earlier reward.
    label->SetTextDirectly(Engine::Format("+{0:N0}", reward));
    tween->Enable(false, 0);
}
