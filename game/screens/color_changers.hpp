#pragma once
// Colour switchers for a button's text and picture: an upgrade that can be bought shows one colour, one that
// cannot shows another.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

class TextColorChanger : public Engine::Component {
public:
    std::vector<Engine::Color> newColors{Engine::Color::White()};

    void SetNewColor() { SetNewColor(0); }
    /// The index is clamped into the list.
    void SetNewColor(int index);
    void RevertDefColor();

private:
    void Init();

    Engine::Ref<Engine::Text> text_;
    Engine::Color defColor_ = Engine::Color::White();
    bool isInited_ = false;
};

class UIColorChanger : public Engine::Component {
public:
    std::vector<Engine::Color> newColors{Engine::Color::White()};
    Engine::Ref<Engine::Text> text;  ///< Those on its object when neither is set.
    Engine::Ref<Engine::Image> img;

    /// True gives the first colour, false the second.
    void SetState(bool state) { SetNewColor(state ? 0 : 1); }
    void Active() { SetNewColor(0); }
    void Disable() { SetNewColor(1); }
    void SetNewColor() { SetNewColor(0); }
    void SetNewColor(int index);
    void RevertDefColor();

private:
    void Init();

    Engine::Color defColor_ = Engine::Color::White();
    bool isInited_ = false;
};
