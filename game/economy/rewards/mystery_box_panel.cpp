/*
 * Opens a full mystery box as a popup and settles its reward. ShowPanel blocks input and then
 * waits, by event subscription, until the game manager and the car roster report that they are
 * initialised; FillPanel then chooses the reward and brings the popup in. A vehicle is unlocked
 * while the popup opens, whereas coins are held in coinsRewardValue and reach the wallet in
 * ClaimRewardAndClose. Both events derive their argument from that same field, so it must be set
 * before the popup is announced.
 */
#include "game/economy/rewards/mystery_box_panel.hpp"

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/rewards/mystery_box.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(MysteryBoxPanel, Engine::Component,
            FIELDS(inputBlocker, popupRectAnims, popupImageAnims, rewardsContent, coinsContent, rewardImage,
                   rewardCoinsText, chunksObjects, chunkIndexText),
            METHODS(ShowPanel, ClaimRewardAndClose));

namespace {
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}
constexpr float kMinCoinsFactor = 3.0f;  ///< Times the dearest next upgrade.
constexpr float kMaxCoinsFactor = 4.5f;
}  // namespace

int MysteryBoxPanel::UnlockedSkinsCount() {
    return Engine::Store::GetInt(std::string(UnlockedSkinsCountData), 0);
}
void MysteryBoxPanel::SetUnlockedSkinsCount(int count) {
    Engine::Store::SetInt(std::string(UnlockedSkinsCountData), count);
}

// The scene may go while ShowPanel is still waiting, so both possible subscriptions are dropped
// here; otherwise the events would call into a destroyed panel.
void MysteryBoxPanel::OnDestroy() {
    if (auto* game = GameManager::Instance()) {
        game->OnGameInited.RemoveAllOf(*this);
    }
    NewCarCounterManager::CarManagerInitialized.RemoveAllOf(*this);
}

// Runs on the first showing, not at scene start. It puts the popup in its hidden pose, from which
// the later Show call starts, and moves the panel to its parent's origin.
void MysteryBoxPanel::InitOnce() {
    if (inited) {
        return;
    }
    inited = true;
    PopupTweens::HideImmediately(popupRectAnims, popupImageAnims);
    transform().SetLocalPosition({0, 0, 0});
}

void MysteryBoxPanel::ShowPanel() {
    if (IsShowed) {
        return;
    }
    InitOnce();
    // Raised before the waits, so a second ShowPanel call is refused while the first is still
    // waiting for the game or the roster.
    IsShowed = true;
    if (inputBlocker) {
        inputBlocker->SetActive(true);
    }
    auto* game = GameManager::Instance();
    if (game && !game->IsInited()) {
        game->OnGameInited.Add(*this, &MysteryBoxPanel::WaitForGame);
        return;
    }
    WaitForRoster();
}

void MysteryBoxPanel::WaitForGame() {
    if (auto* game = GameManager::Instance()) {
        game->OnGameInited.Remove(*this, &MysteryBoxPanel::WaitForGame);
    }
    WaitForRoster();
}

// Serves both as a direct step and as the event's handler. Removing itself first means that adding
// itself again leaves one subscription, and that a later event cannot fill the panel twice.
void MysteryBoxPanel::WaitForRoster() {
    NewCarCounterManager::CarManagerInitialized.Remove(*this, &MysteryBoxPanel::WaitForRoster);
    auto* roster = NewCarCounterManager::Instance();
    if (roster && !roster->IsInitialized()) {
        NewCarCounterManager::CarManagerInitialized.Add(*this, &MysteryBoxPanel::WaitForRoster);
        return;
    }
    FillPanel();
}

void MysteryBoxPanel::FillPanel() {
    auto* box = MysteryBox::Instance();
    // Without a box the number of chunk objects stands in. The box is full when this popup opens,
    // so the text shows the same number twice, such as "5/5".
    const int needed = box ? box->chunksPerVideoCount() : static_cast<int>(chunksObjects.size());
    if (chunkIndexText) {
        chunkIndexText->SetText(Engine::Format("{0}/{1}", needed, needed));
    }
    for (int i = 0; i < static_cast<int>(chunksObjects.size()); ++i) {
        if (chunksObjects[i]) {
            // With three chunks needed and five objects, the first three are switched on and the
            // last two off.
            chunksObjects[i]->SetActive(i < needed);
        }
    }
    // Must precede the event below, whose argument is read from the value chosen here.
    ChooseReward();
    PopupTweens::Show(popupRectAnims, popupImageAnims);
    OnShowEvent.Raise(coinsRewardValue > 0);
}

void MysteryBoxPanel::ChooseReward() {
    auto* roster = NewCarCounterManager::Instance();
    const bool current = roster && roster->AnyCarIsWaitingForUnlock();
    const bool next = roster && roster->NextCarIsWaitingForUnlock();
    // The stored count lets one vehicle through: it becomes 1 here, and from then on each box pays
    // coins, even while cars are waiting.
    if ((current || next) && UnlockedSkinsCount() == 0) {
        SetUnlockedSkinsCount(UnlockedSkinsCount() + 1);
        coinsRewardValue = 0;
        // The next car wins when both are waiting. Its picture is fetched before the unlock, while
        // the car still counts as waiting.
        const Engine::Sprite* picture = next ? roster->NextWaitingCarSprite() : roster->CurrentWaitingCarSprite();
        if (rewardImage && picture) {
            rewardImage->sprite = *picture;
        }
        if (next) {
            roster->UnlockNextFirstWaitingCar(true);
        } else {
            roster->UnlockFirstWaitingCar(true);
        }
        SetAllActive(rewardsContent, true);
        SetAllActive(coinsContent, false);
        return;
    }
    const auto* upgrades = CarParameterManager::Instance();
    const float base = upgrades ? static_cast<float>(upgrades->GetCurrentMaxUpgradePrice()) : 0.0f;
    // A dearest upgrade of 1,000 gives a reward between 3,000 and 4,500. Nothing is paid yet; the
    // amount waits for the claim.
    coinsRewardValue = Engine::Math::RoundToInt(base * Engine::Random::Range(kMinCoinsFactor, kMaxCoinsFactor));
    if (rewardCoinsText) {
        rewardCoinsText->SetText(Engine::Format("{0:N0}", coinsRewardValue));
    }
    SetAllActive(coinsContent, true);
    SetAllActive(rewardsContent, false);
}

void MysteryBoxPanel::ClaimRewardAndClose() {
    if (inputBlocker) {
        inputBlocker->SetActive(false);
    }
    if (coinsRewardValue > 0) {
        if (auto* wallet = CoinsManager::Instance()) {
            wallet->AddCoins(coinsRewardValue, true, true);
        }
    }
    PopupTweens::Hide(popupRectAnims, popupImageAnims);
    // Lowered before the event so that listeners find the popup closed. It also releases the
    // offline earnings offer, which polls this flag.
    IsShowed = false;
    const bool coins = coinsRewardValue > 0;
    OnCloseEvent.Raise(coins);
    // Cleared after the event, so listeners can still read the amount, and a repeated claim finds
    // nothing left to pay.
    coinsRewardValue = 0;
}
