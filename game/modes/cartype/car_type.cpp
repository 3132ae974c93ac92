/*
 * Drives one vehicle of the two-racer chunk race: frame by frame it eases speed and height towards
 * targets, tilts the vehicle, turns its wheels and tunes the engine sound. RefreshChunkParameters
 * sets those targets from the current or the next chunk, and OnFrame moves towards them. Enable
 * takes over pose and speed from the vehicle driven before, so a switch goes on without a jump. A
 * vehicle moves only after StartGame; EndGame lets it coast to rest, after which it disables
 * itself. One class serves both racers: SetOpponent restyles the copy, and the engine sound and
 * camera stay with the player. A separate shadow component fades its sprite with the distance from
 * its rest height.
 */
#include "game/modes/cartype/car_type.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/quality_manager.hpp"
#include "game/modes/cartype/chunk_type.hpp"
#include "game/presentation/cameras/scene_cameras.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(CarType, Engine::Component,
            FIELDS(carType, engineClip, startEndEnginePitch, engineClipMaxVolume, opponentMat, wheelTrans, wheelFrames,
                   wheelFrameSpeed, switchParticles, switchAnims, moveAnims, rotateTrans, rotateSpeed, rotateFactor,
                   minRotZ, maxRotZ, wrongChunkAnims, correctChunkAnims, velocityUpLerpFactor,
                   velocityDownLerpFactor, heightUpLerpFactor, heightDownAddSpeed, heightRotateUpFactor,
                   heightRotateDownFactor, OnEnableEvent, OnDisableEvent, OnCorrectChunkEvent, OnWrongChunkEvent));
ENGINE_TYPE(CarShadow, Engine::Component, FIELDS(distanceToDisableShadow));

namespace {

/// The opponent's copy sits behind the player's vehicle, greyed and smaller.
constexpr int kOpponentSortingShift = 9;
constexpr Engine::Color kOpponentTint{0.56640625f, 0.56640625f, 0.56640625f, 1};
constexpr Engine::Vec3 kOpponentScale{0.75f, 0.75f, 1};
// World units a second; a gap no larger than this counts as target speed reached and, while
// coasting, as standing still.
constexpr float kSpeedEpsilon = 0.01f;
// The speed multiplier from which a vehicle counts as right for its chunk.
constexpr float kRightVehicle = 0.99f;
// Game seconds the wheels stay locked after the target falls below the current speed.
constexpr double kSkidSeconds = 0.35;
constexpr float kMaxHeightTilt = 60;    ///< Degrees.
constexpr float kWheelDegrees = -0.65f;  ///< Per frame and unit of target speed.
constexpr float kStopRate = 3;          ///< Per second, while coasting to rest.
constexpr float kHeightTiltRate = 18;   ///< Per second, at a chunk multiplier of 1.

void PlayAll(const std::vector<Engine::Ref<AnimatedObject>>& anims) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->Enable();
        }
    }
}

void StopAll(const std::vector<Engine::Ref<AnimatedObject>>& anims) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->Disable();
        }
    }
}

void PlayAllAt(const std::vector<Engine::Ref<AnimatedObject>>& anims, float multiplier) {
    for (const auto& anim : anims) {
        if (anim) {
            anim->SetGlobalCurveMultiplier(multiplier);
            anim->Enable();
        }
    }
}

SfxManager* Sounds() {
    return SfxManager::Instance();
}

}  // namespace

void CarType::OnCreate() {
    SetUp();
}

// Runs once, from OnCreate or from an earlier call that needs rotateTrans. A wheel without a child
// gets a zero offset, which keeps the offsets in step with the indices of wheelTrans.
void CarType::SetUp() {
    if (setUp_) {
        return;
    }
    setUp_ = true;
    if (!rotateTrans) {
        rotateTrans = transform();
    }
    wheelParticleOffset_.clear();
    for (const auto& wheel : wheelTrans) {
        wheelParticleOffset_.push_back(wheel && wheel->ChildCount() > 0 ? wheel->Child(0).LocalPosition()
                                                                        : Engine::Vec3::Zero());
    }
}

Engine::Vec3 CarType::LocalPosition() const {
    return transform().LocalPosition();
}

void CarType::SetLocalPosition(Engine::Vec3 position) {
    transform().SetLocalPosition(position);
}

Engine::Vec3 CarType::WorldPosition() const {
    return transform().Position();
}

void CarType::SetWorldPosition(Engine::Vec3 position) {
    transform().SetPosition(position);
}

