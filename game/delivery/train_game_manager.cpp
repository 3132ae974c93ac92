/*
 * Runs a delivery level from its loading to the reload of the scene for the next one, and answers
 * lookups in the railcar and cargo catalogues. Once the level is loaded, a start routine brings in
 * the title, throttle, menu panels, starting coins and banner ad in timed steps. Board changes
 * arrive alongside it and pause or resume the game, so waits in real seconds run on behind an open
 * board while waits in game seconds stand still. The two sides coordinate through flags that
 * record how far the start has come. Leaving the level shows the logo, waits briefly, moves the
 * level selection on and loads the scene again.
 */
#include "game/delivery/train_game_manager.hpp"

#include <algorithm>

#include "engine/audio/audio_source.hpp"
#include "engine/content/content_check.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/crosspromo_controller.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/more_games_cross_promo.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/add_railcar_manager.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_camera.hpp"
#include "game/delivery/train_chest.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_level_manager.hpp"
#include "game/delivery/train_manager.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/delivery/vehicle_dressing.hpp"
#include "game/economy/rewards/spin_the_train.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/start_logo_controller.hpp"

using MultiProject::MultiProjectTypeEnum;
using Board = BoardManager::Board;

namespace {

/// Every train starts as a locomotive of the catalogue ("3"), and a railcar is counted, carried and priced by
/// the type of its template: an entry whose template is of another type would be built as the wrong railcar.
std::string CheckCatalogue(const Engine::Component& component) {
    // The cast relies on this check being attached to TrainGameManager alone, in the type
    // registration below. The first problem found is returned as text, and an empty result means
    // the catalogue passes.
    const auto& manager = static_cast<const TrainGameManager&>(component);
    using Type = TrainGameManager::RailcarType;
    bool lead = false;
    for (const auto& entry : manager.RAILCARS_USED_IN_THIS_GAME) {
        const Engine::SceneObject* made = entry.template_.Get();
        const auto* railcar = made ? made->GetComponent<RailcarController>() : nullptr;
        if (!railcar) {
            return "the catalogue's " + TrainGameManager::RailcarTypeName(entry.type) + " has no railcar template";
        }
        // An entry typed hopper whose template carries a flatcar controller is reported here, with
        // the template's name and both types.
        if (railcar->railcarType != entry.type) {
            return "the catalogue's " + TrainGameManager::RailcarTypeName(entry.type) + " is built from '" +
                   made->Name() + "', a " + TrainGameManager::RailcarTypeName(railcar->railcarType);
        }
        lead = lead || entry.type == Type::locomotive;
    }
    // An empty catalogue passes. Otherwise one entry must be exactly a locomotive; a catalogue
    // whose sole engine is a hand_car fails, although IsEngine accepts that type.
    if (!manager.RAILCARS_USED_IN_THIS_GAME.empty() && !lead) {
        return "the catalogue has no locomotive to lead the train";
    }
    return {};
}

}  // namespace

ENGINE_ENUM(TrainGameManager::TrainGameInterstitialPlacement, interstitialOnSkipRV, interstitialAfterCargoLoad);
ENGINE_TYPE(TrainGameManager::RailcarInfo, Engine::NoBase,
            FIELDS(template_, type, sprite, premiumSprite, isPremiumRailcar, unlockAtLevel, hideInButtons));
