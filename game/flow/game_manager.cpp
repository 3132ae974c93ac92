/*
 * Takes the scene from its first screen through a run to the reload that begins the next one.
 * StartUp waits for the logo, puts up the first board and then opens the gate for StartGameplay,
 * which counts the run, swaps the board and raises OnGameplayStart. EndGameplay is its counterpart
 * and does nothing unless a run is on. The hard reset and the exit from the bonus level both go
 * through RestartLevel, which ends the run and reloads Main. The static liveOps flag and the
 * stored counters outlive that reload, while the counter caches and isInited_ belong to one
 * manager and start afresh with the next.
 */
#include "game/flow/game_manager.hpp"

#include <algorithm>

#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/gadsme_binding.hpp"
#include "game/bindings/google_immersive_ads_binding.hpp"
#include "game/bindings/local_notification_binding.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/character_manager.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/modes/math_multiplier_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/bonus_level_popup.hpp"
#include "game/screens/pre_gameplay_board.hpp"
#include "game/screens/start_logo_controller.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

using MultiProject::IsCurrent;
using MultiProject::MultiProjectTypeEnum;
using MultiProject::VariantSet;
using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

namespace {

// Games whose jump keeps the time scale it has: their slow motion belongs to the flight.
constexpr VariantSet kKeepTimeScaleAtJump{
    MultiProjectTypeEnum::Sorvane,  MultiProjectTypeEnum::SorvaneFPV, MultiProjectTypeEnum::Virelle,
    MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Talvessa,   MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,    MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,    MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Lorquin,    MultiProjectTypeEnum::Amberlo,
    MultiProjectTypeEnum::Seftavi,  MultiProjectTypeEnum::Gravold,    MultiProjectTypeEnum::Marrowin,
    MultiProjectTypeEnum::Fennoch,  MultiProjectTypeEnum::Quarlin};
// The slingshot games, whose 2D cars ease the time scale down slowly after the jump.
constexpr VariantSet kSlingshotVariants{MultiProjectTypeEnum::Dravello, MultiProjectTypeEnum::Ombrix};
// Games whose skip button simply resets.
constexpr VariantSet kSkipResetsVariants{MultiProjectTypeEnum::Yarrowen, MultiProjectTypeEnum::Krosswen};

constexpr float kTimeScaleEasePerSecond = 0.66f;  ///< Real time, after a slingshot jump.

// The loops a run may leave playing, stopped in this order when it ends.
constexpr Clip kRunLoops[] = {Clip::boostLoop,          Clip::skidmarksLoop,   Clip::flyLoop,
                              Clip::engineLoop,         Clip::bikeEngineLoop,  Clip::engineElectricLoop,
                              Clip::enginePlaneLoop,    Clip::skateboardLoop,  Clip::planeHelicopter};

int cachedSessions = -1;  // Counted once per process.

// A stored counter, cached by the scene's manager (-1 until read); read straight through without one. A count
// below zero, which only a spoilt store holds, reads as none: taken as it stands it passed every "at most so many
// runs" test, and the menu of upgrades alone, which has no way into a run, came up for good.
int ReadCached(int* cache, const char* key, int fallback) {
    if (!cache) {
        return std::max(Engine::Store::GetInt(key, fallback), 0);
    }
    // A value read here is never below zero, so one read settles the cache for the life of this
    // manager. A key written straight to the store goes unseen until the next manager reads it, so
    // changes have to go through the setters.
    if (*cache < 0) {
        *cache = std::max(Engine::Store::GetInt(key, fallback), 0);
    }
    return *cache;
}

// Writes the cache and the store together so that they cannot drift apart. A value equal to the
// current one touches neither, so writing the fallback over a missing key leaves the key missing.
void WriteCached(int* cache, const char* key, int value, int fallback) {
    if (ReadCached(cache, key, fallback) == value) {
        return;
    }
    if (cache) {
        *cache = value;
    }
    Engine::Store::SetInt(key, value);
}

void ShowBoard(Board board) {
    if (auto* boards = BoardManager::Instance()) {
        boards->ShowBoard(board);
    }
}

void PlayClick() {
    if (auto* sounds = SfxManager::Instance()) {
        sounds->PlaySound(Clip::buttonDown);
    }
}

void SetCameraState(CameraMove::State state) {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetState(state);
    }
}

