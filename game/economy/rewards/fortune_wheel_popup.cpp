/*
 * Runs the fortune wheel from opening to payout. Show works out the slot values and decides
 * whether a video is asked for; a button or a finished video calls DoWheelSpin, which draws the
 * prize and stores it before the wheel turns. SpinRoutine then only steers the wheel to that slot,
 * ShowClaim presents it, and ButtonClaimReward pays it and opens the page again. A stored prize
 * that was not claimed is paid at the next start. Several stored values are cached in fields where
 * -1 means not read yet.
 */
#include "game/economy/rewards/fortune_wheel_popup.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/fortune_unlock_timer.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/economy/wallet/upgrade_tracks.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/time_utils.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/popup_tweens.hpp"
#include "game/screens/simple_tutorial.hpp"

ENGINE_TYPE(FortuneWheelPopup::RotateEvents, Engine::NoBase, FIELDS(OnStartRotate, OnSlowDownRotate, OnStopRotate));
ENGINE_TYPE(FortuneWheelPopup, Engine::Component,
            FIELDS(OnShowEvent, OnHideEvent, OnRotateEvents, tutorialObjects, coinsSpinCost, coinsSpinCostText,
                   gemsSpinCost, gemsSpinCostText, guiImageAnims, guiRectAnims, spinButtonAnims, rotateObject,
                   rotateObject2, rotateSpeed, rotateSoundPitchFactor, slotsAlwaysUp, canUseTimer, useVideoWhenNoGems,
                   videoEnableContent, videoDisableContent, minCoinsReward, indexToRandom, indexWithTickets,
                   indexWithGems, claimAnims, claimRewardTexts, claimObjectsParent, _timeIntervalSeconds),
            METHODS(Show, Hide, ButtonClose, ButtonGo, ButtonGoByCoins, ButtonGoByGems, ButtonGoByVideo,
                    ButtonClaimReward, HideTutorial));

using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;
using Kind = FortuneWheelPopup::RewardKind;
using Popup = GameManager::PopupTypeEnum;

namespace {

constexpr float kShowEventDelay = 0.035f;  ///< Game seconds after a spin starts.
constexpr float kAccelerationSeconds = 1.0f;
constexpr float kMiddleSecondsMin = 1.0f;
constexpr float kMiddleSecondsMax = 2.5f;
constexpr float kStopSpeedShare = 0.06f;  ///< The wheel stops below this share of full speed.
constexpr float kEndSpeedShare = 0.05f;   ///< The speed the slow-down aims at on the target.
constexpr int kMaxTicketsForTicketSlots = 5;
constexpr int kMinVideosForTicketSlots = 2;

bool IsQuillon() {
    return MultiProject::IsCurrent(MultiProjectTypeEnum::Quillon);
}

void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}

bool Holds(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

/// Slot contents of every game but Quillon.
constexpr Kind kSlotKinds[] = {Kind::coins, Kind::gems,    Kind::coins,   Kind::gems,  Kind::tickets,
                               Kind::engine, Kind::coins, Kind::gems, Kind::tickets, Kind::boost};
/// Quillon's slots.
constexpr Kind kQuillonSlotKinds[] = {Kind::boost, Kind::offlineEarnings, Kind::engine,
                                      Kind::coins, Kind::nothing,         Kind::coins};

}  // namespace

// Stored values and the wait

bool FortuneWheelPopup::CanInitPopup() const {
    // The answer is taken once and kept, so a Quillon player at two attempts or fewer stays
    // without the wheel until the popup is created anew, even if the counter moves on.
    if (canInitPopup_ == -1) {
        canInitPopup_ = IsQuillon() && GameManager::AttemptsCounter() <= 2 ? 0 : 1;
    }
    return canInitPopup_ == 1;
}

bool FortuneWheelPopup::CanUseForCoins() const {
    auto* wallet = CoinsManager::Instance();
    return wallet && wallet->HasCoins(coinsSpinCost, false, false);
}

bool FortuneWheelPopup::CanUseForGems() const {
    auto* wallet = CoinsManager::Instance();
    return wallet && wallet->HasGems(gemsSpinCost, false, false);
}

bool FortuneWheelPopup::FirstTimeShowed() const {
    if (firstTimeShowed_ == -1) {
        firstTimeShowed_ = Engine::Store::GetInt(std::string(FirstTimeKey), 0);
    }
    return firstTimeShowed_ == 1;
}

