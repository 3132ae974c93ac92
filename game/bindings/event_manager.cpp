/*
 * Builds analytics events from the state of the game's managers and hands them to two services. A
 * typical Log call checks Ready(), notes itself in a record of its own kind, lets the Add helpers
 * fill an ordered parameter list, and ends in SendEvent, which records the event before it looks
 * for the service. The attribution path runs beside it: CanUseAppsFlyerEventForValue decides by
 * remote switch and trigger list, then SendAppsFlyerEvent sends text parameters. The current
 * MultiProject type decides which managers are read and which parameters are added. The video
 * count and the milestone marks live in Engine::Store, so they outlast the process, while the
 * records are held in memory.
 */
#include "game/bindings/event_manager.hpp"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/store.hpp"
#include "framework/core/core.hpp"
#include "framework/services/analytics/firebase_analytics.hpp"
#include "framework/services/attribution/attribution_contracts.hpp"
#include "game/bindings/binding_variants.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/screens/result_screen_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_TYPE(EventManager, Engine::Component);

using MultiProject::MultiProjectTypeEnum;
using Type = EventManager::EventType;
using Utils::RemoteValue;

namespace {

/// Adds an entry to one of the records of what was sent, which keep their latest entries (see kKeptRecords).
template <class Entry, class... Args>
void Record(std::vector<Entry>& record, Args&&... args) {
    // The arguments are forwarded to the entry's constructor, so one template serves plain values,
    // pairs and tuples alike.
    record.emplace_back(std::forward<Args>(args)...);
    // Trimming waits for twice the kept size so that the costly erase at the front of a vector is
    // rare. With 200 kept, the 400th entry drops the oldest 200, and the next trim comes 200
    // entries later.
    if (record.size() >= 2 * EventManager::kKeptRecords) {
        record.erase(record.begin(), record.end() - static_cast<std::ptrdiff_t>(EventManager::kKeptRecords));
    }
}

// These percentages are used both in the event name and in the stored key, so changing a number
// creates a new milestone that counts as unsent for players who already passed the old one.
// LogLevelProgressMilestones picks one of the three lists.
constexpr std::array<int, 3> kFirstLevelMilestones = {30, 60, 90};
constexpr std::array<int, 4> kLaterLevelMilestones = {20, 40, 60, 80};
constexpr std::array<int, 5> kQuillonMilestones = {20, 40, 60, 80, 100};
constexpr int kMilestoneLevels = 3;  ///< The first levels that report their progress.
// Loops are counted from zero, so 2 lets loops 0, 1 and 2 report.
constexpr int kMaxLoggedLoop = 2;
// The placeholder takes a name chosen by the caller, here "ALL" or "GAMEPLAY_10_TIMES_PER_DAY",
// and not an event type as in the trigger key below.
constexpr std::string_view kUseEventKey = "APPSFLYER_USE_EVENT_{0}";     ///< A remote switch of attribution events.
constexpr std::string_view kTriggerKey = "APPSFLYER_EVENT_TRIGGER_{0}";  ///< The counts that send one, "1;5;10".

// Indexed by the numeric value of EventType, so the order must match the enum exactly. No
// enumerator has the value 32, yet its slot has to stay: without it INT_AD_SHOW (33) and the names
// after it would each be read one place off.
constexpr std::array<std::string_view, 38> kEventNames = {"UPGRADE_ENGINE_FOR_COINS",
                                                          "UPGRADE_BOOST_FOR_COINS",
                                                          "UPGRADE_BONUS_FOR_COINS",
                                                          "RESULT_GET",
                                                          "LIVE_OPS_RESULT_GET",
                                                          "UPGRADE_ENGINE_FOR_VIDEO",
                                                          "UPGRADE_BOOST_FOR_VIDEO",
                                                          "UPGRADE_BONUS_FOR_VIDEO",
                                                          "RESULT_MULTIPLIER",
                                                          "OFFLINE_EARNINGS_MULTIPLIER",
                                                          "OFFLINE_EARNINGS_GET",
                                                          "LIVE_OPS_RESULT_MULTIPLIER",
                                                          "LEVEL_START",
                                                          "LEVEL_END",
                                                          "UNLOCKED_NEW_LEVEL",
                                                          "TRY_CAR_FOR_VIDEO",
                                                          "VIDEO_AD_CLICKED",
                                                          "VIDEO_AD_SUCCESS",
                                                          "VIDEO_AD_CANCELED",
                                                          "VIDEO_AD_FAILED",
                                                          "SKIP_BUTTON",
                                                          "TRY_LEVEL_FOR_VIDEO",
                                                          "VIDEO_BOX_COLLECTED",
                                                          "UNLOCK_LEVEL_FOR_VIDEO",
                                                          "UNLOCK_CAR_FOR_VIDEO",
                                                          "GAMEPLAY_LOOP",
                                                          "FORTUNE_WHEEL",
                                                          "FORTUNE_WHEEL_COINS",
                                                          "FORTUNE_WHEEL_GEMS",
                                                          "FORTUNE_WHEEL_VIDEO",
                                                          "FORTUNE_WHEEL_VIDEO_SUCCESS",
                                                          "FORTUNE_WHEEL_VIDEO_FAIL",
                                                          "",
                                                          "INT_AD_SHOW",
                                                          "INT_AD_SUCCESS",
                                                          "INT_AD_FAILED",
                                                          "LEVEL_COMPLETED",
                                                          "REVIVE"};

using Value = EventManager::Value;

// Appends without looking for the key, so a key put twice is listed twice. Parameters keep the
// order of the calls, which also decides whether two recorded events compare equal.
void Put(EventManager::Parameters& parameters, std::string key, Value value) {
    parameters.emplace_back(std::move(key), std::move(value));
}

// Sends the number as text: 5 becomes "5" with the integer flag off. A parameter that must arrive
// as a number has to be wrapped in Value::Integer by the caller, as VIDEO_COUNT and
// VIDEO_BOX_COLLECTED are.
void Put(EventManager::Parameters& parameters, std::string key, int number) {
    Put(parameters, std::move(key), Value::Text(std::to_string(number)));
}

// A stored index as the analytics count it, from one; a spoilt index at the top of the int range stays there.
int FromOne(int index) {
    return Engine::Math::AddSaturated(index, 1);
}

std::string Upper(std::string text) {
    // The lambda takes an unsigned char because std::toupper is undefined for negative values
    // other than EOF, which a plain char above 127 may be.
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Level index 0 at 30 percent gives "k0p30". These keys are already in players' stores, so another
// format would make sent milestones look unsent.
std::string MilestoneKey(int levelIndex, int percent) {
    return "k" + std::to_string(levelIndex) + "p" + std::to_string(percent);
}

bool Ready() {
    return QSPluginsBinding::IsReady;
}

}  // namespace

std::string EventManager::EventName(EventType type) {
    // The cast to an unsigned type turns a negative value into a huge one, so the single
    // comparison below covers both ends. A value outside the table is sent as its decimal number,
    // 40 as "40".
    const auto index = static_cast<size_t>(type);
    return index < kEventNames.size() ? std::string(kEventNames[index]) : std::to_string(static_cast<int>(type));
}

void EventManager::AddGamesPlayed(Parameters& parameters) {
    Put(parameters, "GAMES_PLAYED", GameManager::AttemptsCounter());
}

// Lunaveth takes its level from the race controller and returns at once, without a variant or a
// total id. The other projects use the level selection.
void EventManager::AddLevelIDToDict(Parameters& parameters) {
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        const auto* race = CarTypeController::Instance();
        Put(parameters, "LEVEL_ID", FromOne(race ? race->CurrentRaceLevel() : 0));
        return;
    }
    Put(parameters, "LEVEL_ID", LevelSelectController::CurrentSelectedLevelIndex() + 1);
    // A negative variant index means that no variant applies, and the key is then left out instead
    // of being sent as zero. Variant 0 is sent as "1".
    if (const int variant = LevelSelectController::CurrentVariantIndex(); variant >= 0) {
        Put(parameters, "LEVEL_VARIANT_ID", FromOne(variant));
    }
    AddLevelAndLoop(parameters);
}