// Billboards take touches only on the menus.
void SetBillboardsForRun(bool running) {
    if (auto* billboards = GadsmeBinding::Instance()) {
        billboards->SetInteractions(false, running);
        if (!running) {
            billboards->SwitchCameraToUI();
        }
    }
    if (auto* immersive = GoogleImmersiveAdsBinding::Instance()) {
        immersive->SetInteractions(false, running);
    }
}

void DeactivateNamed(const char* name) {
    if (auto* found = Engine::SceneObject::FindNamed(name)) {
        found->SetActive(false);
    }
}

}  // namespace

// The first call in the process adds this session to the stored count, and later calls return the
// same number. Scene reloads therefore do not count as sessions: with 4 stored, the first manager
// makes it 5 and the managers after it still read 5.
int GameManager::SessionCounter() {
    if (cachedSessions < 0) {
        cachedSessions = Engine::Math::AddSaturated(Engine::Store::GetInt("sessionsCounter", 0), 1);
        Engine::Store::SetInt("sessionsCounter", cachedSessions);
    }
    return cachedSessions;
}

// The member pointer picks which counter's cache is meant. Without a manager the result is null,
// which ReadCached and WriteCached take as an order to work on the store alone. The pointer leads
// into the scene's manager, so it must not be kept across a reload.
int* GameManager::CacheOf(int GameManager::*field) {
    auto* manager = Instance();
    return manager ? &(manager->*field) : nullptr;
}

int GameManager::AttemptsCounter() {
    return ReadCached(CacheOf(&GameManager::attemptsCounter_), "attemptsCounter", 0);
}

void GameManager::SetAttemptsCounter(int value) {
    WriteCached(CacheOf(&GameManager::attemptsCounter_), "attemptsCounter", value, 0);
}

int GameManager::AttemptsEndCounter() {
    int* cache = CacheOf(&GameManager::attemptsEndCounter_);
    // The seed is needed only while the count is unread and its key missing. With 7 runs started
    // and no key, 7 is stored and the next run to end makes it 8. Once the cache holds a value,
    // the store is not asked about the key again.
    if ((!cache || *cache < 0) && !Engine::Store::HasKey("attemptsEndCounter")) {
        Engine::Store::SetInt("attemptsEndCounter", AttemptsCounter());
    }
    return ReadCached(cache, "attemptsEndCounter", 0);
}

void GameManager::SetAttemptsEndCounter(int value) {
    // Called for its side effect: it seeds a missing key, so that WriteCached compares the new
    // value with the seeded count and not with the fallback of 0.
    AttemptsEndCounter();
    WriteCached(CacheOf(&GameManager::attemptsEndCounter_), "attemptsEndCounter", value, 0);
}

int GameManager::ReviveCounter() {
    return ReadCached(CacheOf(&GameManager::reviveCounter_), "reviveCounter", 0);
}

void GameManager::SetReviveCounter(int value) {
    WriteCached(CacheOf(&GameManager::reviveCounter_), "reviveCounter", value, 0);
}

float GameManager::CoinsMultiplier() {
    if (IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        return 1.0f;
    }
    // The slingshot games keep their upgrades in the 2D parameters, the others in
    // CarParameterManager. Without the manager concerned the multiplier is a neutral 1, and the
    // floor of 0.001 keeps a zero or negative upgrade value from wiping out or reversing a reward.
    if (kSlingshotVariants.HasCurrent()) {
        const auto* upgrades2D = Car2DParameters::Instance();
        return std::max(0.001f, upgrades2D ? upgrades2D->GetCurrentCoinMultiplier(-1) : 1.0f);
    }
    const auto* upgrades = CarParameterManager::Instance();
    return std::max(0.001f, upgrades ? upgrades->GetCurrentCoinMultiplier() : 1.0f);
}

// Clears what the last copy of the scene left in the static flags. liveOps and appStart are left
// alone on purpose of the flow: ShowFirstScreen reads liveOps to come back to the bonus level
// after a reload, and StartUp clears appStart itself.
void GameManager::OnCreate() {
    SessionCounter();
    // Seed the runs ended before a run can start, so that a new install does not count its first run twice.
    AttemptsEndCounter();
    isInited_ = false;
    inGameplay = false;
    wasInGameplay = false;
    triggerResetInvoked = false;
    win = false;
    skipWasUsed = false;
    // A camera assigned in the scene wins; the main camera only fills the gap.
    if (!cam) {
        cam = Engine::Camera::Main();
    }
}

void GameManager::OnStart() {
    StartRoutine(StartUp(), "StartUp");
}

