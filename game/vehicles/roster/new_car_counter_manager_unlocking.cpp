// The roster's unlocks: the countdown to the next ordinary vehicle, rewarded videos, social follows, promoted apps,
// direct unlocks, and the "vehicle unlocked" notice.

#include <algorithm>
#include <cstdint>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/time_utils.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/unlock_car_notification.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

using MultiProject::MultiProjectTypeEnum;

namespace {

/// Games whose first countdown is four minutes.
constexpr MultiProject::VariantSet kShortFirstCountdownVariants{
    MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Talvessa, MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,  MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,  MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Amberlo,  MultiProjectTypeEnum::Gravold,
    MultiProjectTypeEnum::Marrowin, MultiProjectTypeEnum::Quarlin};

constexpr int kDebugInterval = 120;       ///< Seconds.
constexpr int kShortFirstInterval = 240;  ///< Seconds.
// In seconds like the two above: 10800 is three hours and the later 21600 is six.
constexpr int kKaspernFirstInterval = 10800;
constexpr int kKaspernLaterInterval = 21600;
constexpr int kSpecialVideosToUnlock = 3;
// IsCarUnlockedAfterWaiting tests only for a value above zero, so the mark must stay positive.
constexpr int kCountdownMarkValue = 5;
constexpr float kNoticeSeconds = 3;
constexpr const char* kTimerRoutine = "TimerCor";
constexpr const char* kNoticeRoutine = "ShowUnlockedCarNotificationCor";

bool MarketingBuild() {
    return DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD);
}

bool RunStartedInThisScene() {
    return GameManager::inGameplay || GameManager::wasInGameplay;
}

void ShowObject(const Engine::Ref<Engine::SceneObject>& target, bool active) {
    if (auto* object = target.Get()) {
        object->SetActive(active);
    }
}

}  // namespace

// The countdown.

int NewCarCounterManager::timeIntervalForNewCar() {
    if (DebugController::IsDebugEnabled()) {
        return kDebugInterval;
    }
    if (kShortFirstCountdownVariants.HasCurrent() && !IsCarUnlockedAfterWaiting()) {
        return kShortFirstInterval;
    }
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Kaspern)) {
        return FirstCarIsUnlocked() ? kKaspernLaterInterval : kKaspernFirstInterval;
    }
    return _timeIntervalForNewCar;
}

// Start of the running countdown, on the same clock as GameManager::GetNowSeconds. 0 means that
// none has begun; SetUpCountdown relies on this to tell a fresh start from an elapsed one.
int NewCarCounterManager::NewCarTimeStart() {
    return Engine::Store::GetInt("ncts", 0);
}

void NewCarCounterManager::SetNewCarTimeStart(int seconds) {
    Engine::Store::SetInt("ncts", seconds);
}

// A position in NormalCarParameters, not a vehicle id; CarParametersID turns the entry into an id.
// The list size itself is a valid value and means that nothing is left. With five entries, a
// stored 5 is returned as it is, while a stored 9 starts a search from position 1 for a locked
// entry.
int NewCarCounterManager::WaitingForUnlockCarID() {
    const int size = static_cast<int>(NormalCarParameters().size());
    if (const int waiting = _waitingForUnlockCarID.ValueInt(); waiting >= 0 && waiting <= size) {
        return waiting;
    }
    // The roster shrank, or the stored position lies before the list: the first locked ordinary vehicle takes over.
    for (int index = 1; index < size; ++index) {
        if (!IsCarUnlocked(CarParametersID(NormalCarParameters()[index]))) {
            SetWaitingForUnlockCarID(index);
            return index;
        }
    }
    // A negative position would pass the "below size" tests of the callers and then index before
    // the list, so it has to be replaced. One above the size already reads as nothing waiting and
    // may stay.
    if (_waitingForUnlockCarID.ValueInt() < 0) {
        SetWaitingForUnlockCarID(size);  // Nothing is left to wait for.
    }
    return _waitingForUnlockCarID.ValueInt();
}

void NewCarCounterManager::SetWaitingForUnlockCarID(int index) {
    _waitingForUnlockCarID.SetInt(index);
}

bool NewCarCounterManager::FirstCarIsUnlocked() {
    return Engine::Store::GetInt("FirstCarIsUnlocked", 0) == 1;
}

void NewCarCounterManager::SetFirstCarIsUnlocked(bool value) {
    Engine::Store::SetInt("FirstCarIsUnlocked", value ? 1 : 0);
}

bool NewCarCounterManager::IsCarUnlockedAfterWaiting() {
    return Engine::Store::GetInt("IsCarUnlockedAfterWaiting", 0) > 0;
}