void FortuneWheelPopup::SetFirstTimeShowed(bool value) {
    if (FirstTimeShowed() != value) {
        firstTimeShowed_ = value ? 1 : 0;
        Engine::Store::SetInt(std::string(FirstTimeKey), firstTimeShowed_);
    }
}

int FortuneWheelPopup::SpinCounter() const {
    if (spinCounter_ == -1) {
        spinCounter_ = Engine::Store::GetInt(std::string(SpinCountKey), 0);
    }
    return spinCounter_;
}

void FortuneWheelPopup::SetSpinCounter(int value) {
    if (SpinCounter() != value) {
        spinCounter_ = value;
        // The interval depends on the spin count, so the cached one is dropped and looked up again
        // on the next request.
        timeIntervalForShow_ = -1;
        Engine::Store::SetInt(std::string(SpinCountKey), value);
    }
}

int FortuneWheelPopup::PopupTimeStart() const {
    const std::string key(TimeStartKey);
    // Reading has a side effect: the first call without a stored start begins the wait at the
    // present time. The key's absence is the test, not a value of 0.
    if (!Engine::Store::HasKey(key)) {
        Engine::Store::SetInt(key, Utils::TimeUtils::GetNowSeconds());  // A new player waits the first interval.
    }
    return Engine::Store::GetInt(key, 0);
}

void FortuneWheelPopup::SetPopupTimeStart(int seconds) {
    Engine::Store::SetInt(std::string(TimeStartKey), seconds);
}

int FortuneWheelPopup::TimeIntervalForShow() const {
    if (timeIntervalForShow_ == -1) {
        if (_timeIntervalSeconds.empty()) {
            return 0;
        }
        const int last = static_cast<int>(_timeIntervalSeconds.size()) - 1;
        // The list is indexed by spins made and its last entry repeats: with 60, 300 and 900, no
        // spin gives 60, one gives 300, and two or more give 900. An empty list returns 0 above
        // without caching, which makes the wait over at once.
        timeIntervalForShow_ = _timeIntervalSeconds[static_cast<size_t>(std::clamp(SpinCounter(), 0, last))];
    }
    return timeIntervalForShow_;
}

bool FortuneWheelPopup::PopupWasUnlockedWhenOffline() const {
    // The subtraction is done in 64 bits, so a wildly wrong stored start can't overflow it.
    // Without the timer the answer is false, which ButtonGo reads as a spin that needs a video.
    return canUseTimer &&
           static_cast<int64_t>(Utils::TimeUtils::GetNowSeconds()) - PopupTimeStart() >= TimeIntervalForShow();
}

int FortuneWheelPopup::TimeToUnlock() const {
    return Utils::TimeUtils::SecondsLeft(PopupTimeStart(), TimeIntervalForShow());
}

bool FortuneWheelPopup::CanShowPopup() const {
    return !QSPluginsBinding::isInReview && CanInitPopup() && canUseTimer && PopupWasUnlockedWhenOffline();
}

// Set-up

void FortuneWheelPopup::OnCreate() {
    SceneSingleton::OnCreate();
    IsShowed = false;
    if (!CanInitPopup()) {
        object().SetActive(false);
        return;
    }
    for (const auto& text : coinsSpinCostText) {
        if (text) {
            text->SetText(Engine::Format("{0:N0}", coinsSpinCost));
        }
    }
    for (const auto& text : gemsSpinCostText) {
        if (text) {
            text->SetText(Engine::Format("{0:N0}", gemsSpinCost));
        }
    }
    if (rotateObject) {
        auto& wheel = rotateObject->object();
        // One entry goes into each of the three lists per child, with an empty reference where a
        // slot lacks a text or tween, so a child's index is its slot number in all of them. KindOf
        // and the authored index lists count the same way.
        for (size_t i = 0; i < wheel.ChildCount(); ++i) {
            auto& slot = wheel.Child(i);
            slotObjects.emplace_back(slot);
            auto* text = slot.FindInChildren<Engine::Text>(true);
            slotsRewardTxt.push_back(text ? Engine::Ref<Engine::Text>(*text) : Engine::Ref<Engine::Text>());
            auto* tween = slot.GetComponent<AnimatedObject>();
            slotAnims.push_back(tween ? Engine::Ref<AnimatedObject>(*tween) : Engine::Ref<AnimatedObject>());
        }
        slotCounts = static_cast<int>(slotObjects.size());
        // Ten slots give 36 degrees each, six give 60.
        slotAngle = slotCounts == 0 ? 0 : 360.0f / static_cast<float>(slotCounts);
    }
    if (claimObjectsParent) {
        auto& parent = claimObjectsParent->object();
        for (size_t i = 0; i < parent.ChildCount(); ++i) {
            // The order of the children matters: ShowClaim shows child i for slot i.
            claimRewardObjects.emplace_back(parent.Child(i));
        }
    }
    PopupTweens::HideImmediately(guiRectAnims, guiImageAnims, spinButtonAnims);
    transform().SetLocalPosition({0, 0, 0});
    HideTutorial();
}

