/*
 * Keeps the engine, boost and offline earnings levels in the settings store, prices the next
 * level, sells it for coins or grants it for a video, and redraws the upgrade buttons of the play
 * menu. A tap runs through Buy into ChangeLevel, which writes the store, recomputes the vehicle's
 * parameters, refreshes the board and raises the track's event, in that order. UpdateBoard does
 * the redrawing: labels, track buttons, video offer, and button states last, since these read the
 * offer mask and the highest levels that the earlier steps wrote. SetUp runs once, from OnCreate
 * or an earlier Instance call, and OnStart then sets the variant flags and draws the board for the
 * first time.
 */
#include "game/economy/wallet/car_parameter_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/economy/wallet/upgrade_tracks.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/extreme_mode_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/line_creator.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/hit_point_anim.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/upgrade_button.hpp"

ENGINE_TYPE(CarParameterManager::CarParameters, Engine::NoBase,
            FIELDS(frictionSlip, frictionValue, torque, accelerationBoost, flyingBoost, flyingBoostTime, jumpBoost,
                   coinsMultiplier, offlineEarning, startTimeScale, speedAcceleratioForce, maxUpVelocity, speedLimit));
ENGINE_TYPE(CarParameterManager, Engine::Component,
            FIELDS(priceCurve, priceCurveLinear, priceCurveLinearFactor, priceCurveMultiplierFactor,
                   priceCurveValueToAdd, hideUpgradesButtonsOnEveryNewLevel,
                   showPlayMenuWithOnlyUpgradeButtonsAtAttemptsEnd, overrideUpgradesOnFirstLevel, engineVal, tiresVal,
                   offlineEarningVal, engineUpgradeButton, tiresUpgradeButton, offlineEarningsUpgradeButton,
                   levelUpAnim, downgradeFromLevelIndex, useUpgradesPerLevel, dontResetUpgradeLabel, minParameters,
                   maxParameters, max200Parameters, currentParameters, timeScaleCurve, parameterFlyingForceCurve,
                   parameterMaxUpVelocityCurve, parameterSpeedAccelerationCurve, parameterCoinsMultiplierCurve,
                   speedLimitCurve, fakeParametersFrom0To100Curve, useFakeParametersFrom0To100Curve,
                   useAvgParametersFrom0To100Curve, engineUpgradeSteps, tiresUpgradeSteps,
                   offlineEarningsUpgradeSteps));

using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;
using UpgradeTracks::CanAfford;
using UpgradeTracks::StoreInt;

namespace {

/// Games whose play menu hides the upgrades on a level not yet tried.
inline constexpr MultiProject::VariantSet kHideUpgradesOnNewLevelVariants{
    MultiProjectTypeEnum::Corvanth, MultiProjectTypeEnum::Talvessa, MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,  MultiProjectTypeEnum::Istrand,
    MultiProjectTypeEnum::Olvenna,  MultiProjectTypeEnum::Hestrel,  MultiProjectTypeEnum::Bralvin,
    MultiProjectTypeEnum::Amberlo,  MultiProjectTypeEnum::Gravold,  MultiProjectTypeEnum::Marrowin,
    MultiProjectTypeEnum::Quarlin};
/// Games that hide the upgrades on a new level without opening the pre-run board.
inline constexpr MultiProject::VariantSet kNoPreRunOnNewLevelVariants{MultiProjectTypeEnum::Pemvaro,
                                                                      MultiProjectTypeEnum::Istrand};
/// Games whose level-up sounds differ per track.
inline constexpr MultiProject::VariantSet kTicketLevelUpVariants{
    MultiProjectTypeEnum::Zephon, MultiProjectTypeEnum::Pemvaro, MultiProjectTypeEnum::Olvenna,
    MultiProjectTypeEnum::Hestrel, MultiProjectTypeEnum::Gravold};

constexpr float kMinPrice = 10;  ///< Coins; no level is cheaper.

bool IsVariant(MultiProjectTypeEnum type) {
    return MultiProject::IsCurrent(type);
}

// The mode is asked on each call, so a switch of mode takes effect at the next read or write and
// the two sets of levels never mix: "maxUnlockedEngineUpgradeIndex" in the normal mode is
// "maxUnlockedEngineUpgradeIndexE" in the extreme one.
std::string Extreme(std::string_view normal, std::string_view extreme) {
    return std::string(ExtremeModeController::IsExtreme() ? extreme : normal);
}

struct TrackKeys {
    std::string_view normal;
    std::string_view extreme;
    std::string_view maxNormal;
    std::string_view maxExtreme;
};
// Indexed by the track's value, so the rows must stay in the order engine, boost, offline. The
// boost track is stored under the tires names. The highest level is asked for on the engine and
// boost tracks only; callers that handle all three test for kOffline first.
constexpr std::array<TrackKeys, 3> kTrackKeys = {{
    {CarParameterManager::engineUpgradeIndexName, CarParameterManager::engineUpgradeIndexNameExtreme,
     "maxUnlockedEngineUpgradeIndex", "maxUnlockedEngineUpgradeIndexE"},
    {CarParameterManager::tiresUpgradeIndexName, CarParameterManager::tiresUpgradeIndexNameExtreme,
     "maxUnlockedBoostUpgradeIndex", "maxUnlockedBoostUpgradeIndexE"},
    {CarParameterManager::offlineEarningUpgradeIndexName, CarParameterManager::offlineEarningUpgradeIndexNameExtreme,
     "", ""},
}};

}  // namespace