// Until isInited_ is set, StartGameplay refuses to start a run, so a tap during the logo or in the
// frame that brings up the first screen has no effect. The flag is set before OnGameInited is
// raised, so a listener already sees the manager as ready.
Engine::Routine GameManager::StartUp() {
    Engine::Time::SetTargetFrameRate(60);
    // Undoes any pace left over from the previous scene. ShowFirstScreen comes later and may
    // replace it with the bonus level's.
    Engine::Time::SetScale(1);
    Engine::Device::SetSleepTimeout(Engine::Device::kSleepSystemSetting);
    co_await Engine::NextFrame{};
    while (StartLogoController::IsShowed) {
        co_await Engine::NextFrame{};
    }
    ShowFirstScreen();
    // Cleared only after the first screen is up, so code that runs while the board is being shown
    // can still tell the launch of the app from a reload.
    appStart = false;
    co_await Engine::EndOfFrame{};
    isInited_ = true;
    OnGameInited.Raise();
    if (ENABLE_OFFLINE_CHECKER) {
        StartOfflineChecker();
    }
}

// The order of the tests is the order of precedence: a revive comes before the bonus level, and
// that before the ordinary menu. With liveOps set but no LiveOpsManager in the scene, the choice
// falls through to the play menu.
void GameManager::ShowFirstScreen() {
    auto* liveOpsManager = LiveOpsManager::Instance();
    if (ReviveController::ItsRevive) {
        ShowBoard(Board::playMenuRevive);
    } else if (liveOps && liveOpsManager) {
        Engine::Time::SetScale(LiveOpsManager::liveOpsTimeScale());
        liveOpsManager->InitMissions(false);
        ShowBoard(Board::liveOps_playMenu);
    } else if (IsCurrent(MultiProjectTypeEnum::Ombrix)) {
        // The slingshot bonus game always runs at the bonus level's pace; its missions need the manager.
        Engine::Time::SetScale(LiveOpsManager::liveOpsTimeScale());
        ShowBoard(Board::playMenu);
        if (liveOpsManager) {
            liveOpsManager->InitMissions(false);
        }
    } else {
        ShowBoard(Board::playMenu);
    }
}

void GameManager::StartGameplay() {
    // A second tap finds inGameplay set and returns, so one run cannot be counted or announced
    // twice.
    if (!isInited_ || GameTutorial::IsThirdTutorialEnabled || inGameplay) {
        return;
    }
    if (!IsCurrent(MultiProjectTypeEnum::Lunaveth) && StillLoading()) {
        return;
    }
    if (liveOps) {
        SetCameraState(CameraMove::State::start);
    }
    Engine::Device::SetSleepTimeout(Engine::Device::kSleepNever);
    // The flags and counters change before the board, the event log and the listeners of
    // OnGameplayStart get their turn, so all of these see the new run as on and already counted.
    inGameplay = true;
    wasInGameplay = true;
    SetBillboardsForRun(true);
    CountRunStart();
    // Of the games with a bonus level, only Dravello changes its run board for it; Ombrix has the
    // bonus board in every run. EndGameplay chooses more broadly and gives any game in its bonus
    // level the bonus result page.
    const bool loBoard = (IsCurrent(MultiProjectTypeEnum::Dravello) && liveOps) ||
                         IsCurrent(MultiProjectTypeEnum::Ombrix);
    ShowBoard(loBoard ? Board::gamePlayLO : Board::gamePlay);
    Vibration::PlayMediumVibe();
    if (!ReviveController::ItsRevive) {
        EventManager::LogGameplayEvent(EventManager::EventType::LEVEL_START);
    }
    if (auto* roster = NewCarCounterManager::Instance()) {
        roster->GameStarted();
    }
    if (IsCurrent(MultiProjectTypeEnum::Quillon)) {
        SetCameraState(CameraMove::State::afterClick);
    }
    OnGameplayStart.Raise();
    // Comes last, so that it also hides a canvas which the new board or a listener has just
    // switched on.
    HideHudWhenSwitchedOff();
}

// A manager that is absent from the scene counts as loaded. Otherwise a scene without characters,
// for example, could never start a run.
bool GameManager::StillLoading() {
    const auto* roster = NewCarCounterManager::Instance();
    const auto* levels = LevelSelectController::Instance();
    const auto* characters = CharacterManager::Instance();
    return (roster && !roster->IsCarLoaded()) || (levels && !levels->IsLevelLoaded()) ||
           (characters && !characters->IsCharacterContaignerLoaded());
}

