/*
 * Draws a vehicle button's value bars: RefreshBar sets how far they fill and what their texts say,
 * RefreshState picks the colours, and empty slots in the lists are skipped.
 */
#include "game/economy/store/car_value_bar.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"

ENGINE_TYPE(UI::CarSelect::ColorState, Engine::NoBase,
            FIELDS(normalColor, lockedColor, useSpecialColors, specialNormalColor, specialLockedColor, images));
ENGINE_TYPE(UI::CarSelect::CarValueBar, Engine::Component,
            FIELDS(minProgressBarValue, maxProgressBarValue, progressBar, progressText, coloredImages));

namespace UI::CarSelect {

void ColorState::SetColor(bool state, bool special) {
    if (useSpecialColors && special) {
        SetColor(state ? specialNormalColor : specialLockedColor);
    } else {
        SetColor(state ? normalColor : lockedColor);
    }
}

void ColorState::SetColor(Engine::Color color) {
    for (const auto& image : images) {
        if (image) {
            image->color = color;
        }
    }
}

// Progress outside 0 to 1 is clamped, then stretched over the bar's own range: with limits 0.2 and
// 0.8, a progress of 0.5 fills 0.2 + 0.6 * 0.5 = 0.5, and 0 still fills 0.2. The texts print this
// stretched value, not the progress passed in.
void CarValueBar::RefreshBar(float progress) {
    const float value = minProgressBarValue + (maxProgressBarValue - minProgressBarValue) * std::clamp(progress, 0.0f, 1.0f);
    for (const auto& bar : progressBar) {
        if (bar) {
            bar->fillAmount = value;
        }
    }
    for (const auto& text : progressText) {
        if (text) {
            text->SetText(Engine::Format("{0:P}", value));
        }
    }
}

void CarValueBar::RefreshState(bool state, bool special) {
    for (auto& colors : coloredImages) {
        colors.SetColor(state, special);
    }
}

}  // namespace UI::CarSelect