ENGINE_TYPE(TrainGameManager::CargoInfo, Engine::NoBase, FIELDS(type, sprite, workerSprite));
// State set at run time, such as mainTrain and playMenuFirstShow, is not listed among the fields.
ENGINE_TYPE(TrainGameManager, Engine::Component,
            FIELDS(interstitialPlacement, ALLOW_DEBUG_IN_SETTINGS, GAME_QUICK_PLAY_THROUGH_MODE, FORCE_TARGET_RAILCARS,
                   useMultiprojectSceneLoading, crosspromoController, moreGamesController, RAILCARS_USED_IN_THIS_GAME,
                   CARGO_USED_IN_THIS_GAME, objectsToDisableWhenLoadingUnloading, objectsToDisableAtLevel0,
                   objectsToEnableAfterLoop, throttleButtonAnim, levelStartInfoAnim, levelStartInfoTxt, speedIndicator,
                   loadIndicator, loadToSpeedFactor, a, b, k, c, u, t, additionalMaxSpeedValuePerUpgrade,
                   forceUpdateSpeedParameters, playMenuAnims, playMenuAnimsFirstShowDelay, detectStopTriggerFix,
                   GAME_RECORDING_MODE, debugInSettings),
            METHODS(ThrottleDown, ThrottleUp, DisableCruiseControll, DebugNextLevel, ForceGoToLastLevel,
                    DebugTestCheckMoveToLastLevel, RestartScene, GoToNextLevel),
            ATTRIBUTES(Engine::ContentCheck(&CheckCatalogue)));

namespace {

constexpr double kBannerSeconds = 2.5;  ///< Real seconds the level banner shows alone.
constexpr float kTrainMenuWait = 3;     ///< Game seconds after the menu panels, train game.
constexpr float kRoadMenuWait = 1.5f;   ///< The same for the trucks and the buses.
// Game seconds between hiding the level title and asking for the banner ad, so an open board that
// stops time also delays the ad.
constexpr float kBannerAdWait = 5;
// Real seconds the logo is up before the next level is selected and loaded.
constexpr double kNextLevelWait = 0.66;

void SetAll(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        Delivery::SetActive(object.Get(), active);
    }
}

// A missing panel counts as hidden, so callers need no null check of their own.
bool Shown(const GuiRectAnim* panel) {
    return panel && panel->show;
}

}  // namespace

// Catalogue.

std::string TrainGameManager::RailcarTypeName(RailcarType type) {
    // The name comes from the type registry. Without an entry there the number is used, so
    // locomotive would read "3".
    const auto* info = Engine::TypeRegistry::Find(std::type_index(typeid(RailcarType)));
    const auto* entry = info ? info->FindEnum(static_cast<int64_t>(type)) : nullptr;
    return entry ? entry->name : std::to_string(static_cast<int>(type));
}

std::string TrainGameManager::RailcarInfo::GetName() const {
    std::string name = RailcarTypeName(type);
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}

int TrainGameManager::currentLevelIndex() {
    return LevelSelectController::CurrentLevelIndex();
}

int TrainGameManager::currentLoopLevelIndex() {
    return LevelSelectController::TotalLoopCount();
}

void TrainGameManager::RegisterAsMainTrain(TrainContainer& train) {
    mainTrain = Engine::Ref<TrainContainer>(&train);
}

// The first entry of the type wins. The pointer leads into the catalogue vector and is valid only
// while that vector is not resized. An unknown type logs an error and gives null, which callers
// must test.
const TrainGameManager::RailcarInfo* TrainGameManager::GetRailcarInfo(RailcarType type) const {
    for (const auto& info : RAILCARS_USED_IN_THIS_GAME) {
        if (info.type == type) {
            return &info;
        }
    }
    Engine::Console::Error("Railcar of type {} not found.", RailcarTypeName(type));
    return nullptr;
}

const TrainGameManager::CargoInfo* TrainGameManager::GetCargoInfo(CargoType type) const {
    for (const auto& info : CARGO_USED_IN_THIS_GAME) {
        if (info.type == type) {
            return &info;
        }
    }
    Engine::Console::Error("Cargo of type {} not found.", static_cast<int>(type));
    return nullptr;
}

// An unknown cargo gives an empty path, after GetCargoInfo has logged the error.
std::string TrainGameManager::GetCargoSprite(CargoType type) const {
    const auto* info = GetCargoInfo(type);
    return info ? info->sprite : std::string();
}

