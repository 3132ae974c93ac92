#pragma once
// A toggle button that unfolds and folds a column or row of sliding panels in a staggered cascade.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class Button;
class SceneObject;
class Transform;
}  // namespace Engine
class GuiImageAnim;
class GuiRectAnim;

class GuiRectSwitcher : public Engine::Component {
public:
    /// Slide speed of the k-th item unfolded, by k.
    Engine::Curve guiSpeedCurve = Engine::Curve::EaseInOut(0, 0.7f, 10, 0.2f);
    bool defaultValue = false;  ///< Unfolded at start.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Transform> content;  ///< Whose descendants are the items; its own when unset.
    bool hideWithBoard = false;              ///< Folds whenever a screen is shown.
    Engine::Ref<GuiImageAnim> backgroundImageAnim;
    bool useOppsiteDir = false;

    bool ToggleValue() const { return toggleValue_; }
    Engine::Vec2 PosShift() const { return posShift_; }

    void SwitchToggle();
    void ButtonClick();
    void OnBoardShow(BoardManager::Board board);

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    Engine::Vec2 MeasureShift() const;

    std::vector<Engine::Ref<GuiRectAnim>> guiRectAnims_;
    std::vector<Engine::Ref<Engine::SceneObject>> guiParents_;
    Engine::Vec2 posShift_;  ///< From the first item's parent to the second's, canvas units.
    bool toggleValue_ = false;
};