/// LEVEL_TOTAL_ID when the level list loops.
void EventManager::AddLevelAndLoop(Parameters& parameters) {
    const auto* levels = LevelSelectController::Instance();
    if (levels && levels->loopLevels) {
        Put(parameters, "LEVEL_TOTAL_ID", LevelSelectController::TotalLevelID());
    }
}

// The car goes out counted from one. Without a roster the index falls back to 0, so the event
// still carries CAR_ID "1"; only the projects in kNoCarId leave the key out.
void EventManager::AddCarToDict(Parameters& parameters) {
    if (BindingVariants::kNoCarId.HasCurrent()) {
        return;
    }
    auto* roster = NewCarCounterManager::Instance();
    Put(parameters, "CAR_ID", FromOne(roster ? roster->SelectedCarID() : 0));
}

// Three sources by project: Lunaveth adds nothing, Dravello and Ombrix read Car2DParameters, and
// the others read CarParameterManager. The keys stay the same across projects so that reports can
// be compared. A missing parameter object counts as index 0, which is sent as level "1".
void EventManager::AddUpgradesToDict(Parameters& parameters) {
    const bool dravello = MultiProject::IsCurrent(MultiProjectTypeEnum::Dravello);
    const bool ombrix = MultiProject::IsCurrent(MultiProjectTypeEnum::Ombrix);
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        return;
    }
    if (dravello || ombrix) {
        const auto* car = Car2DParameters::Instance();
        Put(parameters, "ENGINE_UPGRADE_LEVEL", FromOne(car ? car->engineUpgradeIndex() : 0));
        // Ombrix shares the 2D parameters but sends no boost level.
        if (dravello) {
            Put(parameters, "BOOST_UPGRADE_LEVEL", FromOne(car ? car->boostUpgradeIndex() : 0));
        }
        Put(parameters, "BONUS_UPGRADE_LEVEL", FromOne(car ? car->offlineEarningUpgradeIndex() : 0));
        return;
    }
    const auto* car = CarParameterManager::Instance();
    Put(parameters, "ENGINE_UPGRADE_LEVEL", FromOne(car ? car->engineUpgradeIndex() : 0));
    // In these projects the tires upgrade is what goes out under the boost key.
    Put(parameters, "BOOST_UPGRADE_LEVEL", FromOne(car ? car->tiresUpgradeIndex() : 0));
    Put(parameters, "BONUS_UPGRADE_LEVEL", FromOne(car ? car->offlineEarningUpgradeIndex() : 0));
}