void FortuneWheelPopup::OnStart() {
    StartRoutine(StartUp());
}

Engine::Routine FortuneWheelPopup::StartUp() {
    // This has to precede StartTimer: paying a leftover prize moves the start of the wait, which
    // the timer reads once when it begins.
    PayPendingPrize();
    if (!tutorialObjects.empty() && !FirstTimeShowed() && CanUseForGems() && !canUseTimer &&
        !SimpleTutorial::IsAnyTutorialEnabled && !GameTutorial::IsAnyTutorialEnabled) {
        StartRoutine(TryShowTutorial());
    }
    StartTimer();
    if (GameManager::PopupType() != Popup::FortuneWheel) {
        co_return;
    }
    // The wheel opens by itself only when it is the queued popup and no mystery box is up.
    // Gameplay may begin during these waits, so it is tested after them.
    while (MysteryBoxPanel::IsShowed) {
        co_await Engine::NextFrame{};
    }
    co_await Engine::NextFrame{};
    // During a tutorial its covers would keep the wheel's own buttons out of reach: it waits in the queue.
    if (!GameManager::inGameplay && !GameManager::wasInGameplay && !GameTutorial::IsAnyTutorialEnabled) {
        Show();
    }
}

// Slots

int FortuneWheelPopup::RoundRewardValue(int reward) {
    // Values up to 9999 lose their last two digits and larger ones their last three: 1290 becomes
    // 1200, 12345 becomes 12000, and anything from 0 to 99 becomes 0.
    return reward - (reward > 9999 ? reward % 1000 : reward % 100);
}

int FortuneWheelPopup::CoinsSlotValue(float times) const {
    // With neither upgrade manager the base is 0, so every coin slot pays the minimum.
    const auto base = static_cast<float>(UpgradeTracks::BoardMaxPrice());
    // The minimum is applied before the rounding, so a minimum of 250 pays 200. A base of 1730
    // taken twice is 3460 and pays 3400.
    return RoundRewardValue(std::max(Engine::Math::RoundToInt(times * base), minCoinsReward));
}

FortuneWheelPopup::RewardKind FortuneWheelPopup::KindOf(int slot) const {
    // A slot outside the current game's table, such as a bad one read back from the store, is
    // nothing, which PayPendingPrize discards and PayReward ignores.
    if (slot < 0) {
        return Kind::nothing;
    }
    if (IsQuillon()) {
        return slot < static_cast<int>(std::size(kQuillonSlotKinds)) ? kQuillonSlotKinds[slot] : Kind::nothing;
    }
    return slot < static_cast<int>(std::size(kSlotKinds)) ? kSlotKinds[slot] : Kind::nothing;
}

void FortuneWheelPopup::SetRewardValues() {
    // Coin values can differ from call to call, so a value already won must be read before Show
    // runs again.
    rewardValues.assign(slotObjects.size(), 0);
    const float multiplier = GameManager::CoinsMultiplier();
    for (size_t i = 0; i < rewardValues.size(); ++i) {
        int value = 0;
        if (IsQuillon()) {
            switch (i) {
                case 0:
                case 1:
                case 2:
                case 4:
                    value = 1;
                    break;
                case 3:
                    // The upper bound is exclusive, so the draw runs from 500 to 1500; 1000 with a
                    // multiplier of 1.5 pays 2500.
                    value = Engine::Math::RoundToInt(static_cast<float>(Engine::Random::Range(500, 1501)) *
                                                     (multiplier + 1));
                    break;
                case 5:
                    value = Engine::Math::RoundToInt(static_cast<float>(Engine::Random::Range(4000, 6001)) * multiplier);
                    break;
                default:
                    break;
            }
        } else {
            // Entries 0, 2 and 6 are placeholders, as the cases below handle those slots. The rest
            // must match kSlotKinds by position: 5, 30 and 15 are gems, slots 4 and 8 give one and
            // three tickets, and slots 5 and 9 one upgrade level.
            static constexpr int kFixed[] = {0, 5, 0, 30, 1, 1, 0, 15, 3, 1};
            switch (i) {
                case 0:
                    value = CoinsSlotValue(1);
                    break;
                case 2:
                    value = CoinsSlotValue(2);
                    break;
                case 6:
                    value = CoinsSlotValue(3);
                    break;
                default:
                    value = i < std::size(kFixed) ? kFixed[i] : 0;
                    break;
            }
        }
        rewardValues[i] = value;
        if (slotsRewardTxt[i]) {
            slotsRewardTxt[i]->SetText("+" + Engine::Format("{0:N0}", value));
        }
    }
}