Engine::Quat CarType::Rotation() {
    SetUp();
    return rotateTrans->LocalRotation();
}

void CarType::SetRotation(Engine::Quat rotation) {
    SetUp();
    rotateTrans->SetLocalRotation(rotation);
}

void CarType::Enable(Engine::Vec3 localPosition, Engine::Quat rotation, float velocity) {
    // A repeated Enable is ignored, so it cannot reset the pose and speed of a vehicle already
    // being driven.
    if (enabledState_ == 1) {
        return;
    }
    SetUp();
    SetLocalPosition(localPosition);
    // With a separate rotateTrans the speed tilt carries over from the last vehicle, while the
    // height tilt on the vehicle's own transform starts level.
    rotateTrans->SetLocalRotation(rotation);
    velocity_ = velocity;
    transform().SetLocalRotation(Engine::Quat::Identity());
    lastPos_ = localPosition;
    heightDownAddCount_ = 0;
    heightDownChunkFactor_ = 1;
    if (!itsOpponent_) {
        if (auto* camera = CameraFollow::Instance()) {
            camera->SetTarget(&transform());
        }
    }
    enabledState_ = 1;
    object().SetActive(true);
    SetEnabled(true);
    OnEnableEvent.Invoke();
    // Before StartGame the vehicle is only placed and shown, without engine sound, switch effects
    // or chunk targets.
    if (!isMoving_) {
        return;
    }
    if (!itsOpponent_) {
        StartEngineSounds();
    }
    if (QualityManager::HqEnabledStatic) {
        for (const auto& particles : switchParticles) {
            if (particles) {
                particles->Stop();
                particles->Clear();
                particles->Play();
            }
        }
    }
    for (const auto& anim : switchAnims) {
        if (anim) {
            anim->Enable();
            anim->object().SetActive(true);
        }
    }
    PlayAll(moveAnims);
    auto* track = ChunkTypeController::Instance();
    if (!track) {
        return;
    }
    // A switch in the middle of a chunk comes without a chunk change, so the new vehicle fetches
    // its targets here.
    if (itsOpponent_) {
        RefreshChunkParameters(track->OpponentCurrentChunk.Get(), nullptr, track->OpponentNextChunk.Get());
    } else {
        RefreshChunkParameters(track->CurrentChunk.Get(), nullptr, track->NextChunk.Get());
        if (track->CurrentChunk) {
            track->CurrentChunk->SetParticles(*this, speedMultiplier_);
        }
    }
}

void CarType::StartEngineSounds() {
    // The engine loop starts silent, and the stored volume must match that, because
    // UpdateEngineSound sends a volume only when it differs from the stored one.
    engineClipVolume_ = 0;
    enginePitch_ = startEndEnginePitch.x;
    if (auto* sounds = Sounds()) {
        sounds->PlaySound(SfxManager::ClipType::upgrade, 0.35f, Engine::Random::Range(0.95f, 1.125f), 0, 0, false);
        sounds->PlaySound(engineClip, 0, startEndEnginePitch.x, 0, 0, true);
    }
}

void CarType::Disable(bool withObject) {
    if (enabledState_ == 0) {
        return;
    }
    if (!itsOpponent_) {
        if (auto* sounds = Sounds()) {
            // Outside gameplay the switch sound may ring out; the engine loop stops either way.
            if (GameManager::inGameplay) {
                sounds->StopSound(SfxManager::ClipType::upgrade);
            }
            sounds->StopSound(engineClip);
        }
    }
    SetChunksAnimsState(0, true);
    enabledState_ = 0;
    // With false the vehicle stays on screen, as at the end of a coast, and only its updates stop.
    if (withObject) {
        object().SetActive(false);
    }
    SetEnabled(false);
    OnDisableEvent.Invoke();
}

void CarType::StartGame() {
    if (isMoving_) {
        return;
    }
    isMoving_ = true;
    PlayAll(moveAnims);
    // Every vehicle of both racers starts together; only the one the player drives now is heard.
    if (!itsOpponent_ && enabledState_ == 1) {
        StartEngineSounds();
    }
}

// Only sets the goal: OnFrame eases the speed to 0 and then disables the vehicle. isMoving_ stays
// true until then, so a StartGame during the coast does nothing.
void CarType::EndGame() {
    targetVelocity_ = 0;
    isStopping_ = true;
}

// Brings the vehicle to height 0. Clearing isUnderZeroHeight_ makes NextHeight ease there from
// above as well as from below, and the smaller factors, which stay in the fields, make the climb
// and its tilt gentler.
void CarType::FinishAnim() {
    targetHeight_ = 0;
    isUnderZeroHeight_ = false;
    heightUpLerpFactor *= 0.7f;
    heightRotateUpFactor *= 0.7f;
}