void EventManager::AddStarsToDict(Parameters& parameters, EventType type) {
    if (!MultiProject::IsCurrent(MultiProjectTypeEnum::Dravello)) {
        return;
    }
    auto* levels = LevelSelectController::Instance();
    // A newly unlocked level is reported with no stars, whatever the selected level has earned.
    // The count is also 0 when there is no level selection to ask.
    const int stars = type == Type::UNLOCKED_NEW_LEVEL || !levels ? 0 : levels->GetReachedStars();
    Put(parameters, "LEVEL_STARS_REACHED", stars);
}

int EventManager::CurrentLevelNumber(EventType type) {
    const int index = BindingVariants::kDelivery.HasCurrent() ? TrainGameManager::currentLevelIndex()
                                                              : LevelSelectController::CurrentSelectedLevelIndex();
    // The extra one makes an unlock name the level that opens, not the one just played: with index
    // 4, LEVEL_END is numbered 5 and UNLOCKED_NEW_LEVEL is numbered 6.
    return index + 1 + (type == Type::UNLOCKED_NEW_LEVEL ? 1 : 0);
}

// Puts the level number into the event name, so LEVEL_START at index 4 goes out as
// "LEVEL_START_5". Lunaveth sends the bare name with GAMES_PLAYED and returns, so it reaches
// neither the milestones nor the attribution step below.
void EventManager::LogGameplayEvent(EventType type) {
    if (!Ready()) {
        return;
    }
    Record(sentGameplayEvents, type);
    const std::string name = EventName(type);
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        Parameters parameters;
        AddGamesPlayed(parameters);
        SendEvent(name, parameters);
        return;
    }
    const int levelNumber = CurrentLevelNumber(type);
    Parameters parameters;
    AddCarToDict(parameters);
    AddUpgradesToDict(parameters);
    AddStarsToDict(parameters, type);
    // A revive goes out twice, first as "REVIVE" and then with the level number like the rest.
    // What is added here stays in the list, so the numbered event carries it too.
    if (type == Type::REVIVE) {
        AddGamesPlayed(parameters);
        AddLevelIDToDict(parameters);
        SendEvent(name, parameters);
    }
    SendEvent(name + "_" + std::to_string(levelNumber), parameters);

    // Milestones belong to the first pass through the levels: indices 0 to 2 while the loop count
    // is still 0. Without a result screen the progress is 0, which reaches none of the thresholds.
    if (type == Type::LEVEL_END && LevelSelectController::CurrentSelectedLevelIndex() < kMilestoneLevels &&
        LevelSelectController::TotalLoopCount() == 0) {
        auto* result = ResultScreenManager::Instance();
        LogLevelProgressMilestones(LevelSelectController::CurrentSelectedLevelIndex(),
                                   result ? result->Progress01() : 0.0f);
    }
    if (type == Type::UNLOCKED_NEW_LEVEL) {
        SendAttributionForUnlockedLevel(levelNumber);
    }
}

