/*
 * Runs the car-type race: it keeps the unlocks and level progress, builds a level, switches both
 * sides' vehicles, steers the opponent and decides who wins. OnCreate gathers the player's
 * vehicles and copies them for the opponent, OnStart creates the level, and ButtonPlay sets
 * isGame_, without which unforced switches and opponent decisions are refused. From then on chunk
 * changes feed the driven vehicles and restart the opponent's routine, while OnFrame watches for
 * the end of the track and hands over to GameEnd. Buttons, badge and other listeners learn of each
 * step through events raised after the state is in place.
 */
#include "game/modes/car_type_controller.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/modes/cartype/chunk_finish.hpp"
#include "game/modes/cartype/chunk_type.hpp"
#include "game/modes/chunk_picker.hpp"
#include "game/screens/ui_picture.hpp"

// CarTypeName looks its names up in this registration; a type left out of it would appear as its
// number.
ENGINE_ENUM(CarTypeEnum, None, Mustang, Jeep, Snowmobile, MoonRover, Tank, Train, FormulaF1, Cessna, Boat, MonsterTruck,
            Porche, Lambo, YellowJeep, Hummer, SnowWRC, SnowOldCar, MarsRover, Ufo, TankWheels, TankJeep, TrainSteam,
            TrainSpeed, Nascar, Dragster, Helicopter, Jetplane, Yacht, Submarine, MonsterBus, MonsterFlameTruck);
ENGINE_TYPE(CarTypeParams, Engine::NoBase, FIELDS(editorName, carType, sprite, coinsPrice));
ENGINE_TYPE(CarTypeController, Engine::Component,
            FIELDS(defaultUnlockedCars, resetHeightAfterChange, vehicleSpeed, opponentParent, carParams,
                   StartPerfectsCount),
            METHODS(ButtonPlay, ButtonRestart));

namespace {

/// Draws of another type before the opponent settles for whatever came last.
constexpr int kOpponentTypeTries = 5000;
/// The opponent's first vehicle sits this far behind the player's.
constexpr float kOpponentStartX = -3;
/// Vehicle pictures of the buttons and the shop are drawn this wide.
constexpr int kPicturePixels = 256;

// The key holds the enum's number, so renumbering CarTypeEnum would hand stored unlocks to other
// types.
std::string UnlockKey(CarTypeEnum type) {
    return CarTypeController::CarUnlockedPrefsName + std::to_string(static_cast<int>(type));
}

}  // namespace

Engine::Sprite CarTypeParams::Picture() const {
    Engine::Sprite picture;
    if (!sprite.empty()) {
        picture.texture = UiPicture::Load(sprite, kPicturePixels);
    }
    return picture;
}

std::string CarTypeName(CarTypeEnum type) {
    if (type == CarTypeEnum::None) {
        return {};
    }
    const auto* entry = Engine::TypeOf<CarTypeEnum>().FindEnum(static_cast<int64_t>(type));
    return entry ? entry->name : std::to_string(static_cast<int>(type));
}

// Stored state

int CarTypeController::CurrentLevel() const {
    // A cache below zero stands for "not read yet"; the store is asked once and later calls use
    // the cached number.
    if (levelCache_ < 0) {
        levelCache_ = Engine::Store::GetInt(CurrentPlayedLevelName, 0);
    }
    return levelCache_;
}

void CarTypeController::SetCurrentLevel(int level) {
    if (CurrentLevel() == level) {
        return;
    }
    levelCache_ = level;
    Engine::Store::SetInt(CurrentPlayedLevelName, level);
}

float CarTypeController::CurrentProgress_0_1() {
    if (progressCache_ < 0) {
        // A spoilt stored share below zero (or no number) reads as an empty bar, not one that takes extra wins to fill.
        const float stored = Engine::Store::GetFloat(CarProgressToNextUnlockName, 0);
        progressCache_ = stored > 0 ? stored : 0;
    }
    return progressCache_;
}