void GameManager::CountRunStart() {
    // A revive carries on a run that was already counted at its start, so it raises only its own
    // counter and leaves the attempts, in total and on the level, as they were.
    if (ReviveController::ItsRevive) {
        SetReviveCounter(Engine::Math::AddSaturated(ReviveCounter(), 1));
        return;
    }
    SetAttemptsCounter(Engine::Math::AddSaturated(AttemptsCounter(), 1));
    SetAttemptsPerLevel(Engine::Math::AddSaturated(AttemptsPerLevel(), 1));
}

void GameManager::HideHudWhenSwitchedOff() {
    if (DebugController::GetDebugValue(DebugValueType::HUD_ENABLED)) {
        return;
    }
    DeactivateNamed("Canvas-Dynamic");
    if (!IsCurrent(MultiProjectTypeEnum::Cadriel)) {
        DeactivateNamed("Canvas-Gameplay");
    }
}

// Several things can end the same run, such as a crash and the goal. The first call does the work
// and the later ones find inGameplay false and return, which keeps the end counters, the saved
// coins and the log to one entry a run.
void GameManager::EndGameplay(bool showResutPage) {
    if (!inGameplay) {
        return;
    }
    if (auto* revive = ReviveController::Instance()) {
        revive->ResetRevive();
    }
    CountRunEnd();
    Engine::Device::SetSleepTimeout(Engine::Device::kSleepSystemSetting);
    QSPluginsBinding::ManualInitInterstitials();
    if (showResutPage) {
        const bool loBoard = liveOps || IsCurrent(MultiProjectTypeEnum::Ombrix);
        ShowBoard(loBoard ? Board::liveOps_resultPage : Board::resultPage);
    }
    if (auto* coins = CoinsManager::Instance()) {
        coins->Save(true, true, true);
    }
    EventManager::LogGameplayEvent(EventManager::EventType::LEVEL_END);
    if (!IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        StopRunLoops();
    }
    // The flag falls after the board, the save and the log but before OnGameplayStop, so code
    // called by the earlier steps still finds the run on, and listeners of the event find it over.
    inGameplay = false;
    SetBillboardsForRun(false);
    OnGameplayStop.Raise();
}

void GameManager::CountRunEnd() {
    SetAttemptsEndCounter(Engine::Math::AddSaturated(AttemptsEndCounter(), 1));
    // A run in a scene where skip was pressed counts as ended, but not towards the runs without
    // skip or the runs of the day. The flag holds until the next manager clears it.
    if (skipWasUsed) {
        return;
    }
    const int withoutSkip = Engine::Math::AddSaturated(AttemptsWithoutSkipEndCounter(), 1);
    SetAttemptsWithoutSkipEndCounter(withoutSkip);
    // True at every tenth such run: going from 9 to 10 logs the event, 11 to 19 do not, and 20
    // does again.
    if (withoutSkip % 10 == 0) {
        EventManager::LogCustomEvent("GAMEPLAY_10_TIMES");
    }
    CountDailyRun();
}

void GameManager::StopRunLoops() {
    auto* sounds = SfxManager::Instance();
    if (!sounds) {
        return;
    }
    for (const Clip clip : kRunLoops) {
        sounds->StopSound(clip);
    }
}

// Also valid outside a run: after the result page the run has already ended, so EndGameplay
// returns at once and only the reload is left. During a run it does the counting and saving before
// the scene goes away.
void GameManager::RestartLevel() {
    EndGameplay(false);
    Engine::Scenes::Load("Main", Engine::LoadMode::Single);
}

void GameManager::ResetGameplay() {
    LocalNotificationBinding::TryRegisterPush();
    QSPluginsBinding::ManualInitInterstitials();
    // Must come before the reload, because it asks the popups of this scene whether they are due.
    // What it queues is process-wide and waits for the next copy of Main.
    PrepareRateMeOrInterstitial();
    RestartLevel();
}

void GameManager::ButtonResetGameplay() {
    EventManager::LogButtonEvent(EventManager::EventType::SKIP_BUTTON);
    PlayClick();
    ResetGameplay();
}

void GameManager::ButtonSoftResetGameplay() {
    // Set before any of the branches, since some of them end the run on the spot and CountRunEnd
    // reads the flag there.
    skipWasUsed = true;
    EventManager::LogButtonEvent(EventManager::EventType::SKIP_BUTTON);
    PlayClick();
    if (kSlingshotVariants.HasCurrent()) {
        SoftResetSlingshot();
    } else if (kSkipResetsVariants.HasCurrent()) {
        ResetGameplay();
    } else {
        auto* liveOpsManager = LiveOpsManager::Instance();
        // With every mission done there is nothing left to retry in the bonus level, so skip
        // leaves it. Otherwise the vehicle is reset in place, and only if SoftResetVehicle reports
        // false does the scene reload.
        if (liveOps && liveOpsManager && liveOpsManager->allMissionsDone) {
            ButtonExitLiveOps(true);
        } else if (!SoftResetVehicle()) {
            ResetGameplay();
        }
    }
}

