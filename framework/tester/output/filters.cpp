/*
 * Builds the switches that pick texts for filtering and colouring the console, and keeps the
 * picked texts in currentFilter. The base GetOverlayElement makes the controls; the string and
 * colour versions call it first because they extend what it leaves in content and createdToggles.
 * A changed switch leads to OnOptionChanged or OnEnableChanged, which update currentFilter through
 * Include and then raise onChanged. The colour section also writes its state into the shared line
 * configuration, so it affects line colours as well as the list of texts.
 */
#include "framework/tester/output/filters.hpp"

#include <algorithm>

#include "engine/core/console.hpp"
#include "engine/document/controls.hpp"
#include "framework/foundation/log.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/output/output_panel.hpp"

namespace Vantorel::TesterGUI::Configuration {

using namespace Engine::Elements;

// Keeps currentFilter free of duplicates: adding a text already there or removing an absent one
// changes nothing, so callers can pass a switch's state again without checking. With "net" in the
// list, Include("net", true) still leaves one entry.
void FilterSubFoldout::Include(const std::string& text, bool on) {
    const auto it = std::find(currentFilter.begin(), currentFilter.end(), text);
    if (on && it == currentFilter.end()) {
        currentFilter.push_back(text);
    } else if (!on && it != currentFilter.end()) {
        currentFilter.erase(it);
    }
}

// Starts over on each call: old switches and texts are dropped and rebuilt from GetFilterOptions
// and the stored values. The returned pointer does not own the section; content does.
Element* FilterSubFoldout::GetOverlayElement() {
    content = factory->GetSubFoldout(Name());
    enableToggle = factory->GetToggle("Enabled", [this](bool on) { OnEnableChanged(on); }, false);
    enableToggle->name = Name() + "_Enabled";
    // Spaces become underscores, so "Custom colors_Enabled" ends up as "Custom_colors_Enabled".
    for (char& c : enableToggle->name) {
        c = c == ' ' ? '_' : c;
    }
    content->Add(enableToggle);
    content->Add(factory->GetLabel("Filters:"));
    createdToggles.clear();
    currentFilter.clear();
    for (const auto& option : GetFilterOptions()) {
        // The key joins option and section name: "net" under "Custom colors" is stored as
        // "netCustom colors" and does not clash with the same text in another section. Changing
        // either string loses the stored choice.
        auto stored = std::make_shared<BoolParam>(option + Name(), defaultFilterValue);
        auto toggle = factory->GetToggle(option, nullptr, stored->Value());
        toggle->name = "Filter_" + option;
        Toggle* raw = toggle.get();
        // The callback shares ownership of the stored parameter, whose local pointer ends with
        // this pass of the loop. The toggle is captured raw, since a shared pointer to it inside
        // its own callback would keep it alive for good.
        toggle->RegisterValueChangedCallback([this, raw, option, stored](const ChangeEvent<bool>& change) {
            stored->SetValue(change.newValue);
            OnOptionChanged(*raw, option, change.newValue);
        });
        // Options stay locked until OnEnableChanged hands them the state of the section's switch.
        toggle->SetEnabled(false);
        // Stored texts enter the list even while the section is off; CurrentFilter hides them
        // until enabled is set.
        if (stored->Value()) {
            currentFilter.push_back(option);
        }
        content->Add(toggle);
        createdToggles.push_back(std::move(toggle));
    }
    return content.get();
}

// Syncs the list with every option switch whichever way the section is turned. Turning it off
// leaves the texts in place and hides them through enabled, which is set before the event so that
// listeners read the new state.
void FilterSubFoldout::OnEnableChanged(bool on) {
    enabled = on;
    for (auto& toggle : createdToggles) {
        toggle->SetEnabled(on);
        Include(toggle->LabelText(), toggle->Value());
    }
    onChanged.Raise();
}

void FilterSubFoldout::OnOptionChanged(Toggle& /*toggle*/, const std::string& option, bool on) {
    Include(option, on);
    onChanged.Raise();
}

}  // namespace Vantorel::TesterGUI::Configuration

namespace Vantorel::TesterGUI::Output {

using namespace Engine::Elements;

StringFilter::StringFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration* lineConfig, std::string title)
    : FilterSubFoldout(factory), label(std::move(title)), config(lineConfig) {}

// A missing config or settings object gives no options, so the section then has no option
// switches.
std::vector<std::string> StringFilter::GetFilterOptions() const {
    std::vector<std::string> options;
    if (!config) {
        Engine::Console::Info("no config");
        return options;
    }
    if (!config->settings) {
        Engine::Console::Info("no settings");
        return options;
    }
    if (config->settings->colorFilters.empty()) {
        Engine::Console::Info("no colorFilters");
    }
    for (const auto& text : config->settings->predefinedFilters) {
        if (!text.empty()) {
            options.push_back(text);
        }
    }
    return options;
}