// Takes the new total, not an amount to add. A total of 1.15 unlocks one vehicle and stores 0,
// while 0.75 is stored as it is.
void CarTypeController::SetCurrentProgress_0_1(float progress) {
    progressCache_ = progress;
    if (progressCache_ >= 1) {
        progressCache_ = 0;  // What lies beyond a full bar is dropped.
        UnlockFirstLockedCar();
        EventManager::LogGameplayEvent(EventManager::EventType::UNLOCKED_NEW_LEVEL);
    }
    Engine::Store::SetFloat(CarProgressToNextUnlockName, progressCache_);
}

// The shares fill whole bars: level 0 alone, levels 1 and 2 with a half each, levels 3 to 6 with a
// quarter each, and tenths from level 7 on.
float CarTypeController::AddLevelProgress_0_1(int level) {
    if (level == 0) {
        return 1.0f;
    }
    if (level <= 2) {
        return 0.5f;
    }
    if (level <= 6) {
        return 0.25f;
    }
    return 0.1f;
}

int CarTypeController::UniqueChunksPerLevel() {
    return CurrentLevel() >= 2 ? 3 : 2;
}

// Draws anew on each call above level 0, so a caller that needs one fixed length has to keep the
// result. The integer range leaves out its upper end, as the list index in
// GetRandomOpponentCarType also requires: levels 1 to 4 give 4 or 5, levels 5 to 9 give 4 to 6,
// later ones 5 to 7.
int CarTypeController::ChunksLengthPerLevel() {
    const int level = CurrentLevel();
    if (level <= 0) {
        return 3;
    }
    if (level <= 4) {
        return Engine::Random::Range(4, 6);
    }
    if (level <= 9) {
        return Engine::Random::Range(4, 7);
    }
    return Engine::Random::Range(5, 8);
}

// Queries

bool CarTypeController::IsCarUnlocked(CarTypeEnum type) {
    if (DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD)) {
        return true;
    }
    if (std::find(defaultUnlockedCars.begin(), defaultUnlockedCars.end(), type) != defaultUnlockedCars.end()) {
        return true;
    }
    // A type without an entry has the price -1 and so counts as unlocked, just like a free one.
    if (GetCoinsPrice(type) <= 0) {
        return true;
    }
    return Engine::Store::GetInt(UnlockKey(type), 0) == 1;
}

bool CarTypeController::IsAnyCarUnlocked(const std::vector<CarTypeEnum>& types) {
    return std::any_of(types.begin(), types.end(), [&](CarTypeEnum type) { return IsCarUnlocked(type); });
}

bool CarTypeController::CanUnlockAnyCar() {
    return std::any_of(cars_.begin(), cars_.end(), [&](const auto& car) { return car && !IsCarUnlocked(car->carType); });
}

int CarTypeController::UnlockedLevelsCount() {
    return static_cast<int>(
        std::count_if(carParams.begin(), carParams.end(), [&](const auto& entry) { return IsCarUnlocked(entry.carType); }));
}

int CarTypeController::GetCoinsPrice(CarTypeEnum type) const {
    for (const auto& entry : carParams) {
        if (entry.carType == type) {
            return entry.coinsPrice;
        }
    }
    return -1;
}

Engine::Sprite CarTypeController::GetSprite(CarTypeEnum type) const {
    for (const auto& entry : carParams) {
        if (entry.carType == type) {
            return entry.Picture();
        }
    }
    return {};
}

// Walks cars_ in the same order as UnlockFirstLockedCar, so the picture belongs to the vehicle
// that a full bar will unlock. Changing the order in one of them would break that promise.
Engine::Sprite CarTypeController::GetNextCarSprite() {
    for (const auto& car : cars_) {
        if (car && !IsCarUnlocked(car->carType)) {
            return GetSprite(car->carType);
        }
    }
    return {};
}

CarType* CarTypeController::GetCar(CarTypeEnum type, bool forOpponent) const {
    for (const auto& car : forOpponent ? opponentCars_ : cars_) {
        if (car && car->carType == type) {
            return car.Get();
        }
    }
    return nullptr;
}