// Sends up to two attribution events for one unlock, each behind its own trigger list. Both lists
// are matched against the zero-based selected index, while the names and parameters count from
// one: with index 4 and level number 6 the trigger is 4, the first event is "UNLOCKED_LEVEL_6" and
// the second carries LEVEL_ID "5".
void EventManager::SendAttributionForUnlockedLevel(int levelNumber) {
    const int index = LevelSelectController::CurrentSelectedLevelIndex();
    if (CanUseAppsFlyerEventForValue(Type::UNLOCKED_NEW_LEVEL, index)) {
        TextParameters parameters = {{"GAMES_PLAYED", std::to_string(GameManager::AttemptsCounter())},
                                     {"VIDEO_COUNT", std::to_string(VideoSuccessCount())}};
        SendAppsFlyerEvent("UNLOCKED_LEVEL_" + std::to_string(levelNumber), parameters);
    }
    if (CanUseAppsFlyerEventForValue(Type::LEVEL_COMPLETED, index)) {
        // The type's name in lower case: "level_completed".
        SendAppsFlyerEvent(Lower(EventName(Type::LEVEL_COMPLETED)), {{"LEVEL_ID", std::to_string(index + 1)}});
    }
}

void EventManager::LogEventUpgrade(EventType eventType, int upgradeLevel) {
    if (!Ready()) {
        return;
    }
    // The upgrade level is recorded and sent exactly as the caller gives it, with no shift to
    // counting from one.
    Record(sentUpgrades, eventType, upgradeLevel);
    Parameters parameters;
    Put(parameters, "UPGRADE_LEVEL", upgradeLevel);
    SendEvent(EventName(eventType), parameters);
}

void EventManager::LogGetCoinsEvent(EventType type, int rewardValue, int multiplier) {
    if (!Ready()) {
        return;
    }
    Record(sentGetCoins, type, rewardValue, multiplier);
    Parameters parameters;
    AddLevelIDToDict(parameters);
    Put(parameters, "REWARD_VALUE", rewardValue);
    Put(parameters, "MULTIPLIER", multiplier);
    AddUpgradesToDict(parameters);
    SendEvent(EventName(type), parameters);
}

// The car id goes out as given, unlike in AddCarToDict, which adds one to the roster's index. The
// level comes from the current selection.
void EventManager::LogCarForVideoEvent(EventType type, int carID) {
    if (!Ready()) {
        return;
    }
    Record(sentCarForVideo, type, carID);
    Parameters parameters;
    Put(parameters, "LEVEL_ID", LevelSelectController::CurrentSelectedLevelIndex() + 1);
    AddLevelAndLoop(parameters);
    Put(parameters, "CAR_ID", carID);
    SendEvent(EventName(type), parameters);
}