std::string TrainGameManager::GetPreviewSprite(RailcarType type) const {
    const auto* info = GetRailcarInfo(type);
    return info ? info->GetSprite() : std::string();
}

// The index is a position in the catalogue, not a RailcarType number: a locomotive listed first
// has index 0 here but type 3. Positions out of range give an empty name.
std::string TrainGameManager::GetRailcarName(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= RAILCARS_USED_IN_THIS_GAME.size()) {
        return {};
    }
    return RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(index)].GetName();
}

// Reads the table filled by BuildCargoTable. CargoType::none is -1 and fails the range test, as
// does _LENGTH, so both give notAssigned.
TrainGameManager::RailcarType TrainGameManager::GetRailcarType(CargoType type) const {
    const int index = static_cast<int>(type);
    return index >= 0 && index < kCargoTypeCount ? cargoToRailcarType[static_cast<size_t>(index)] : RailcarType::notAssigned;
}

bool TrainGameManager::IsRailcarUnlocked(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= RAILCARS_USED_IN_THIS_GAME.size()) {
        return false;
    }
    // After one full loop through the levels everything is unlocked. Before that, a railcar with
    // unlockAtLevel 3 is locked at level index 2 and open at 3.
    if (currentLoopLevelIndex() > 0) {
        return true;
    }
    return currentLevelIndex() >= RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(index)].unlockAtLevel;
}

void TrainGameManager::BuildCargoTable() {
    // The fill is needed because a value-initialised array holds zeros, and 0 is gold_express: a
    // cargo no railcar carries would otherwise seem to belong to that engine.
    cargoToRailcarType.fill(RailcarType::notAssigned);
    for (const auto& info : RAILCARS_USED_IN_THIS_GAME) {
        const auto* railcar = info.template_ ? info.template_->GetComponent<RailcarController>() : nullptr;
        if (!railcar) {
            continue;
        }
        for (const auto cargo : railcar->cargoTypes) {
            const int index = static_cast<int>(cargo);
            if (index >= 0 && index < kCargoTypeCount) {
                // If two railcars carry the same cargo, the later catalogue entry takes it.
                cargoToRailcarType[static_cast<size_t>(index)] = railcar->railcarType;
            }
        }
    }
}

// Waking and the level's start.

void TrainGameManager::OnCreate() {
    SceneSingleton::OnCreate();
    BuildCargoTable();
    Delivery::SetActive(debugInSettings.Get(), ALLOW_DEBUG_IN_SETTINGS);
}

void TrainGameManager::OnStart() {
    subscribed_ = true;
    auto* levels = LevelSelectController::Instance();
    // If the level finished loading before this start, its event has already gone by, so the
    // handler is called directly instead of waiting for it.
    if (levels && levels->IsLevelLoaded()) {
        HandleLevelLoaded({}, true, {});
    } else {
        LevelSelectController::LevelLoadedEvent.Add(*this, &TrainGameManager::HandleLevelLoaded);
    }
    if (auto* boards = BoardManager::Instance()) {
        // The board travels as an int because the header declares HandleBoardShow without
        // including the board manager's enum.
        boards->OnBoardShow.Add(*this, [this](Board board) { HandleBoardShow(static_cast<int>(board)); });
    }
    SfxManager::SwitchAudioStateEvent.Add(*this, &TrainGameManager::UpdateMusic);
}

void TrainGameManager::OnDestroy() {
    if (!subscribed_) {
        return;
    }
    // These events are static and outlive the scene, which is reloaded for each level. A handler
    // left behind would be called on a destroyed manager.
    LevelSelectController::LevelLoadedEvent.Remove(*this, &TrainGameManager::HandleLevelLoaded);
    SfxManager::SwitchAudioStateEvent.Remove(*this, &TrainGameManager::UpdateMusic);
}

