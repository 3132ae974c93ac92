#pragma once
// The track of the car-type race: chunks of a few terrain kinds laid end to end along x. A kind says, per vehicle
// type, how fast a vehicle goes on it and at which height it rides; the controller picks the kinds of a level, lays
// the track out, follows both racers from chunk to chunk and judges whether a switch was perfect.

#include <string>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/modes/car_type_controller.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine
class CarType;
class ChunkFinish;
class ChunkParticles;

class ChunkType : public Engine::Component {
public:
    /// Speed and height of some vehicle types on this kind.
    class VehicleChunkParams {
    public:
        CarTypeEnum carType = CarTypeEnum::None;
        std::vector<CarTypeEnum> alternativeCarTypes;  ///< Index 0 the rare type, 1 the legendary one.
        std::vector<float> alternativeCarHeight;      ///< Own height per alternative, same index.
        float speedMultiplier = 0.5f;                 ///< 1 is full speed.
        float targetHeight = 0;                       ///< Riding height; below 0 the vehicle sinks.

        bool HaveAlternativeHeight() const { return !alternativeCarHeight.empty(); }
        bool Covers(CarTypeEnum type) const;
        float TargetHeight(CarTypeEnum alternativeCarType) const;
    };

    bool dontUseAsFirst = false;
    std::vector<Engine::Ref<Engine::SceneObject>> randomEnableObjects;  ///< Each shown with chance 1/3.
    float heightDownSpeedFactor = 1;
    std::vector<VehicleChunkParams> vehicleParams;
    Engine::Ref<Engine::Transform> startAnchor;
    Engine::Ref<Engine::Transform> endAnchor;
    Engine::AuthoredEvent<> OnStartEvent;
    Engine::AuthoredEvent<> OnStopEvent;

    bool DontUseAsFirst() const { return dontUseAsFirst; }
    Engine::Vec3 StartPosition() const;
    Engine::Vec3 EndPosition() const;
    float GetSpeedMultiplier(CarTypeEnum type) const;
    float GetTargetHeight(CarTypeEnum type) const;
    float GetHeightSpeedFactor() const { return heightDownSpeedFactor; }

    const std::vector<CarTypeEnum>& BestCarTypes();
    CarTypeEnum BestCarType();
    CarTypeEnum RandomBestCarType();
    CarTypeEnum BestCarTypeTier(int tierIndex);
    void ClearCachedValues(bool useLegendary);

    void StartChunk(CarType& car);
    void StopChunk();
    void SetParticles(CarType& car, float speedMultiplier);
    void UpdateParticles(CarType& car);
    bool ItsOn(Engine::Vec3 position) const;
    bool ItsBehind(Engine::Vec3 position) const;

protected:
    void OnCreate() override;

private:
    const VehicleChunkParams* Find(CarTypeEnum type) const;
    const VehicleChunkParams* MainEntry() const;

    std::vector<Engine::Ref<ChunkParticles>> chunkParticles_;
    bool forceUseLegendary_ = false;
    CarTypeEnum bestCarType_ = CarTypeEnum::None;
    std::vector<CarTypeEnum> bestCarTypes_;
    bool bestCarTypesMade_ = false;
    CarTypeEnum randomBestCarType_ = CarTypeEnum::None;
};

/// Two kinds that never share a level.
class ChunkPair {
public:
    Engine::Ref<ChunkType> chunk1;
    Engine::Ref<ChunkType> chunk2;

    ChunkType* GetPair(const ChunkType* chunk) const;
    bool Contains(const ChunkType* chunk) const;
};

class ChunkTypeController : public SceneSingleton<ChunkTypeController> {
public:
    /// The racer entered `chunk`, leaving `previous`; `next` follows it (null on the last chunk).
    static inline Engine::Event<ChunkType*, ChunkType*, ChunkType*> ChunkTypeChangedEvent;
    static inline Engine::Event<ChunkType*, ChunkType*, ChunkType*> OpponentChunkTypeChangedEvent;
    /// The type unlocked last and not yet led a level with; -1 none.
    static inline CarTypeEnum LastUnlockedCarValue = CarTypeEnum::None;

    float perfectTolerance = 5;  ///< World units around a boundary.
    Engine::Ref<ChunkFinish> finishChunk;
    std::vector<ChunkPair> ignoreChunkPairs;

    Engine::Ref<ChunkType> CurrentChunk, PreviousChunk, NextChunk;
    Engine::Ref<ChunkType> OpponentCurrentChunk, OpponentPreviousChunk, OpponentNextChunk;
    std::vector<Engine::Ref<ChunkType>> AvailableChunks;
    Engine::Vec3 StartLevelPos;
    Engine::Vec3 EndLevelPos;
    int MaxLevelDistance = 0;

    void Init();
    const std::vector<Engine::Ref<ChunkType>>& ChunksPool() {
        Init();
        return chunksPool_;
    }
    /// The placed chunks, in driving order.
    const std::vector<Engine::Ref<ChunkType>>& Chunks() const { return chunks_; }
    void GenerateChunks(bool useLegendary);
    void StartChunkAndSetPositions(CarType& startCar);
    bool CheckPosition(CarType& car);
    bool CheckOpponentPosition(CarType& car);

    float PerfectTolerance() const;
    bool IsCloseEnough(const ChunkType* chunk, Engine::Vec3 position) const;
    bool IsCloseEnoughFinish(const ChunkType* chunk, Engine::Vec3 position) const;
    CarTypeEnum GetCurrentBestCar(bool forOpponent);
    bool CheckPerfectPosition(const CarType& car, bool forOpponent, ChunkType*& chunk) const;
    bool CheckPerfectPosition(const CarType& car, bool forOpponent) const;
    bool CheckPerfectSwitch(const CarType& car, bool forOpponent);
    float GetLevelPercentage(bool forOpponent) const;
    std::vector<ChunkType*> IgnoredChunksFor(const ChunkType* chunk) const;
    Engine::Vec3 RecordedPosition(bool forOpponent) const { return forOpponent ? opponentPos_ : playerPos_; }

protected:
    void OnCreate() override;

private:
    ChunkType* DecidingChunk(bool forOpponent) const;
    void ChooseKinds(int count);
    void PlaceChunks(int count, Engine::Ref<ChunkType> lead);
    void ResetWindows();
    void LayOut();

    std::vector<Engine::Ref<ChunkType>> chunksPool_;
    std::vector<Engine::Ref<ChunkType>> chunks_;
    Engine::Ref<ChunkType> lead_;
    int playerIndex_ = 0;
    int opponentIndex_ = 0;
    Engine::Vec3 playerPos_;
    Engine::Vec3 opponentPos_;
    int level_ = 0;
    bool inited_ = false;
};