// Set-up and hooks

CarParameterManager* CarParameterManager::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<CarParameterManager>(true);
    }
    auto* manager = instance_.Get();
    // Other code can ask for the manager before its OnCreate has run. Setting it up here gives
    // that caller repaired levels and hooked buttons, and OnCreate then finds awaked_ set and does
    // not add the handlers a second time.
    if (manager && !manager->awaked_) {
        manager->SetUp();
    }
    return manager;
}

void CarParameterManager::OnCreate() {
    // The first manager keeps the slot; a later one does not replace it but still sets itself up.
    if (!instance_) {
        instance_ = this;
    }
    if (!awaked_) {
        SetUp();
    }
}

void CarParameterManager::SetUp() {
    // Raised before the work, so that an Instance() call made from anything below returns the
    // manager instead of starting the set-up again.
    awaked_ = true;
    // The list only switches the flag on; other games keep the value they were authored with.
    if (kHideUpgradesOnNewLevelVariants.HasCurrent()) {
        hideUpgradesButtonsOnEveryNewLevel = true;
    }
    // Until the remote values arrive, prices are worked out with the factors the fields already
    // hold.
    if (QSPluginsBinding::IsReady) {
        ReadRemotePriceFactors();
    } else {
        QSPluginsBinding::InitializationEvent.Add(*this, &CarParameterManager::HandleRemoteReady);
    }
    // The line runs from the curve's price at level 0 to twenty times its price at level 10,
    // reached at level 200. With curve prices of 50 and 200 it climbs from 50 to 4000, which is
    // 19.75 coins a level and 2025 at level 100.
    if (priceCurveLinear.Length() == 0) {
        priceCurveLinear = Engine::Curve::Linear(0, priceCurve.Evaluate(0), 200, 20 * priceCurve.Evaluate(10));
    }
    // A level held that is negative or no number at all comes back as the highest level reached: below that, the
    // button takes no purchase and waits for arrows that it only shows from level 49 on. A highest level that was
    // never stored, or that no track can reach, starts again from the level held, for the same reason.
    // The uncapped variant sets its flag only at start, after this: its cap is taken from the variant here.
    const int cap =
        IsVariant(MultiProjectTypeEnum::Quillon) ? std::numeric_limits<int>::max() : MaxEngineUpgradesLevels();
    for (const auto track : {kEngine, kBoost}) {
        const auto heldKey = Extreme(kTrackKeys[track].normal, kTrackKeys[track].extreme);
        // The default of -1 makes a value that cannot be read as a number look negative too.
        // HasKey leaves out a level that was never stored, which needs no repair because it reads
        // as 0.
        if (Engine::Store::HasKey(heldKey) && Engine::Store::GetInt(heldKey, -1) < 0) {
            const int highest = MaxUnlocked(track);
            SetGlobalLevel(track, highest >= 0 && highest <= cap ? highest : 0);
        }
        // Read after the level held has been repaired, because that level may be copied here. A
        // held level of -3 with no highest level stored first becomes 0, and the highest level
        // then becomes 0 as well.
        const int highest = MaxUnlocked(track);
        if (highest < 0 || highest > cap) {
            SetMaxUnlocked(track, GlobalLevel(track));
        }
    }
    if (engineUpgradeButton) {
        engineUpgradeButton->OnButtonAction.Add(*this, &CarParameterManager::BuyEngine);
    }
    if (tiresUpgradeButton) {
        tiresUpgradeButton->OnButtonAction.Add(*this, &CarParameterManager::BuyBoost);
    }
    if (offlineEarningsUpgradeButton) {
        offlineEarningsUpgradeButton->OnButtonAction.Add(*this, &CarParameterManager::BuyOfflineEarnings);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, [this](Board board) { HandleBoardShow(static_cast<int>(board)); });
        boards->OnBoardHide.Add(*this, [this](Board board) { HandleBoardHide(static_cast<int>(board)); });
    }
    CoinsManager::CoinsChangedEvent.Add(*this, &CarParameterManager::HandleCoinsChanged);
    // Remembers the subscription, so that HandleBoardShow drops it once and not on each later run.
    coinsHooked_ = true;
}

void CarParameterManager::ReadRemotePriceFactors() {
    // Percentages become factors: 25 gives 0.25. The defaults of 0, 100 and 0 leave the price
    // curve as it is, apart from the minimum price.
    priceCurveLinearFactor = Utils::RemoteValue::GetParameter(PRICE_CURVE_LINEAR_FACTOR_PERCENTAGES, 0) * 0.01f;
    priceCurveMultiplierFactor =
        Utils::RemoteValue::GetParameter(PRICE_CURVE_MULTIPLIER_FACTOR_PERCENTAGES, 100) * 0.01f;
    priceCurveValueToAdd = static_cast<float>(Utils::RemoteValue::GetParameter(PRICE_CURVE_VALUE_TO_ADD, 0));
}