int FortuneWheelPopup::RewardValue() const {
    if (rewardID < 0 || rewardID >= static_cast<int>(rewardValues.size())) {
        return -1;
    }
    return rewardValues[static_cast<size_t>(rewardID)];
}

// Showing

void FortuneWheelPopup::SlotsUp() {
    for (size_t i = 0; i < slotObjects.size(); ++i) {
        if (!slotObjects[i]) {
            continue;
        }
        if (slotsAlwaysUp) {
            // Upright is set in world space, so it cancels the wheel's own turn and must be
            // repeated after each step. In the other mode slot 3 of ten is tilted by -108 degrees
            // and turns with the wheel.
            slotObjects[i]->transform().SetRotation(Engine::Quat::Identity());
        } else {
            slotObjects[i]->transform().SetLocalEulerAngles({0, 0, -slotAngle * static_cast<float>(i)});
        }
    }
}

void FortuneWheelPopup::Show() {
    IsShowed = true;
    for (const auto& tween : slotAnims) {
        if (tween) {
            tween->SetStartPosition();
        }
    }
    SlotsUp();
    SetRewardValues();
    bool video = false;
    if (canUseTimer) {
        // With the timer, a video is needed while the wait still runs; without it, only when gems
        // are short and the option is on.
        video = !PopupWasUnlockedWhenOffline();
    } else if (useVideoWhenNoGems) {
        video = !CanUseForGems();
    }
    SetAllActive(videoEnableContent, video);
    SetAllActive(videoDisableContent, !video);
    PopupTweens::Show(guiRectAnims, guiImageAnims, spinButtonAnims);
    GameManager::PopupTypeShowed(Popup::FortuneWheel);
    OnShowEvent.Invoke();
    ShowEvent.Raise();
}

void FortuneWheelPopup::Hide() {
    IsShowed = false;
    PopupTweens::Hide(guiRectAnims, guiImageAnims, spinButtonAnims);
    OnHideEvent.Invoke();
    HideEvent.Raise();
}

void FortuneWheelPopup::ButtonClose() {
    EconomySounds::Play(Clip::buttonDown);
    Hide();
}

// Starting a spin

bool FortuneWheelPopup::AnotherVideoLoading() {
    // The binding ignores a video asked for while another is loading, and only the first one's result comes
    // back: with the spin buttons (and the close button among them) hidden, the wheel would never come back.
    const auto* binding = QSPluginsBinding::Instance();
    return binding && binding->showVideoCorIsRunning;
}

void FortuneWheelPopup::HideSpinButtons() {
    PopupTweens::Hide(spinButtonAnims);
}

void FortuneWheelPopup::InvokedOnShowEvent() {
    OnShowEvent.Invoke();
    ShowEvent.Raise();
}

void FortuneWheelPopup::ShowAfterSpinDelay() {
    CallLater("InvokedOnShowEvent", kShowEventDelay, [this] { InvokedOnShowEvent(); });
}

void FortuneWheelPopup::ButtonGo() {
    EconomySounds::Play(Clip::buttonDown);
    const bool videoShown = !videoEnableContent.empty() && videoEnableContent.front() &&
                            videoEnableContent.front()->ActiveSelf();
    // What the page shows counts first: if the wait ran out while the video offer was open, the
    // tap still asks for a video. With the timer off this is true each time.
    const bool spinForVideo = videoShown || !PopupWasUnlockedWhenOffline();
    if (spinForVideo && AnotherVideoLoading()) {
        return;
    }
    HideSpinButtons();
    if (spinForVideo) {
        EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL_VIDEO);
        if (auto* binding = QSPluginsBinding::Instance()) {
            binding->ShowVideo(QSPluginsBinding::BonusType::fortune_Wheel);
        }
        // No spin starts yet; VideoSucces starts it, and VideoFail opens the page again with its
        // buttons.
        return;
    }
    EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL);
    DoWheelSpin();
    ShowAfterSpinDelay();
}