// Prepares the level's objects and starts its opening routine. A failed load returns before any of
// this, leaving the level unstarted.
void TrainGameManager::HandleLevelLoaded(const std::string& /*levelName*/, bool success,
                                         const std::vector<Engine::SceneObject*>& /*roots*/) {
    if (!success) {
        return;
    }
    // On a repeated loop the after-loop objects are shown, and the first level keeps the objects
    // that are hidden there on the first run.
    if (currentLoopLevelIndex() != 0) {
        SetAll(objectsToEnableAfterLoop, true);
    } else {
        if (currentLevelIndex() == 0) {
            SetAll(objectsToDisableAtLevel0, false);
        }
        SetAll(objectsToEnableAfterLoop, false);
    }
    if (auto* level = TrainLevelManager::Instance()) {
        level->InitLevel();
    }
    UpdateMusic();
    StartRoutine(StartLevel());
    if (auto* camera = TrainCamera::Instance()) {
        camera->InitCameraAfterLevelLoad();
    }
}

// Plays the opening in steps. Real-second waits time the title and panels even if the game is
// paused, and game-second waits hold the later steps back until time runs again.
Engine::Routine TrainGameManager::StartLevel() {
    co_await Engine::NextFrame{};
    while (StartLogoController::IsShowed) {
        co_await Engine::NextFrame{};
    }
    // Recording mode ends the routine here, so the title, throttle, panels, top-up and banner ad
    // of the start are all left out.
    if (GAME_RECORDING_MODE) {
        co_return;
    }
    const int level = currentLevelIndex();
    if (levelStartInfoAnim) {
        // Levels are counted from 0 inside and shown from 1: index 0 reads "1".
        Delivery::SetText(levelStartInfoTxt.Get(), std::to_string(level + 1));
        levelStartInfoAnim->Show();
    }
    co_await Engine::RealSeconds(kBannerSeconds);
    ShowHideThrottleButton(true);
    // Together with the title's 2.5 seconds these waits put the last menu panel 6 real seconds
    // after the title appears.
    co_await Engine::RealSeconds(2.5);
    co_await Engine::RealSeconds(0.5);
    co_await Engine::RealSeconds(0.5);
    if (!playMenuAnims.empty() && playMenuAnims.back()) {
        playMenuAnims.back()->Show();
    }
    // On later levels the remaining panels come from HandleBoardShow at the first switch back to
    // the play menu. Here they wait until the tutorial board has closed.
    if (level == 0) {
        const auto* tutorial = TrainGameTutorial::Instance();
        while (tutorial && Shown(tutorial->tutorialBoardAnim.Get())) {
            co_await Engine::NextFrame{};
        }
        // Writing i + 1 < size() instead of i < size() - 1 matters for an empty list, where the
        // unsigned subtraction would wrap to a huge number.
        for (size_t i = 0; i + 1 < playMenuAnims.size(); ++i) {
            if (playMenuAnims[i]) {
                playMenuAnims[i]->Show(i < playMenuAnimsFirstShowDelay.size() ? playMenuAnimsFirstShowDelay[i] : 0.0f);
            }
        }
        startShowedMenuPanels = true;
    }
    StartRoutine(FixPopups());
    const bool train = MultiProject::IsCurrent(MultiProjectTypeEnum::Amberlo);
    // Game time stands still while another board is open, so neither the title's hiding below nor
    // the top-up happens until play resumes.
    co_await Engine::GameSeconds(train ? kTrainMenuWait : kRoadMenuWait);
    if (levelStartInfoAnim) {
        levelStartInfoAnim->Hide();
    }
    TopUpAnEngineAlone();
    co_await Engine::GameSeconds(kBannerAdWait);
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowBanner();
    }
}

