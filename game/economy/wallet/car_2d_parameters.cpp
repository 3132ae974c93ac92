/*
 * Keeps the engine, boost and earnings levels of a 2D car game in the store, sells them, and turns
 * them into the car's values. Prices follow the global level, while the car and the buttons follow
 * the level reached on the current game level; for earnings the two are the same number. A
 * purchase or a video reward passes through RaiseLevel, which saves the new levels, redraws the
 * buttons and then tells listeners. RefreshBoard decides what each button offers, using the video
 * mask it rebuilds first. Board and coin events decide when that redraw happens.
 */
#include "game/economy/wallet/car_2d_parameters.hpp"

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/economy/wallet/upgrade_tracks.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/vibration.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "game/screens/upgrade_button.hpp"

ENGINE_TYPE(Car2DParameters, Engine::Component,
            FIELDS(hideUpgradesButtonsOnEveryNewLevel, priceCurve, parameterBoostPowerCurve, parameterBoostTimeCurve,
                   parameterSpeedCurve, parameterTorqueCurve, parameterFrictionCurve, coinBonusCurve, timeScaleCurve,
                   levelUpAnim, engineUpgradeButton, boostUpgradeButton, earningsUpgradeButton, vehicleAngularLimit,
                   vehicleAngularSpeed));

using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;
using UpgradeTracks::CanAfford;
using UpgradeTracks::StoreInt;

namespace {

// Indexed by Track, so the order must stay engine, boost, earnings; swapping entries would make
// one track read another's saved level.
constexpr std::array<std::string_view, 3> kKeys = {Car2DParameters::engineUpgradeIndexName,
                                                   Car2DParameters::boostUpgradeIndexName,
                                                   Car2DParameters::offlineEarningUpgradeIndexName};

// Appends the current level's id to the key: for boost and id 7 this gives boostUpgradeIndex7,
// next to the global boostUpgradeIndex.
std::string PerLevelKey(std::string_view key) {
    return std::string(key) + std::to_string(LevelSelectController::CurrentPrefsID());
}

}  // namespace

// The search covers calls made before OnCreate has registered the instance. The result can still
// be null when the scene has no such component.
Car2DParameters* Car2DParameters::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<Car2DParameters>(true);
    }
    return instance_.Get();
}

void Car2DParameters::OnCreate() {
    instance_ = this;
    if (engineUpgradeButton) {
        // The three Buy handlers hooked here are inherited from UpgradeBoard, which is a friend
        // and can therefore reach this class's private methods.
        engineUpgradeButton->OnButtonAction.Add(*this, &Car2DParameters::BuyEngine);
    }
    if (boostUpgradeButton) {
        boostUpgradeButton->OnButtonAction.Add(*this, &Car2DParameters::BuyBoost);
    }
    if (earningsUpgradeButton) {
        earningsUpgradeButton->OnButtonAction.Add(*this, &Car2DParameters::BuyOfflineEarnings);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, [this](Board board) { HandleBoardShow(static_cast<int>(board)); });
    }
    CoinsManager::CoinsChangedEvent.Add(*this, &Car2DParameters::HandleCoinsChanged);
    // Remembers that the coin handler is attached, so HandleBoardShow removes it only once.
    coinsHooked_ = true;
}

void Car2DParameters::OnStart() {
    if (auto* boards = BoardManager::Instance()) {
        menuPlayBoard = boards->GetBoard(Board::playMenu);
    }
    if (menuPlayBoard) {
        // Whether a button offers a video depends on what is available, so the board is drawn now
        // and again when its videos are cached.
        menuPlayBoard->AllVideoOnBoardAreCached.Add(*this, &Car2DParameters::RefreshBoard);
    }
    RefreshBoard();
}