void FortuneWheelPopup::ButtonGoByCoins() {
    EconomySounds::Play(Clip::buttonDown);
    auto* wallet = CoinsManager::Instance();
    if (!wallet || !wallet->HasCoins(coinsSpinCost, true, true)) {
        return;
    }
    // The buttons go only after the price check has passed, so a refused tap leaves them in place.
    HideSpinButtons();
    EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL_COINS);
    wallet->SpendCoins(coinsSpinCost);
    DoWheelSpin();
    ShowAfterSpinDelay();
}

void FortuneWheelPopup::ButtonGoByGems() {
    EconomySounds::Play(Clip::buttonDown);
    auto* wallet = CoinsManager::Instance();
    if (!wallet || !wallet->HasGems(gemsSpinCost, true, true)) {
        return;
    }
    HideSpinButtons();
    EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL_GEMS);
    wallet->SpendGems(gemsSpinCost);
    DoWheelSpin();
    ShowAfterSpinDelay();
}

void FortuneWheelPopup::ButtonGoByVideo() {
    EconomySounds::Play(Clip::buttonDown);
    if (AnotherVideoLoading()) {
        return;
    }
    HideSpinButtons();
    EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL_VIDEO);
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::fortune_Wheel);
    }
}

void FortuneWheelPopup::VideoSucces() {
    EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL_VIDEO_SUCCESS);
    DoWheelSpin();
    ShowAfterSpinDelay();
}

void FortuneWheelPopup::VideoFail() {
    EventManager::LogButtonEvent(EventManager::EventType::FORTUNE_WHEEL_VIDEO_FAIL);
    Show();
    ShowAfterSpinDelay();
}

void FortuneWheelPopup::DoWheelSpin() {
    StopRoutine("SpinRoutine");
    // The prize is drawn as the spin starts and stored in this frame, with the coins, gems or ticket it cost.
    ChooseSlot();
    if (rewardID >= 0) {
        Engine::Store::SetInt(std::string(PendingSlotKey), rewardID);
        Engine::Store::SetInt(std::string(PendingValueKey), RewardValue());
    }
    StartRoutine(SpinRoutine(), "SpinRoutine");
}

// The spin

bool FortuneWheelPopup::IsExcluded(int slot, int spinCount) const {
    // On the first spin the gem slots are out. Ticket slots are out below two videos or above five
    // tickets: five tickets still pass, six do not. A missing wallet counts as no tickets.
    if (spinCount == 1 && Holds(indexWithGems, slot)) {
        return true;
    }
    const auto* wallet = CoinsManager::Instance();
    const uint32_t tickets = wallet ? const_cast<CoinsManager*>(wallet)->TicketsValue() : 0;
    const bool fewVideos = QSPluginsBinding::RewardVideoShowCounter < kMinVideosForTicketSlots;
    return (fewVideos || tickets > kMaxTicketsForTicketSlots) && Holds(indexWithTickets, slot);
}

void FortuneWheelPopup::ChooseSlot() {
    SetFirstTimeShowed(true);
    // The countdown stops until the prize is claimed. The count goes up before the draw, so that
    // the first spin is number 1 for IsExcluded.
    StopTimer();
    SetSpinCounter(Engine::Math::AddSaturated(SpinCounter(), 1));  // A spoilt count at the top stays there.
    const int spins = SpinCounter();
    if (indexToRandom.empty()) {
        rewardID = -1;
        return;
    }
    const bool anyAllowed = std::any_of(indexToRandom.begin(), indexToRandom.end(),
                                        [&](int slot) { return !IsExcluded(slot, spins); });
    // A slot listed twice is twice as likely: in 0, 0, 3 slot 0 has two chances in three. An
    // excluded slot is drawn again, not replaced, so the remaining ones keep their weights.
    const auto draw = [&] { return indexToRandom[Engine::Random::Range(0, static_cast<int>(indexToRandom.size()))]; };
    rewardID = draw();
    // An authored list that every rule excludes would draw for ever; its first draw stands then.
    while (anyAllowed && IsExcluded(rewardID, spins)) {
        rewardID = draw();
    }
}

float FortuneWheelPopup::GetWheelPitch(float speed) const {
    return rotateSoundPitchFactor.Evaluate(rotateSpeed != 0 ? speed / rotateSpeed : 0);
}

