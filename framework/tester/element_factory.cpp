/*
 * Creates the overlay's buttons, sliders, toggles, foldouts and value rows with their style
 * classes. The Get methods build a free element that belongs to the caller, while the Add methods
 * put one into the factory's content_ through Append and return a reference to it. The forms that
 * take a settings key start from the stored value and write every change back. A page's factory
 * replaces the plain content with a titled section, which then also receives the lines of
 * LogResult.
 */
#include "framework/tester/element_factory.hpp"

#include <fmt/format.h>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/device/device.hpp"
#include "engine/document/controls.hpp"
#include "framework/core/core.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/styles.hpp"
#include "framework/tester/tester_gui_service.hpp"

namespace Vantorel::TesterGUI {

using namespace Engine::Elements;
using Styles::UIStyles;

namespace {

/// The shortest text that reads back as the same float, in the current culture.
std::string ShortFloat(float value) {
    return Engine::ToString(value, "", Engine::Culture::Current());
}

}  // namespace

// Starts with an empty element of its own; label_ stays empty, so the console lines of LogResult
// begin with "[] ".
ElementFactory::ElementFactory() : content_(std::make_shared<VisualElement>()) {}

ElementFactory::ElementFactory(std::string name) : content_(std::make_shared<VisualElement>()), label_(std::move(name)) {}

// Works on an element that the caller may go on sharing. A null one is accepted by Clear and Add,
// which then do nothing. Neither a label nor a log target is set, so LogResult writes to the
// console only.
ElementFactory::ElementFactory(std::shared_ptr<Element> content) : content_(std::move(content)) {}

TesterGUIService* ElementFactory::Service() {
    return Core::GetService<TesterGUIService>();
}

std::shared_ptr<Label> ElementFactory::GetLabel(const std::string& label) {
    return std::make_shared<Label>(label);
}

Label& ElementFactory::AddLabel(const std::string& label) {
    return Append(GetLabel(label));
}

// Hands the callback to the button as it is, without the status line that AddButton puts in front
// of it.
std::shared_ptr<Button> ElementFactory::GetButton(const std::string& label, std::function<void()> callback) {
    return std::make_shared<Button>(label, std::move(callback));
}

// Wraps the callback so that a click first reports "<label> clicked" in the overlay's status and
// then runs the action. The service is looked up at the click, not when the button is built, and
// both a missing service and an empty callback are tolerated.
Button& ElementFactory::AddButton(const std::string& label, std::function<void()> callback) {
    return Append(GetButton(label, [label, callback = std::move(callback)] {
        if (auto* service = Service()) {
            service->DisplayStatus(label + " clicked");
        }
        if (callback) {
            callback();
        }
    }));
}

// The base of the other slider forms: range 0 to 1, with a text in the track that shows the
// current number.
std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label) {
    auto slider = std::make_shared<Slider>(label, 0, 1);
    slider->AddToClassList(UIStyles::sliderClass);
    if (auto* caption = slider->Q<Label>()) {
        caption->AddToClassList(UIStyles::sliderLabelClass);
    }
    auto valueText = std::make_shared<Label>(ShortFloat(slider->Value()));
    valueText->AddToClassList(UIStyles::sliderValueClass);
    // Taken before the move below, which leaves valueText empty.
    Label* shown = valueText.get();
    slider->Track().HierarchyAdd(std::move(valueText));
    // The text lives inside the slider, so the handler never outlives what it writes to.
    slider->valueChanged.Add(*shown, [shown](ChangeEvent<float> change) { shown->SetText(ShortFloat(change.newValue)); });
    // Reads the slider itself, so the text also catches up with a value that did not come through
    // valueChanged. The raw pointer is deliberate: a shared one held by the slider's own handler
    // would keep the slider alive for good.
    slider->geometryChanged.Add(*shown, [shown, s = slider.get()](Engine::Rect, Engine::Rect) {
        shown->SetText(ShortFloat(s->Value()));
    });
    return slider;
}