void NewCarCounterManager::MarkCarUnlockedAfterWaiting() {
    Engine::Store::SetInt("IsCarUnlockedAfterWaiting", kCountdownMarkValue);
}

// Guards each use of WaitingForUnlockCarID as an index: true means that the position lies inside
// the list. Marketing builds have no countdown, and neither do Virelle or forced-vehicle levels
// unless useDefaultWithForcedVehicles is set.
bool NewCarCounterManager::AnyCarIsWaitingForUnlock() {
    if (MarketingBuild() || (!useDefaultWithForcedVehicles && (MultiProject::IsCurrent(MultiProjectTypeEnum::Virelle) ||
                                                               LevelSelectController::IsForcedVehicle()))) {
        return false;
    }
    return WaitingForUnlockCarID() < static_cast<int>(NormalCarParameters().size());
}

bool NewCarCounterManager::NextCarIsWaitingForUnlock() {
    if (MarketingBuild() || (!useDefaultWithForcedVehicles && (MultiProject::IsCurrent(MultiProjectTypeEnum::Virelle) ||
                                                               LevelSelectController::IsForcedVehicle()))) {
        return false;
    }
    // Compared against the last entry: a stored position at the top of the int range has no entry after it.
    return WaitingForUnlockCarID() < static_cast<int>(NormalCarParameters().size()) - 1;
}

bool NewCarCounterManager::LastCarIsWaitingForUnlock() {
    return !MarketingBuild() && static_cast<int>(NormalCarParameters().size()) - 1 == WaitingForUnlockCarID();
}

// The pointer aims into the roster's own list, so the caller does not own it and should not keep
// it across a change of that list. Null when no vehicle is waiting.
const Engine::Sprite* NewCarCounterManager::CurrentWaitingCarSprite() {
    return AnyCarIsWaitingForUnlock() ? &NormalCarParameters()[WaitingForUnlockCarID()].sprite : nullptr;
}

const Engine::Sprite* NewCarCounterManager::NextWaitingCarSprite() {
    return NextCarIsWaitingForUnlock() ? &NormalCarParameters()[WaitingForUnlockCarID() + 1].sprite : nullptr;
}

// The 64-bit subtraction cannot overflow, even with a spoilt start time. With a start of 1000 and
// an interval of 240, the answer turns true at 1240 exactly.
bool NewCarCounterManager::CarWasUnlockedWhenOffline() {
    return static_cast<int64_t>(GameManager::GetNowSeconds()) - NewCarTimeStart() >= timeIntervalForNewCar();
}

int NewCarCounterManager::GetSecondsToNextCarUnlock() {
    return Utils::TimeUtils::SecondsLeft(NewCarTimeStart(), timeIntervalForNewCar());
}

// Looks only behind `index` and skips vehicles that were unlocked by other means. With six
// entries, index 2 and entry 3 already unlocked, it gives 4. When all later entries are unlocked
// it gives the list size, which AnyCarIsWaitingForUnlock reads as nothing waiting.
int NewCarCounterManager::FindNextCarToUnlockAfterWaiting(int index) {
    const auto& normal = NormalCarParameters();
    for (int next = index + 1; next < static_cast<int>(normal.size()); ++next) {
        if (!IsCarUnlocked(CarParametersID(normal[next]))) {
            return next;
        }
    }
    return static_cast<int>(normal.size());
}

void NewCarCounterManager::SetUpCountdown() {
    const bool forcedLevel = LevelSelectController::IsForcedVehicle();
    // Runs at most once per store, because the marker is written before the progress tests. Coins,
    // a level index above zero or a clicked upgrade count as progress; a manager that is not there
    // counts as none. With progress, the start time goes to 0, and the next test then begins a
    // full countdown instead of granting a vehicle for the old start time.
    if (forcedLevel && useDefaultWithForcedVehicles && Engine::Store::GetInt("FixForForcedVehicles", 0) == 0) {
        Engine::Store::SetInt("FixForForcedVehicles", 1);
        auto* coins = CoinsManager::Instance();
        auto* upgrades = CarParameterManager::Instance();
        if ((coins && coins->CoinsValue() != 0) || LevelSelectController::CurrentLevelIndex() > 0 ||
            (upgrades && upgrades->AnyUpgradesWasClicked())) {
            SetNewCarTimeStart(0);
        }
    }
    if (NewCarTimeStart() == 0) {
        SetNewCarTimeStart(GameManager::GetNowSeconds());
    } else if (AnyCarIsWaitingForUnlock() && CarWasUnlockedWhenOffline()) {
        // UnlockCarAfterWaiting leaves the start time alone, so it is renewed here. With the old
        // one, StartTimer below would find the next countdown already elapsed as well. However
        // long the absence, it yields one vehicle: ten minutes away at an interval of 120 seconds
        // still unlocks one, not five.
        SetNewCarTimeStart(GameManager::GetNowSeconds());
        UnlockCarAfterWaiting(false, false, true);
    }
    if (AnyCarIsWaitingForUnlock()) {
        StartTimer();
    } else {
        ShowNoTimer();
    }
}