void CarParameterManager::HandleRemoteReady() {
    // The factors are read once, so the handler takes itself off the event.
    QSPluginsBinding::InitializationEvent.Remove(*this, &CarParameterManager::HandleRemoteReady);
    ReadRemotePriceFactors();
}

void CarParameterManager::OnStart() {
    // These flags decide which level the buttons and labels show, so they must be set before the
    // first UpdateBoard below.
    if (IsVariant(MultiProjectTypeEnum::Virelle)) {
        useUpgradesPerLevel = true;
    }
    if (IsVariant(MultiProjectTypeEnum::Quillon)) {
        useUpgradesPerLevel = true;
        dontResetUpgradeLabel = true;
    }
    if (auto* boards = BoardManager::Instance()) {
        // Both boards are kept as members so that OnDestroy can take the handlers off the same
        // boards.
        menuPlayBoard_ = boards->GetBoard(Board::playMenu);
        menuPlayBoardLiveOps_ = boards->GetBoard(Board::liveOps_playMenu);
    }
    for (const auto& board : {menuPlayBoard_, menuPlayBoardLiveOps_}) {
        if (board) {
            board->AllVideoOnBoardAreCached.Add(*this, &CarParameterManager::HandleVideosCached);
        }
    }
    // The first refresh draws the buttons without level-up effects, uses up the first-draw flag
    // and rolls the first video offer.
    UpdateBoard(-1);
    UpdateCurrentCarParameters();
    LevelSelectController::LevelLoadedEvent.Add(*this, &CarParameterManager::HandleLevelLoaded);
}

