#pragma once
// The car-type race: the player and one generated opponent drive a track of terrain chunks from left to right, each
// in one vehicle type at a time, and switch types to suit the coming chunk. This controller owns both racers'
// vehicles, the unlock state of every type, the stored level counter and unlock progress, and the race's events.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Transform;
}
class CarType;
class ChunkType;

/// The race's vehicle types, stored and logged by number or name; -1 is none.
enum class CarTypeEnum : int32_t {
    None = -1,
    Mustang = 0,
    Jeep = 1,
    Snowmobile = 2,
    MoonRover = 3,
    Tank = 4,
    Train = 5,
    FormulaF1 = 6,
    Cessna = 7,
    Boat = 8,
    MonsterTruck = 9,
    Porche = 10,
    Lambo = 11,
    YellowJeep = 12,
    Hummer = 13,
    SnowWRC = 14,
    SnowOldCar = 15,
    MarsRover = 16,
    Ufo = 17,
    TankWheels = 18,
    TankJeep = 19,
    TrainSteam = 20,
    TrainSpeed = 21,
    Nascar = 22,
    Dragster = 23,
    Helicopter = 24,
    Jetplane = 25,
    Yacht = 26,
    Submarine = 27,
    MonsterBus = 28,
    MonsterFlameTruck = 29,
};

/// The name of a type ("Tank"), as analytics report it; empty for none.
std::string CarTypeName(CarTypeEnum type);

/// What the shop knows of one type: its picture and its unlock price.
class CarTypeParams {
public:
    std::string editorName;
    CarTypeEnum carType = CarTypeEnum::None;
    std::string sprite;  ///< Picture path (buttons, shop, picker).
    int coinsPrice = 0;  ///< Coins; 0 or less is unlocked from the start.

    /// The picture, drawn once and shared; empty without one.
    Engine::Sprite Picture() const;

    bool IsUnlocked() const { return isUnlocked_; }
    void SetIsUnlocked(bool unlocked) { isUnlocked_ = unlocked; }

private:
    bool isUnlocked_ = false;
};

class CarTypeController : public SceneSingleton<CarTypeController> {
public:
    static constexpr const char* CarUnlockedPrefsName = "cu";
    static constexpr const char* CarProgressToNextUnlockName = "cptnu";
    static constexpr const char* CurrentPlayedLevelName = "cpl";

    /// A type was unlocked.
    static inline Engine::Event<CarTypeEnum> CarUnlockedEvent;
    /// The player's (or the opponent's) vehicle changed: the vehicle now driven, whether the switch was perfect,
    /// the racer's perfect count.
    static inline Engine::Event<CarType*, bool, int> CarTypeChangedEvent;
    static inline Engine::Event<CarType*, bool, int> OpponentCarTypeChangedEvent;
    /// A level was built / the race started: the player's and the opponent's vehicle, one vehicle per chunk kind.
    static inline Engine::Event<CarType*, CarType*, const std::vector<Engine::Ref<CarType>>&> LevelCreatedEvent;
    static inline Engine::Event<CarType*, CarType*, const std::vector<Engine::Ref<CarType>>&> LevelStartedEvent;
    /// The race ended: the vehicles driven at that moment, the victory, the level played (before it grows).
    static inline Engine::Event<CarType*, CarType*, bool, int> LevelEndedEvent;

    static int PlayerPosition() { return playerPosition_; }    ///< 1 leading, 2 trailing.
    static int OpponentPosition() { return opponentPosition_; }

    std::vector<CarTypeEnum> defaultUnlockedCars;
    bool resetHeightAfterChange = true;
    float vehicleSpeed = 10;  ///< World units a second, at a chunk multiplier of 1.
    Engine::Ref<Engine::Transform> opponentParent;
    std::vector<CarTypeParams> carParams;
    int StartPerfectsCount = 1;

    // The level, one entry per chunk kind.
    std::vector<CarTypeEnum> AvailableCarTypes;
    std::vector<CarTypeEnum> OpponentAvailableCarTypes;
    std::vector<Engine::Ref<CarType>> AvailableCars;  ///< Null where the scene has no such vehicle.
    std::vector<Engine::Sprite> AvailableCarSprites;

