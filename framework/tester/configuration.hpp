#pragma once
// The overlay's configuration section and the testers' choices kept in the settings store.
//
// The shipped configuration keeps the overlay off: nothing is captured, the corner gesture is not watched and
// the overlay does not show. The command-line option --tester turns it on for the running process.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "framework/core/config.hpp"

namespace Engine::Elements {
class Toggle;
}

namespace Vantorel::TesterGUI::Launcher {

enum class ScreenCorner : int32_t { TopLeft = 0, BottomLeft = 1, TopRight = 2, BottomRight = 3, None = 4 };

/// The corner gesture that opens the overlay.
class LauncherConfiguration {
public:
    std::vector<ScreenCorner> sequence{ScreenCorner::BottomLeft, ScreenCorner::BottomRight, ScreenCorner::TopRight,
                                       ScreenCorner::TopLeft, ScreenCorner::BottomRight};
    float cornerSize = 0.2f;  ///< Of the screen's width and height.
};

}  // namespace Vantorel::TesterGUI::Launcher

namespace Vantorel::TesterGUI::Configuration {

class GeneralConfiguration {
public:
    bool disableTesterGUI = false;  ///< Off switch; the command-line option --tester overrides it.
    bool showOnStartup = false;
    bool rememberStateBetweenSessions = true;
};

class DisplayConfiguration {
public:
    float sortingOrder = 100;
    std::string panelSettingsFileName = "TesterGUI_PanelSettings";
    std::string uxmlFileName = "TesterGUI_Layout";
    bool showAutoScrollOnMain = true;
};

class ExclusionConfiguration {
public:
    std::vector<std::string> excludedFoldouts;
};

class ColorFilterConfiguration {
public:
    ColorFilterConfiguration() = default;
    ColorFilterConfiguration(std::string text, Engine::Color c, bool on)
        : filterString(std::move(text)), color(c), enabled(on) {}
    std::string filterString = "TaviskSelector";
    Engine::Color color{0, 1, 0, 1};
    bool enabled = true;
};

/// The engine's name as the console's presets know it.
inline constexpr const char* kEngineName = "Engine";

class ConsoleConfiguration {
public:
    int32_t bufferLength = 3000;
    int32_t bufferRemoveChunk = 100;
    int32_t maxMessageLen = 300;  ///< Negative: never cut.
    std::vector<ColorFilterConfiguration> colorFilters{
        {"TaviskSelector", {0.2f, 0.7f, 0.2f, 1}, false}, {"Advertisements", {0.6f, 0.4f, 0.8f, 1}, false},
        {kEngineName, {0.8f, 0.2f, 0.7f, 1}, false},        {"CrossPromotion", {0.6f, 0.4f, 0.4f, 1}, false},
        {"the", {0.6f, 0.7f, 0.4f, 1}, false},
    };
    std::vector<std::string> predefinedFilters{"TaviskSelector", "Advertisements", "CrossPromotion", kEngineName,
                                               "error"};
};

class FPSCounterSettings {
public:
    bool captureInTheBackground = true;
    int32_t sampleCount = 240;
    int32_t textureHeight = 40;
    Engine::Color32 plotColor{0, 255, 0, 255};
    Engine::Color32 guidesColor{51, 178, 178, 128};
    Engine::Color32 bgColor{31, 102, 76, 153};
    Engine::Color32 bgColorAlt{102, 128, 128, 153};
    Engine::Color32 markerColor{230, 51, 51, 255};
    Engine::Rect initialRectNormalized{0.01f, 0.01f, 0.98f, 0.2f};
    int32_t fontSize = 20;
    float opacity = 0.6f;
    float textureRefreshInterval = 0.1f;  ///< Seconds of unscaled time.
};

class IConfigProvider {
public:
    virtual ~IConfigProvider() = default;
    virtual DisplayConfiguration& GetDisplayConfiguration() = 0;
    virtual FPSCounterSettings& GetFPSCounterSettings() = 0;
    virtual GeneralConfiguration& GetGeneralConfiguration() = 0;
    virtual Launcher::LauncherConfiguration& GetLauncherConfiguration() = 0;
    virtual ConsoleConfiguration& GetConsoleConfiguration() = 0;
    virtual ExclusionConfiguration& GetExclusionConfiguration() = 0;
    FPSCounterSettings& FpsCounterSettings() { return GetFPSCounterSettings(); }
};

class TesterGUIConfigNode : public Config::ConfigNode, public IConfigProvider {
public:
    static constexpr const char* Key = "TesterGUIConfigNode";
    static constexpr const char* VisibilityPrefsKey = "TesterGUIVisibilityKey";
    static constexpr const char* DefaultNodeFileName = "Tester GUI Config Node";

