#pragma once
// Screen-space confetti falling over the page, from a fixed pool, on real time.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Engine

/// Rains coloured paper over the screen for a few seconds after a win.
class Window_Confetti : public Engine::Component {
public:
    /// One pooled piece of paper.
    class Confetti {
    public:
        bool used = false;
        Engine::Ref<Engine::RectTransform> rectTransform;
        Engine::Vec2 anchoredPosition;
        Engine::Vec3 euler;
        float eulerSpeed = 0;     ///< Degrees a second.
        Engine::Vec2 moveAmount;  ///< Units a second.
        float minimumY = 0;
        float moveSpeedMultiplier = 1;
        Engine::Ref<Engine::Transform> trans;
        Engine::Ref<Engine::SceneObject> go;
        Engine::Vec2 baseSize;
    };

    Engine::Ref<Engine::Image> pfConfetti;  ///< The piece every pooled piece is made from.
    std::vector<Engine::Color> colorArray;
    float SPAWN_TIMER_MAX = 0.033f;  ///< Real seconds between spawns.
    int SPAWN_COUNT_MAX = 300;       ///< Pool size.
    Engine::Vec2 SIZE_RANGE{0.8f, 1.2f};
    Engine::Ref<Engine::RectTransform> rectTrans;
    std::vector<Confetti> confettiTab;
    float spawnTimer = 0;
    float currentMoveSpeedMultiplier = 6;
    bool enableEmission = false;

    /// Emits for `duration` real seconds; ignored while emitting.
    void Show(float duration);
    int UsedCount() const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Spawn();
    void Step(Confetti& piece, float dt);
    Engine::Routine StopEmissionAfter(float seconds);
};
