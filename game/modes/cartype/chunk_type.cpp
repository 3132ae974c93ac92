/*
 * Builds the race track from a pool of chunk kinds, follows both cars along it and judges how well
 * a vehicle switch is timed. GenerateChunks filters the pool by unlocked cars, has ChooseKinds
 * pick a few kinds and PlaceChunks copy them, then lays the copies end to end.
 * StartChunkAndSetPositions must follow, since distances and progress count from the positions it
 * stores. After that CheckPosition and CheckOpponentPosition slide a window of previous, current
 * and next chunk for each car, and the perfect-switch checks read those windows. Chunks cache
 * their drawn car types, so that repeated questions get the same answer.
 */
#include "game/modes/cartype/chunk_type.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/modes/cartype/chunk_finish.hpp"
#include "game/presentation/hud/distance_manager.hpp"

ENGINE_TYPE(ChunkType::VehicleChunkParams, Engine::NoBase,
            FIELDS(carType, alternativeCarTypes, alternativeCarHeight, speedMultiplier, targetHeight));
ENGINE_TYPE(ChunkType, Engine::Component,
            FIELDS(dontUseAsFirst, randomEnableObjects, heightDownSpeedFactor, vehicleParams, startAnchor, endAnchor,
                   OnStartEvent, OnStopEvent));
ENGINE_TYPE(ChunkPair, Engine::NoBase, FIELDS(chunk1, chunk2));
ENGINE_TYPE(ChunkTypeController, Engine::Component, FIELDS(perfectTolerance, finishChunk, ignoreChunkPairs));

namespace {

constexpr float kFirstChunkX = -15;
constexpr float kFinishToleranceFactor = 1.75f;
/// A decoration of a chunk shows in one chunk of three.
constexpr int kDecorationOdds = 3;

bool Unlocked(CarTypeEnum type) {
    auto* race = CarTypeController::Instance();
    return !race || race->IsCarUnlocked(type);
}

}  // namespace

// One kind

bool ChunkType::VehicleChunkParams::Covers(CarTypeEnum type) const {
    return carType == type ||
           std::find(alternativeCarTypes.begin(), alternativeCarTypes.end(), type) != alternativeCarTypes.end();
}

// Heights pair with alternativeCarTypes by index, and their list may be shorter. With two
// alternatives and one height, the first gets that height; the second and the main type fall back
// to targetHeight.
float ChunkType::VehicleChunkParams::TargetHeight(CarTypeEnum alternativeCarType) const {
    if (alternativeCarHeight.empty()) {
        return targetHeight;
    }
    const auto it = std::find(alternativeCarTypes.begin(), alternativeCarTypes.end(), alternativeCarType);
    const auto k = static_cast<size_t>(it - alternativeCarTypes.begin());
    return it != alternativeCarTypes.end() && k < alternativeCarHeight.size() ? alternativeCarHeight[k] : targetHeight;
}

Engine::Vec3 ChunkType::StartPosition() const {
    return startAnchor ? startAnchor->Position() : transform().Position();
}

Engine::Vec3 ChunkType::EndPosition() const {
    return endAnchor ? endAnchor->Position() : transform().Position();
}

const ChunkType::VehicleChunkParams* ChunkType::Find(CarTypeEnum type) const {
    for (const auto& entry : vehicleParams) {
        if (entry.Covers(type)) {
            return &entry;
        }
    }
    return nullptr;
}

float ChunkType::GetSpeedMultiplier(CarTypeEnum type) const {
    const auto* entry = Find(type);
    return entry ? entry->speedMultiplier : 0.5f;
}

float ChunkType::GetTargetHeight(CarTypeEnum type) const {
    const auto* entry = Find(type);
    return entry ? entry->TargetHeight(type) : 0.0f;
}

// The entry with the highest speed multiplier stands for the kind. Only a strictly higher value
// replaces it, so of 0.8, 1.0 and 1.0 the second is taken.
const ChunkType::VehicleChunkParams* ChunkType::MainEntry() const {
    const VehicleChunkParams* best = nullptr;
    for (const auto& entry : vehicleParams) {
        if (!best || entry.speedMultiplier > best->speedMultiplier) {
            best = &entry;
        }
    }
    return best;
}