std::vector<CarTypeEnum> CarTypeController::CarTypes() const {
    std::vector<CarTypeEnum> types;
    for (const auto& car : cars_) {
        if (car) {
            types.push_back(car->carType);
        }
    }
    return types;
}

// Unlocking

void CarTypeController::UnlockCar(CarTypeEnum type) {
    Engine::Store::SetInt(UnlockKey(type), 1);
    ChunkTypeController::LastUnlockedCarValue = type;
    ChunkPicker::ForceShowPickerAnimation = true;
    for (auto& entry : carParams) {
        if (entry.carType == type) {
            entry.SetIsUnlocked(true);
            break;
        }
    }
    CarUnlockedEvent.Raise(type);
}

void CarTypeController::UnlockFirstLockedCar() {
    for (const auto& car : cars_) {
        if (car && !IsCarUnlocked(car->carType)) {
            UnlockCar(car->carType);
            UI::CarSelect::CarSelectPanel::ShowSliderOnID = static_cast<int>(ChunkTypeController::LastUnlockedCarValue);
            return;
        }
    }
}

// Only notes the wanted type and asks for the video; the unlock itself happens in
// UnlockCarByVideoSuccess. An unlocked type clears the note instead, so a late success call finds
// None and does nothing.
void CarTypeController::UnlockCarByVideo(CarTypeEnum type) {
    if (IsCarUnlocked(type)) {
        unlockCarVideoID_ = CarTypeEnum::None;
        return;
    }
    unlockCarVideoID_ = type;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::unlock_car);
    }
}

void CarTypeController::UnlockCarByVideoSuccess() {
    if (unlockCarVideoID_ == CarTypeEnum::None) {
        return;
    }
    // The local copy keeps the type steady for the log entry, whatever the listeners of the unlock
    // event do to the pending one.
    const auto type = unlockCarVideoID_;
    UnlockCar(type);
    UI::CarSelect::CarSelectPanel::ShowSliderOnID = static_cast<int>(ChunkTypeController::LastUnlockedCarValue);
    EventManager::LogCarForVideoEvent(EventManager::EventType::UNLOCK_CAR_FOR_VIDEO, CurrentLevel(), CarTypeName(type));
    unlockCarVideoID_ = CarTypeEnum::None;
}

void CarTypeController::CancelUnlockCarByVideo() {
    unlockCarVideoID_ = CarTypeEnum::None;
}

// The level

void CarTypeController::CreateLevel(bool useLegendary) {
    auto* track = ChunkTypeController::Instance();
    if (!track) {
        return;
    }
    track->GenerateChunks(useLegendary);
    AvailableCarTypes.clear();
    OpponentAvailableCarTypes.clear();
    AvailableCars.clear();
    AvailableCarSprites.clear();
    // The four lists run in parallel, one entry per kind of chunk. The opponent's type is drawn
    // from the fitting ones, so at the same index it can differ from the player's. AvailableCars
    // holds an empty reference where the scene has no vehicle of the type.
    for (const auto& kind : track->AvailableChunks) {
        const auto best = kind->BestCarType();
        AvailableCarTypes.push_back(best);
        OpponentAvailableCarTypes.push_back(kind->RandomBestCarType());
        AvailableCars.emplace_back(GetCar(best, false));
        AvailableCarSprites.push_back(GetSprite(best));
    }
    CurrentCarType = CarTypeEnum::None;
    OpponentCurrentCarType = CarTypeEnum::None;
    CurrentPerfects = StartPerfectsCount;
    OpponentCurrentPerfects = StartPerfectsCount;
    lastOpponentCarType = CarTypeEnum::None;
    playerPosition_ = 1;
    opponentPosition_ = 2;
    // Forced, because isGame_ is still false before the start and an ordinary change would be
    // refused.
    ChangeCar(track->GetCurrentBestCar(false), true);
    ChangeOpponentCar(track->GetCurrentBestCar(true), true);
    if (CurrentCar) {
        track->StartChunkAndSetPositions(*CurrentCar);
    }
    LevelCreatedEvent.Raise(CurrentCar.Get(), OpponentCurrentCar.Get(), AvailableCars);
}

