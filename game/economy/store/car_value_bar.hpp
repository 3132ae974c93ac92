#pragma once
// The speed and weight bars of a vehicle button.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Graphic;
class Image;
class Text;
}  // namespace Engine

namespace UI::CarSelect {

/// A colour pair for painted parts of a button: the normal and locked look, and the same for a rare vehicle.
class ColorState {
public:
    Engine::Color normalColor = Engine::Color::White();
    Engine::Color lockedColor{0.75f, 0.75f, 0.75f, 1};
    bool useSpecialColors = false;
    Engine::Color specialNormalColor = Engine::Color::White();
    Engine::Color specialLockedColor{0.75f, 0.75f, 0.75f, 1};
    std::vector<Engine::Ref<Engine::Graphic>> images;

    void SetColor(bool state, bool special);
    void SetColor(Engine::Color color);
};

/// A bar that shows how a vehicle compares with the others, from slowest (or lightest) to fastest (or heaviest).
class CarValueBar : public Engine::Component {
public:
    float minProgressBarValue = 0;
    float maxProgressBarValue = 1;
    std::vector<Engine::Ref<Engine::Image>> progressBar;
    std::vector<Engine::Ref<Engine::Text>> progressText;
    std::vector<ColorState> coloredImages;

    void RefreshBar(float progress);
    void RefreshState(bool state, bool special);
};

}  // namespace UI::CarSelect