void NewCarCounterManager::ShowNoTimer() {
    ShowObject(timerObject, false);
    ShowObject(noTimerObject, true);
}

// Without a timer object no routine runs, so an elapsed countdown is then met only by
// SetUpCountdown.
void NewCarCounterManager::StartTimer() {
    if (!timerObject) {
        return;
    }
    ShowObject(timerObject, true);
    ShowObject(noTimerObject, false);
    StartRoutine(TimerCor(), kTimerRoutine);
}

// The waiting entry and the start time are read once, at the beginning. Whoever changes either
// must stop this routine and start it again, as UnlockFirstWaitingCar and
// RefreshTimerForUnlockNextWaitingCar do; otherwise it goes on counting for the former vehicle.
Engine::Routine NewCarCounterManager::TimerCor() {
    const int waiting = WaitingForUnlockCarID();
    const bool inList = waiting >= 0 && waiting < static_cast<int>(NormalCarParameters().size());
    if (unlockingCarIcon && inList) {
        unlockingCarIcon->sprite = NormalCarParameters()[waiting].sprite;
    }
    const int start = NewCarTimeStart();
    // A copy, so the events keep describing the same vehicle while the routine sleeps. Outside the
    // list it is a default entry.
    const CarSettings entry = inList ? NormalCarParameters()[waiting] : CarSettings{};
    int secondsLeft = 0;
    TimerStartEvent.Raise(entry, Utils::TimeUtils::SecondsLeft(start, timeIntervalForNewCar()));
    while (true) {
        auto* boards = BoardManager::Instance();
        if (!boards || !boards->CurrentBoardIs(BoardManager::Board::gamePlay)) {
            secondsLeft = Utils::TimeUtils::SecondsLeft(start, timeIntervalForNewCar());
            if (timerTxt) {
                timerTxt->SetText(GameManager::GetTimeString(secondsLeft));
            }
            TimerStartEvent.Raise(entry, secondsLeft);
        }
        co_await Engine::RealSeconds{1};
        // Tests the value worked out before the pause, so the zero stays on display for a second:
        // 1 is shown, a second passes, 0 is shown, another second passes, and only then does the
        // countdown end.
        if (secondsLeft <= 0) {
            TimerEndEvent.Raise(entry, secondsLeft);
            // During or after a run the vehicle is held back. The stored start time stays
            // unchanged, so the next SetUpCountdown finds the interval elapsed and grants the
            // vehicle there.
            if (!RunStartedInThisScene()) {
                UnlockFirstWaitingCar(false);
            }
            co_return;
        }
    }
}

// With `next` set, it unlocks the entry after the waiting one and leaves the position and the
// countdown as they are. If position 3 waits and 4 is unlocked this way, the end of the countdown
// for 3 moves on to 5, because the search skips 4.
void NewCarCounterManager::UnlockCarAfterWaiting(bool next, bool forceSelect, bool useButton) {
    if (next ? !NextCarIsWaitingForUnlock() : !AnyCarIsWaitingForUnlock()) {
        return;
    }
    const int index = WaitingForUnlockCarID() + (next ? 1 : 0);
    const CarSettings entry = NormalCarParameters()[index];
    const int id = CarParametersID(entry);
    // A forced selection shows no notice at all. Otherwise the notice is queued first, and if it
    // can act as a popup the current selection is left alone below.
    const bool asPopup = !forceSelect && ShowUnlockedCarNotification(id, useButton);
    UI::CarSelect::CarSelectPanel::ShowSliderOnID = id;
    MarkUnlocked(id);
    if (!FirstCarIsUnlocked()) {
        SetFirstCarIsUnlocked(true);
    }
    if (!next) {
        SetWaitingForUnlockCarID(FindNextCarToUnlockAfterWaiting(index));
    }
    MarkCarUnlockedAfterWaiting();
    // Without a popup, a forced selection changes the vehicle in any case; the automatic one does
    // so only if the player is not driving a special vehicle.
    if (!asPopup && (forceSelect || (selectCarAfterUnlocked && !SelectedCarSettings().ItsSpecial()))) {
        ChangeCar(id, false);
    }
    UnlockedCarEvent.Raise(entry);
}