// Hands place, rotation and speed from the old vehicle to the new one, so a switch doesn't
// interrupt the drive; startPosition counts only when there is no old vehicle. The values are read
// before Disable touches it. Disable also has to come before Enable: a forced change may name the
// vehicle already in use, which would otherwise end up disabled.
void CarTypeController::SwapVehicle(Engine::Ref<CarType>& current, CarType& next, Engine::Vec3 startPosition) {
    Engine::Vec3 position = startPosition;
    Engine::Quat rotation = Engine::Quat::Identity();
    float velocity = 0;
    if (current) {
        position = current->LocalPosition();
        rotation = current->Rotation();
        velocity = current->Velocity();
    }
    if (resetHeightAfterChange) {
        position.y = 0;
    }
    if (current) {
        current->Disable(true);
    }
    current = next;
    next.Enable(position, rotation, velocity);
}

// Returns whether a switch took place; an unknown type leaves everything as it was, even when
// forced.
bool CarTypeController::ChangeCar(CarTypeEnum type, bool force) {
    if (!force && (!isGame_ || type == CurrentCarType)) {
        return false;
    }
    auto* next = GetCar(type, false);
    if (!next) {
        return false;
    }
    CurrentCarType = type;
    SwapVehicle(CurrentCar, *next, Engine::Vec3::Zero());
    auto* track = ChunkTypeController::Instance();
    // Judged after the swap, since the check is given the new vehicle. Perfect switches in a row
    // count up from StartPerfectsCount: two of them give StartPerfectsCount + 2, and the next
    // ordinary one falls back to the start value.
    const bool perfect = track && track->CheckPerfectSwitch(*CurrentCar, false);
    CurrentPerfects = perfect ? CurrentPerfects + 1 : StartPerfectsCount;
    CarTypeChangedEvent.Raise(CurrentCar.Get(), perfect, CurrentPerfects);
    return true;
}

void CarTypeController::ChangeOpponentCar(CarTypeEnum type, bool force) {
    if (!force && (!isGame_ || type == OpponentCurrentCarType)) {
        return;
    }
    auto* next = GetCar(type, true);
    if (!next) {
        return;
    }
    // Has to be noted before the current type is overwritten in the next statement.
    lastOpponentCarType = OpponentCurrentCarType;
    OpponentCurrentCarType = type;
    SwapVehicle(OpponentCurrentCar, *next, {kOpponentStartX, 0, 0});
    auto* track = ChunkTypeController::Instance();
    const bool perfect = track && track->CheckPerfectSwitch(*OpponentCurrentCar, true);
    OpponentCurrentPerfects = perfect ? OpponentCurrentPerfects + 1 : StartPerfectsCount;
    OpponentCarTypeChangedEvent.Raise(OpponentCurrentCar.Get(), perfect, OpponentCurrentPerfects);
}

// The race

void CarTypeController::ButtonPlay() {
    // Set before the opponent's routine starts, as that routine ends at once while no game runs.
    isGame_ = true;
    for (const auto* list : {&cars_, &opponentCars_}) {
        for (const auto& car : *list) {
            if (car) {
                car->StartGame();
            }
        }
    }
    // The vehicles driven at the start were put in place by CreateLevel, so they get their chunk
    // here, with no previous one, instead of waiting for the first chunk change.
    if (auto* track = ChunkTypeController::Instance()) {
        if (CurrentCar) {
            CurrentCar->RefreshChunkParameters(track->CurrentChunk.Get(), nullptr, track->NextChunk.Get());
        }
        if (OpponentCurrentCar) {
            OpponentCurrentCar->RefreshChunkParameters(track->OpponentCurrentChunk.Get(), nullptr,
                                                       track->OpponentNextChunk.Get());
        }
    }
    StartOpponentRoutine(false);
    LevelStartedEvent.Raise(CurrentCar.Get(), OpponentCurrentCar.Get(), AvailableCars);
}