void FortuneWheelPopup::SetTick(float speed, float volume) {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->SetSoundPitch(Clip::resultPageTick, GetWheelPitch(speed), true);
        // A negative volume means change the pitch only.
        if (volume >= 0) {
            sounds->SetSoundVolume(Clip::resultPageTick, std::clamp(volume, 0.0f, 1.0f), true);
        }
    }
}

float FortuneWheelPopup::DoRotateObject(float speed) {
    if (!rotateObject) {
        return 0;
    }
    auto& wheel = *rotateObject;
    const float turned = wheel.LocalEulerAngles().z + Engine::Time::Delta() * speed;
    // Brings the angle into the range from 0 to 360, which SpinRoutine's comparisons count on: 363
    // becomes 3 and -10 becomes 350.
    const float angle = turned - 360.0f * std::floor(turned / 360.0f);
    wheel.SetLocalEulerAngles({0, 0, angle});
    if (slotsAlwaysUp) {
        SlotsUp();
    }
    if (rotateObject2) {
        rotateObject2->SetLocalRotation(wheel.LocalRotation());
    }
    return angle;
}

Engine::Routine FortuneWheelPopup::SpinRoutine() {
    spinning = true;
    slowDownSlotFactor = IsQuillon() ? 2 : Engine::Random::Range(6, 9);
    // The cap keeps the slow-down stretch under a full turn: eight slots of a ten-slot wheel are
    // 288 degrees, but on a seven-slot wheel eight is cut to six.
    slowDownSlotFactor = std::min(slowDownSlotFactor, std::max(1, SlotCount() - 1));
    const float middle = Engine::Random::Range(kMiddleSecondsMin, kMiddleSecondsMax);
    float speed = 0;
    float elapsed = 0;
    float angle = rotateObject ? rotateObject->LocalEulerAngles().z : 0;
    const float stretch = slotAngle * static_cast<float>(slowDownSlotFactor);
    float target = slotAngle * static_cast<float>(std::max(rewardID, 0));
    // Slot 0 is aimed at as 360, so that its stretch lies within one turn: a stretch of 288 starts
    // at 72. A spin without a prize ends there too.
    if (rewardID <= 0) {
        target = 360;
    }
    // A negative start lies on the turn before: target 108 with a stretch of 252 gives -144, which
    // the wheel passes as 216.
    const float slowStart = target - stretch;
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySoundLoop(Clip::resultPageTick, 1, 0);
    }
    OnRotateEvents.OnStartRotate.Invoke();

    while (elapsed < kAccelerationSeconds + middle) {
        elapsed += Engine::Time::Delta();
        // The extra 0.05 s lets a frame just past one second run with a factor of 1, which brings
        // the speed all the way up to rotateSpeed.
        if (elapsed < kAccelerationSeconds + 0.05f) {
            speed += Engine::Math::Clamp01(elapsed / kAccelerationSeconds) * (rotateSpeed - speed);
            angle = DoRotateObject(speed);
            SetTick(speed, (elapsed + 0.2f) / kAccelerationSeconds);
        } else {
            angle = DoRotateObject(speed);
        }
        co_await Engine::NextFrame{};
    }
    // Enter the slow-down stretch from its start, so the wheel always slows over the same length.
    while (slowStart < 0 && angle >= slowStart + 360) {
        angle = DoRotateObject(speed);
        co_await Engine::NextFrame{};
    }
    // A wheel already inside the stretch turns at full speed until it has passed the target. With
    // start -144 and target 108, the loop above waits for the angle to wrap past 360 and this one
    // for 108 to go by, so the next entry is at 216.
    while (slowStart <= angle && angle <= target) {
        angle = DoRotateObject(speed);
        co_await Engine::NextFrame{};
    }
    OnRotateEvents.OnSlowDownRotate.Invoke();
    const auto slowTowards = [&](float x) {
        // p runs from 0 where the stretch begins to 1 on the target. Halfway the speed is 52.5% of
        // full and the volume 75%.
        const float p = stretch > 0 ? 1 - (x - angle) / stretch : 1;
        speed = rotateSpeed + (kEndSpeedShare * rotateSpeed - rotateSpeed) * Engine::Math::Clamp01(p);
        SetTick(speed, 1 - 0.5f * p);
    };
    // The speed falls towards 5% but the loop ends at 6%, so the wheel halts with roughly 1% of
    // the stretch left, some 2.7 degrees of 252.
    while (speed > kStopSpeedShare * rotateSpeed) {
        if (slowStart <= angle && angle <= target) {
            slowTowards(target);
        } else if (slowStart < 0 && angle >= slowStart + 360) {
            // Before the wrap the target is a turn ahead: at 216 the distance to 108 + 360 is 252,
            // the whole stretch, so the speed doesn't jump when the angle passes 0. Outside the
            // stretch it stays as it is.
            slowTowards(target + 360);
        }
        angle = DoRotateObject(speed);
        SetTick(speed, -1);
        co_await Engine::NextFrame{};
    }
    EconomySounds::Stop(Clip::resultPageTick);
    OnRotateEvents.OnStopRotate.Invoke();
    spinning = false;
    ShowClaim();
}