// Filled once and then kept: the main type at index 0, then the alternatives in order.
// BestCarTypeTier counts its tiers by this order, and the list takes no account of what is
// unlocked.
const std::vector<CarTypeEnum>& ChunkType::BestCarTypes() {
    if (!bestCarTypesMade_) {
        bestCarTypesMade_ = true;
        if (const auto* main = MainEntry()) {
            bestCarTypes_.push_back(main->carType);
            bestCarTypes_.insert(bestCarTypes_.end(), main->alternativeCarTypes.begin(), main->alternativeCarTypes.end());
        }
    }
    return bestCarTypes_;
}

// The player's answer for this chunk, drawn once and kept until ClearCachedValues. A legendary
// roll takes the second alternative, if there is one, with no unlock test. Otherwise the unlocked
// types of the main entry are the candidates, and the last unlocked car wins if it is among them;
// failing that, one is drawn at random.
CarTypeEnum ChunkType::BestCarType() {
    if (bestCarType_ != CarTypeEnum::None) {
        return bestCarType_;
    }
    const auto* main = MainEntry();
    if (!main) {
        return CarTypeEnum::None;
    }
    if (forceUseLegendary_ && main->alternativeCarTypes.size() >= 2) {
        bestCarType_ = main->alternativeCarTypes[1];
    } else if (main->alternativeCarTypes.empty()) {
        bestCarType_ = main->carType;
    } else {
        std::vector<CarTypeEnum> candidates;
        if (Unlocked(main->carType)) {
            candidates.push_back(main->carType);
        }
        for (const auto type : main->alternativeCarTypes) {
            if (Unlocked(type)) {
                candidates.push_back(type);
            }
        }
        const auto last = ChunkTypeController::LastUnlockedCarValue;
        if (last != CarTypeEnum::None && std::find(candidates.begin(), candidates.end(), last) != candidates.end()) {
            bestCarType_ = last;
        } else if (candidates.size() == 1) {
            bestCarType_ = candidates[0];
        } else if (!candidates.empty()) {
            bestCarType_ = candidates[Engine::Random::Range(0, static_cast<int>(candidates.size()))];
        } else {
            bestCarType_ = main->carType;  // Nothing of the entry is unlocked: such a kind is never offered.
        }
    }
    return bestCarType_;
}

// The opponent's answer, drawn from all types of the main entry, locked ones too, so it may differ
// from BestCarType.
CarTypeEnum ChunkType::RandomBestCarType() {
    if (randomBestCarType_ == CarTypeEnum::None) {
        const auto& types = BestCarTypes();
        if (!types.empty()) {
            randomBestCarType_ = types[Engine::Random::Range(0, static_cast<int>(types.size()))];
        }
    }
    return randomBestCarType_;
}

CarTypeEnum ChunkType::BestCarTypeTier(int tierIndex) {
    const auto& types = BestCarTypes();
    return tierIndex >= 0 && tierIndex < static_cast<int>(types.size()) ? types[tierIndex] : BestCarType();
}

// Only the draws are dropped; bestCarTypes_ stays, since it follows from the entries alone.
void ChunkType::ClearCachedValues(bool useLegendary) {
    forceUseLegendary_ = useLegendary;
    bestCarType_ = CarTypeEnum::None;
    randomBestCarType_ = CarTypeEnum::None;
}

void ChunkType::StartChunk(CarType& car) {
    const float multiplier = GetSpeedMultiplier(car.carType);
    for (const auto& effect : chunkParticles_) {
        if (effect) {
            // Passing false lets emission start with the next UpdateParticles; SetParticles passes
            // true, which mutes the effect for two updates.
            effect->Enable(car, multiplier, false);
        }
    }
    OnStartEvent.Invoke();
}

void ChunkType::StopChunk() {
    for (const auto& effect : chunkParticles_) {
        if (effect) {
            effect->Disable();
        }
    }
    OnStopEvent.Invoke();
}

void ChunkType::SetParticles(CarType& car, float speedMultiplier) {
    for (const auto& effect : chunkParticles_) {
        if (effect) {
            effect->Enable(car, speedMultiplier, true);
        }
    }
}

void ChunkType::UpdateParticles(CarType& car) {
    for (const auto& effect : chunkParticles_) {
        if (effect) {
            effect->UpdateParticles(car);
        }
    }
}

bool ChunkType::ItsOn(Engine::Vec3 position) const {
    return position.x >= StartPosition().x;
}

bool ChunkType::ItsBehind(Engine::Vec3 position) const {
    return position.x >= EndPosition().x;
}