    GeneralConfiguration generalConfiguration;
    Launcher::LauncherConfiguration launcherConfiguration;
    DisplayConfiguration displayConfiguration;
    ConsoleConfiguration console;
    FPSCounterSettings fpsCounterSettings;
    ExclusionConfiguration exclusionConfiguration;

    DisplayConfiguration& GetDisplayConfiguration() override { return displayConfiguration; }
    FPSCounterSettings& GetFPSCounterSettings() override { return fpsCounterSettings; }
    GeneralConfiguration& GetGeneralConfiguration() override { return generalConfiguration; }
    Launcher::LauncherConfiguration& GetLauncherConfiguration() override { return launcherConfiguration; }
    ConsoleConfiguration& GetConsoleConfiguration() override { return console; }
    ExclusionConfiguration& GetExclusionConfiguration() override { return exclusionConfiguration; }

    /// Whether the overlay shows itself once the framework has started (the stored visibility and the switches).
    bool ShouldShowOnStart() const;
    /// Whether the overlay is off for this run: the section's switch, unless the command line turned it on.
    bool IsOff() const;

    /// The section from the configuration (its defaults when the configuration has none); kept once read.
    static std::shared_ptr<TesterGUIConfigNode> Get();
    /// The command-line option --tester: turns the overlay on whatever the configuration says.
    static void SetTurnedOnByCommandLine(bool on);
    static bool TurnedOnByCommandLine();
};

// ---------------------------------------------------------------------------------------------------------------
// Stored choices.

/// Text forms of stored values, in the current culture.
std::string PrefsText(bool value);
std::string PrefsText(float value);
std::string PrefsText(const std::string& value);
bool PrefsRead(const std::string& text, bool& out);
bool PrefsRead(const std::string& text, float& out);
bool PrefsRead(const std::string& text, std::string& out);

/// One tester choice under "TesterGuiPrefs_" + its name; writing the same value again stores nothing.
template <class T>
class PrefsParam {
public:
    static constexpr const char* Prefix = "TesterGuiPrefs_";
    explicit PrefsParam(const std::string& name) : PrefsParam(name, T{}) {}
    PrefsParam(const std::string& name, T defaultValue);
    virtual ~PrefsParam() = default;

    std::string key;
    Engine::Event<> onChanged;

    const T& Value() const { return lastValue; }
    void SetValue(T value);
    bool HasValue() const;

protected:
    virtual void SaveValue(T newValue);
    std::optional<T> ReadValue() const;
    T lastValue{};
};

class BoolParam : public PrefsParam<bool> {
public:
    using PrefsParam<bool>::PrefsParam;
};
class FloatParam : public PrefsParam<float> {
public:
    using PrefsParam<float>::PrefsParam;
};
class StringParam : public PrefsParam<std::string> {
public:
    using PrefsParam<std::string>::PrefsParam;
};

/// The second form: every write stores and tells, every read logs.
template <class T>
class PrefsParamPrefs {
public:
    explicit PrefsParamPrefs(const std::string& name) : PrefsParamPrefs(name, T{}) {}
    PrefsParamPrefs(const std::string& name, T defaultValue) : key("PrefsParam_" + name), value(std::move(defaultValue)) {}
    std::string key;
    Engine::Event<> onChanged;
    T value{};

    T Value();
    void SetValue(T newValue);
    bool HasValue() const;
    bool IsSet() const { return HasValue(); }
};

/// A toggle kept in the settings store under its name.
std::shared_ptr<Engine::Elements::Toggle> PrefsToggle(const std::string& name, bool defaultValue);

}  // namespace Vantorel::TesterGUI::Configuration