// The timer stops first because the unlock moves the waiting position that TimerCor has read. The
// following vehicle then gets a full interval from now, not the rest of the old one.
void NewCarCounterManager::UnlockFirstWaitingCar(bool select) {
    StopRoutine(kTimerRoutine);
    UnlockCarAfterWaiting(false, select, true);
    if (AnyCarIsWaitingForUnlock()) {
        SetNewCarTimeStart(GameManager::GetNowSeconds());
        StartTimer();
    } else {
        ShowNoTimer();
    }
}

void NewCarCounterManager::UnlockNextFirstWaitingCar(bool select) {
    UnlockCarAfterWaiting(true, select, true);
}

// Called once a vehicle has been unlocked by a way other than waiting. Only if the countdown was
// running for that very vehicle does it move to the next locked one and start over; for another
// vehicle the countdown goes on undisturbed.
void NewCarCounterManager::RefreshTimerForUnlockNextWaitingCar(int id) {
    if (!AnyCarIsWaitingForUnlock() || CarParametersID(NormalCarParameters()[WaitingForUnlockCarID()]) != id) {
        return;
    }
    StopRoutine(kTimerRoutine);
    SetWaitingForUnlockCarID(FindNextCarToUnlockAfterWaiting(WaitingForUnlockCarID()));
    if (AnyCarIsWaitingForUnlock()) {
        SetNewCarTimeStart(GameManager::GetNowSeconds());
        StartTimer();
    } else {
        ShowNoTimer();
    }
}

// Rewarded videos.

bool NewCarCounterManager::CanTryCarByVideo(int id) {
    return !IsCarUnlocked(id) && !IsCarUnlockedTemporary(id);
}

void NewCarCounterManager::TryCarByVideo(int id) {
    if (!CanTryCarByVideo(id)) {
        tryCarVideoID = -1;
        return;
    }
    // Set before the video is asked for, since TryCarByVideoSuccess learns the vehicle only from
    // this field; -1 means that no trial is pending.
    tryCarVideoID = id;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::try_car);
    }
}

// Grants a trial, not an unlock: it sets a flag in videoTryAvailable and does not call
// MarkUnlocked. The flag comes before ChangeCar, so the vehicle already counts as on trial when it
// is selected. Clearing the id at the end makes a repeated success do nothing.
void NewCarCounterManager::TryCarByVideoSuccess() {
    const int id = tryCarVideoID;
    if (id == -1) {
        return;
    }
    if (id >= 0 && id < static_cast<int>(videoTryAvailable.size())) {
        videoTryAvailable[id] = true;
    }
    ChangeCar(id, true);
    EventManager::LogCarForVideoEvent(EventManager::EventType::TRY_CAR_FOR_VIDEO, id);
    if (ValidId(id)) {
        UnlockedTemporaryCarEvent.Raise(CarParameters()[id]);
    }
    tryCarVideoID = -1;
}

void NewCarCounterManager::CancelTryCarByVideo() {
    tryCarVideoID = -1;
}

bool NewCarCounterManager::IsCarUnlockedTemporary(int id) {
    return id >= 0 && id < static_cast<int>(videoTryAvailable.size()) && videoTryAvailable[id];
}

int NewCarCounterManager::GetVideoCountToUnlock(int id) {
    return ValidId(id) && CarParameters()[id].ItsSpecial() ? kSpecialVideosToUnlock : 1;
}

int NewCarCounterManager::GetWatchedVideoCount(int id) {
    // A spoilt negative count reads as none watched: the next video counts as the first.
    return std::max(Engine::Store::GetInt("cuvc" + std::to_string(id), 0), 0);
}

void NewCarCounterManager::SaveWatchedVideoCount(int id, int count) {
    Engine::Store::SetInt("cuvc" + std::to_string(id), count);
}

void NewCarCounterManager::UnlockCarByVideo(int id) {
    if (IsCarUnlocked(id)) {
        unlockCarVideoID = -1;
        return;
    }
    unlockCarVideoID = id;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::unlock_car);
    }
}