void FortuneWheelPopup::ShowClaim() {
    // This arms ButtonClaimReward for one claim. rewardID stays set until then, which also keeps
    // PayPendingPrize away from this prize.
    wasClaimReward = false;
    rewardValueText = "+" + Engine::Format("{0:N0}", RewardValue());
    if (rewardID >= 0 && rewardID < static_cast<int>(slotAnims.size()) && slotAnims[rewardID]) {
        slotAnims[rewardID]->Enable();
    }
    for (const auto& text : claimRewardTexts) {
        if (text) {
            text->SetText(rewardValueText);
        }
    }
    for (size_t i = 0; i < claimRewardObjects.size(); ++i) {
        if (claimRewardObjects[i]) {
            claimRewardObjects[i]->SetActive(static_cast<int>(i) == rewardID);
        }
    }
    for (const auto& tween : claimAnims) {
        if (tween) {
            tween->Enable();
        }
    }
    EconomySounds::Play(Clip::pointsShow);
}

void FortuneWheelPopup::ButtonClaimReward() {
    if (wasClaimReward) {
        return;
    }
    wasClaimReward = true;
    // Paying comes before Show, which puts new values over the one that was won. The new start of
    // the wait must be stored before Show as well, because Show reads it to decide whether a video
    // is needed.
    AddReward();
    if (canUseTimer) {
        SetPopupTimeStart(Utils::TimeUtils::GetNowSeconds());
        StartTimer();
    }
    for (const auto& tween : claimAnims) {
        if (tween) {
            tween->EnableRewers();
        }
    }
    Show();
}

void FortuneWheelPopup::AddReward() {
    // The value is looked up through rewardID, so it has to be read before the reset. The stored
    // copy goes before the payout, so the prize isn't paid a second time at the next start.
    const int value = RewardValue();
    const int slot = rewardID;
    rewardID = -1;
    Engine::Store::DeleteKey(std::string(PendingSlotKey));
    Engine::Store::DeleteKey(std::string(PendingValueKey));
    if (value != -1 && slot != -1) {
        PayReward(slot, value);
    }
}

void FortuneWheelPopup::PayPendingPrize() {
    // A spin of this scene already under way stored its own prize there.
    if (spinning || rewardID >= 0 || !Engine::Store::HasKey(std::string(PendingSlotKey))) {
        return;
    }
    const int slot = Engine::Store::GetInt(std::string(PendingSlotKey), -1);
    // The amount comes from the store, since rewardValues are worked out anew and need not match
    // it.
    int value = Engine::Store::GetInt(std::string(PendingValueKey), 0);
    Engine::Store::DeleteKey(std::string(PendingSlotKey));
    Engine::Store::DeleteKey(std::string(PendingValueKey));
    const Kind kind = KindOf(slot);
    if (value <= 0 || kind == Kind::nothing) {
        return;
    }
    // An upgrade slot gives one level; a spoilt count read back gives no more than that.
    if (kind == Kind::engine || kind == Kind::boost || kind == Kind::offlineEarnings) {
        value = 1;
    }
    PayReward(slot, value);
    if (canUseTimer) {
        SetPopupTimeStart(Utils::TimeUtils::GetNowSeconds());
    }
}

