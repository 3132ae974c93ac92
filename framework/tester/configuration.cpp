/*
 * Decides whether the tester overlay may appear in this run and keeps testers' choices as text in
 * the settings store. A process-wide flag can cancel the configuration's off switch, and the
 * startup decision checks that switch before any stored visibility. Stored choices pass through
 * the PrefsText and PrefsRead overloads, which must stay exact counterparts. PrefsParam caches its
 * value and skips equal writes, while PrefsParamPrefs goes back to the store on each read. The
 * registrations at the end list the configuration classes' fields for the engine.
 */
#include "framework/tester/configuration.hpp"

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/store.hpp"
#include "engine/document/controls.hpp"
#include "framework/core/core.hpp"

namespace Vantorel::TesterGUI::Configuration {

namespace {
// Lives outside the node and is never stored, so each process starts with false.
bool turnedOnByCommandLine = false;
}

bool TesterGUIConfigNode::ShouldShowOnStart() const {
    if (IsOff()) {
        return false;  // Off for this run: neither the switch nor a visibility stored in a tester's run shows it.
    }
    // A stored 0 differs from nothing stored: 0 keeps the overlay hidden even with showOnStartup
    // set, which counts only while the key is absent.
    const bool stored = Engine::Store::HasKey(VisibilityPrefsKey);
    const int value = Engine::Store::GetInt(VisibilityPrefsKey, 0);
    return (stored && value == 1 && generalConfiguration.rememberStateBetweenSessions) ||
           (!stored && generalConfiguration.showOnStartup);
}

bool TesterGUIConfigNode::IsOff() const {
    // The flag only cancels the off switch. With disableTesterGUI true and the flag set this gives
    // false, yet showing at start still depends on the stored visibility and showOnStartup.
    return generalConfiguration.disableTesterGUI && !turnedOnByCommandLine;
}

std::shared_ptr<TesterGUIConfigNode> TesterGUIConfigNode::Get() {
    static std::shared_ptr<TesterGUIConfigNode> node;
    if (!node) {
        if (auto config = Core::Config()) {
            node = config->GetConfigNode<TesterGUIConfigNode>(Key);
        }
        if (!node) {
            // This default node is kept too, so a first call made while Core::Config() is null
            // fixes the defaults for the rest of the process.
            node = std::make_shared<TesterGUIConfigNode>();
        }
    }
    return node;
}

void TesterGUIConfigNode::SetTurnedOnByCommandLine(bool on) {
    turnedOnByCommandLine = on;
}

bool TesterGUIConfigNode::TurnedOnByCommandLine() {
    return turnedOnByCommandLine;
}

// ---------------------------------------------------------------------------------------------------------------

std::string PrefsText(bool value) {
    return value ? "True" : "False";
}
std::string PrefsText(float value) {
    // PrefsRead for float must parse with the same culture, so change the two together.
    return Engine::ToString(value, "", Engine::Culture::Current());
}
std::string PrefsText(const std::string& value) {
    return value;
}
bool PrefsRead(const std::string& text, bool& out) {
    // Exact match only: "true" or "1" is refused and out stays untouched.
    if (text == "True" || text == "False") {
        out = text == "True";
        return true;
    }
    return false;
}
bool PrefsRead(const std::string& text, float& out) {
    if (const auto value = Engine::ParseFloat(text, Engine::Culture::Current())) {
        out = *value;
        return true;
    }
    return false;
}
bool PrefsRead(const std::string& text, std::string& out) {
    out = text;
    return true;
}

template <class T>
PrefsParam<T>::PrefsParam(const std::string& name, T defaultValue) : key(Prefix + name) {
    // The default is only cached, not written, so HasValue stays false until a changed value is
    // saved.
    lastValue = ReadValue().value_or(std::move(defaultValue));
}

template <class T>
std::optional<T> PrefsParam<T>::ReadValue() const {
    if (!Engine::Store::HasKey(key)) {
        return std::nullopt;
    }
    T value{};
    if (!PrefsRead(Engine::Store::GetString(key), value)) {
        return std::nullopt;  // A text of another type counts as absent.
    }
    return value;
}

template <class T>
bool PrefsParam<T>::HasValue() const {
    // Tests the key alone, so it is true even for a text that ReadValue rejects.
    return Engine::Store::HasKey(key);
}

template <class T>
void PrefsParam<T>::SetValue(T value) {
    // Compares with the cache, not the store: with default true and nothing stored, SetValue(true)
    // writes nothing and raises no event.
    if (value == lastValue) {
        return;
    }
    SaveValue(std::move(value));
    onChanged.Raise();
}

template <class T>
void PrefsParam<T>::SaveValue(T newValue) {
    // An override must also update lastValue, because SetValue compares against it and Value
    // returns it.
    lastValue = std::move(newValue);
    Engine::Store::SetString(key, PrefsText(lastValue));
    Engine::Store::Flush();
}

// The template bodies are visible only in this file, so another value type needs its own
// instantiation here and its own PrefsText and PrefsRead.
template class PrefsParam<bool>;
template class PrefsParam<float>;
template class PrefsParam<std::string>;

template <class T>
T PrefsParamPrefs<T>::Value() {
    if (Engine::Store::HasKey(key)) {
        T read{};
        if (PrefsRead(Engine::Store::GetString(key), read)) {
            // Reached only when the text parses; otherwise the last value, at first the
            // constructor's default, is returned.
            value = read;
        }
    }
    Engine::Console::Info("returning Value {}", PrefsText(value));
    return value;
}

template <class T>
void PrefsParamPrefs<T>::SetValue(T newValue) {
    // Logged before the move below, which may leave newValue empty.
    Engine::Console::Info("Writing {} = {}", key, PrefsText(newValue));
    value = std::move(newValue);
    Engine::Store::SetString(key, PrefsText(value));
    Engine::Store::Flush();
    // Raised even for an equal value, so a listener that calls SetValue unconditionally would
    // recurse.
    onChanged.Raise();
}

template <class T>
bool PrefsParamPrefs<T>::HasValue() const {
    return Engine::Store::HasKey(key);
}

template class PrefsParamPrefs<bool>;
template class PrefsParamPrefs<float>;
template class PrefsParamPrefs<std::string>;

std::shared_ptr<Engine::Elements::Toggle> PrefsToggle(const std::string& name, bool defaultValue) {
    auto param = std::make_shared<BoolParam>(name, defaultValue);
    auto toggle = std::make_shared<Engine::Elements::Toggle>(name);
    // Shows the stored or default value without raising a change.
    toggle->SetValueWithoutNotify(param->Value());
    // The callback's copy of the pointer keeps param alive after this function returns.
    toggle->RegisterValueChangedCallback(
        [param](const Engine::Elements::ChangeEvent<bool>& change) { param->SetValue(change.newValue); });
    return toggle;
}

}  // namespace Vantorel::TesterGUI::Configuration