void CarTypeController::ButtonRestart() {
    if (auto* game = GameManager::Instance()) {
        game->ResetGameplay();
    }
}

void CarTypeController::HandleGameplayStart() {
    ButtonPlay();
}

void CarTypeController::HandleGameplayStop() {
    isGame_ = false;
}

void CarTypeController::ChunkTypeChanged(ChunkType* chunk, ChunkType* previous, ChunkType* next) {
    if (CurrentCar) {
        CurrentCar->RefreshChunkParameters(chunk, previous, next);
    }
}

void CarTypeController::OpponentChunkTypeChanged(ChunkType* chunk, ChunkType* /*previous*/, ChunkType* next) {
    if (OpponentCurrentCar) {
        OpponentCurrentCar->RefreshChunkParameters(chunk, nullptr, next);
    }
    // A new chunk drops the pending decision and starts a fresh reaction time. After the end of
    // the game the new routine returns before doing anything.
    StartOpponentRoutine(true);
}

// Stopping the old routine first keeps a single one running; two would switch the vehicle
// independently of each other.
void CarTypeController::StartOpponentRoutine(bool itsNewChunk) {
    StopRoutine(opponentRoutine_);
    opponentRoutine_ = StartRoutine(OpponentRoutine(itsNewChunk), "OpponentRoutine");
}

Engine::Routine CarTypeController::OpponentRoutine(bool itsNewChunk) {
    if (!isGame_) {
        co_return;
    }
    const int level = CurrentLevel();
    // The first wait is the opponent's reaction time in seconds. At the start it is 2.5 to 5,
    // halved up to level 1 and a quarter longer from level 10. On a new chunk it is 0.7 to 1.875
    // up to level 1, 0.35 to 1.25 after that, and about 0.26 to 0.94 from level 10, so later
    // opponents answer terrain faster.
    float wait = 0;
    if (!itsNewChunk) {
        wait = Engine::Random::Range(2.5f, 5.0f);
        if (level <= 1) {
            wait *= 0.5f;
        }
        if (level >= 10) {
            wait *= 1.25f;
        }
    } else {
        wait = level <= 1 ? Engine::Random::Range(0.7f, 1.875f) : Engine::Random::Range(0.35f, 1.25f);
        if (level >= 10) {
            wait *= 0.75f;
        }
    }
    co_await Engine::GameSeconds{wait};
    while (true) {
        // The decision is made first and returns the pause until the next one. Checking isGame_
        // after the pause ends the loop when the race stopped meanwhile.
        co_await Engine::GameSeconds{OpponentDecision()};
        if (!isGame_) {
            co_return;
        }
    }
}