// For callers that know the level and a car name instead of an id. The level is zero-based: 3 is
// recorded as 3 and sent as LEVEL_ID "4".
void EventManager::LogCarForVideoEvent(EventType type, int level, const std::string& carName) {
    if (!Ready()) {
        return;
    }
    Record(sentCarForVideo, type, level);
    Parameters parameters;
    Put(parameters, "LEVEL_ID", level + 1);
    Put(parameters, "CAR_ID", Value::Text(carName));
    SendEvent(EventName(type), parameters);
}

void EventManager::LogTryLevelForVideoEvent(int tryLevelID) {
    if (!Ready()) {
        return;
    }
    Record(sentTryLevelForVideo, tryLevelID);
    Parameters parameters;
    Put(parameters, "LEVEL_ID", LevelSelectController::CurrentSelectedLevelIndex() + 1);
    AddLevelAndLoop(parameters);
    Put(parameters, "TRY_LEVEL_ID", tryLevelID);
    SendEvent(EventName(Type::TRY_LEVEL_FOR_VIDEO), parameters);
}

// The unlocked level travels under the same TRY_LEVEL_ID key as a tried one, so the event name
// tells the two apart. This call has no record of its own and shows up in sentEvents.
void EventManager::LogUnlockLevelForVideoEvent(int levelID) {
    if (!Ready()) {
        return;
    }
    Parameters parameters;
    Put(parameters, "LEVEL_ID", LevelSelectController::CurrentSelectedLevelIndex() + 1);
    AddLevelAndLoop(parameters);
    Put(parameters, "TRY_LEVEL_ID", levelID);
    SendEvent(EventName(Type::UNLOCK_LEVEL_FOR_VIDEO), parameters);
}

void EventManager::LogInterstitialAdEvent(EventType type) {
    if (!Ready()) {
        return;
    }
    Parameters parameters;
    AddGamesPlayed(parameters);
    SendEvent(EventName(type), parameters);
}

void EventManager::LogVideoAdEvent(EventType type, QSPluginsBinding::BonusType bonus) {
    if (!Ready()) {
        return;
    }
    // Counting comes first so that the event includes the video it reports: a success after four
    // stored ones is sent with VIDEO_COUNT 5. Other video events leave the count alone and send it
    // as it stands.
    IncreaseVideoCount(type);
    const std::string bonusName = QSPluginsBinding::BonusName(bonus);
    Parameters parameters;
    Put(parameters, "TYPE", Value::Text(bonusName));
    AddGamesPlayed(parameters);
    Put(parameters, "VIDEO_COUNT", Value::Integer(VideoSuccessCount()));
    SendEvent(EventName(type), parameters);
    // The new count is the trigger value. If the trigger list is "1;5;10", the fifth video sends
    // "REWARDED_VIDEO_5" and the sixth sends nothing here.
    if (type == Type::VIDEO_AD_SUCCESS && CanUseAppsFlyerEventForValue(type, VideoSuccessCount())) {
        SendAppsFlyerEvent("REWARDED_VIDEO_" + std::to_string(VideoSuccessCount()),
                           {{"GAMES_PLAYED", std::to_string(GameManager::AttemptsCounter())}, {"TYPE", bonusName}});
    }
}

// The name is built from the caller's text, so "share" becomes "SHARE_BUTTON_DOWN". It does not
// pass through EventType.
void EventManager::LogSocialButtonEvent(const std::string& socialTypeName) {
    if (!Ready()) {
        return;
    }
    Parameters parameters;
    AddGamesPlayed(parameters);
    SendEvent(Upper(socialTypeName) + "_BUTTON_DOWN", parameters);
}

void EventManager::LogButtonEvent(EventType type) {
    if (!Ready()) {
        return;
    }
    Record(sentButtonEvents, type);
    Parameters parameters;
    AddGamesPlayed(parameters);
    AddLevelIDToDict(parameters);
    AddCarToDict(parameters);
    AddUpgradesToDict(parameters);
    SendEvent(EventName(type), parameters);
}