void Car2DParameters::OnDestroy() {
    // The event is static and outlives this component. Removal does not look at coinsHooked_,
    // since the handler may or may not have been detached by a run.
    CoinsManager::CoinsChangedEvent.RemoveAllOf(*this);
    for (const auto& button : {engineUpgradeButton, boostUpgradeButton, earningsUpgradeButton}) {
        if (button) {
            button->OnButtonAction.RemoveAllOf(*this);
        }
    }
    if (menuPlayBoard) {
        menuPlayBoard->AllVideoOnBoardAreCached.RemoveAllOf(*this);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
}

// Levels

int Car2DParameters::GlobalLevel(Track track) const {
    return Engine::Store::GetInt(std::string(kKeys[track]), 0);
}
// Earnings have no per-level count, so their global level is returned. After 3 engine upgrades on
// each of two levels, the engine's global level is 6 and its per-level one is 3.
int Car2DParameters::PerLevel(Track track) const {
    return track == kOffline ? GlobalLevel(track) : Engine::Store::GetInt(PerLevelKey(kKeys[track]), 0);
}
int Car2DParameters::ShownLevel(Track track) const {
    return PerLevel(track);
}
// Writes both counts of a track; for earnings the perLevel argument is ignored.
void Car2DParameters::SetLevels(Track track, int global, int perLevel) {
    StoreInt(std::string(kKeys[track]), global);
    if (track != kOffline) {
        StoreInt(PerLevelKey(kKeys[track]), perLevel);
    }
}

int Car2DParameters::engineUpgradeIndex() const {
    return GlobalLevel(kEngine);
}
int Car2DParameters::boostUpgradeIndex() const {
    return GlobalLevel(kBoost);
}
int Car2DParameters::offlineEarningUpgradeIndex() const {
    return GlobalLevel(kOffline);
}
int Car2DParameters::engineUpgradeIndexPerLevel() const {
    return PerLevel(kEngine);
}
int Car2DParameters::boostUpgradeIndexPerLevel() const {
    return PerLevel(kBoost);
}
// Engine and boost are looked up for the current level only, but a single earnings upgrade makes
// this true on every level.
bool Car2DParameters::AnyUpgradesWasClicked() const {
    return PerLevel(kEngine) > 0 || PerLevel(kBoost) > 0 || GlobalLevel(kOffline) > 0;
}

// Physical values

int Car2DParameters::CurrentLevel(int upgradeLevel, bool useEngine) const {
    if (upgradeLevel >= 0) {
        return upgradeLevel;
    }
    auto* levels = LevelSelectController::Instance();
    const int head = levels ? (useEngine ? levels->PredefinedEngineLevel() : levels->PredefinedBoostLevel()) : 0;
    return Engine::Math::AddSaturated(PerLevel(useEngine ? kEngine : kBoost), head);
}

// The remote value is a percentage looked up for the current level: 150 gives 1.5, and the default
// of 100 gives 1, which leaves the curves as authored.
float Car2DParameters::RemoteMultiplier() const {
    const auto key = Engine::Format(MULTIPLIER_LEVEL_FORMAT, LevelSelectController::CurrentLevelIndex());
    return static_cast<float>(Utils::RemoteValue::GetParameter(key, 100)) / 100.0f;
}

// Takes the level before any remote scaling. Without a level controller the factor is 1.
float Car2DParameters::LevelMultiplier(int level) const {
    auto* levels = LevelSelectController::Instance();
    return levels ? levels->UpgradeMultiplierPerLevel(level) : 1.0f;
}

// Boost power and time read their curves at the plain level; the remote multiplier does not touch
// them.
float Car2DParameters::GetBoostPower(int upgradeLevel, bool useEngine) const {
    const int level = CurrentLevel(upgradeLevel, useEngine);
    return parameterBoostPowerCurve.Evaluate(static_cast<float>(level)) * LevelMultiplier(level);
}
float Car2DParameters::GetBoostTime(int upgradeLevel, bool useEngine) const {
    const int level = CurrentLevel(upgradeLevel, useEngine);
    return parameterBoostTimeCurve.Evaluate(static_cast<float>(level)) * LevelMultiplier(level);
}
// The two multipliers act at different places: the remote one moves the point at which the curve
// is read, the level one scales the result. At level 4 with a remote value of 150 the curve is
// read at 6, and a level multiplier of 1.2 then raises that reading by a fifth. Torque, friction
// and the start time scale work the same way.
float Car2DParameters::GetSpeed(int upgradeLevel, bool useEngine) const {
    const int level = CurrentLevel(upgradeLevel, useEngine);
    return parameterSpeedCurve.Evaluate(RemoteMultiplier() * static_cast<float>(level)) * LevelMultiplier(level);
}
float Car2DParameters::GetTorque(int upgradeLevel, bool useEngine) const {
    const int level = CurrentLevel(upgradeLevel, useEngine);
    return parameterTorqueCurve.Evaluate(RemoteMultiplier() * static_cast<float>(level)) * LevelMultiplier(level);
}
float Car2DParameters::GetFriction(int upgradeLevel, bool useEngine) const {
    const int level = CurrentLevel(upgradeLevel, useEngine);
    return parameterFrictionCurve.Evaluate(RemoteMultiplier() * static_cast<float>(level)) * LevelMultiplier(level);
}
float Car2DParameters::GetStartTimeScale(int upgradeLevel) const {
    // The time scale always follows the engine track, as it has no useEngine choice.
    const int level = CurrentLevel(upgradeLevel, true);
    return timeScaleCurve.Evaluate(RemoteMultiplier() * static_cast<float>(level)) * LevelMultiplier(level);
}
// Uses the global earnings level and neither of the two multipliers, so the bonus is the same on
// every game level.
float Car2DParameters::GetCurrentCoinMultiplier(int upgradeLevel) const {
    const int level = upgradeLevel < 0 ? GlobalLevel(kOffline) : upgradeLevel;
    return coinBonusCurve.Evaluate(static_cast<float>(level));
}

// Prices

int Car2DParameters::GetPrice(int upgradeLevel) const {
    return Engine::Math::RoundToInt(priceCurve.Evaluate(static_cast<float>(upgradeLevel)));
}

// Buying and raising

UpgradeButton* Car2DParameters::Button(Track track) const {
    const auto& button = track == kEngine  ? engineUpgradeButton
                         : track == kBoost ? boostUpgradeButton
                                           : earningsUpgradeButton;
    return button.Get();
}

// Stops at the cap of the shown level. For engine and boost that is the per-level count, so a
// maxed track can be bought again on another game level, at the price of its higher global level.
void Car2DParameters::Buy(Track track) {
    auto* button = Button(track);
    if (!button || ShownLevel(track) >= MaxUpgradesLevels) {
        return;
    }
    if (!UpgradeTracks::AcceptTap(*button, track, false)) {
        return;
    }
    EconomySounds::Play(Clip::buttonDown);
    // The price is taken from the button, and before RaiseLevel, which refreshes the board with
    // the price of the next level.
    CoinsManager::Instance()->SpendCoins(button->price);
    RaiseLevel(track);
    UpgradeTracks::LogBoughtForCoins(track, Engine::Math::AddSaturated(GlobalLevel(track), 1));
}

// Raises a track by one level without charging anything; payment or the video is the caller's
// concern. The levels are saved first, because the redraw and the event at the end both read them
// back from the store.
void Car2DParameters::RaiseLevel(Track track) {
    // Every step saturates: a spoilt level at the top of the int range stays there or at the cap.
    const int global = Engine::Math::AddSaturated(GlobalLevel(track), 1);
    if (track == kOffline) {
        SetLevels(track, std::clamp(global, 0, MaxUpgradesLevels), 0);
    } else {
        // Only the per-level count is capped. The global one keeps growing over all game levels,
        // since it sets the price.
        SetLevels(track, global, std::clamp(Engine::Math::AddSaturated(PerLevel(track), 1), 0, MaxUpgradesLevels));
    }
    RefreshBoard();
    if (auto* button = Button(track); button && levelUpAnim) {
        levelUpAnim->Show(button->notificationPos);
    }
    Vibration::PlayMediumVibe(false);
    EconomySounds::Play(Clip::upgrade);
    UpgradeEvent(track).Raise(GlobalLevel(track));
}

void Car2DParameters::AddVideoReward(Track track) {
    RaiseLevel(track);
    UpgradeTracks::LogEarnedByVideo(track, Engine::Math::AddSaturated(GlobalLevel(track), 1));
}

void Car2DParameters::ChangeEngineUpgradeButtonVal(bool) {
    RaiseLevel(kEngine);
}
void Car2DParameters::ChangeBoostUpgradeButtonVal(bool) {
    RaiseLevel(kBoost);
}
void Car2DParameters::ChangeOfflineUpgradeButtonVal(bool) {
    RaiseLevel(kOffline);
}

// The board

void Car2DParameters::RefreshBoard() {
    for (const auto track : {kEngine, kBoost, kOffline}) {
        if (auto* button = Button(track)) {
            button->SetLevel(ShownLevel(track), false);
        }
    }
    RebuildVideoMask();
    for (const auto track : {kEngine, kBoost, kOffline}) {
        auto* button = Button(track);
        if (!button) {
            continue;
        }
        const int price = GetPrice(GlobalLevel(track));
        const bool affordable = CanAfford(price);
        // A video is offered only for what the player cannot pay. At a price of 500, a player with
        // 300 coins sees the video button if this track holds the offer and a grey coin button if
        // not; with 600 coins the coin button is active.
        if (!affordable && videoAdMask_[track]) {
            button->SetState(UpgradeButton::State::forVideo);
            button->SetGray(false, false);
        } else {
            button->SetState(UpgradeButton::State::forCoins);
            button->SetGray(!affordable, false);
        }
        button->SetPrice(price);
    }
}

void Car2DParameters::RebuildVideoMask() {
    // Cleared before the readiness check, so no video offer from an earlier refresh survives while
    // the plugins are not ready.
    videoAdMask_ = {};
    if (!QSPluginsBinding::IsReady) {
        return;
    }
    std::vector<int> marked;
    for (const auto track : {kEngine, kBoost, kOffline}) {
        // Uses the same price as RefreshBoard, so a marked track is one whose button cannot be
        // paid with coins.
        if (!CanAfford(GetPrice(GlobalLevel(track))) && UpgradeTracks::IsVideoAvailable(track)) {
            videoAdMask_[track] = true;
            marked.push_back(track);
        }
    }
    if (marked.size() >= 2 && !Utils::RemoteValue::GetParameter(FORCE_UPGRADE_FOR_VIDEO, false)) {
        // One offer at a time: the player sees a single video button.
        const int kept = marked[Engine::Random::Range(0, static_cast<int>(marked.size()))];
        videoAdMask_ = {};
        videoAdMask_[kept] = true;
    }
}

// Decides what showing a board means for the upgrades. The play menu either hides its controls, on
// a first run or an untouched level, or refreshes the buttons; a gameplay board detaches the coin
// handler, so coins earned in a run do not redraw the menu.
void Car2DParameters::HandleBoardShow(int shown) {
    const auto board = static_cast<Board>(shown);
    if (board == Board::playMenu) {
        auto* boards = BoardManager::Instance();
        // With a tutorial in the scene the first finished attempt still counts as the first run,
        // so the controls stay hidden until two attempts have ended.
        const bool firstRun = GameTutorial::IsTutorialOnScene ? GameManager::AttemptsEndCounter() < 2
                                                              : GameManager::AttemptsCounter() == 0;
        const bool newLevel = hideUpgradesButtonsOnEveryNewLevel && GameManager::AttemptsPerLevel() == 0;
        if (firstRun || newLevel) {
            if (boards && boards->CurrentBoardIs(Board::playMenu)) {
                boards->HideControlls();
            }
        } else {
            // Still holds the board shown before this one, because lastBoard is updated at the
            // very end. Coming back from rateMe, for example, leaves the buttons and the video
            // offer as they were.
            const auto last = static_cast<Board>(lastBoard);
            if (std::find(ignoreUpdateBoardList.begin(), ignoreUpdateBoardList.end(), last) ==
                ignoreUpdateBoardList.end()) {
                RefreshBoard();
            }
        }
    } else if ((board == Board::gamePlay || board == Board::gamePlayLO) && coinsHooked_) {
        CoinsManager::CoinsChangedEvent.Remove(*this, &Car2DParameters::HandleCoinsChanged);
        coinsHooked_ = false;
    }
    lastBoard = shown;
}

// Reacts only to a gain, and only on the play menu. Spending needs no redraw from here, since
// RaiseLevel refreshes the board after a purchase.
void Car2DParameters::HandleCoinsChanged(uint32_t oldValue, uint32_t newValue) {
    for (const auto& button : {engineUpgradeButton, earningsUpgradeButton}) {
        // A redraw now would set the button's level and state in the middle of its upgrade
        // animation.
        if (button && button->IsUpgradeAnimationCor()) {
            return;
        }
    }
    const auto* boards = BoardManager::Instance();
    if (newValue > oldValue && boards && boards->CurrentBoardIs(Board::playMenu)) {
        RefreshBoard();
    }
}