// Makes at most one switch and returns the seconds until the next decision. While a vehicle or the
// track is absent it just asks to be called again after one second.
float CarTypeController::OpponentDecision() {
    auto* track = ChunkTypeController::Instance();
    if (!track || !OpponentCurrentCar || !CurrentCar) {
        return 1;
    }
    const int level = CurrentLevel();
    bestOpponentCarType = track->GetCurrentBestCar(true);
    const float opponentX = OpponentCurrentCar->WorldPosition().x;
    const float playerX = CurrentCar->WorldPosition().x;
    if (OpponentAvailableCarTypes.size() == 2) {
        // With two types on offer a trailing opponent always goes for the best one; if it already
        // drives that, ChangeOpponentCar does nothing.
        if (opponentX < playerX) {
            ChangeOpponentCar(bestOpponentCarType, false);
            return Engine::Random::Range(0.5f, 1.5f);
        }
        // A leading opponent swaps to the other type, right or wrong.
        const auto other = OpponentAvailableCarTypes[0] == OpponentCurrentCarType ? OpponentAvailableCarTypes[1]
                                                                                  : OpponentAvailableCarTypes[0];
        ChangeOpponentCar(other, false);
        return Engine::Random::Range(1.5f, 3.0f);
    }
    float effectiveX = opponentX;
    if (level <= 9) {
        // Up to level 9 the opponent is judged as if it were up to 3.5 units further ahead, which
        // makes it err more often. The bonus shrinks to nothing at about three quarters of the
        // track. With the opponent at 10 and the player at 12, it counts as 13.5 at the start and
        // so as leading; halfway p is 0.665, it counts as about 11.17 and so as trailing.
        const float p = 1.33f * (track->RecordedPosition(false).x - track->StartLevelPos.x) /
                        (track->EndLevelPos.x - track->StartLevelPos.x);
        effectiveX += p < 0 ? 3.5f : 3.5f * (1 - std::min(p, 1.0f));
    }
    // Trailing makes the best type certain; otherwise it is picked outright one time in four.
    const float chance = effectiveX < playerX ? 1.0f : 0.25f;
    const auto type = GetRandomOpponentCarType(chance, bestOpponentCarType);
    ChangeOpponentCar(type, false);
    // A right choice is kept longer than a wrong one. From level 10 the gap widens: about 4.4 to
    // 7.5 seconds after the best type, but only about 0.56 to 1.9 after another.
    if (type == bestOpponentCarType) {
        return Engine::Random::Range(3.5f, 6.0f) * (level >= 10 ? 1.25f : 1.0f);
    }
    return Engine::Random::Range(0.75f, 2.5f) * (level >= 10 ? 0.75f : 1.0f);
}

// Returns the best type with the given chance, otherwise some other type from the opponent's list.
// The best type still comes back when the list is empty or holds nothing else.
CarTypeEnum CarTypeController::GetRandomOpponentCarType(float chanceToBest_0_1, CarTypeEnum bestType) {
    if (chanceToBest_0_1 >= 1 || Engine::Random::Value() < chanceToBest_0_1) {
        return bestType;
    }
    const auto& list = OpponentAvailableCarTypes;
    if (list.empty()) {
        return bestType;
    }
    // This early return is needed for the loop below to end: draws equal to both the best and the
    // current type don't use up a try, so a list of nothing but that type would be drawn from
    // forever.
    const bool onlyBest = std::all_of(list.begin(), list.end(), [&](CarTypeEnum type) { return type == bestType; });
    if (onlyBest && OpponentCurrentCarType == bestType) {
        return bestType;
    }
    CarTypeEnum drawn = bestType;
    int tries = kOpponentTypeTries;
    while (tries > 0) {
        drawn = list[Engine::Random::Range(0, static_cast<int>(list.size()))];
        if (drawn != bestType) {
            return drawn;
        }
        if (drawn != OpponentCurrentCarType) {
            --tries;
        }
    }
    return drawn;
}

void CarTypeController::OnFrame() {
    auto* track = ChunkTypeController::Instance();
    if (isGame_ && track && CurrentCar && OpponentCurrentCar) {
        // At equal x the player counts as first.
        const bool leads = CurrentCar->WorldPosition().x >= OpponentCurrentCar->WorldPosition().x;
        playerPosition_ = leads ? 1 : 2;
        opponentPosition_ = leads ? 2 : 1;
        if (!track->CheckPosition(*CurrentCar)) {
            GameEnd(true);
        }
        // The player is checked first, and GameEnd clears isGame_, so when both reach the end in
        // one frame the player wins and the end runs only once.
        if (!track->CheckOpponentPosition(*OpponentCurrentCar) && isGame_) {
            GameEnd(false);
        }
    }
    auto* finish = ChunkFinish::Instance();
    // After a win the player's vehicle drives on until the finish chunk reports the end of its
    // stretch; with no finish chunk this happens in the same frame. Switching the component off
    // then stops these frame checks.
    if (isFinishAnim_ && (!finish || !finish->CheckPosition())) {
        isFinishAnim_ = false;
        if (CurrentCar) {
            CurrentCar->EndGame();
        }
        if (OpponentCurrentCar) {
            OpponentCurrentCar->EndGame();
        }
        SetEnabled(false);
    }
}