void TrainGameManager::TopUpAnEngineAlone() {
    // Set before the early returns, so it records that the top-up was reached, not that coins were
    // paid. GoToNextLevel reads it to avoid doing this a second time.
    startToppedUp_ = true;
    // One railcar in the list is the engine itself, so any wagon already attached rules the gift
    // out.
    if (currentLevelIndex() != 0 || !mainTrain || mainTrain->railcars.size() != 1) {
        return;
    }
    const auto* upgrades = TrainUpgradesManager::Instance();
    auto* wallet = TrainCoinsManager::Instance();
    if (upgrades && wallet) {
        // Only the shortfall is added: with a price of 100 and 30 coins the player gets 70, and
        // with 100 or more nothing.
        const int missing = upgrades->GetUpgradePrice(TrainUpgradesManager::kAddRailcar) - wallet->GetCoins();
        if (missing >= 1) {
            wallet->AddCoins(missing, false);
        }
    }
}

// Hides the menu panels and throttle again if the player opened another board while the start
// routine was bringing them in.
Engine::Routine TrainGameManager::FixPopups() {
    float longest = 0;
    for (const float delay : playMenuAnimsFirstShowDelay) {
        longest = std::max(longest, delay);
    }
    // The check comes just after the last delayed panel is due. Delays of 0, 0.3 and 0.6 give 0.65
    // seconds; checking sooner would let a late panel appear over the board. An empty list gives
    // 0.05.
    co_await Engine::RealSeconds(longest + 0.05);
    const auto* boards = BoardManager::Instance();
    if (boards && !boards->CurrentBoardIs(Board::playMenu)) {
        HidePlayMenuPanels();
        ShowHideThrottleButton(false);
    }
}

// Screens.

void TrainGameManager::ShowPlayMenuPanels(bool withDelays) {
    for (size_t i = 0; i < playMenuAnims.size(); ++i) {
        if (!playMenuAnims[i]) {
            continue;
        }
        if (withDelays) {
            playMenuAnims[i]->Show(i < playMenuAnimsFirstShowDelay.size() ? playMenuAnimsFirstShowDelay[i] : 0.0f);
        } else {
            playMenuAnims[i]->Show();
        }
    }
}

void TrainGameManager::HidePlayMenuPanels() {
    for (const auto& panel : playMenuAnims) {
        if (panel) {
            panel->Hide();
        }
    }
}

// Switches between playing and paused: the play menu restores panels, sound, throttle and time,
// and any other board takes them away.
void TrainGameManager::HandleBoardShow(int boardValue) {
    const auto board = static_cast<Board>(boardValue);
    if (board == Board::playMenu) {
        Engine::Device::SetSleepTimeout(Engine::Device::kSleepNever);
        if (playMenuFirstShow) {
            playMenuFirstShow = false;
            // The scene starts on the play menu without a switch, so this is the first switch back to it. On the
            // first level the start routine shows the panels; once it has, nothing else would bring them back.
            if (currentLevelIndex() > 0) {
                ShowPlayMenuPanels(true);
            } else if (startShowedMenuPanels) {
                ShowPlayMenuPanels(false);
            }
        } else {
            ShowPlayMenuPanels(false);
            if (auto* binding = QSPluginsBinding::Instance()) {
                binding->ShowBanner();
            }
        }
        // A popup can still be open over the play menu. Time then keeps its current scale instead
        // of being set running beneath it.
        if (!IsAnyPopupShown()) {
            Delivery::SetTimeScale(1);
        }
        if (mainTrain) {
            mainTrain->SetAudioSfxState(Delivery::SfxOn());
        }
        ShowHideThrottleButton(true);
        return;
    }
    Engine::Device::SetSleepTimeout(Engine::Device::kSleepSystemSetting);
    HidePlayMenuPanels();
    // Stops the game-second waits of StartLevel as well, not just the train. Waits in real seconds
    // continue, which is why FixPopups checks the board afterwards.
    Delivery::SetTimeScale(0);
    if (mainTrain) {
        mainTrain->SetAudioSfxState(false);
    }
    ShowHideThrottleButton(false);
    // The start routine hides the title after a wait in game time, which is now stopped, so the
    // title has to be hidden here or it would stay over the board.
    if (Shown(levelStartInfoAnim.Get())) {
        levelStartInfoAnim->Hide();
    }
}