void FortuneWheelPopup::PayReward(int slot, int value) {
    auto* wallet = CoinsManager::Instance();
    auto* upgrades = CarParameterManager::Instance();
    // The 2D tracks are looked up only if there is no 3D manager, so one of the two takes the
    // levels, never both. They go up one level per call: a value of 3 means three calls.
    auto* upgrades2D = upgrades ? nullptr : Car2DParameters::Instance();
    const auto raise2D = [&](void (Car2DParameters::*method)(bool)) {
        for (int i = 0; upgrades2D && i < value; ++i) {
            (upgrades2D->*method)(true);
        }
    };
    switch (KindOf(slot)) {
        case Kind::coins:
            if (wallet) {
                wallet->AddCoins(value, true, true);
            }
            EconomySounds::Play(Clip::pickupCoin);
            break;
        case Kind::gems:
            if (wallet) {
                wallet->AddGems(value, true, true);
            }
            EconomySounds::Play(Clip::pickupCoin);
            break;
        case Kind::tickets:
            if (wallet) {
                wallet->AddTickets(value, true, true);
            }
            EconomySounds::Play(Clip::pickupCoin);
            break;
        // A 2D car game has no 3D upgrades: its own tracks take the levels.
        case Kind::engine:
            upgrades ? upgrades->ChangeEngineVal(value) : raise2D(&Car2DParameters::ChangeEngineUpgradeButtonVal);
            break;
        case Kind::boost:
            upgrades ? upgrades->ChangeTiresVal(value) : raise2D(&Car2DParameters::ChangeBoostUpgradeButtonVal);
            break;
        case Kind::offlineEarnings:
            upgrades ? upgrades->ChangeOfflineEarningVal(value)
                     : raise2D(&Car2DParameters::ChangeOfflineUpgradeButtonVal);
            break;
        case Kind::nothing:
            break;
    }
}

// The wait

void FortuneWheelPopup::StartTimer() {
    if (!canUseTimer) {
        return;
    }
    // Stopping the running countdown first keeps two of them from raising the same events.
    StopRoutine("TimerRoutine");
    StartRoutine(TimerRoutine(), "TimerRoutine");
}

void FortuneWheelPopup::StopTimer() {
    if (canUseTimer) {
        StopRoutine("TimerRoutine");
    }
}

Engine::Routine FortuneWheelPopup::TimerRoutine() {
    const int start = PopupTimeStart();
    int left = Utils::TimeUtils::SecondsLeft(start, TimeIntervalForShow());
    // Raised even with no time left, because the menu button needs it to show itself before the
    // end event.
    UnlockTimerStartEvent.Raise(left);
    while (true) {
        const auto* boards = BoardManager::Instance();
        const bool inRun = boards && boards->CurrentBoardIs(Board::gamePlay);
        if (left <= 0) {
            // If the wait is over during a run or on the result page, the routine ends without an
            // end event.
            if (!inRun && !(boards && boards->CurrentBoardIs(Board::resultPage))) {
                UnlockTimerEndEvent.Raise(0);
            }
            co_return;
        }
        if (inRun) {
            // A run ends the countdown for good; it takes another StartTimer to bring it back.
            co_return;
        }
        // Worked out from the stored start each time rather than counted down, so a long frame or
        // pause is caught up at the next pass.
        left = Utils::TimeUtils::SecondsLeft(start, TimeIntervalForShow());
        UnlockTimerUpdateTimeEvent.Raise(left);
        co_await Engine::RealSeconds{1.0f};
    }
}

// The tutorial

Engine::Routine FortuneWheelPopup::TryShowTutorial() {
    co_await Engine::EndOfFrame{};
    co_await Engine::EndOfFrame{};
    while (true) {
        if (GameManager::inGameplay || GameManager::wasInGameplay) {
            co_return;
        }
        const auto* boards = BoardManager::Instance();
        if (boards && boards->CurrentBoardIs(Board::playMenu)) {
            co_await Engine::EndOfFrame{};
            const auto* timer = FortuneUnlockTimer::Instance();
            // With a menu button in the scene, the tutorial needs it active; without one it shows
            // anyway. Either way the routine ends here.
            if (!timer || timer->IsActive()) {
                GameManager::PopupTypeShowed(Popup::FortuneWheel);
                ShowTutorial();
            }
            co_return;
        }
        if (boards && boards->CurrentBoardIs(Board::gamePlay)) {
            co_return;
        }
        co_await Engine::EndOfFrame{};
    }
}

void FortuneWheelPopup::ShowTutorial() {
    if (tutorialObjects.empty()) {
        return;
    }
    // Marked as shown right away, so it appears once; a spin sets the same mark, so someone who
    // has already spun doesn't get it.
    SetFirstTimeShowed(true);
    SetAllActive(tutorialObjects, true);
}

void FortuneWheelPopup::HideTutorial() {
    SetAllActive(tutorialObjects, false);
}
