/*
 * Runs a burst of falling paper from pieces copied once at creation and reused afterwards. Showing
 * it enables the component and starts a timed routine; each frame then moves the used pieces,
 * spawns new ones while emission lasts, and disables the component when the last piece has landed.
 * One decaying multiplier sets both how many pieces a batch holds and how fast each new piece
 * starts, after which every piece slows down on its own.
 */
#include "game/screens/window_confetti.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/screens/ui_pose.hpp"

ENGINE_TYPE(Window_Confetti, Engine::Component,
            FIELDS(pfConfetti, colorArray, SPAWN_TIMER_MAX, SPAWN_COUNT_MAX, SIZE_RANGE, rectTrans));

namespace {

constexpr float kSettledSpeed = 0.95f;    ///< Where the fall-speed multipliers settle.
constexpr float kEmitterCatchUp = 2.0f;   ///< Share of the gap a real second, for the emitter.
constexpr float kPieceCatchUp = 2.5f;     ///< And for each piece.
constexpr float kStartMultiplier = 6.0f;  ///< The burst starts fast.

}  // namespace

void Window_Confetti::OnCreate() {
    if (!rectTrans) {
        rectTrans = GetComponent<Engine::RectTransform>();
    }
    confettiTab.clear();
    if (pfConfetti) {
        pfConfetti->object().SetActive(false);
        confettiTab.reserve(std::max(0, SPAWN_COUNT_MAX));
        for (int i = 0; i < SPAWN_COUNT_MAX; ++i) {
            Engine::SceneObject& copy = Engine::SceneObject::Copy(pfConfetti->object(), &object());
            copy.SetActive(false);
            Confetti piece;
            piece.go = &copy;
            piece.trans = &copy.transform();
            piece.rectTransform = Engine::RectTransform::Of(copy);
            piece.baseSize = piece.rectTransform ? piece.rectTransform->sizeDelta : Engine::Vec2{10, 10};
            confettiTab.push_back(piece);
        }
    }
    currentMoveSpeedMultiplier = kStartMultiplier;
    // Idle until Show enables it, so no frame work is spent between bursts.
    SetEnabled(false);
}

void Window_Confetti::Show(float duration) {
    if (enableEmission) {
        return;
    }
    enableEmission = true;
    SetEnabled(true);
    StartRoutine(StopEmissionAfter(duration));
}

Engine::Routine Window_Confetti::StopEmissionAfter(float seconds) {
    co_await Engine::RealSeconds{seconds};
    // Only spawning ends here; pieces in the air keep falling, and OnFrame disables the component
    // after the last one.
    enableEmission = false;
}

int Window_Confetti::UsedCount() const {
    return static_cast<int>(
        std::count_if(confettiTab.begin(), confettiTab.end(), [](const auto& p) { return p.used; }));
}

void Window_Confetti::OnFrame() {
    const float dt = Engine::Time::UnscaledDelta();
    // Moving before spawning leaves new pieces at the top edge for their first frame.
    for (auto& piece : confettiTab) {
        if (piece.used) {
            Step(piece, dt);
        }
    }
    if (enableEmission) {
        spawnTimer -= dt;
        if (spawnTimer <= 0) {
            // Adding the period, not assigning it, carries the overshoot: a timer at -0.007 goes
            // to 0.026 with the 0.033 default. One batch at most leaves per frame, however long
            // the frame was.
            spawnTimer += SPAWN_TIMER_MAX;
            // Six pieces a batch at the start, two at a multiplier of 1.3, and one once it has
            // dropped to 1 or below.
            const int count = static_cast<int>(std::ceil(currentMoveSpeedMultiplier));
            for (int i = 0; i < count; ++i) {
                Spawn();
            }
        }
    } else if (UsedCount() == 0) {
        SetEnabled(false);
    }
    // The target of 0.95 lies below 1, so the decay really crosses 1 and stops; a target of 1
    // would only be approached. A 0.02 s frame takes 6 to about 5.8.
    if (currentMoveSpeedMultiplier > 1) {
        currentMoveSpeedMultiplier +=
            (kSettledSpeed - currentMoveSpeedMultiplier) * std::clamp(kEmitterCatchUp * dt, 0.0f, 1.0f);
    }
}

void Window_Confetti::Spawn() {
    auto free = std::find_if(confettiTab.begin(), confettiTab.end(), [](const auto& p) { return !p.used && p.go; });
    // With the pool used up the piece is simply dropped; nothing is allocated during a burst.
    if (free == confettiTab.end()) {
        return;
    }
    Confetti& piece = *free;
    const Engine::Vec2 size = rectTrans ? UiPose::Size(*rectTrans) : Engine::Vec2{};
    piece.used = true;
    piece.anchoredPosition = {Engine::Random::Range(-size.x / 2, size.x / 2), size.y / 2};
    if (!colorArray.empty()) {
        if (auto* image = piece.go->GetComponent<Engine::Image>()) {
            image->SetColor(colorArray[Engine::Random::Range(0, static_cast<int>(colorArray.size()))]);
        }
    }
    // Positions are measured from the middle: in an area 800 high a piece starts at y 400 and is
    // released below -400.
    piece.minimumY = -size.y / 2;
    piece.moveSpeedMultiplier = currentMoveSpeedMultiplier;
    if (piece.rectTransform) {
        // Scaled from the stored base size, because the current size still holds the factor of the
        // piece's previous use.
        piece.rectTransform->sizeDelta = piece.baseSize * Engine::Random::Range(SIZE_RANGE.x, SIZE_RANGE.y);
        piece.rectTransform->anchoredPosition = piece.anchoredPosition;
    }
    piece.euler = {0, 0, Engine::Random::Range(0.0f, 360.0f)};
    piece.trans->SetLocalEulerAngles(piece.euler);
    const float spin = Engine::Random::Range(100.0f, 200.0f);
    piece.eulerSpeed = Engine::Random::Range(0, 2) == 0 ? spin : -spin;
    piece.moveAmount = {0, Engine::Random::Range(-300.0f, -450.0f)};
    piece.go->SetActive(true);
}

void Window_Confetti::Step(Confetti& piece, float dt) {
    piece.anchoredPosition += piece.moveAmount * (piece.moveSpeedMultiplier * dt);
    if (piece.moveSpeedMultiplier > 1) {
        // The clamped share keeps a long frame from overshooting, and the floor of 1 makes the
        // piece settle at its plain moveAmount speed.
        piece.moveSpeedMultiplier =
            std::max(1.0f, piece.moveSpeedMultiplier + (kSettledSpeed - piece.moveSpeedMultiplier) *
                                                           std::clamp(kPieceCatchUp * dt, 0.0f, 1.0f));
    }
    piece.euler.z += piece.eulerSpeed * dt;
    if (piece.rectTransform) {
        piece.rectTransform->anchoredPosition = piece.anchoredPosition;
    }
    piece.trans->SetLocalEulerAngles(piece.euler);
    if (piece.anchoredPosition.y < piece.minimumY) {
        piece.used = false;
        piece.go->SetActive(false);
    }
}
