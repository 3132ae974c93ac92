/*
 * Brings the winner past the flags to a platform chosen by its perfect count, and keeps wheel
 * effects on the vehicle's wheel while it drives. ChunkFinish sleeps until EnableChunk fixes the
 * car, the stop point and the first flag; OnFrame then raises flags until the car has stopped, and
 * puts the component back to sleep. ChunkParticles splits its work: Enable sets the emission rates
 * and any frames to wait, and UpdateParticles turns emission on and moves the effect along.
 */
#include "game/modes/cartype/chunk_finish.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/modes/cartype/car_type.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(ChunkFinish, Engine::Component, FIELDS(platforms, flagAnims));
ENGINE_TYPE(ChunkParticles, Engine::Component, FIELDS(particles, useSpeedMultiplier, speedMultiplierFactor, wheelIndex));

namespace {

/// The winner stops this far short of its platform.
constexpr float kStopBeforePlatform = 10;
/// Below this speed the winner counts as stopped.
constexpr float kStoppedSpeed = 0.05f;
/// Frames an effect waits after a switch, so that no trail runs from the old vehicle's wheel to the new one.
constexpr int kSwitchIgnoreFrames = 2;

}  // namespace

void ChunkFinish::OnCreate() {
    SceneSingleton::OnCreate();
    flagPositions_.clear();
    // A null flag keeps its slot, so that an index means the same flag in both lists. OnFrame
    // bounds its index by flagAnims but reads flagPositions_, so flagAnims must not grow after
    // this.
    for (const auto& flag : flagAnims) {
        flagPositions_.emplace_back(flag ? &flag->transform() : nullptr);
    }
    SetEnabled(false);
}

void ChunkFinish::EnableChunk(CarType& car, int multiplier) {
    car_ = car;
    // The floor of 0 keeps the range of the clamp valid with no platforms. With 5 platforms a
    // multiplier of 3 gives index 2, 0 gives 0 and 9 gives 4.
    const int last = std::max(0, static_cast<int>(platforms.size()) - 1);
    multiplierCount_ = std::clamp(multiplier - 1, 0, last);
    targetPos_ = platforms.empty() || !platforms[multiplierCount_] ? transform().Position()
                                                                   : platforms[multiplierCount_]->Position();
    currentFlagIndex_ = flagAnims.empty() ? -1 : 0;
    SetEnabled(true);
}

bool ChunkFinish::CheckPosition() const {
    return car_ && car_->WorldPosition().x < targetPos_.x - kStopBeforePlatform;
}

void ChunkFinish::OnFrame() {
    if (!car_ || car_->Velocity() <= kStoppedSpeed) {
        SetEnabled(false);
        return;
    }
    if (currentFlagIndex_ >= 0 && currentFlagIndex_ < static_cast<int>(flagAnims.size())) {
        const auto& flag = flagPositions_[currentFlagIndex_];
        if (flag && car_->WorldPosition().x > flag->Position().x) {
            if (flagAnims[currentFlagIndex_]) {
                flagAnims[currentFlagIndex_]->Enable();
            }
            ++currentFlagIndex_;
        }
    }
}

// Wheel effects

void ChunkParticles::Init() {
    if (inited_) {
        return;
    }
    inited_ = true;
    if (!particles) {
        particles = GetComponent<Engine::ParticleSystem>();
    }
    if (!particles) {
        return;
    }
    particles->playOnAwake = false;
    particles->emissionEnabled = false;
    // Enable scales these saved rates, not the live ones, so repeated calls do not compound: base
    // 10 at factor 0.5 stays 5 however often it is set.
    baseRateOverTime_ = particles->rateOverTime;
    baseRateOverDistance_ = particles->rateOverDistance;
}

bool ChunkParticles::WheelValid(const CarType& car) const {
    return wheelIndex != -1 && wheelIndex >= 0 && wheelIndex < static_cast<int>(car.WheelTrans().size());
}

void ChunkParticles::Enable(CarType& car, float speedMultiplier, bool ignoreMove) {
    Init();
    if (!particles) {
        return;
    }
    if (ignoreMove) {
        ignoreFrames_ = kSwitchIgnoreFrames;
        particles->emissionEnabled = false;
    }
    const float factor = useSpeedMultiplier ? Engine::Math::Clamp01(speedMultiplierFactor.Evaluate(speedMultiplier)) : 1.0f;
    particles->rateOverTime = baseRateOverTime_ * factor;
    particles->rateOverDistance = baseRateOverDistance_ * factor;
    if (WheelValid(car)) {
        transform().SetPosition(car.GetWheelParticlePos(wheelIndex));
    }
}

void ChunkParticles::UpdateParticles(CarType& car) {
    // After a switch the first two calls only count down; the third moves the effect to the wheel
    // and lets it emit.
    if (ignoreFrames_ > 0) {
        --ignoreFrames_;
        return;
    }
    if (!particles || !WheelValid(car)) {
        return;
    }
    if (!particles->IsPlaying()) {
        particles->Play();
    }
    particles->emissionEnabled = true;
    transform().SetPosition(car.GetWheelParticlePos(wheelIndex));
}

void ChunkParticles::Disable() {
    Init();
    if (particles) {
        particles->emissionEnabled = false;
    }
}
