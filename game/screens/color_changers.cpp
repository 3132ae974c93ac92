/*
 * Recolours the text or picture of an object from a list of colours and can put the starting
 * colour back. The public calls go through Init, which on its first run finds the widgets and
 * stores their colour. It must run before the first recolouring, or the stored default would be
 * the new colour.
 */
#include "game/screens/color_changers.hpp"

#include <algorithm>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

ENGINE_TYPE(TextColorChanger, Engine::Component, FIELDS(newColors), METHODS(RevertDefColor));
ENGINE_TYPE(UIColorChanger, Engine::Component, FIELDS(newColors, text, img),
            METHODS(SetState, Active, Disable, RevertDefColor));

namespace {

// Clamps the index: with two colours, -1 gives the first and 5 the second. With a single colour,
// SetState(false) asks for index 1 and gets the same colour as true. An empty list first gains
// white, so the upper bound cannot be -1.
Engine::Color Pick(std::vector<Engine::Color>& colors, int index) {
    if (colors.empty()) {
        colors.push_back(Engine::Color::White());
    }
    return colors[static_cast<size_t>(std::clamp(index, 0, static_cast<int>(colors.size()) - 1))];
}

}  // namespace

void TextColorChanger::Init() {
    if (isInited_) {
        return;
    }
    isInited_ = true;
    text_ = GetComponent<Engine::Text>();
    if (text_) {
        defColor_ = text_->color;
    }
    if (newColors.empty()) {
        newColors.push_back(Engine::Color::White());
    }
}

void TextColorChanger::SetNewColor(int index) {
    Init();
    const Engine::Color color = Pick(newColors, index);
    if (text_) {
        text_->SetColor(color);
    }
}

void TextColorChanger::RevertDefColor() {
    Init();
    if (text_) {
        text_->SetColor(defColor_);
    }
}

void UIColorChanger::Init() {
    if (isInited_) {
        return;
    }
    isInited_ = true;
    // Searches its own object only when neither widget was assigned; assigning one leaves the
    // other unset.
    if (!text && !img) {
        text = GetComponent<Engine::Text>();
        img = GetComponent<Engine::Image>();
    }
    if (text) {
        defColor_ = text->color;
    } else if (img) {
        defColor_ = img->color;
    }
    if (newColors.empty()) {
        newColors.push_back(Engine::Color::White());
    }
}

void UIColorChanger::SetNewColor(int index) {
    Init();
    const Engine::Color color = Pick(newColors, index);
    if (text) {
        text->SetColor(color);
    }
    if (img) {
        img->SetColor(color);
    }
}

void UIColorChanger::RevertDefColor() {
    Init();
    if (text) {
        text->SetColor(defColor_);
    }
    if (img) {
        img->SetColor(defColor_);
    }
}