void CarType::RefreshChunkParameters(ChunkType* chunk, ChunkType* /*previousChunk*/, ChunkType* nextChunk) {
    auto* track = ChunkTypeController::Instance();
    auto* race = CarTypeController::Instance();
    if (!chunk || !track) {
        return;
    }
    const auto pos = WorldPosition();
    // Close to the change of chunks the next chunk already rules; on the last chunk, close to the
    // finish, every type gets full speed and height 0; otherwise the current chunk rules.
    if (nextChunk && track->IsCloseEnough(chunk, pos)) {
        speedMultiplier_ = nextChunk->GetSpeedMultiplier(carType);
        targetHeight_ = nextChunk->GetTargetHeight(carType);
        heightDownChunkFactor_ = nextChunk->heightDownSpeedFactor;
    } else if (!nextChunk && track->IsCloseEnoughFinish(chunk, pos)) {
        speedMultiplier_ = 1;
        targetHeight_ = 0;
        heightDownChunkFactor_ = chunk->heightDownSpeedFactor;
    } else {
        speedMultiplier_ = chunk->GetSpeedMultiplier(carType);
        targetHeight_ = chunk->GetTargetHeight(carType);
        heightDownChunkFactor_ = chunk->heightDownSpeedFactor;
    }
    // A vehicleSpeed of 10 and a multiplier of 0.4 give a target of 4; 10 also stands in when
    // there is no race controller.
    targetVelocity_ = (race ? race->vehicleSpeed : 10.0f) * speedMultiplier_;
    isUnderZeroHeight_ = targetHeight_ < 0;
    isSpeedingUp_ = targetVelocity_ >= velocity_;
    // A slower target locks the wheels for a moment, as in a skid; zero means no wait.
    wheelStopTime_ = isSpeedingUp_ ? 0 : Engine::Time::GameTime() + kSkidSeconds;
    // The right vehicle eases to its height even when that lies below zero, where a wrong one
    // falls with growing speed.
    if (speedMultiplier_ >= kRightVehicle) {
        heightDownChunkFactor_ = 1;
        isUnderZeroHeight_ = false;
    }
    SetChunksAnimsState(speedMultiplier_, false);
    // One of the two events fires at every refresh, even if right or wrong has not changed, so
    // handlers must bear repeats.
    if (speedMultiplier_ > kRightVehicle) {
        OnCorrectChunkEvent.Invoke();
    } else {
        OnWrongChunkEvent.Invoke();
    }
}

// The two groups share the factor: 0.7 plays the correct set at 0.7 and the wrong set at 0.3. At 1
// or above the wrong set stops, at 0 the correct one does.
void CarType::SetChunksAnimsState(float factor, bool disableAll) {
    if (disableAll) {
        StopAll(correctChunkAnims);
        StopAll(wrongChunkAnims);
        return;
    }
    if (factor > 0.01f) {
        PlayAllAt(correctChunkAnims, factor);
    } else {
        StopAll(correctChunkAnims);
    }
    if (1 - factor > 0.01f) {
        PlayAllAt(wrongChunkAnims, 1 - factor);
    } else {
        StopAll(wrongChunkAnims);
    }
}

void CarType::SetOpponent() {
    SetUp();
    std::vector<Engine::SpriteRenderer*> sprites;
    object().FindAllInChildren(sprites, true);
    for (auto* sprite : sprites) {
        // A relative shift keeps the layering within the vehicle: orders 12 and 10 become 3 and 1.
        // A second call would shift them by 9 again.
        sprite->sortingOrder -= kOpponentSortingShift;
        if (opponentMat) {
            sprite->SetSharedMaterial(opponentMat.Get());
        } else {
            sprite->color = kOpponentTint;
        }
    }
    std::vector<Engine::ParticleSystem*> particles;
    object().FindAllInChildren(particles, true);
    for (auto* effect : particles) {
        effect->sortingOrder -= kOpponentSortingShift;
    }
    transform().SetLocalPosition(Engine::Vec3::Zero());
    transform().SetLocalScale(kOpponentScale);
    itsOpponent_ = true;
}