void EventManager::LogVideoBoxCollected(int count) {
    if (!Ready()) {
        return;
    }
    Parameters parameters;
    Put(parameters, "VIDEO_BOX_COLLECTED", Value::Integer(count));
    AddGamesPlayed(parameters);
    AddLevelIDToDict(parameters);
    AddUpgradesToDict(parameters);
    SendEvent(EventName(Type::VIDEO_BOX_COLLECTED), parameters);
}

void EventManager::LogGameplayLoop() {
    const auto* levels = LevelSelectController::Instance();
    const int loop = LevelSelectController::TotalLoopCount();
    // Reports only looping level lists, and only up to kMaxLoggedLoop: loop 2 sends
    // "GAMEPLAY_LOOP_2", loop 3 sends nothing. The counter below therefore counts reported loops,
    // not played ones.
    if (!Ready() || !levels || !levels->loopLevels || loop > kMaxLoggedLoop) {
        return;
    }
    ++sentGameplayLoops;
    Parameters parameters;
    AddGamesPlayed(parameters);
    Put(parameters, "LEVEL_TOTAL_ID", LevelSelectController::TotalLevelID());
    SendEvent(Engine::Format("{0}_{1}", EventName(Type::GAMEPLAY_LOOP), loop), parameters);
}

void EventManager::LogCustomEvent(const std::string& name) {
    if (!Ready()) {
        return;
    }
    Record(sentCustomEvents, name);
    SendEvent(name);
}

void EventManager::LogCustomAppsflyerEvent(const std::string& name) {
    LogCustomAppsflyerEvent(name, {{"GAMES_PLAYED", std::to_string(GameManager::AttemptsCounter())}});
}

// One remote switch, off by default, governs these events whatever their name. The list of allowed
// types and the trigger counts are not consulted, since a custom name has no EventType.
void EventManager::LogCustomAppsflyerEvent(const std::string& name, const TextParameters& parameters) {
    if (!Ready() || !RemoteValue::GetParameter(Engine::Format(kUseEventKey, "GAMEPLAY_10_TIMES_PER_DAY"), false)) {
        return;
    }
    SendAppsFlyerEvent(name, parameters);
}

void EventManager::SendEvent(const std::string& name) {
    SendEvent(name, {});
}

void EventManager::SendEvent(const std::string& name, const Parameters& parameters) {
    // Recorded before the service is looked up, so the record shows what the game reported even
    // where no service exists.
    Record(sentEvents, name, parameters);
    auto* analytics = Core::GetService<Vantorel::Firebase::IFirebaseService>();
    if (!analytics) {
        return;
    }
    Vantorel::Firebase::AnalyticsParameters values;
    for (const auto& [key, value] : parameters) {
        // The integer flag decides the type the service sees; a numeric text such as "5" stays a
        // text.
        values.emplace_back(key, value.integer ? Vantorel::Firebase::AnalyticsValue(int32_t{value.number})
                                               : Vantorel::Firebase::AnalyticsValue(value.text));
    }
    // A report that cannot be made is dropped: it must never cost the player the moment it reports.
    try {
        // An event without parameters uses the call that takes a name alone.
        parameters.empty() ? analytics->LogEvent(name) : analytics->LogEvent(name, values);
    } catch (const std::exception& error) {
        Engine::Console::Warning("[EventManager] {0} not sent: {1}", name, error.what());
    }
}

void EventManager::SendAppsFlyerEvent(const std::string& name, const TextParameters& parameters) {
    Record(sentAttributionEvents, name, parameters);
    auto* attribution = Core::GetService<Vantorel::Attribution::IAttributionService>();
    if (!attribution) {
        return;
    }
    try {
        attribution->SendEvent(name, parameters);
    } catch (const std::exception& error) {
        Engine::Console::Warning("[EventManager] {0} not sent: {1}", name, error.what());
    }
}

