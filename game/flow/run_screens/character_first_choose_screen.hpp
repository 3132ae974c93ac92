#pragma once
// Once per installation, before the first run: the player picks one of the first two characters (or vehicles)
// while the two buttons pulse.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/player_prefs_value.hpp"

namespace Engine {
class Text;
class Transform;
}

/// The first-choice screen: shown at every start until the player has chosen once.
class CharacterFirstChooseScreen : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> buttonsParent;
    float buttonsScaleStart = 1;
    float buttonsScaleFactor = 0.066f;  ///< Pulse amplitude, as a share of the scale.
    float buttonsScaleSpeed = 3;        ///< Radians a smoothed second.
    /// The board's title, which says what the two buttons offer: riders where the store sells them, else vehicles.
    Engine::Ref<Engine::Text> title;
    std::string vehicleTitleKey = "first_choice_title";              ///< Translation key.
    std::string characterTitleKey = "first_choice_title_character";  ///< Translation key.

    /// Stored under "CanShowCharacterFirstChooseScreen"; true until the player has chosen.
    PlayerPrefsValue CanShow{"CanShowCharacterFirstChooseScreen", 1};

    void ShowPopup();
    /// Bound to the choice buttons, which select the character themselves.
    void ClosePopup();

    /// The phase between neighbouring buttons, radians.
    float PhaseShift() const { return phaseShift_; }
    const std::vector<Engine::Ref<Engine::Transform>>& Buttons() const { return buttons_; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    std::vector<Engine::Ref<Engine::Transform>> buttons_;
    float phaseShift_ = 0;
    float animTime_ = 0;  ///< Radians, kept within a turn.
    bool subscribed_ = false;
};
