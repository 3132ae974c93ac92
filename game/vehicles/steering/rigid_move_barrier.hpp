#pragma once
// Side barriers that show where drag steering ends.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/curve.hpp"
#include "engine/scene/component.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class LineRenderer;
class SceneObject;
class SpriteRenderer;
}  // namespace Engine

class RearWheelDrive;
class RigidMoveOnInput;

/// Two glowing barriers at the sides of the track that fade in as the player steers the vehicle towards them, so
/// that the edge of the steering range is plain to see. They go away when the vehicle brakes or the run ends.
class RigidMoveBarrier : public Engine::Component {
public:
    enum class Side { Left, Right };

    Engine::Color barrierColor{0, 1, 1, 1};
    Engine::Curve alphaCurve = Engine::Curve::Linear(0, 0, 1, 1);  ///< Alpha by nearness to the barrier.
    Engine::Ref<Engine::SceneObject> leftBarrier;
    Engine::Ref<Engine::SceneObject> rightBarrier;
    std::vector<Engine::SpriteRenderer*> leftSprites;
    std::vector<Engine::SpriteRenderer*> rightSprites;
    std::vector<Engine::LineRenderer*> leftLines;
    std::vector<Engine::LineRenderer*> rightLines;
    Engine::Ref<RearWheelDrive> rwd;
    Engine::Ref<RigidMoveOnInput> moveInput;
    bool isShowed = false;

    void Show();
    void Hide();
    void EndGame() { Hide(); }
    void SelectedCar(const NewCarCounterManager::CarSettings& carSettings);
    /// Puts the barriers at x = -range and x = +range.
    void UpdateBarrierPositions(float range);
    void SetSpritesAlpha(float factor, Side side);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnFrame() override;

private:
    void SetShown(bool shown);
};