// Any one open board is enough. Managers absent from the scene count as having nothing open, and
// TrainResultPage::IsShown is asked even when there is no page instance.
bool TrainGameManager::IsAnyPopupShown() const {
    const auto* fleet = SceneSingleton<TrainManager>::Instance();
    const auto* tutorial = TrainGameTutorial::Instance();
    const auto* page = TrainResultPage::Instance();
    const auto* wheel = SpinTheTrain::Instance();
    return (fleet && Shown(fleet->addRailcarBoardAnim.Get())) || (tutorial && Shown(tutorial->tutorialBoardAnim.Get())) ||
           (page && Shown(page->resultPageBoardAnim.Get())) || TrainResultPage::IsShown() ||
           (wheel && Shown(wheel->spinTheTrainBoardAnim.Get()));
}

void TrainGameManager::SetLoadingUnloadingMode(bool on) {
    // The mode is recorded even in recording mode, where just the hiding and showing of objects is
    // skipped.
    loadingUnloadingMode = on;
    if (!GAME_RECORDING_MODE) {
        SetAll(objectsToDisableWhenLoadingUnloading, !on);
    }
}

void TrainGameManager::ShowHideThrottleButton(bool show) {
    if (!throttleButtonAnim) {
        return;
    }
    if (show) {
        throttleButtonAnim->Show();
    } else {
        throttleButtonAnim->Hide();
        // A button hidden while pressed may never report its release. Without this reset
        // ThrottleButtonDown() would stay true; cruise control has its own flag and is not changed
        // here.
        throttleButtonDown = false;
    }
}

void TrainGameManager::DisableCruiseControll() {
    if (!cruiseControlButton) {
        // The button is looked up on first use and kept. If none is found, the next call searches
        // again.
        cruiseControlButton = Engine::Ref<CruiseControlButton>(Engine::SceneObject::FindFirst<CruiseControlButton>(true));
    }
    if (cruiseControlButton) {
        cruiseControlButton->SetCruiseControl(false);
    }
}

// Brings the level's music in line with the setting. It runs at level load and on each audio
// switch, and checks IsPlaying first so that a track already running is not restarted.
void TrainGameManager::UpdateMusic() {
    if (!levelMusic) {
        if (auto* holder = Engine::SceneObject::FindNamed("LevelMusic")) {
            levelMusic = Engine::Ref<Engine::AudioSource>(holder->GetComponent<Engine::AudioSource>());
        }
    }
    auto* music = levelMusic.Get();
    if (!music) {
        return;
    }
    const auto* sfx = SfxManager::Instance();
    // Without an SfxManager music counts as enabled, matching how sound effects are treated.
    const bool on = sfx ? sfx->musicEnabled() : true;
    if (!on && music->IsPlaying()) {
        music->Stop();
    } else if (on && !music->IsPlaying()) {
        music->Play();
    }
}

// Chests.

void TrainGameManager::OnFrame() {
    TryOpenChestUnderPointer();
}

void TrainGameManager::TryOpenChestUnderPointer() {
    // Acts only in the frame the press begins. A press on the interface is ignored, so tapping a
    // button does not also open a chest behind it.
    if (!Engine::Input::GetMouseButtonDown(0) || Engine::EventSystem::IsPointerOverUi()) {
        return;
    }
    auto* camera = Engine::Camera::Main();
    if (!camera) {
        return;
    }
    const Engine::Ray ray = camera->ScreenPointToRay(Engine::Input::MousePosition());
    // All hits along the ray are searched, so a chest is found even with other colliders in front
    // of it. The return after opening limits one press to one chest.
    for (const auto& hit : Engine::Physics::RaycastAll(ray.origin, ray.direction)) {
        if (auto* chest = hit.collider ? hit.collider->object().GetComponent<TrainChest>() : nullptr) {
            chest->OpenChest();
            return;
        }
    }
}