// Returns true only when this video completes the unlock. A special vehicle needs three: with one
// watched the count becomes 2, is saved and gives false; the next makes 3 and unlocks. The pending
// id is cleared on every path, so one video cannot count twice.
bool NewCarCounterManager::UnlockCarByVideoSuccess() {
    const int id = unlockCarVideoID;
    if (id == -1 || !ValidId(id)) {
        unlockCarVideoID = -1;
        return false;
    }
    UI::CarSelect::CarSelectPanel::ShowSliderOnID = id;
    const int count = Engine::Math::AddSaturated(GetWatchedVideoCount(id), 1);  // A spoilt count at the top stays there.
    const CarSettings entry = CarParameters()[id];
    if (count >= GetVideoCountToUnlock(id)) {
        MarkUnlocked(id);
        EventManager::LogCarForVideoEvent(EventManager::EventType::UNLOCK_CAR_FOR_VIDEO, id);
        // The countdown moves on before the event is raised, so handlers that ask for the waiting
        // vehicle already see the next one.
        RefreshTimerForUnlockNextWaitingCar(id);
        UnlockedCarEvent.Raise(entry);
        ChangeCar(id, true);
        unlockCarVideoID = -1;
        return true;
    }
    SaveWatchedVideoCount(id, count);
    WatchedVideoCarEvent.Raise(entry, count);
    unlockCarVideoID = -1;
    return false;
}

void NewCarCounterManager::CancelUnlockCarByVideo() {
    unlockCarVideoID = -1;
}

// Social follows, promoted apps and direct unlocks.

void NewCarCounterManager::UnlockCarBySocial(Utils::Socials::SocialTypeEnum account) {
    if (account == Utils::Socials::SocialTypeEnum::NONE) {
        return;
    }
    const auto& roster = CarParameters();
    for (size_t id = 0; id < roster.size(); ++id) {
        if (roster[id].ItsSocial() && roster[id].socialType == account) {
            UnlockAndSelect(static_cast<int>(id));
            return;
        }
    }
}

void NewCarCounterManager::UnlockCarByCrossPromo(DisplayAppEnumType app) {
    if (app == DisplayAppEnumType::NONE) {
        return;
    }
    const auto& roster = CarParameters();
    for (size_t id = 0; id < roster.size(); ++id) {
        if (roster[id].ItsCrossPromo() && roster[id].crossPromoType == app) {
            UnlockAndSelect(static_cast<int>(id));
            return;
        }
    }
}

// Expects an id inside the roster, as both searches above supply. The early return keeps a
// repeated follow or promotion from raising the event again or changing the player's selection.
void NewCarCounterManager::UnlockAndSelect(int id) {
    if (IsCarUnlocked(id)) {
        return;
    }
    UI::CarSelect::CarSelectPanel::ShowSliderOnID = id;
    MarkUnlocked(id);
    RefreshTimerForUnlockNextWaitingCar(id);
    UnlockedCarEvent.Raise(CarParameters()[id]);
    ChangeCar(id, true);
    auto* boards = BoardManager::Instance();
    // Only a player who is on the selection board is moved to the menu; on other boards the unlock
    // leaves the screen as it is.
    if (boards && boards->CurrentBoardIs(BoardManager::Board::carSelect)) {
        boards->ShowBoard(GameManager::liveOps ? BoardManager::Board::liveOps_playMenu : BoardManager::Board::playMenu);
    }
}

// Leaves the selection, the slider position and the current board untouched, unlike
// UnlockAndSelect.
void NewCarCounterManager::UnlockCarManually(int id) {
    if (!ValidId(id)) {
        return;
    }
    MarkUnlocked(id);
    RefreshTimerForUnlockNextWaitingCar(id);
    UnlockedCarEvent.Raise(CarParameters()[id]);
}

// The "vehicle unlocked" notice.

bool NewCarCounterManager::ShowUnlockedCarNotification(int id, bool useButton) {
    StopRoutine(kNoticeRoutine);
    StartRoutine(ShowUnlockedCarNotificationCor(id, useButton), kNoticeRoutine);
    const auto* notice = UnlockCarNotification::Instance();
    return notice && notice->CanUseAsPopup();
}

Engine::Routine NewCarCounterManager::ShowUnlockedCarNotificationCor(int id, bool useButton) {
    if (!ValidId(id) || CarParameters()[id].ItsSpecial()) {
        co_return;
    }
    // The waits run one after another: mystery box, tutorial, a short pause, then the play menu.
    // The notice is looked up only after them, because the scene may have changed in the meantime.
    co_await Engine::While{[] { return MysteryBoxPanel::IsShowed; }};
    co_await Engine::While{[] { return GameTutorial::IsAnyTutorialEnabled; }};
    co_await Engine::GameSeconds{0.5};
    co_await Engine::NextFrame{};
    co_await Engine::Until{[] {
        const auto* boards = BoardManager::Instance();
        return boards && boards->CurrentBoardIs(BoardManager::Board::playMenu);
    }};
    if (auto* notice = UnlockCarNotification::Instance()) {
        notice->ShowNotification(kNoticeSeconds, id, CarParameters()[id].sprite, useButton);
    }
    co_await Engine::GameSeconds{1};
    ShowObject(newCarBadge, true);
}