using namespace Vantorel::TesterGUI;
ENGINE_ENUM(Launcher::ScreenCorner, TopLeft, BottomLeft, TopRight, BottomRight, None);
ENGINE_TYPE(Launcher::LauncherConfiguration, Engine::NoBase, FIELDS(sequence, cornerSize));
ENGINE_TYPE(Configuration::GeneralConfiguration, Engine::NoBase,
            FIELDS(disableTesterGUI, showOnStartup, rememberStateBetweenSessions));
ENGINE_TYPE(Configuration::DisplayConfiguration, Engine::NoBase,
            FIELDS(sortingOrder, panelSettingsFileName, uxmlFileName, showAutoScrollOnMain));
ENGINE_TYPE(Configuration::ExclusionConfiguration, Engine::NoBase, FIELDS(excludedFoldouts));
ENGINE_TYPE(Configuration::ColorFilterConfiguration, Engine::NoBase, FIELDS(filterString, color, enabled));
ENGINE_TYPE(Configuration::ConsoleConfiguration, Engine::NoBase,
            FIELDS(bufferLength, bufferRemoveChunk, maxMessageLen, colorFilters, predefinedFilters));
ENGINE_TYPE(Configuration::FPSCounterSettings, Engine::NoBase,
            FIELDS(captureInTheBackground, sampleCount, textureHeight, plotColor, guidesColor, bgColor, bgColorAlt,
                   markerColor, initialRectNormalized, fontSize, opacity, textureRefreshInterval));
// Names ConfigNode as the base and lists all six sections; IConfigProvider holds no data of its
// own.
ENGINE_TYPE(Configuration::TesterGUIConfigNode, Vantorel::Config::ConfigNode,
            FIELDS(generalConfiguration, launcherConfiguration, displayConfiguration, console, fpsCounterSettings,
                   exclusionConfiguration));