// Adds the stored offset to the wheel's world position as it stands, so the point does not circle
// with the turning wheel. A bad index or an empty wheel gives zero.
Engine::Vec3 CarType::GetWheelParticlePos(int index) const {
    if (index < 0 || index >= static_cast<int>(wheelTrans.size()) || !wheelTrans[index]) {
        return Engine::Vec3::Zero();
    }
    const auto offset = index < static_cast<int>(wheelParticleOffset_.size()) ? wheelParticleOffset_[index]
                                                                              : Engine::Vec3::Zero();
    return wheelTrans[index]->Position() + offset;
}

// Each frame

void CarType::MoveSpeed(float dt) {
    const float d = targetVelocity_ - velocity_;
    // The tilt follows the speed still missing: a gap of 6 and a rotateFactor of 2 ask for 12
    // degrees, within the authored limits.
    targetRot_.z = std::clamp(d * rotateFactor, minRotZ, maxRotZ);
    if (isStopping_) {
        // Closes a share of the gap each frame: at 0.02 s and rate 3 that is 6 percent, so 10
        // falls to 9.4. The clamp keeps a long frame from overshooting the target.
        velocity_ += d * Engine::Math::Clamp01(dt * kStopRate);
        for (const auto& anim : moveAnims) {
            if (anim) {
                anim->SetGlobalCurveMultiplier(Engine::Math::Clamp01(targetVelocity_));
            }
        }
    } else {
        velocity_ += d * Engine::Math::Clamp01(dt * (isSpeedingUp_ ? velocityUpLerpFactor : velocityDownLerpFactor));
    }
}

void CarType::UpdateEngineSound(float dt) {
    auto* sounds = Sounds();
    if (!sounds) {
        return;
    }
    if (isStopping_) {
        const float share = Engine::Math::Clamp01(dt * kStopRate);
        enginePitch_ += (startEndEnginePitch.x - enginePitch_) * share;
        engineClipVolume_ += (0 - engineClipVolume_) * share;
        sounds->SetSoundPitch(engineClip, enginePitch_, true);
        sounds->SetSoundVolume(engineClip, engineClipVolume_, true);
        return;
    }
    // The share of the target speed, scaled by the multiplier: 5 of 10 at multiplier 1 gives 0.5,
    // so a pitch range of 0.8 to 1.6 yields 1.2. A target of 0 gives 0 instead of a division by
    // zero.
    const float relative = targetVelocity_ > 0 ? velocity_ / targetVelocity_ * speedMultiplier_ : 0;
    enginePitch_ = startEndEnginePitch.x + Engine::Math::Clamp01(relative) * (startEndEnginePitch.y - startEndEnginePitch.x);
    sounds->SetSoundPitch(engineClip, enginePitch_, true);
    // Full volume comes at half the target speed already: 3 of 10 gives 0.6 of the maximum.
    const float volume =
        engineClipMaxVolume * Engine::Math::Clamp01(targetVelocity_ > 0 ? velocity_ / (0.5f * targetVelocity_) : 0);
    if (std::abs(volume - engineClipVolume_) > std::numeric_limits<float>::epsilon()) {
        engineClipVolume_ = volume;
        sounds->SetSoundVolume(engineClip, volume, true);
    }
}

float CarType::NextHeight(float y, float dt) {
    const float h = targetHeight_;
    // Easing alone would only creep towards the target, so the last 0.01 is a snap.
    if (std::abs(y - h) <= 0.01f) {
        return h;
    }
    // With a chunk factor of 1, heightDownAddSpeed 5 and 0.02 s frames, the steps are 0, 0.1, 0.2
    // and so on. The result is cut at the target, so the growing step cannot pass it. Enable
    // resets the count.
    if (isUnderZeroHeight_) {
        if (y > h) {
            // The fall speeds up frame by frame; the first sinking frame after an enable does not move.
            y -= heightDownChunkFactor_ * heightDownAddSpeed * dt * static_cast<float>(heightDownAddCount_);
            ++heightDownAddCount_;
        }
        return y <= h ? h : y;
    }
    return y + (h - y) * Engine::Math::Clamp01(dt * heightUpLerpFactor);
}