void GameManager::ButtonShowLevelSelect() {
    PlayClick();
    ShowBoard(Board::levelSelect);
}

void GameManager::ButtonLiveOps() {
    // Set first, so that the upgrades, the level and the board refreshed below already find the
    // bonus level active.
    liveOps = true;
    // The level's pre-run may be waiting for its tap to play: left up, its full-screen button would take the bonus
    // level's first touch and start the level's run instead. Leaving the bonus level reloads the scene with it.
    if (auto* preRun = PreGameplayBoard::Instance()) {
        preRun->HideTapToPlay();
    }
    // So may the bonus offer whose video opened the level, whichever of its listeners took the reward.
    if (auto* offer = BonusLevelPopup::IsShowed ? BonusLevelPopup::Instance() : nullptr) {
        offer->Hide();
    }
    Engine::Time::SetScale(LiveOpsManager::liveOpsTimeScale());
    if (auto* upgrades = CarParameterManager::Instance()) {
        upgrades->UpdateCurrentCarParameters();
    }
    if (auto* levels = LevelSelectController::Instance()) {
        levels->LoadLiveOpsScene();
    }
    ShowBoard(Board::liveOps_playMenu);
    PlayClick();
    if (auto* liveOpsManager = LiveOpsManager::Instance()) {
        liveOpsManager->InitMissions(false);
    }
    // Waiting for the end of the frame makes startLiveOps the later word on the camera, after
    // whatever the level load and the board do to it in this frame.
    StartRoutine(SetCameraStateAtFrameEnd());
}

Engine::Routine GameManager::SetCameraStateAtFrameEnd() {
    co_await Engine::EndOfFrame{};
    SetCameraState(CameraMove::State::startLiveOps);
}

void GameManager::ButtonExitLiveOps(bool playButtonSound) {
    // Cleared before the reload, because the next ShowFirstScreen reads it: left set, the game
    // would come straight back to the bonus menu.
    liveOps = false;
    Engine::Time::SetScale(1);
    if (auto* upgrades = CarParameterManager::Instance()) {
        upgrades->UpdateCurrentCarParameters();
    }
    if (auto* levels = LevelSelectController::Instance()) {
        levels->DisableLiveOps();
    }
    RestartLevel();
    if (playButtonSound) {
        PlayClick();
    }
}

// Raises no event, counts no start and shows no board. While the flag is set StartGameplay returns
// at once, and EndGameplay will end this run like any other.
void GameManager::EnableGameplayState() {
    inGameplay = true;
    SetBillboardsForRun(true);
}

void GameManager::SetTimescaleAfterJump() {
    if (Engine::SceneObject::FindFirst<MathMultiplierController>() || kKeepTimeScaleAtJump.HasCurrent()) {
        return;
    }
    StartRoutine(EaseTimeScaleAfterJump(), "TimescaleAfterJump");
}

Engine::Routine GameManager::EaseTimeScaleAfterJump() {
    if (IsCurrent(MultiProjectTypeEnum::Lunaveth)) {
        co_return;
    }
    if (!kSlingshotVariants.HasCurrent()) {
        // The scale is set to 1 in two successive frames, so that a slow-motion value written
        // between them does not last. The run's end cuts this short.
        for (int frame = 0; frame < 2; ++frame) {
            Engine::Time::SetScale(1);
            if (!inGameplay) {
                co_return;
            }
            co_await Engine::NextFrame{};
        }
        co_return;
    }
    float scale = Engine::Time::Scale();
    while (true) {
        // Unscaled time keeps the easing independent of the scale it changes. From 1.66 it takes
        // one real second to reach 1; at 0.02 s a frame each step takes off 0.0132. A scale
        // already below 1 is lifted to 1 in the first step, and the end of the run stops the
        // easing where it stands.
        scale = std::max(1.0f, scale - kTimeScaleEasePerSecond * Engine::Time::UnscaledDelta());
        Engine::Time::SetScale(scale);
        if (scale <= 1.0f || !inGameplay) {
            co_return;
        }
        co_await Engine::NextFrame{};
    }
}