Slider& ElementFactory::AddSlider(const std::string& label) {
    return Append(GetSlider(label));
}

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label, float lowValue, float highValue,
                                                  float currentValue) {
    // The range is widened before the value is set. With 5, 60 and 60, the value 60 would lie
    // outside the initial range of 0 to 1.
    auto slider = GetSlider(label);
    slider->SetLowValue(lowValue);
    slider->SetHighValue(highValue);
    slider->SetValue(currentValue);
    return slider;
}

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label, float defaultValue,
                                                  std::function<void(float)> callback) {
    auto slider = GetSlider(label, 0, 1, defaultValue);
    // Registered after the default was set, so the callback hears later changes but not the
    // starting value.
    if (callback) {
        slider->RegisterValueChangedCallback(
            [callback = std::move(callback)](const ChangeEvent<float>& change) { callback(change.newValue); });
    }
    return slider;
}

std::shared_ptr<Slider> ElementFactory::GetSlider(const std::string& label, const std::string& prefKey,
                                                  float defaultValue, std::function<void(float)> callback) {
    auto slider = GetSlider(label);
    // The handler shares ownership of the parameter, which therefore lives as long as the slider
    // can report changes. The stored value is applied before the handler exists, so building the
    // slider neither writes the setting nor calls the callback.
    auto param = std::make_shared<Configuration::FloatParam>(prefKey, defaultValue);
    slider->SetValue(param->Value());
    slider->RegisterValueChangedCallback([param, callback = std::move(callback)](const ChangeEvent<float>& change) {
        // Stored first, so a callback that reads the setting already finds the new value.
        param->SetValue(change.newValue);
        if (callback) {
            callback(change.newValue);
        }
    });
    return slider;
}

std::shared_ptr<Toggle> ElementFactory::GetToggle(const std::string& label, std::function<void(bool)> callback,
                                                  bool defaultValue) {
    auto toggle = std::make_shared<Toggle>(label);
    // Set without notifying, so building a toggle looks the same to listeners as leaving it alone.
    toggle->SetValueWithoutNotify(defaultValue);
    toggle->AddToClassList(UIStyles::toggleClass);
    if (callback) {
        toggle->RegisterValueChangedCallback(
            [callback = std::move(callback)](const ChangeEvent<bool>& change) { callback(change.newValue); });
    }
    return toggle;
}

std::shared_ptr<Toggle> ElementFactory::GetToggle(const std::string& label, const std::string& prefKey,
                                                  std::function<void(bool)> callback, bool defaultValue) {
    // The stored value decides the starting state; defaultValue is only passed to the parameter as
    // its fallback. The handler keeps the parameter alive after this method returns.
    auto param = std::make_shared<Configuration::BoolParam>(prefKey, defaultValue);
    auto toggle = GetToggle(label, std::move(callback), param->Value());
    toggle->RegisterValueChangedCallback([param](const ChangeEvent<bool>& change) { param->SetValue(change.newValue); });
    return toggle;
}

Toggle& ElementFactory::AddToggle(const std::string& label, std::function<void(bool)> callback, bool defaultValue) {
    return Append(GetToggle(label, std::move(callback), defaultValue));
}

// Builds a box with a caption row and the value below it. A missing value gives "no value" and no
// copy button, even when copyable is set; an empty string counts as a value.
std::shared_ptr<Element> ElementFactory::GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                                       bool copyable) {
    auto box = std::make_shared<VisualElement>();
    box->AddToClassList(UIStyles::valueBoxClass);
    auto& row = box->Add<VisualElement>();
    row.AddToClassList("value-row");
    row.Add<Label>(label + " :").AddToClassList(UIStyles::dimText);
    if (!value) {
        box->Add<Label>("no value").AddToClassList(UIStyles::valueDescriptionClass);
        return box;
    }
    box->Add<Label>(*value);
    if (copyable) {
        // The handler owns a copy of the text, so it copies what was shown when the row was built.
        auto& copy = row.Add<Button>("Copy", [text = *value] { Engine::Device::SetClipboard(text); });
        copy.AddToClassList(UIStyles::valueCopyClass);
        copy.name = "Copy_" + label;
    }
    return box;
}

std::shared_ptr<Element> ElementFactory::GetCopiableValue(const std::string& label,
                                                          const std::optional<std::string>& value) {
    return GetValueLabel(label, value, true);
}

Element& ElementFactory::AddCopiableValue(const std::string& label, const std::optional<std::string>& value) {
    return Append(GetCopiableValue(label, value));
}

Element& ElementFactory::AddValueLabel(const std::string& label, const std::optional<std::string>& value,
                                       bool copyable) {
    return Append(GetValueLabel(label, value, copyable));
}

Element& ElementFactory::AddValueLabel(const std::string& label, const std::optional<std::string>& value) {
    return AddValueLabel(label, value, false);
}