    CarTypeEnum CurrentCarType = CarTypeEnum::None;
    CarTypeEnum OpponentCurrentCarType = CarTypeEnum::None;
    Engine::Ref<CarType> CurrentCar;
    Engine::Ref<CarType> OpponentCurrentCar;
    int CurrentPerfects = 1;
    int OpponentCurrentPerfects = 1;
    CarTypeEnum lastOpponentCarType = CarTypeEnum::None;
    CarTypeEnum bestOpponentCarType = CarTypeEnum::None;

    int CurrentLevel() const;
    void SetCurrentLevel(int level);
    int CurrentRaceLevel() const { return CurrentLevel(); }
    float CurrentProgress_0_1();
    void SetCurrentProgress_0_1(float progress);
    static float AddLevelProgress_0_1(int level);
    int UniqueChunksPerLevel();
    int ChunksLengthPerLevel();

    bool IsCarUnlocked(CarTypeEnum type);
    bool IsAnyCarUnlocked(const std::vector<CarTypeEnum>& types);
    bool CanUnlockAnyCar();
    int UnlockedLevelsCount();
    int GetCoinsPrice(CarTypeEnum type) const;
    Engine::Sprite GetSprite(CarTypeEnum type) const;
    Engine::Sprite GetNextCarSprite();
    CarType* GetCar(CarTypeEnum type, bool forOpponent) const;

    float VehicleSpeed() const { return vehicleSpeed; }
    std::vector<CarTypeParams>& CarParams() { return carParams; }
    /// The player's vehicles in scene order, which is the unlock order.
    const std::vector<Engine::Ref<CarType>>& Cars() const { return cars_; }
    /// Their types, in the same order (the vehicle panel's list).
    std::vector<CarTypeEnum> CarTypes() const;
    bool IsGame() const { return isGame_; }
    bool ItsVictory() const { return itsVictory_; }
    bool IsFinishAnim() const { return isFinishAnim_; }

    void CreateLevel() { CreateLevel(false); }
    void CreateLevel(bool useLegendary);
    bool ChangeCar(CarTypeEnum type, bool force);
    void ChangeOpponentCar(CarTypeEnum type, bool force);
    void ButtonPlay();
    void ButtonRestart();

    void UnlockCar(CarTypeEnum type);
    void UnlockFirstLockedCar();
    /// A rewarded video of purpose unlock_car towards the type.
    void UnlockCarByVideo(CarTypeEnum type);
    void UnlockCarByVideoSuccess();
    void CancelUnlockCarByVideo();

    /// The opponent's pick: the best type with the given chance, else another of its list.
    CarTypeEnum GetRandomOpponentCarType(float chanceToBest_0_1, CarTypeEnum bestType);

    void HandleGameplayStart();
    void HandleGameplayStop();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// Hands pose and speed from the vehicle driven so far to `next`, which becomes `current`.
    void SwapVehicle(Engine::Ref<CarType>& current, CarType& next, Engine::Vec3 startPosition);
    void ChunkTypeChanged(ChunkType* chunk, ChunkType* previous, ChunkType* next);
    void OpponentChunkTypeChanged(ChunkType* chunk, ChunkType* previous, ChunkType* next);
    void GameEnd(bool victory);
    void StartOpponentRoutine(bool itsNewChunk);
    Engine::Routine OpponentRoutine(bool itsNewChunk);
    float OpponentDecision();

    static inline int playerPosition_ = 1;
    static inline int opponentPosition_ = 2;

    std::vector<Engine::Ref<CarType>> cars_;
    std::vector<Engine::Ref<CarType>> opponentCars_;
    CarTypeEnum unlockCarVideoID_ = CarTypeEnum::None;
    mutable int levelCache_ = -1;
    float progressCache_ = -1;
    bool isGame_ = false;
    bool itsVictory_ = false;
    bool isFinishAnim_ = false;
    Engine::RoutineHandle opponentRoutine_;
};