// Clears isGame_ and stops the routine before anything else, so no listener can bring about an
// ordinary switch any more. A win leaves the player's vehicle to the finish animation and OnFrame
// to complete it, while a defeat stops both vehicles and this component at once.
void CarTypeController::GameEnd(bool victory) {
    isGame_ = false;
    itsVictory_ = victory;
    StopRoutine(opponentRoutine_);
    if (victory) {
        isFinishAnim_ = true;
        if (CurrentCar) {
            CurrentCar->FinishAnim();
            if (auto* finish = ChunkFinish::Instance()) {
                finish->EnableChunk(*CurrentCar, CurrentPerfects);
            }
        }
        if (OpponentCurrentCar) {
            OpponentCurrentCar->EndGame();
        }
    } else {
        if (CurrentCar) {
            CurrentCar->EndGame();
        }
        if (OpponentCurrentCar) {
            OpponentCurrentCar->EndGame();
        }
        SetEnabled(false);
    }
    // Listeners get the result before the game manager is told to end the gameplay.
    LevelEndedEvent.Raise(CurrentCar.Get(), OpponentCurrentCar.Get(), itsVictory_, CurrentLevel());
    if (auto* game = GameManager::Instance()) {
        game->EndGameplay();
    }
}

// Lifetime

void CarTypeController::OnCreate() {
    SceneSingleton::OnCreate();
    isFinishAnim_ = false;
    isGame_ = false;
    std::vector<CarType*> found;
    // The search has to come before the copying below: without an opponentParent the copies hang
    // under this same object and would be taken for the player's vehicles.
    object().FindAllInChildren(found, true);
    cars_.assign(found.begin(), found.end());
    // Fills the flags that listeners such as the shop badge read from the entries; UnlockCar keeps
    // them current later.
    for (auto& entry : carParams) {
        entry.SetIsUnlocked(IsCarUnlocked(entry.carType));
    }
    if (auto* track = ChunkTypeController::Instance()) {
        track->Init();
    }
    // Going backwards finds the last unlocked vehicle in scene order, and the shop's slider is
    // pointed at it.
    for (auto it = cars_.rbegin(); it != cars_.rend(); ++it) {
        if (*it && IsCarUnlocked((*it)->carType)) {
            UI::CarSelect::CarSelectPanel::ShowSliderOnID = static_cast<int>((*it)->carType);
            break;
        }
    }
    auto* parent = opponentParent ? &opponentParent->object() : &object();
    for (const auto& car : cars_) {
        auto& copy = Engine::SceneObject::Copy(car->object(), parent);
        // The copy may hang under another parent, so the original's pose is set on it explicitly.
        copy.transform().SetPose(car->transform().Position(), car->transform().Rotation());
        auto* opponent = copy.GetComponent<CarType>();
        opponentCars_.emplace_back(opponent);
        opponent->SetOpponent();
        // Both sides begin switched off; SwapVehicle later enables just the one that each side
        // drives.
        car->Disable(true);
        opponent->Disable(true);
    }
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.Add(*this, &CarTypeController::HandleGameplayStart);
        game->OnGameplayStop.Add(*this, &CarTypeController::HandleGameplayStop);
    }
    ChunkTypeController::ChunkTypeChangedEvent.Add(*this, &CarTypeController::ChunkTypeChanged);
    ChunkTypeController::OpponentChunkTypeChangedEvent.Add(*this, &CarTypeController::OpponentChunkTypeChanged);
}

void CarTypeController::OnStart() {
    // Needs the vehicle lists of both sides, which OnCreate has filled by now.
    CreateLevel(false);
}

void CarTypeController::OnDestroy() {
    ChunkTypeController::ChunkTypeChangedEvent.RemoveAllOf(*this);
    ChunkTypeController::OpponentChunkTypeChangedEvent.RemoveAllOf(*this);
    if (auto* game = GameManager::Instance()) {
        game->OnGameplayStart.RemoveAllOf(*this);
        game->OnGameplayStop.RemoveAllOf(*this);
    }
}