void ChunkType::OnCreate() {
    std::vector<ChunkParticles*> found;
    object().FindAllInChildren(found, true);
    chunkParticles_.assign(found.begin(), found.end());
    for (const auto& decoration : randomEnableObjects) {
        if (decoration) {
            decoration->SetActive(Engine::Random::Range(0, kDecorationOdds) == 0);
        }
    }
}

// Pairs

ChunkType* ChunkPair::GetPair(const ChunkType* chunk) const {
    // Any chunk other than chunk1 gets chunk1 back, even one outside the pair, so ask Contains
    // first, as IgnoredChunksFor does.
    return chunk1.Get() == chunk ? chunk2.Get() : chunk1.Get();
}

bool ChunkPair::Contains(const ChunkType* chunk) const {
    return chunk && (chunk1.Get() == chunk || chunk2.Get() == chunk);
}

// The track

void ChunkTypeController::OnCreate() {
    SceneSingleton::OnCreate();
    Init();
}

void ChunkTypeController::Init() {
    // The pool is gathered only once. PlaceChunks puts its copies under the same object, so a
    // second search would take them for kinds.
    if (inited_) {
        return;
    }
    inited_ = true;
    std::vector<ChunkType*> found;
    object().FindAllInChildren(found, true);
    chunksPool_.assign(found.begin(), found.end());
    auto* race = CarTypeController::Instance();
    level_ = race ? race->CurrentLevel() : 0;
    for (const auto& kind : chunksPool_) {
        kind->object().SetActive(false);
    }
}

std::vector<ChunkType*> ChunkTypeController::IgnoredChunksFor(const ChunkType* chunk) const {
    std::vector<ChunkType*> ignored;
    for (const auto& pair : ignoreChunkPairs) {
        if (pair.Contains(chunk)) {
            ignored.push_back(pair.GetPair(chunk));
        }
    }
    return ignored;
}

void ChunkTypeController::GenerateChunks(bool useLegendary) {
    Init();
    for (const auto& chunk : chunks_) {
        if (chunk) {
            Engine::Destroy(chunk->object());
        }
    }
    chunks_.clear();
    auto* race = CarTypeController::Instance();
    AvailableChunks = chunksPool_;
    // Goes backwards so that erasing an entry shifts only those already looked at.
    for (auto i = static_cast<int>(AvailableChunks.size()) - 1; i >= 0; --i) {
        auto& kind = *AvailableChunks[i];
        // The kinds outlive a level, so the draws of the last one must go before BestCarType is
        // asked again.
        kind.ClearCachedValues(useLegendary);
        if (race && !race->IsAnyCarUnlocked(kind.BestCarTypes())) {
            AvailableChunks.erase(AvailableChunks.begin() + i);
        }
    }
    const int level = race ? race->CurrentLevel() : 0;
    // At level 0 a last unlocked type is set by hand, so that ChooseKinds looks for a kind whose
    // best car it is and marks it to lead.
    if (level == 0) {
        LastUnlockedCarValue = CarTypeEnum::Mustang;
    }
    int count = level >= 2 ? 3 : 2;
    if (static_cast<int>(AvailableChunks.size()) < count) {
        Engine::Console::Error("[ZUNTA] Trying get more chunk than we have unlocked...");
        count = static_cast<int>(AvailableChunks.size());
    }
    ChooseKinds(count);
    // ChooseKinds used chunks_ as a scratch list of kinds. It must be emptied before PlaceChunks
    // adds the copies, or the next call would destroy the pool's kinds along with them.
    AvailableChunks.assign(chunks_.begin(), chunks_.end());
    chunks_.clear();
    for (const auto& kind : AvailableChunks) {
        // Called for their side effect: both draws are cached on the kind before PlaceChunks
        // copies it.
        kind->BestCarType();
        kind->RandomBestCarType();
    }
    const int length = race ? race->ChunksLengthPerLevel() : 3;
    PlaceChunks(length, lead_);
    lead_ = nullptr;
    ResetWindows();
    LayOut();
}