Element* StringFilter::GetOverlayElement() {
    // Has to come first: it creates content, to which the custom controls are added below.
    FilterSubFoldout::GetOverlayElement();
    content->SetTitle(label);
    Configuration::StringParam storedText("Custom Filter");
    useCustom_ = factory->GetToggle("Use Custom Filter", nullptr, false);
    useCustom_->name = "UseCustomFilter";
    useCustom_->style.margin = Engine::Elements::Edges{4, 0, 0, 0};
    useCustom_->SetEnabled(false);
    field_ = std::make_shared<TextField>("Custom:");
    field_->name = "CustomFilterText";
    // The stored text is only shown at this point. The custom switch starts off, so the text joins
    // currentFilter once that switch is turned on or the text is edited.
    field_->SetValueWithoutNotify(storedText.Value());
    field_->SetEnabled(false);
    useCustom_->RegisterValueChangedCallback([this](const ChangeEvent<bool>& change) {
        if (!field_->Value().empty()) {
            Include(field_->Value(), change.newValue);
        }
        onChanged.Raise();
    });
    field_->RegisterValueChangedCallback([this](const ChangeEvent<std::string>& change) {
        // Set without notification, because the switch's own callback would include the text and
        // raise onChanged a second time.
        useCustom_->SetValueWithoutNotify(!change.newValue.empty());
        // The old text has to leave before the new one enters: editing "net" to "gui" removes
        // "net" and adds "gui", while clearing the field only removes.
        if (!change.previousValue.empty()) {
            Include(change.previousValue, false);
        }
        if (!change.newValue.empty()) {
            Include(change.newValue, true);
        }
        onChanged.Raise();
        Configuration::StringParam("Custom Filter").SetValue(change.newValue);
    });
    content->Add(useCustom_);
    content->Add(field_);
    return content.get();
}

// Uses useCustom_ and field_ unchecked, so GetOverlayElement must have run. The custom text is
// included before the base call because that call raises onChanged.
void StringFilter::OnEnableChanged(bool on) {
    useCustom_->SetEnabled(on);
    field_->SetEnabled(on);
    if (on && useCustom_->Value() && !field_->Value().empty()) {
        Include(field_->Value(), true);
    }
    FilterSubFoldout::OnEnableChanged(on);
}

ColorSubFilter::ColorSubFilter(IElementFactory& factory, ConsoleLineHandlerConfiguration* lineConfig)
    : FilterSubFoldout(factory), config(lineConfig) {}

// Texts are passed on unchanged, as they become the switch labels by which the other methods find
// the preset again.
std::vector<std::string> ColorSubFilter::GetFilterOptions() const {
    std::vector<std::string> options;
    if (!config) {
        Log::Error("[TesterGUI] no config");
    } else if (!config->settings) {
        Log::Error("[TesterGUI] no settings");
    } else if (config->settings->colorFilters.empty()) {
        Log::Error("[TesterGUI] no colorFilters");
    } else {
        for (const auto& preset : config->settings->colorFilters) {
            options.push_back(preset.filterString);
        }
    }
    return options;
}

Element* ColorSubFilter::GetOverlayElement() {
    FilterSubFoldout::GetOverlayElement();
    // Without presets there is nothing to switch, so the section's own switch is hidden and two
    // labels take its place.
    if (!config || !config->settings || config->settings->colorFilters.empty()) {
        content->Add(factory->GetLabel("No color filtering presets found."));
        content->Add(factory->GetLabel("Please add color filters in config node"));
        enableToggle->SetDisplayed(false);
        return content.get();
    }
    for (auto& toggle : createdToggles) {
        auto& presets = config->settings->colorFilters;
        // Toggle and preset are matched by text alone; with equal texts the first preset is taken.
        const auto preset = std::find_if(presets.begin(), presets.end(),
                                         [&](const auto& p) { return p.filterString == toggle->LabelText(); });
        if (preset == presets.end()) {
            continue;
        }
        auto swatch = std::make_shared<VisualElement>();
        swatch->style.position = PositionType::Absolute;
        // The swatch covers 2 to 12 pixels from the left edge of the toggle.
        swatch->style.width = Length::Px(10);
        swatch->style.left = Length::Px(2);
        swatch->style.top = Length::Px(1);
        swatch->style.bottom = Length::Px(1);
        swatch->style.backgroundColor = preset->color;
        toggle->HierarchyAdd(std::move(swatch));
        toggle->style.padding = Edges{20, 4, 4, 4};
        // Carries the stored choice over to the shared preset, which is where the line handler
        // looks when it picks a colour.
        preset->enabled = toggle->Value();
    }
    return content.get();
}

// The preset is updated before the base call, so listeners of onChanged already see its new state.
void ColorSubFilter::OnOptionChanged(Toggle& toggle, const std::string& option, bool on) {
    if (config && config->settings) {
        for (auto& preset : config->settings->colorFilters) {
            if (preset.filterString == toggle.LabelText()) {
                preset.enabled = on;
                break;
            }
        }
    }
    FilterSubFoldout::OnOptionChanged(toggle, option, on);
}

// Replaces the base version instead of calling it, since enabled here also needs at least one
// enabled preset. With the switch on and two presets both off, enabled and enableColorFiltering
// end up false; one preset on makes both true.
void ColorSubFilter::OnEnableChanged(bool on) {
    for (auto& toggle : createdToggles) {
        toggle->SetEnabled(on);
    }
    bool anyPreset = false;
    if (config && config->settings) {
        for (const auto& preset : config->settings->colorFilters) {
            anyPreset = anyPreset || preset.enabled;
        }
    }
    enabled = on && anyPreset;
    if (config) {
        config->enableColorFiltering = enabled;
    }
    for (auto& toggle : createdToggles) {
        Include(toggle->LabelText(), toggle->Value());
    }
    onChanged.Raise();
}

// Skips the base build, so the section is an empty foldout: enableToggle stays null and
// createdToggles stays empty.
Element* CustomStringSubFilter::GetOverlayElement() {
    content = factory->GetSubFoldout(Name());
    return content.get();
}

}  // namespace Vantorel::TesterGUI::Output