// The static events and the board manager can outlive this object, so each handler added in SetUp
// or OnStart has to go here. RemoveAllOf also covers handlers that may have gone already, such as
// the coins handler, which is dropped when a run begins.
void CarParameterManager::OnDestroy() {
    QSPluginsBinding::InitializationEvent.RemoveAllOf(*this);
    CoinsManager::CoinsChangedEvent.RemoveAllOf(*this);
    LevelSelectController::LevelLoadedEvent.RemoveAllOf(*this);
    for (const auto& button : {engineUpgradeButton, tiresUpgradeButton, offlineEarningsUpgradeButton}) {
        if (button) {
            button->OnButtonAction.RemoveAllOf(*this);
        }
    }
    for (const auto& board : {menuPlayBoard_, menuPlayBoardLiveOps_}) {
        if (board) {
            board->AllVideoOnBoardAreCached.RemoveAllOf(*this);
        }
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
}

void CarParameterManager::HandleVideosCached() {
    // Videos that have just been cached can make an offer possible, so the board is refreshed with
    // a new roll.
    UpdateBoard(-1);
}

void CarParameterManager::HandleLevelLoaded(const std::string&, bool, const std::vector<Engine::SceneObject*>&) {
    // Where levels are counted per game level, loading another one changes which counts apply to
    // the vehicle.
    UpdateCurrentCarParameters();
}

// Levels

int CarParameterManager::GlobalLevel(Track track) const {
    return Engine::Store::GetInt(Extreme(kTrackKeys[track].normal, kTrackKeys[track].extreme), 0);
}
void CarParameterManager::SetGlobalLevel(Track track, int level) {
    StoreInt(Extreme(kTrackKeys[track].normal, kTrackKeys[track].extreme), level);
}
// The key is the track's key followed by the level's prefs ID: for ID 7 the boost count is under
// "tiresUpgradeIndex7", or "tiresUpgradeIndexE7" in the extreme mode. A level never played reads
// as 0.
int CarParameterManager::PerLevel(Track track) const {
    const auto key = Extreme(kTrackKeys[track].normal, kTrackKeys[track].extreme);
    return Engine::Store::GetInt(key + std::to_string(LevelSelectController::CurrentPrefsID()), 0);
}
void CarParameterManager::SetPerLevel(Track track, int level) {
    const auto key = Extreme(kTrackKeys[track].normal, kTrackKeys[track].extreme);
    StoreInt(key + std::to_string(LevelSelectController::CurrentPrefsID()), level);
}
// Gives -1 when nothing was stored. That is below any valid level, so UpdateTrackButton treats
// even level 0 as a new highest level and records it.
int CarParameterManager::MaxUnlocked(Track track) const {
    return Engine::Store::GetInt(Extreme(kTrackKeys[track].maxNormal, kTrackKeys[track].maxExtreme), -1);
}
void CarParameterManager::SetMaxUnlocked(Track track, int level) {
    StoreInt(Extreme(kTrackKeys[track].maxNormal, kTrackKeys[track].maxExtreme), level);
}

int CarParameterManager::engineUpgradeIndex() const {
    return GlobalLevel(kEngine);
}
void CarParameterManager::SetEngineUpgradeIndex(int level) {
    SetGlobalLevel(kEngine, level);
}
int CarParameterManager::tiresUpgradeIndex() const {
    return GlobalLevel(kBoost);
}
void CarParameterManager::SetTiresUpgradeIndex(int level) {
    SetGlobalLevel(kBoost, level);
}
int CarParameterManager::offlineEarningUpgradeIndex() const {
    return GlobalLevel(kOffline);
}
void CarParameterManager::SetOfflineEarningUpgradeIndex(int level) {
    SetGlobalLevel(kOffline, level);
}
int CarParameterManager::engineUpgradeIndexPerLevel() const {
    return PerLevel(kEngine);
}
void CarParameterManager::SetEngineUpgradeIndexPerLevel(int level) {
    SetPerLevel(kEngine, level);
}
int CarParameterManager::tiresUpgradeIndexPerLevel() const {
    return PerLevel(kBoost);
}
void CarParameterManager::SetTiresUpgradeIndexPerLevel(int level) {
    SetPerLevel(kBoost, level);
}
int CarParameterManager::maxUnlockedEngineUpgradeIndex() const {
    return MaxUnlocked(kEngine);
}
void CarParameterManager::SetMaxUnlockedEngineUpgradeIndex(int level) {
    SetMaxUnlocked(kEngine, level);
}
int CarParameterManager::maxUnlockedBoostUpgradeIndex() const {
    return MaxUnlocked(kBoost);
}
void CarParameterManager::SetMaxUnlockedBoostUpgradeIndex(int level) {
    SetMaxUnlocked(kBoost, level);
}

// The level that counts for the vehicle: where levels are counted per game level it starts from 0
// on each new one, while the global level goes on growing.
int CarParameterManager::EngineLevelReadyToUse() const {
    return useUpgradesPerLevel ? PerLevel(kEngine) : GlobalLevel(kEngine);
}
int CarParameterManager::BoostLevelReadyToUse() const {
    return useUpgradesPerLevel ? PerLevel(kBoost) : GlobalLevel(kBoost);
}
float CarParameterManager::AvgUpgradesLvl() const {
    // Each level is converted before the sum, so two very high levels cannot overflow an int, and
    // halves survive: 3 and 6 give 4.5.
    return (static_cast<float>(EngineLevelReadyToUse()) + static_cast<float>(BoostLevelReadyToUse())) * 0.5f;
}
float CarParameterManager::MaxUpgradesLvl() const {
    return static_cast<float>(std::max(EngineLevelReadyToUse(), BoostLevelReadyToUse()));
}
int CarParameterManager::SumUpgradesLvl() const {
    // Without the level cap either level can come near the top of the int range, where a plain sum
    // would overflow.
    return Engine::Math::AddSaturated(EngineLevelReadyToUse(), BoostLevelReadyToUse());
}
// The offline track has no count per level, so its global level is asked in either way of
// counting.
bool CarParameterManager::AnyUpgradesWasClicked() const {
    return EngineLevelReadyToUse() > 0 || BoostLevelReadyToUse() > 0 || GlobalLevel(kOffline) > 0;
}
bool CarParameterManager::CanOverrideUpgrades() const {
    return overrideUpgradesOnFirstLevel && LevelSelectController::CurrentLevelIndex() == 0;
}

// With a global level of 12 and 3 bought on the current game level, a game that counts per level
// shows 3. With dontResetUpgradeLabel it shows 12, although the vehicle still uses the 3.
int CarParameterManager::DisplayedLevel(Track track) const {
    if (track != kOffline && useUpgradesPerLevel && !dontResetUpgradeLabel) {
        return PerLevel(track);
    }
    return GlobalLevel(track);
}

int CarParameterManager::MaxEngineUpgradesLevels() {
    // Looks the manager up without Instance(), so that asking for the cap never starts the set-up.
    // With no manager in the scene the ordinary cap applies.
    const auto* manager = instance_ ? instance_.Get() : Engine::SceneObject::FindFirst<CarParameterManager>(true);
    return manager && manager->dontResetUpgradeLabel ? std::numeric_limits<int>::max() : MaxUpgradesLevels;
}

int CarParameterManager::AvailableDrawRampChunks() {
    return Engine::Math::AddSaturated(MaxDrawRampChunks, LineCreator::VideoChunkCount());
}

// Prices

float CarParameterManager::EvaluatePrice(int upgradeLevel) const {
    const auto level = static_cast<float>(upgradeLevel);
    const float a = priceCurve.Evaluate(level);
    float b = 0;
    // With no share of the straight line, only the authored curve counts. A curve price of 100, a
    // multiplier of 1.2 and 5 to add give 125.
    if (priceCurveLinearFactor == 0) {
        b = a * priceCurveMultiplierFactor + priceCurveValueToAdd;
    } else {
        const float c = priceCurveLinear.Evaluate(level);
        const float f = Engine::Math::Clamp01(priceCurveLinearFactor);
        b = priceCurveValueToAdd + priceCurveMultiplierFactor * (a + (c - a) * f);
    }
    // The lower bound holds even when a negative remote value to add pulls the sum below it; the
    // upper one cuts an infinite result to a finite number.
    return std::clamp(b, kMinPrice, std::numeric_limits<float>::max());
}

// Callers here pass the global level, also in games that count per level, so prices go on rising
// from one game level to the next although the vehicle's own count starts again.
int CarParameterManager::GetPrice(int upgradeLevel) const {
    return Engine::Math::RoundToInt(EvaluatePrice(upgradeLevel));
}

// Buying and changing levels

UpgradeButton* CarParameterManager::Button(Track track) const {
    // Null when the scene has no such button. Callers test for it, since a scene need not hold all
    // three.
    const auto& button = track == kEngine  ? engineUpgradeButton
                         : track == kBoost ? tiresUpgradeButton
                                           : offlineEarningsUpgradeButton;
    return button.Get();
}

void CarParameterManager::Buy(Track track) {
    auto* button = Button(track);
    // The cap is tested on the level the player sees, before the tap is handed on, so a button at
    // its cap does nothing.
    if (!button || DisplayedLevel(track) >= MaxEngineUpgradesLevels()) {
        return;
    }
    // A refused tap ends here, before any coins are spent or any level moves.
    if (!UpgradeTracks::AcceptTap(*button, track, true)) {
        return;
    }
    // A customisable button below its highest level takes no purchase: its arrows move the level instead.
    if (track != kOffline && GlobalLevel(track) != MaxUnlocked(track) && !useUpgradesPerLevel) {
        return;
    }
    // The coins must go before the level changes. ChangeLevel refreshes the board, which puts the
    // next level's price on the button, so reading it afterwards would charge the wrong amount;
    // the refresh also has to see the reduced balance to decide what is affordable.
    CoinsManager::Instance()->SpendCoins(button->price);
    ChangeLevel(track, 1);
    // The uncapped variant's level reaches the top of the int range from a spoilt store: the analytics get the top
    // too, where one more wrapped below zero.
    UpgradeTracks::LogBoughtForCoins(track, Engine::Math::AddSaturated(GlobalLevel(track), 1));
}

// Takes the same path as a purchase, but no coins are spent.
void CarParameterManager::AddVideoReward(Track track) {
    ChangeLevel(track, 1);
    // Reported in the form the buttons show, one above the stored level: a move from 4 to 5 is
    // logged as 6.
    UpgradeTracks::LogEarnedByVideo(track, Engine::Math::AddSaturated(GlobalLevel(track), 1));
}

void CarParameterManager::ChangeLevel(Track track, int value) {
    // The sum is made in 64 bits because the cap can be the largest int, where adding 1 in 32 bits
    // would overflow before the clamp could act. A level at the cap stays there, and 0 moved by -1
    // stays 0.
    const auto cap = static_cast<int64_t>(MaxEngineUpgradesLevels());
    const auto moved = [&](int level) {
        return static_cast<int>(std::clamp(static_cast<int64_t>(level) + value, int64_t{0}, cap));
    };
    SetGlobalLevel(track, moved(GlobalLevel(track)));
    // Both counts move by the same value but are clamped separately: global 12 and per level 0,
    // moved by -1, become 11 and 0.
    if (track != kOffline) {
        SetPerLevel(track, moved(PerLevel(track)));
    }
    // The store is written first because each step from here on reads the levels back from it. The
    // event comes last, so that listeners find the parameters and buttons up to date. It is raised
    // even when the clamp left the level where it was.
    UpdateCurrentCarParameters();
    UpdateBoard(track);
    Vibration::PlayMediumVibe(false);
    UpgradeEvent(track).Raise(GlobalLevel(track));
}

void CarParameterManager::ChangeEngineVal(int value) {
    ChangeLevel(kEngine, value);
}
// Not the same as the int overload: `true` acts as the up arrow and stops at the highest level
// bought, while 1 raises the level up to the cap and can set a new highest level.
void CarParameterManager::ChangeEngineVal(bool up) {
    MoveByArrow(kEngine, up);
}
void CarParameterManager::ChangeTiresVal(int value) {
    ChangeLevel(kBoost, value);
}
void CarParameterManager::ChangeTiresVal(bool up) {
    MoveByArrow(kBoost, up);
}

void CarParameterManager::MoveByArrow(Track track, bool up) {
    // With level 52 held and 55 the highest bought, three steps up are taken and the fourth is
    // ignored. Steps down are not limited here; ChangeLevel stops them at 0.
    if (up && GlobalLevel(track) >= MaxUnlocked(track)) {
        return;  // The arrows never pass the highest level bought.
    }
    ChangeLevel(track, up ? 1 : -1);
}
void CarParameterManager::ChangeOfflineEarningVal(int value) {
    ChangeLevel(kOffline, value);
}
// No highest level is kept for this track, so the step up is bounded only by the cap.
void CarParameterManager::ChangeOfflineEarningVal(bool up) {
    ChangeLevel(kOffline, up ? 1 : -1);
}

// Resets the counts of the current mode only, for the levels in the controller's list. Global and
// highest levels stay, and neither the board nor the vehicle's parameters are refreshed.
void CarParameterManager::ClearAllUpgradesPerLevels() {
    const auto* levels = LevelSelectController::Instance();
    if (!levels) {
        return;
    }
    for (const auto& level : levels->levelParameters) {
        for (const auto track : {kEngine, kBoost}) {
            // Must be put together exactly as in PerLevel and SetPerLevel, or the reset would miss
            // the stored counts.
            const auto key = Extreme(kTrackKeys[track].normal, kTrackKeys[track].extreme);
            StoreInt(key + std::to_string(level.prefsID), 0);
        }
    }
}

// The board

void CarParameterManager::RefreshBoard() {
    // Skips the one-off first draw in UpdateBoard, even if it has not happened yet.
    firstUpdateBoardAfterSceneLoad_ = false;
    UpdateBoard(-1);
}

void CarParameterManager::UpdateBoard(int buttonDownIndex) {
    bool reroll = false;
    // A full refresh (-1) rolls the video offer anew. After a change to one track it is rolled
    // only if that track's next level is out of reach: with a next price of 80, 60 coins left
    // bring a new roll, while 100 leave the offer in place. The range test also guards the cast to
    // Track.
    if (buttonDownIndex >= 0 && buttonDownIndex <= 2) {
        reroll = !CanAfford(GetPrice(GlobalLevel(static_cast<Track>(buttonDownIndex))));
    } else if (buttonDownIndex == -1) {
        reroll = true;
    }
    UpdateLabels();
    // The first draw places the buttons at their levels as unpressed. Without counts per level,
    // SetLevel gets the highest level and the text and chunks get the level held, because the
    // arrows may have left the two apart, for instance at 60 and 55.
    if (firstUpdateBoardAfterSceneLoad_) {
        firstUpdateBoardAfterSceneLoad_ = false;
        for (const auto track : {kEngine, kBoost}) {
            auto* button = Button(track);
            if (!button) {
                continue;
            }
            if (useUpgradesPerLevel) {
                const int shown = DisplayedLevel(track);
                button->SetLevel(shown, false);
                button->SetLevelTxt(shown);
                button->SetLevelChunks(shown);
            } else {
                button->SetLevel(MaxUnlocked(track), false);
                button->SetLevelTxt(GlobalLevel(track));
                button->SetLevelChunks(GlobalLevel(track));
            }
        }
    }
    UpdateTrackButton(kEngine, buttonDownIndex);
    UpdateTrackButton(kBoost, buttonDownIndex);
    // With no highest level to compare against, each press on this track counts as a level-up.
    if (auto* button = Button(kOffline)) {
        button->SetLevel(GlobalLevel(kOffline), buttonDownIndex == kOffline);
        if (buttonDownIndex == kOffline) {
            PopLevelUp(kOffline);
            PlayLevelUpSound(kOffline);
        }
    }
    UpdateVideoOffer(reroll);
    UpdateButtonStates();
}

// Follows the same choice as DisplayedLevel, and writes the stored number without adding 1.
void CarParameterManager::UpdateLabels() {
    const auto show = [](const Engine::Ref<Engine::Text>& label, int level) {
        if (label) {
            label->SetText(std::to_string(level));
        }
    };
    if (useUpgradesPerLevel) {
        show(engineVal, dontResetUpgradeLabel ? GlobalLevel(kEngine) : PerLevel(kEngine));
        show(tiresVal, dontResetUpgradeLabel ? GlobalLevel(kBoost) : PerLevel(kBoost));
    } else {
        show(engineVal, GlobalLevel(kEngine));
        show(tiresVal, GlobalLevel(kBoost));
    }
    show(offlineEarningVal, GlobalLevel(kOffline));
}

void CarParameterManager::UpdateTrackButton(Track track, int buttonDownIndex) {
    auto* button = Button(track);
    if (!button) {
        return;
    }
    const bool pressed = buttonDownIndex == track;
    // Decides between a level-up and a move by the arrows. Level 5 held with 4 the highest records
    // 5 and plays the level-up effects; 53 held with 55 the highest only changes the text and
    // chunks, with a plain click. Games that count per level take the first way each time, so
    // there the highest level follows the global one, downwards too.
    if (MaxUnlocked(track) < GlobalLevel(track) || useUpgradesPerLevel) {
        SetMaxUnlocked(track, GlobalLevel(track));
        button->SetLevel(DisplayedLevel(track), pressed);
        if (pressed) {
            PopLevelUp(track);
            PlayLevelUpSound(track);
        }
    } else {
        // A customisable button moved below its highest level.
        button->SetLevelTxt(GlobalLevel(track));
        button->SetLevelChunks(DisplayedLevel(track));
        if (pressed) {
            EconomySounds::Play(Clip::buttonDown);
        }
    }
}

void CarParameterManager::PopLevelUp(Track track) {
    auto* button = Button(track);
    if (levelUpAnim && button) {
        levelUpAnim->Show(button->notificationPos);
    }
}

void CarParameterManager::PlayLevelUpSound(Track track) {
    auto* button = Button(track);
    // A button's own effect replaces the shared sounds altogether: the return stands outside the
    // audio test, so with audio off nothing else is played in its place.
    if (button && button->overrideAudioEffect) {
        if (SfxManager::AudioEnabled()) {
            button->overrideAudioEffect->Play();
        }
        return;
    }
    if (IsVariant(MultiProjectTypeEnum::Gastellan)) {
        EconomySounds::Play(Engine::Random::Range(0, 2) == 0 ? Clip::ticket1 : Clip::ticket2);
    } else if (kTicketLevelUpVariants.HasCurrent()) {
        // In track order, like kTrackKeys: engine, boost, offline.
        static constexpr std::array<Clip, 3> kPerTrack = {Clip::upgrade, Clip::ticket1, Clip::ticket2};
        EconomySounds::Play(kPerTrack[track]);
    } else if (IsVariant(MultiProjectTypeEnum::Corvanth) && track == kEngine) {
        EconomySounds::Play(Clip::upgrade, 0.7f, 1, 0, 0, false);
    } else {
        EconomySounds::Play(Clip::upgrade);
    }
}

void CarParameterManager::UpdateVideoOffer(bool reroll) {
    const bool allowed = QSPluginsBinding::IsReady && !QSPluginsBinding::isInReview;
    // An offer makes sense only for a track whose next level cannot be paid for and that is still
    // below the cap.
    const auto candidate = [&](Track track) {
        const int level = GlobalLevel(track);
        return !CanAfford(GetPrice(level)) && level < MaxEngineUpgradesLevels();
    };
    // With the remote switch on, each track that qualifies and has a video gets its own offer.
    // This is worked out again at each refresh, whether or not a roll was asked for.
    if (Utils::RemoteValue::GetParameter(FORCE_UPGRADE_FOR_VIDEO, false)) {
        videoAdMask_ = {};
        if (allowed) {
            for (const auto track : {kEngine, kBoost, kOffline}) {
                videoAdMask_[track] = candidate(track) && UpgradeTracks::IsVideoAvailable(track);
            }
        }
        return;
    }
    if (!reroll) {
        return;  // The offer stays where it was, so a purchase that leaves a track affordable does not move it.
    }
    // Cleared before the early returns, so a roll that finds no video or no track in need takes
    // the old offer away.
    videoAdMask_ = {};
    const bool anyVideo = UpgradeTracks::IsVideoAvailable(kEngine) || UpgradeTracks::IsVideoAvailable(kBoost) ||
                          UpgradeTracks::IsVideoAvailable(kOffline);
    if (!allowed || !anyVideo) {
        return;
    }
    // Only the tracks in need are collected, so the draw is among these alone: with boost and
    // offline out of reach and engine affordable, one of those two is picked.
    std::vector<int> marked;
    for (const auto track : {kEngine, kBoost, kOffline}) {
        if (candidate(track)) {
            marked.push_back(track);
        }
    }
    if (marked.empty()) {
        return;
    }
    // One offer at a time: the player sees a single video button.
    videoAdMask_[marked[Engine::Random::Range(0, static_cast<int>(marked.size()))]] = true;
}

void CarParameterManager::UpdateButtonStates() {
    using State = UpgradeButton::State;
    for (const auto track : {kEngine, kBoost, kOffline}) {
        auto* button = Button(track);
        if (!button) {
            continue;
        }
        const int price = GetPrice(GlobalLevel(track));
        const bool affordable = CanAfford(price);
        // The mask can date from an earlier roll, so an offer counts only while the track still
        // cannot be paid for.
        const bool offered = !affordable && videoAdMask_[track];
        // The setting is a number as the buttons show it, while levels are stored from 0: a
        // setting of 50 is met by a stored highest level of 49. The test uses the highest level,
        // so the arrows remain after the player steps down.
        if (track != kOffline && MaxUnlocked(track) >= downgradeFromLevelIndex - 1) {
            // The up arrow only climbs back to the highest level bought; past it a level is bought, not taken.
            const bool symmetric = GlobalLevel(track) < MaxUnlocked(track);
            button->SetState(offered ? State::customizeForVideo : State::customizeForCoins, symmetric);
        } else {
            button->SetState(offered ? State::forVideo : State::forCoins);
        }
        // Read back from the button after SetState. Only a button that asks for coins is greyed;
        // one that offers a video stays lit, since the player can use it without the coins.
        const bool coinState = button->state == State::forCoins || button->state == State::customizeForCoins;
        button->SetGray(coinState && !affordable, false);
        button->SetPrice(price);
    }
}

void CarParameterManager::HandleCoinsChanged(uint32_t oldValue, uint32_t newValue) {
    for (const auto track : {kEngine, kBoost, kOffline}) {
        const auto* button = Button(track);
        // One button still in its upgrade animation holds back the refresh of all three.
        if (button && button->IsUpgradeAnimationCor()) {
            return;
        }
    }
    const auto* boards = BoardManager::Instance();
    // Only a gain refreshes the board. Spending is left to ChangeLevel, which refreshes for the
    // track just bought; a refresh with -1 from here would roll the video offer anew on each
    // purchase.
    if (newValue > oldValue && boards &&
        (boards->CurrentBoardIs(Board::playMenu) || boards->CurrentBoardIs(Board::liveOps_playMenu))) {
        UpdateBoard(-1);
    }
}

void CarParameterManager::HandleBoardHide(int) {}

void CarParameterManager::HandleBoardShow(int shown) {
    const auto board = static_cast<Board>(shown);
    auto* boards = BoardManager::Instance();
    if (board == Board::gamePlay || board == Board::gamePlayLO) {
        // Coins collected during a run need no redraw of the menu, so the handler goes when the
        // gameplay board appears.
        if (coinsHooked_) {
            CoinsManager::CoinsChangedEvent.Remove(*this, &CarParameterManager::HandleCoinsChanged);
            coinsHooked_ = false;
        }
    } else if ((board == Board::playMenu || board == Board::liveOps_playMenu) && boards) {
        // The board reported as shown need not be the current one, so the controls are hidden only
        // when a play menu is really up.
        const bool menuUp = boards->CurrentBoardIs(Board::playMenu) || boards->CurrentBoardIs(Board::liveOps_playMenu);
        const auto startPreRun = [] {
            if (auto* preRun = PreGameplayBoard::Instance()) {
                preRun->StartPreGameplay();
            }
        };
        // With the tutorial in the scene a player counts as new until two runs have ended;
        // otherwise only until the first attempt is counted.
        const bool firstRun = GameTutorial::IsTutorialOnScene ? GameManager::AttemptsEndCounter() < 2
                                                              : GameManager::AttemptsCounter() == 0;
        if (QSPluginsBinding::isInReview) {
            // With 0, the menu with only the upgrade buttons no longer comes up once a run has
            // ended.
            showPlayMenuWithOnlyUpgradeButtonsAtAttemptsEnd = 0;
        }
        // The upgrade lesson before the third run asks for the engine and boost cards and keeps everything else out
        // of reach: a level just reached holds nothing back from it, or the player could neither buy nor start.
        const bool newLevel = GameManager::AttemptsPerLevel() == 0 && !GameTutorial::IsThirdTutorialEnabled;
        // The first case that fits decides, so the order matters: a new level goes before the
        // first run, and both go before the menus with only upgrade buttons. Only the last case
        // refreshes the board.
        if (hideUpgradesButtonsOnEveryNewLevel && newLevel) {
            if (menuUp) {
                boards->HideControlls();
                if (!kNoPreRunOnNewLevelVariants.HasCurrent()) {
                    startPreRun();
                }
            }
        } else if (IsVariant(MultiProjectTypeEnum::Brennick) && newLevel) {
            if (menuUp) {
                boards->HideControlls();
                // The hidden controls hold the play button: without the pre-run's tap to play, a new level (and a
                // fresh install) would show a menu with nothing that starts a run.
                startPreRun();
            }
        } else if (firstRun) {
            if (menuUp) {
                boards->HideControlls();
                if (!IsVariant(MultiProjectTypeEnum::Istrand)) {
                    startPreRun();
                }
            }
        } else if (GameManager::AttemptsEndCounter() <= showPlayMenuWithOnlyUpgradeButtonsAtAttemptsEnd) {
            // A setting of 3 keeps this menu until the fourth run has ended. The controls are
            // hidden as a whole, and then the panels of the upgrade buttons are brought back one
            // by one, unless the HUD is switched off for debugging.
            if (menuUp) {
                boards->HideControlls();
                if (DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) {
                    for (const auto track : {kEngine, kBoost, kOffline}) {
                        auto* button = Button(track);
                        auto* panel = button ? button->GetComponent<GuiRectAnim>() : nullptr;
                        if (panel) {
                            panel->Show();
                        }
                    }
                }
            }
        } else if (CanOverrideUpgrades()) {
            if (menuUp) {
                boards->HideControlls();
                // On the first level only the engine track is offered, so the other two buttons
                // stay hidden with the rest of the controls.
                auto* button = Button(kEngine);
                auto* panel = button ? button->GetComponent<GuiRectAnim>() : nullptr;
                if (panel) {
                    // Centred: the only button on the menu.
                    panel->EditPositions({-panel->transform().LocalPosition().x, 0, 0});
                    panel->Show();
                }
            }
        } else {
            // Coming back from one of these three boards leaves the menu as the player left it. A
            // refresh would roll the video offer anew and could move it to another button.
            const auto last = static_cast<Board>(lastBoard_);
            if (last != Board::offlineEarnings && last != Board::rateMe && last != Board::waitForPM) {
                UpdateBoard(-1);
            }
        }
    }
    // Stored last, because the test above needs the board shown before this one.
    lastBoard_ = shown;
}