// An event passes when its type is in AppsFlyerCanUseEvents, the "ALL" switch is on and the
// trigger list holds the value. The match is exact and not a minimum, so a value that is skipped
// is not made up for later. The switch is off unless the remote values turn it on.
bool EventManager::CanUseAppsFlyerEventForValue(EventType type, int triggerValue) {
    if (std::ranges::find(AppsFlyerCanUseEvents, type) == AppsFlyerCanUseEvents.end() ||
        !RemoteValue::GetParameter(Engine::Format(kUseEventKey, "ALL"), false)) {
        return false;
    }
    const bool ostrevinLevels =
        type == Type::LEVEL_COMPLETED && MultiProject::IsCurrent(MultiProjectTypeEnum::Ostrevin);
    // Ostrevin reports its first ten completed levels, indices 0 to 9, even when no remote list is
    // given.
    const std::string_view defaults = ostrevinLevels ? "0;1;2;3;4;5;6;7;8;9" : "";
    const auto triggers =
        RemoteValue::GetSplitParametersInt(';', Engine::Format(kTriggerKey, EventName(type)), defaults, defaults);
    return std::ranges::find(triggers, triggerValue) != triggers.end();
}

int EventManager::VideoSuccessCount() {
    // Any negative value means "not loaded yet", so the store is read once per process and later
    // calls use the cached count.
    if (vsc < 0) {
        vsc = Engine::Store::GetInt(VideoCountKey, 0);
    }
    return vsc;
}

void EventManager::IncreaseVideoCount(EventType type) {
    // Loads the count before it is raised. Otherwise a first success would raise the -1 marker to
    // 0 and overwrite the stored total.
    VideoSuccessCount();
    // At INT_MAX the count stays put, since one more would overflow. Each success is stored at
    // once, so a closed app does not lose it.
    if (type == Type::VIDEO_AD_SUCCESS && vsc < INT_MAX) {
        ++vsc;
        Engine::Store::SetInt(VideoCountKey, vsc);
    }
}

// Sends each threshold the progress has reached that was not sent in an earlier run. On level
// index 0, progress 0.65 gives 65 and sends 30 and 60; a later run at 0.95 sends just 90.
void EventManager::LogLevelProgressMilestones(int levelIndex, float progress01) {
    // Both 0.625 and 0.375 land on a half: 62.5 becomes 62, and 37.5 becomes 38.
    const int percent = static_cast<int>(std::nearbyint(progress01 * 100.0f));  // Halves to the even neighbour.
    std::vector<int> thresholds;
    // Quillon uses its own list on the first level as well, so this test has to come before the
    // one on the level index.
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Quillon)) {
        thresholds.assign(kQuillonMilestones.begin(), kQuillonMilestones.end());
    } else if (levelIndex == 0) {
        thresholds.assign(kFirstLevelMilestones.begin(), kFirstLevelMilestones.end());
    } else {
        thresholds.assign(kLaterLevelMilestones.begin(), kLaterLevelMilestones.end());
    }
    for (const int threshold : thresholds) {
        if (threshold <= percent && !LevelProgressMilestoneWasSent(levelIndex, threshold)) {
            SetLevelProgressMilestoneWasSent(levelIndex, threshold);
        }
    }
}

bool EventManager::LevelProgressMilestoneWasSent(int levelIndex, int percent) {
    return Engine::Store::GetInt(MilestoneKey(levelIndex, percent), 0) == 1;
}

void EventManager::SetLevelProgressMilestoneWasSent(int levelIndex, int percent) {
    // The name uses the zero-based index, so the first level at 30 percent is "level_0_30". The
    // mark is stored after the send: a process that ends between the two repeats the milestone
    // instead of losing it.
    SendEvent("level_" + std::to_string(levelIndex) + "_" + std::to_string(percent));
    Engine::Store::SetInt(MilestoneKey(levelIndex, percent), 1);
}

void EventManager::ResetForTesting() {
    // Back to the marker, so the next request reads the store again. The stored video count and
    // milestone marks are not touched, so a test that needs them gone must clear the store itself.
    vsc = -1;
    sentEvents.clear();
    sentAttributionEvents.clear();
    sentUpgrades.clear();
    sentGetCoins.clear();
    sentGameplayEvents.clear();
    sentCustomEvents.clear();
    sentButtonEvents.clear();
    sentCarForVideo.clear();
    sentTryLevelForVideo.clear();
    sentGameplayLoops = 0;
}