// Moves at most count kinds from AvailableChunks into chunks_. A chosen kind leaves the list
// together with the partners it may not share a track with, so no kind is chosen twice. lead_ is
// set only when a kind matches the last unlocked car.
void ChunkTypeController::ChooseKinds(int count) {
    lead_ = nullptr;
    for (int i = 0; i < count; ++i) {
        // Ignored pairs may empty the list before `count` kinds are chosen.
        if (AvailableChunks.empty()) {
            break;
        }
        const auto randomKind = [&] { return AvailableChunks[Engine::Random::Range(0, static_cast<int>(AvailableChunks.size()))]; };
        Engine::Ref<ChunkType> chosen;
        if (LastUnlockedCarValue == CarTypeEnum::None) {
            chosen = randomKind();
        } else {
            for (const auto& kind : AvailableChunks) {
                if (kind->BestCarType() == LastUnlockedCarValue) {
                    chosen = kind;
                    lead_ = kind;
                    break;
                }
            }
            if (!chosen) {
                chosen = randomKind();
            }
            LastUnlockedCarValue = CarTypeEnum::None;
        }
        if (i == 0 && chosen->DontUseAsFirst()) {
            // With nothing that may lead, the rule is dropped rather than drawn for ever.
            const bool anyMayLead = std::any_of(AvailableChunks.begin(), AvailableChunks.end(),
                                                [](const auto& kind) { return !kind->DontUseAsFirst(); });
            while (anyMayLead && chosen->DontUseAsFirst()) {
                chosen = randomKind();
            }
            lead_ = nullptr;
        }
        chunks_.push_back(chosen);
        const auto ignored = IgnoredChunksFor(chosen.Get());
        std::erase_if(AvailableChunks, [&](const auto& kind) {
            return kind == chosen || std::find(ignored.begin(), ignored.end(), kind.Get()) != ignored.end();
        });
    }
}

void ChunkTypeController::PlaceChunks(int count, Engine::Ref<ChunkType> lead) {
    const int kinds = static_cast<int>(AvailableChunks.size());
    if (kinds == 0) {
        return;
    }
    const bool anyMayLead = std::any_of(AvailableChunks.begin(), AvailableChunks.end(),
                                        [](const auto& kind) { return !kind->DontUseAsFirst(); });
    std::vector<bool> used(kinds, false);
    int previous = -1;
    for (int i = 0; i < count; ++i) {
        int index = -1;
        if (i == 0 && lead) {
            // A lead missing from the list gives an index equal to kinds, which the next test
            // sends to the random draw.
            index = static_cast<int>(std::find(AvailableChunks.begin(), AvailableChunks.end(), lead) - AvailableChunks.begin());
            lead = nullptr;
        }
        if (index < 0 || index >= kinds) {
            // With one kind neighbours cannot differ, and with no kind that may lead any kind leads: the draw
            // keeps only the rules that some kind can meet.
            const bool mustDiffer = kinds > 1;
            const bool mustLead = i == 0 && anyMayLead;
            do {
                index = Engine::Random::Range(0, kinds);
            } while ((mustDiffer && index == previous) || (mustLead && AvailableChunks[index]->DontUseAsFirst()));
        }
        // The last place goes to the first kind not used yet. With three kinds and four places,
        // draws of 0, 1, 0 are followed by 2. It cannot equal its neighbour, because that one is
        // marked used.
        if (i == count - 1) {
            const auto unused = std::find(used.begin(), used.end(), false);
            if (unused != used.end()) {
                index = static_cast<int>(unused - used.begin());
            }
        }
        used[index] = true;
        auto& kind = *AvailableChunks[index];
        auto& copy = Engine::SceneObject::Copy(kind.object(), &object());
        copy.transform().SetPose(kind.transform().Position(), kind.transform().Rotation());
        copy.SetActive(true);
        copy.SetName(Engine::Format("{0} - {1}", kind.object().Name(), i));
        chunks_.emplace_back(copy.GetComponent<ChunkType>());
        previous = index;
    }
}

void ChunkTypeController::ResetWindows() {
    // An index past the end gives null, and a null next chunk is how the other methods know the
    // last chunk.
    const auto at = [&](int index) -> ChunkType* {
        return index >= 0 && index < static_cast<int>(chunks_.size()) ? chunks_[index].Get() : nullptr;
    };
    CurrentChunk = at(playerIndex_);
    PreviousChunk = nullptr;
    NextChunk = at(playerIndex_ + 1);
    OpponentCurrentChunk = at(opponentIndex_);
    OpponentPreviousChunk = nullptr;
    OpponentNextChunk = at(opponentIndex_ + 1);
}

