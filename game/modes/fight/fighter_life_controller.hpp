#pragma once
// A fighter's life and its bar on the screen; the first life to run out ends the fight.

#include <string>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"

class FighterController;

/// The life of the fighter on the same object, shown as the fill of a bar; at zero the fighter is knocked out.
class FighterLifeController : public Engine::Component {
public:
    std::string healthBarName;    ///< The scene object whose image fill shows the life.
    Engine::Sprite avatarSprite;  ///< The fighter's portrait.
    std::string avatarImageName;  ///< The scene objects that show the portrait (and the same name + "2").
    float currentHealth = 1;
    float currentMaxHealth = 1;

    /// Takes `multiplier` off the life now, or after `delay` real seconds; nothing outside a run.
    void DecLife(float multiplier, float delay);
    void DecLife(float lifeToDec);
    /// The opponent's hit met the player's block: the block pays, and the player is pushed back.
    void SuccessfullBlock();

    FighterController* Fighter() const { return fighter_.Get(); }
    Engine::Image* HealthBar() const { return healthBar_.Get(); }

protected:
    void OnStart() override;

private:
    Engine::Routine StartCoro();
    Engine::Routine DecLifeLater(float lifeToDec, float delay);
    bool FindHealthBar();
    void KnockOut();

    Engine::Ref<FighterController> fighter_;
    Engine::Ref<Engine::Image> healthBar_;
};
