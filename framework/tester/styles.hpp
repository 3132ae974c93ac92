#pragma once
// The element names the overlay's layout carries and the style classes its code gives to elements; the layout
// and the style sheet in the content must match them.

#include "engine/core/color.hpp"

namespace Vantorel::TesterGUI::Styles {

struct UIObjectNames {
    static constexpr const char* StatusBar = "statusBar";
    static constexpr const char* ConsolePosSliderName = "ConsolePosSlider";
    static constexpr const char* ScreenScaleSliderName = "ScreenScaleSlider";
    static constexpr const char* ToolbarPanelName = "ToolbarPanel";
    static constexpr const char* CloseButtonName = "CloseButton";
    static constexpr const char* OutputPanelName = "OutputPanel";
    static constexpr const char* AppHeaderLabel = "appHeader";
};

struct UIStyles {
    static constexpr const char* confirmButton = "confirm-button";
    static constexpr const char* cancelButton = "cancel-button";
    static constexpr const char* onClass = "on";
    static constexpr const char* offClass = "off";
    static constexpr const char* outputPanel = "output-panel";
    static constexpr const char* valueDescriptionClass = "valueDescription";
    static constexpr const char* valueTextClass = "valueText";
    static constexpr const char* valueCopyClass = "valueCopy";
    static constexpr const char* toggleClass = "toggleNested";
    static constexpr const char* sliderClass = "sliderValue";
    static constexpr const char* sliderLabelClass = "sliderLabel";
    static constexpr const char* sliderValueClass = "sliderValueLabel";
    static constexpr const char* valueBoxClass = "valueBox";
    static constexpr const char* dimText = "dimText";
    static constexpr const char* toolbarFoldout = "foldout-toolbar";
    static constexpr const char* subFoldout = "sub-foldout";
    static constexpr const char* statusText = "warning";

    // Console lines.
    static constexpr Engine::Color warningColor{231.0f / 255, 191.0f / 255, 0, 1};
    static constexpr Engine::Color errorColor{1, 93.0f / 255, 93.0f / 255, 1};
    static constexpr Engine::Color normalColor{1, 1, 1, 1};
    static constexpr Engine::Color dimColor{0.7f, 0.7f, 0.7f, 0.7f};
};

}  // namespace Vantorel::TesterGUI::Styles