void ChunkTypeController::LayOut() {
    Engine::Vec3 at{kFirstChunkX, 0, 0};
    for (const auto& chunk : chunks_) {
        // The end is read after the move, because the end anchor has to travel with its chunk.
        // Chunks 40 and 60 long go to -15 and 25, and the finish to 85. Without an end anchor a
        // chunk counts as having no length, and the next one lands on the same spot.
        chunk->transform().SetPosition(at);
        at = chunk->EndPosition();
    }
    if (finishChunk && !chunks_.empty()) {
        finishChunk->transform().SetPosition(at);
    }
}

void ChunkTypeController::StartChunkAndSetPositions(CarType& startCar) {
    if (chunks_.empty()) {
        return;
    }
    StartLevelPos = chunks_.front()->StartPosition();
    // Progress counts from where the car stands rather than from the edge of the first chunk, so
    // it starts at 0.
    StartLevelPos.x = startCar.WorldPosition().x;
    EndLevelPos = chunks_.back()->EndPosition();
    MaxLevelDistance = Engine::Math::RoundToInt(EndLevelPos.x - StartLevelPos.x);
    if (auto* distance = DistanceManager::Instance()) {
        std::vector<float> markers;
        // Only the joints get a marker: three chunks give two, as the end of the last one is the
        // finish.
        for (size_t i = 0; i + 1 < chunks_.size(); ++i) {
            markers.push_back(chunks_[i]->EndPosition().x);
        }
        distance->SetMarkers(markers, static_cast<float>(MaxLevelDistance));
    }
    if (CurrentChunk) {
        CurrentChunk->StartChunk(startCar);
    }
}

// Returns false only once the player has passed the end of the last chunk. A call moves the window
// by one chunk at most, so a car that jumps across two needs two calls.
bool ChunkTypeController::CheckPosition(CarType& car) {
    playerPos_ = car.WorldPosition();
    if (auto* distance = DistanceManager::Instance()) {
        distance->SetDistance(Engine::Math::RoundToInt(playerPos_.x - StartLevelPos.x), MaxLevelDistance);
    }
    if (NextChunk && NextChunk->ItsOn(playerPos_)) {
        PreviousChunk = CurrentChunk;
        if (PreviousChunk) {
            PreviousChunk->StopChunk();
        }
        CurrentChunk = NextChunk;
        CurrentChunk->StartChunk(car);
        ++playerIndex_;
        NextChunk = playerIndex_ + 1 < static_cast<int>(chunks_.size()) ? chunks_[playerIndex_ + 1].Get() : nullptr;
        ChunkTypeChangedEvent.Raise(CurrentChunk.Get(), PreviousChunk.Get(), NextChunk.Get());
        return true;
    }
    if (!NextChunk && CurrentChunk && CurrentChunk->ItsBehind(playerPos_)) {
        CurrentChunk->StopChunk();
        return false;
    }
    if (CurrentChunk) {
        CurrentChunk->UpdateParticles(car);
    }
    return true;
}

bool ChunkTypeController::CheckOpponentPosition(CarType& car) {
    opponentPos_ = car.WorldPosition();
    if (auto* distance = DistanceManager::Instance()) {
        distance->SetOpponentDistance(Engine::Math::RoundToInt(opponentPos_.x - StartLevelPos.x), MaxLevelDistance);
    }
    // Unlike CheckPosition, this starts no effects on the chunk entered; it moves the window and
    // raises the opponent's event.
    if (OpponentNextChunk && OpponentNextChunk->ItsOn(opponentPos_)) {
        OpponentPreviousChunk = OpponentCurrentChunk;
        OpponentCurrentChunk = OpponentNextChunk;
        ++opponentIndex_;
        OpponentNextChunk =
            opponentIndex_ + 1 < static_cast<int>(chunks_.size()) ? chunks_[opponentIndex_ + 1].Get() : nullptr;
        OpponentChunkTypeChangedEvent.Raise(OpponentCurrentChunk.Get(), OpponentPreviousChunk.Get(),
                                            OpponentNextChunk.Get());
        return true;
    }
    if (!OpponentNextChunk && OpponentCurrentChunk && OpponentCurrentChunk->ItsBehind(opponentPos_)) {
        if (CurrentChunk) {
            CurrentChunk->StopChunk();
        }
        return false;
    }
    return true;
}

// Perfect switches

