/*
 * Runs one routine that eases the object to its next quarter turn about z, rests two game seconds
 * and repeats until it sees a win. OnStart launches it, and rotationIntex_ carries the quarter
 * from pass to pass.
 */
#include "game/screens/circle_logo.hpp"

#include "engine/core/math.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/flow/game_manager.hpp"

ENGINE_TYPE(CircleLogo, Engine::Component);

namespace {
constexpr float kTurnRate = 2.5f;  ///< Share of the gap closed a game second.
constexpr float kArrivedDegrees = 0.005f;
constexpr double kRestSeconds = 2;  ///< Game seconds between quarter turns.
}  // namespace

void CircleLogo::OnStart() {
    if (QSPluginsBinding::isInReview) {
        object().SetActive(false);  // No maker's logo while the store reviews the build.
        return;
    }
    StartRoutine(Turn(), "Turn");
}

Engine::Routine CircleLogo::Turn() {
    while (true) {
        // Moves on before the turn, so RotationIndex() already gives the quarter being turned to;
        // 3 wraps to 0.
        rotationIntex_ = (rotationIntex_ + 1) % 4;
        const Engine::Quat target =
            Engine::Quat::Euler(transform().EulerAngles().x, 0, static_cast<float>(rotationIntex_) * 90);
        // Each frame closes a share of what is left: at 0.02 seconds a frame, 0.05 of 90 degrees
        // is 4.5, and later steps shrink.
        while (Engine::Quat::Angle(transform().Rotation(), target) > kArrivedDegrees) {
            transform().SetRotation(
                Engine::Quat::Slerp(transform().Rotation(), target, Engine::Time::Delta() * kTurnRate));
            co_await Engine::NextFrame{};
        }
        transform().SetRotation(target);
        co_await Engine::GameSeconds{kRestSeconds};
        if (GameManager::win) {
            co_return;
        }
    }
}
