#pragma once
// The fight's on-screen buttons and what sits beside them: the trailing life bar and the objects of one look.

#include <cstdint>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"
#include "game/modes/fight/fighter_controller.hpp"

namespace Engine {
class Image;
class SceneObject;
}  // namespace Engine

/// A fight button: a press hits, hits with the second set, throws the special hit or holds the block, and the fill
/// shows the cool-down in which a further press waits for its turn.
class FighterButton : public Engine::Component, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    enum class Action : int32_t { hit = 0, block = 1, specialHit = 2, hit2 = 3 };

    Action action = Action::hit;
    Engine::Ref<Engine::Image> fillImage;
    float highlightTime = 0.25f;  ///< Real seconds the highlight stays after a press; 0 or less: until release.
    bool useCoolDownTimer = true;
    std::vector<Engine::Ref<Engine::SceneObject>> highlights;
    float coolDownTimer = 0.5f;  ///< Seconds of game frame time; the player's hit interval once enabled.
    Engine::Color coolDownColor0 = Engine::Color::White();
    Engine::Color coolDownColor05 = Engine::Color::White();
    Engine::Color coolDownColor1 = Engine::Color::White();
    bool queuedAction = false;
    Engine::Ref<FighterController> playerFighter;
    bool coolingDown = false;
    bool highlighted = false;

    void ButtonAction();
    void ButtonUpAction();
    void SetHighlight(bool state);

    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;

protected:
    void OnEnable() override;

private:
    bool FindPlayerFighter();
    void StartCoolDown();
    Engine::Routine CoolDownCoro();
    Engine::Routine HighlightOffCoro();
    Engine::Routine BlockWatchCoro();
    void SetFill(float amount);
};

/// A second, trailing image of a life bar: it follows the bar's fill after a pause, so a hit shows what it took.
class BarFollow : public Engine::Component {
public:
    Engine::Ref<Engine::Image> followBar;
    float speed = 6;   ///< Share of the gap closed per second.
    float delay = 1;   ///< Real seconds of the pause.
    float targetAmount = 0;
    float currentAmount = 0;
    bool waiting = false;
    bool readyForWaiting = true;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Routine Pause();
    Engine::Ref<Engine::Image> image_;
};

/// Shown only while the player's fighter wears one look.
class FighterDependentObject : public Engine::Component {
public:
    FighterController::Skin enableWithSkin = FighterController::Skin::bright;

protected:
    void OnEnable() override;

private:
    Engine::Ref<FighterController> fighter_;
};

/// The first fighter of the scene that the player plays; null when there is none.
FighterController* FindPlayerFighter();
