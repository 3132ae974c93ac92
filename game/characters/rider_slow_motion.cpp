#include "game/characters/rider_slow_motion.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "game/characters/ragdoll_skeleton.hpp"

namespace RiderSlowMotion {

namespace {
constexpr float kFallPerSecond = 60;  ///< Time scale lost per real second on the way down.
constexpr float kRisePerSecond = 15;  ///< Time scale gained per real second on the way back.
constexpr float kRiseFloor = 0.2f;    ///< The way back starts at least here.
}  // namespace

Engine::Routine Play(float holdSeconds, float floor) {
    float scale = Engine::Time::Scale();
    RagdollSkeleton::WasSlowMotion = true;
    while (scale > floor) {
        co_await Engine::NextFrame();
        scale = std::clamp(scale - kFallPerSecond * Engine::Time::UnscaledDelta(), floor, 1.0f);
        Engine::Time::SetScale(scale);
    }
    Engine::Time::SetScale(floor);
    co_await Engine::RealSeconds(holdSeconds);
    scale = Engine::Time::Scale();
    while (true) {
        scale = std::clamp(scale + kRisePerSecond * Engine::Time::UnscaledDelta(), kRiseFloor, 1.0f);
        if (scale >= 1) {
            Engine::Time::SetScale(1);
            co_return;
        }
        Engine::Time::SetScale(scale);
        co_await Engine::NextFrame();
    }
}

float RealTimeSpeed(float speed) {
    const float scale = Engine::Time::Scale();
    return scale > 0 ? speed / scale : speed;
}

}  // namespace RiderSlowMotion