// Unlike the forms with a value, this one adds a single line in the description style, without a
// box or caption.
Label& ElementFactory::AddValueLabel(const std::string& name) {
    auto label = GetLabel(name);
    label->AddToClassList(UIStyles::valueDescriptionClass);
    return Append(std::move(label));
}

// Starts collapsed, and without notifying, so no listener hears of it.
std::shared_ptr<Foldout> ElementFactory::GetSubFoldout(const std::string& name) {
    auto foldout = std::make_shared<Foldout>(name);
    foldout->SetValueWithoutNotify(false);
    foldout->AddToClassList(UIStyles::subFoldout);
    return foldout;
}

Foldout& ElementFactory::AddSubFoldout(const std::string& name) {
    return Append(GetSubFoldout(name));
}

// A collapsed section with two buttons: Cancel only collapses it again, Confirm runs the action
// and leaves the section open. The raw pointer in Cancel avoids a cycle, since the button is a
// child of the section it closes.
std::shared_ptr<Foldout> ElementFactory::GetConfirmation(const std::string& foldoutName,
                                                         std::function<void()> confirmed) {
    auto foldout = GetSubFoldout(foldoutName);
    Foldout* section = foldout.get();
    auto& cancel = foldout->Add<Button>("Cancel", [section] { section->SetValue(false); });
    cancel.AddToClassList(UIStyles::cancelButton);
    cancel.name = "Cancel_" + foldoutName;
    auto& confirm = foldout->Add<Button>("Confirm", [confirmed = std::move(confirmed)] {
        if (confirmed) {
            confirmed();
        }
    });
    confirm.AddToClassList(UIStyles::confirmButton);
    confirm.name = "Confirm_" + foldoutName;
    // Element names get underscores for spaces: for "Reset all" the buttons are named
    // "Cancel_Reset_all" and "Confirm_Reset_all".
    for (char& c : cancel.name) {
        c = c == ' ' ? '_' : c;
    }
    for (char& c : confirm.name) {
        c = c == ' ' ? '_' : c;
    }
    return foldout;
}

Foldout& ElementFactory::AddConfirmation(const std::string& foldoutName, std::function<void()> confirmed) {
    return Append(GetConfirmation(foldoutName, std::move(confirmed)));
}

Foldout& ElementFactory::AddOnOffToggle(const std::string& foldoutName, bool /*defaultValue*/,
                                        std::function<void()> onAction, std::function<void()> offAction) {
    // The two buttons keep no state between them: pressing "On" twice runs onAction twice.
    auto foldout = GetSubFoldout(foldoutName);
    foldout->Add<Button>("On", [onAction = std::move(onAction)] {
               if (onAction) {
                   onAction();
               }
           }).AddToClassList(UIStyles::onClass);
    foldout->Add<Button>("Off", [offAction = std::move(offAction)] {
               if (offAction) {
                   offAction();
               }
           }).AddToClassList(UIStyles::offClass);
    return Append(std::move(foldout));
}

void ElementFactory::Clear() {
    if (content_) {
        content_->Clear();
    }
}

void ElementFactory::Add(std::shared_ptr<Element> element) {
    if (content_) {
        content_->Add(std::move(element));
    }
}

// The line goes to the page while its log target still exists, and to the console in either case,
// prefixed with the label.
void ElementFactory::LogResult(const std::string& message) {
    if (auto target = logTarget_.lock()) {
        target->Add<Label>(message);
    }
    Engine::Console::Info("[" + label_ + "] " + message);
}

// ---------------------------------------------------------------------------------------------------------------

FoldoutFactory::FoldoutFactory(const ITesterGUIFoldout& page) : ElementFactory(page.Name()) {
    // The base constructor has already stored the page's name in label_, which GetToolFoldout uses
    // as title. The plain element made there is dropped here.
    content_ = GetToolFoldout();
    logTarget_ = content_;
}

std::shared_ptr<Foldout> FoldoutFactory::GetToolFoldout() const {
    auto section = std::make_shared<Foldout>(label_);
    section->SetValueWithoutNotify(false);
    section->AddToClassList(UIStyles::toolbarFoldout);
    return section;
}

// Null content gives null as well, since dynamic_cast passes a null pointer through.
Foldout* FoldoutFactory::foldout() const {
    return dynamic_cast<Foldout*>(content_.get());
}

}  // namespace Vantorel::TesterGUI