float ChunkTypeController::PerfectTolerance() const {
    const float t = perfectTolerance;
    if (level_ <= 4) {
        return 1.5f * t;
    }
    if (level_ >= 10) {
        return t;
    }
    return 1.5f * t + Engine::Math::Clamp01((level_ - 4) / 5.0f) * (t - 1.5f * t);
}

bool ChunkTypeController::IsCloseEnough(const ChunkType* chunk, Engine::Vec3 position) const {
    return chunk && std::abs(chunk->EndPosition().x - position.x) <= PerfectTolerance();
}

bool ChunkTypeController::IsCloseEnoughFinish(const ChunkType* chunk, Engine::Vec3 position) const {
    // The finish uses the plain tolerance with its own factor, whatever the level: 10 becomes
    // 17.5.
    return chunk && std::abs(chunk->EndPosition().x - position.x) <= kFinishToleranceFactor * perfectTolerance;
}

// Chooses the chunk whose best car is wanted, from the recorded position. With a joint at 200 and
// a tolerance of 15, a car at 190 is already judged by the next chunk, and one at 210 by the chunk
// it has just entered. On the last chunk there is no next one, so the current chunk decides up to
// its end.
ChunkType* ChunkTypeController::DecidingChunk(bool forOpponent) const {
    const auto& current = forOpponent ? OpponentCurrentChunk : CurrentChunk;
    const auto& previous = forOpponent ? OpponentPreviousChunk : PreviousChunk;
    const auto& next = forOpponent ? OpponentNextChunk : NextChunk;
    const auto p = RecordedPosition(forOpponent);
    if (IsCloseEnough(next.Get(), p)) {
        return next.Get();
    }
    if (IsCloseEnough(previous.Get(), p)) {
        return current.Get();
    }
    if (next && IsCloseEnough(current.Get(), p)) {
        return next.Get();
    }
    return current.Get();
}

CarTypeEnum ChunkTypeController::GetCurrentBestCar(bool forOpponent) {
    auto* chunk = DecidingChunk(forOpponent);
    if (!chunk) {
        return CarTypeEnum::None;
    }
    return forOpponent ? chunk->RandomBestCarType() : chunk->BestCarType();
}

// Returns true near a joint and sets chunk to the one the vehicle should suit. True with a null
// chunk means the finish, which has no chunk to suit. Unlike DecidingChunk, it measures from the
// car passed in.
bool ChunkTypeController::CheckPerfectPosition(const CarType& car, bool forOpponent, ChunkType*& chunk) const {
    const auto& current = forOpponent ? OpponentCurrentChunk : CurrentChunk;
    const auto& previous = forOpponent ? OpponentPreviousChunk : PreviousChunk;
    const auto& next = forOpponent ? OpponentNextChunk : NextChunk;
    const auto p = car.WorldPosition();
    chunk = nullptr;
    if (!next && IsCloseEnoughFinish(current.Get(), p)) {
        return true;
    }
    if (IsCloseEnough(next.Get(), p)) {
        chunk = next.Get();
        return true;
    }
    if (IsCloseEnough(previous.Get(), p)) {
        chunk = current.Get();
        return true;
    }
    if (IsCloseEnough(current.Get(), p)) {
        chunk = next.Get();
        return chunk != nullptr;
    }
    return false;
}

bool ChunkTypeController::CheckPerfectPosition(const CarType& car, bool forOpponent) const {
    ChunkType* chunk = nullptr;
    return CheckPerfectPosition(car, forOpponent, chunk);
}

bool ChunkTypeController::CheckPerfectSwitch(const CarType& car, bool forOpponent) {
    ChunkType* chunk = nullptr;
    if (!CheckPerfectPosition(car, forOpponent, chunk)) {
        return false;
    }
    // Null after a true answer is the finish, where any vehicle counts as perfect.
    if (!chunk) {
        return true;
    }
    return car.carType == (forOpponent ? chunk->RandomBestCarType() : chunk->BestCarType());
}

float ChunkTypeController::GetLevelPercentage(bool forOpponent) const {
    // A fraction, not a percentage: with a start at -15 and an end at 285, a car at 60 gives 0.25.
    // Nothing clamps it, so it passes 1 beyond the end. Start and end must differ, so
    // StartChunkAndSetPositions has to run first.
    return (RecordedPosition(forOpponent).x - StartLevelPos.x) / (EndLevelPos.x - StartLevelPos.x);
}