void CarType::TurnWheels(float dt) {
    if (Engine::Time::GameTime() >= wheelStopTime_) {
        for (const auto& wheel : wheelTrans) {
            if (wheel) {
                // Uses the target speed, not the current one, so the wheels spin fully while the
                // vehicle still gains speed: a target of 10 turns them by -6.5 degrees a frame.
                wheel->Rotate({0, 0, targetVelocity_ * kWheelDegrees});
            }
        }
    }
    if (wheelFrames.empty()) {
        return;
    }
    const float step = dt * wheelFrameSpeed * velocity_;
    const auto n = static_cast<float>(wheelFrames.size());
    // At rest no wheel frame is shown.
    if (step <= 0.00001f) {
        for (const auto& frame : wheelFrames) {
            if (frame) {
                frame->SetActive(false);
            }
        }
        return;
    }
    // The phase runs from just above 0 to just below 1 and then starts over. Each frame owns an
    // equal half-open slice, so one shows at a time: with 4 frames, phase 0.6 falls in 0.5 to 0.75
    // and shows index 2.
    wheelFramePhase_ = wheelFramePhase_ + step > 0.99999f ? 0.00001f : wheelFramePhase_ + step;
    for (size_t i = 0; i < wheelFrames.size(); ++i) {
        if (wheelFrames[i]) {
            const float from = static_cast<float>(i) / n;
            const float to = static_cast<float>(i + 1) / n;
            wheelFrames[i]->SetActive(from <= wheelFramePhase_ && wheelFramePhase_ < to);
        }
    }
}

void CarType::OnFrame() {
    if (!(isMoving_ || isStopping_) || enabledState_ != 1) {
        return;
    }
    const float dt = Engine::Time::Delta();
    if (std::abs(targetVelocity_ - velocity_) > kSpeedEpsilon) {
        MoveSpeed(dt);
    } else if (isStopping_) {
        // The coast is over. Returning here keeps the rest of the frame from moving the disabled
        // vehicle or touching its stopped engine sound.
        isMoving_ = false;
        isStopping_ = false;
        Disable(false);
        return;
    } else {
        targetRot_.z = 0;
    }
    if (!itsOpponent_) {
        UpdateEngineSound(dt);
    }
    auto position = LocalPosition();
    const float x = position.x + dt * velocity_;
    const float y = NextHeight(position.y, dt);
    const float dy = y - lastPos_.y;
    // The slope comes from this frame's change of height: a rise of 0.2 with a factor of 100 asks
    // for 20 degrees. It needs lastPos_ from the frame before, which is why that is stored only
    // after the move.
    targetHeightRot_.z =
        std::clamp((isUnderZeroHeight_ ? heightRotateDownFactor : heightRotateUpFactor) * dy, -kMaxHeightTilt, kMaxHeightTilt);
    position.x = x;
    position.y = y;
    SetLocalPosition(position);
    rotateTrans->SetLocalRotation(
        Engine::Quat::Lerp(rotateTrans->LocalRotation(), Engine::Quat::Euler(targetRot_), dt * rotateSpeed));
    // The multiplier also sets how fast the height tilt answers: at 0.5 the rate is 9, and at 0
    // the tilt holds still.
    transform().SetLocalRotation(Engine::Quat::Lerp(transform().LocalRotation(), Engine::Quat::Euler(targetHeightRot_),
                                                    dt * kHeightTiltRate * speedMultiplier_));
    lastPos_ = position;
    TurnWheels(dt);
}

// The shadow

void CarShadow::OnCreate() {
    sprite_ = GetComponent<Engine::SpriteRenderer>();
    if (!sprite_) {
        SetEnabled(false);
        return;
    }
    auto* parent = object().Parent();
    car_ = parent ? parent->FindInParents<CarType>(true) : nullptr;
    // Without a vehicle above, the present height is the rest height. Otherwise it is read at the
    // vehicle's first enable, which places the vehicle before it raises the event.
    if (!car_) {
        SetUp();
        return;
    }
    car_->OnEnableEvent.Handlers().Add(*this, &CarShadow::SetUp);
}

void CarShadow::SetUp() {
    if (setUp_) {
        return;
    }
    // Taken once: the handler is dropped too, so a later enable at another height does not move
    // the rest height.
    setUp_ = true;
    color_ = sprite_->color;
    restY_ = transform().Position().y;
    if (car_) {
        car_->OnEnableEvent.Handlers().RemoveAllOf(*this);
    }
}

void CarShadow::OnFrame() {
    if (!setUp_ || !sprite_) {
        return;
    }
    auto color = color_;
    // Rising and sinking fade alike: 0.5 away with a distance of 2 gives alpha 0.75, and 2 or more
    // gives 0. distanceToDisableShadow must be above 0, as it divides.
    color.a = 1 - Engine::Math::Clamp01(std::abs(transform().Position().y - restY_) / distanceToDisableShadow);
    sprite_->color = color;
}

void CarShadow::OnDestroy() {
    // Matters for a shadow destroyed before its vehicle was first enabled; after SetUp the handler
    // is already gone.
    if (car_) {
        car_->OnEnableEvent.Handlers().RemoveAllOf(*this);
    }
}