// The level's end.

void TrainGameManager::CurrentLevelCompleted() {
    // Announces the completion without leaving the level. The selection is still on the finished
    // level here, because it moves on only in GoToNextLevelDelayed, so the tutorial gets the index
    // of the level just completed.
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(SfxManager::ClipType::fanfare, 0.5f, 1, 0, 0, false);
    }
    if (auto* tutorial = TrainGameTutorial::Instance()) {
        tutorial->ShowLevelCompletedTutorial(currentLevelIndex());
    }
    EventManager::LogGameplayEvent(EventManager::EventType::UNLOCKED_NEW_LEVEL);
}

void TrainGameManager::GoToNextLevel() {
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->HideBanner();
    }
    if (auto* logo = Engine::SceneObject::FindFirst<StartLogoController>(true)) {
        logo->ForceShowLogo();
    }
    // A first level found complete as it loads (its orders filled on an earlier visit) shows the completed board
    // before its start has topped an engine alone up, and the start waits for that board: left then, the level
    // never gives the coins, and a train whose railcars were taken out so that it could earn them again comes to
    // the next level with none and nothing left to earn them with. They come as the level is left instead.
    if (!startToppedUp_ && !GAME_RECORDING_MODE) {
        TopUpAnEngineAlone();
    }
    StartRoutine(GoToNextLevelDelayed());
}

Engine::Routine TrainGameManager::GoToNextLevelDelayed() {
    // Real seconds are needed because an open board may have set the time scale to 0, and a
    // game-time wait would then never end.
    co_await Engine::RealSeconds(kNextLevelWait);
    if (auto* levels = LevelSelectController::Instance()) {
        // The unlock comes before the selection moves on, and both come before the load so that
        // the new scene starts with the next level selected.
        levels->UnlockNextLevel();
        levels->SetCurrentLevel(LevelSelectController::CurrentSelectedLevelIndex() + 1);
    }
    Delivery::LoadMain();
}

// Debug buttons.

void TrainGameManager::DebugNextLevel() {
    // Unlike GoToNextLevel this neither unlocks the level nor waits or shows the logo.
    if (auto* levels = LevelSelectController::Instance()) {
        levels->SetCurrentLevel(LevelSelectController::CurrentSelectedLevelIndex() + 1);
    }
    Delivery::LoadMain();
}

void TrainGameManager::ForceGoToLastLevel() {
    Delivery::SetTimeScale(1);
    StartRoutine(ForceGoToLastLevelDelay());
}

Engine::Routine TrainGameManager::ForceGoToLastLevelDelay() {
    co_await Engine::RealSeconds(1);
    // An empty level list would make the last index -1, so it skips straight to the reload. With
    // 10 levels the last index is 9.
    if (auto* levels = LevelSelectController::Instance(); levels && !levels->LevelParameters().empty()) {
        const int last = static_cast<int>(levels->LevelParameters().size()) - 1;
        levels->UnlockLevel(last);
        levels->SetCurrentLevel(last);
    }
    Delivery::LoadMain();
}

void TrainGameManager::DebugTestCheckMoveToLastLevel() {
    Delivery::SetTimeScale(1);
    // A loop count of 1 makes the next run count as a repeated loop, with all railcars unlocked
    // and the after-loop objects shown.
    LevelSelectController::SetTotalLoopCount(1);
    // Pending data is written out before quitting, so that the changed loop count is there at the
    // next start.
    Engine::Store::Flush();
    Engine::Frame::Quit();
}

void TrainGameManager::RestartScene() {
    // Reloads whichever scene is active, by name, leaving the selected level as it is.
    Engine::Scenes::Load(Engine::Scenes::Active().Name(), Engine::LoadMode::Single);
}
