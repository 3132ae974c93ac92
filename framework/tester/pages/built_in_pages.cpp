/*
 * Fills four tester pages: facts about app and device, clean-up and restart actions, sliders for
 * parameters that scene components expose, and controls for time scale and target frame rate. Each
 * filling builds its controls anew through the factory it is given, and the actions run later, on
 * a press, against the engine, the core or the file system. The time page keeps weak links to its
 * two sliders, so that its setters can move a handle along with the engine's value. Clearing data
 * refuses any folder outside the app's own data folder.
 */
#include "framework/tester/pages/built_in_pages.hpp"

#include <filesystem>

#include "engine/core/console.hpp"
#include "engine/core/format.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "engine/document/controls.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/bridge.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/tester/tester_gui_service.hpp"

namespace Vantorel::TesterGUI {

using namespace Engine::Elements;

void BasicAppInfoFoldout::FillContent(IElementFactory& factory) {
    factory.AddLabel("Region (ISO): " + Engine::Device::Region());
    factory.AddLabel("System language: " + Engine::Device::SystemLanguage());
    factory.AddLabel("Platform: " + Engine::Device::OperatingSystem());
    const std::string installer = Engine::Device::InstallerPackageName();
    // The row is left out when the device names no installer.
    if (!installer.empty()) {
        factory.AddLabel("Installer: " + installer);
    }
    factory.AddLabel("Company name: " + AppFacts::CompanyName());
    factory.AddCopiableValue("Product Name", AppFacts::ProductName());
    factory.AddCopiableValue("Engine version", std::string(VANTOREL_VERSION));
    factory.AddCopiableValue("Operating system", Engine::Device::OperatingSystemName());
    const std::string buildId;  // Builds here carry no unique identifier.
    if (!buildId.empty()) {
        factory.AddCopiableValue("Build GUID", buildId);
    }
    factory.AddCopiableValue("Version:", AppFacts::Version());
    factory.AddCopiableValue("Persistent Data Path", Utility::AppEnvironment::PersistentDataPath());
    factory.AddCopiableValue("Console log path", std::string("standard error"));
}

// ---------------------------------------------------------------------------------------------------------------

namespace {

/// Hands the main thread's uncaught-exception handler a test exception, as if the main thread had thrown it.
void CrashOnAndroid() {
    using Engine::Bridge;
    // Both classes are looked up first, so a build without the Java side logs a line and goes on.
    if (!Bridge::HasClass("android.os.Looper") || !Bridge::HasClass("java.lang.Exception")) {
        Engine::Console::Info("[Cleanup] No Android side in this build: nothing to crash");
        return;
    }
    const Engine::Variant text{std::string("This is a test crash, ignore.")};
    const auto exception = Bridge::Construct("java.lang.Exception", std::span(&text, 1));
    // The way to the handler is main looper, its thread, then that thread's handler. If one of
    // these objects is missing, the test ends without a crash.
    const auto looper = Bridge::CallStatic("android.os.Looper", "getMainLooper", {});
    auto looperObject = Bridge::Share<Engine::BridgeInstance>(looper.value);
    if (!looperObject) {
        return;
    }
    const auto thread = Bridge::CallMethod(*looperObject, "getThread", {});
    auto threadObject = Bridge::Share<Engine::BridgeInstance>(thread.value);
    if (!threadObject) {
        return;
    }
    const auto handler = Bridge::CallMethod(*threadObject, "getUncaughtExceptionHandler", {});
    if (auto handlerObject = Bridge::Share<Engine::BridgeInstance>(handler.value)) {
        // Java's uncaughtException takes the thread first and the exception second.
        const Engine::Variant arguments[] = {thread.value, exception.value};
        Bridge::CallMethod(*handlerObject, "uncaughtException", arguments);
    }
}

}  // namespace

// Deletes what is inside the folder, keeps the folder itself and returns how many files and
// folders went, nested ones included. A refused folder throws std::invalid_argument before
// anything is touched. A failed deletion throws filesystem_error, and the entries removed before
// it stay removed.
size_t CleanupFoldout::ClearPersistentData(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code error;
    const std::string& appFolder = Utility::AppEnvironment::PersistentDataPath();
    // An empty app folder has no path components, so the prefix test below would accept any
    // target.
    if (folder.empty() || appFolder.empty()) {
        throw std::invalid_argument("no persistent-data folder to clear");
    }
    // Both paths are resolved before they are compared, so ".." or a link on the way cannot make
    // an outside folder look like an inside one. The weak form also accepts a path whose last
    // parts do not exist.
    const fs::path target = fs::weakly_canonical(folder, error);
    const fs::path allowed = fs::weakly_canonical(appFolder, error);
    // Compares whole path components, not characters. With "/data/app" allowed, "/data/app/cache"
    // matches to the end of the allowed path and passes, while "/data/app2" differs at its second
    // name and is refused. The app folder itself passes too.
    const auto [end, _] = std::mismatch(allowed.begin(), allowed.end(), target.begin(), target.end());
    if (end != allowed.end() || target.empty() || target == target.root_path()) {
        throw std::invalid_argument("refusing to clear '" + folder + "': it is outside the app's data folder");
    }
    // Asked of the path as given, because target already has its links resolved and would not show
    // one.
    if (fs::is_symlink(fs::symlink_status(folder, error))) {
        throw std::invalid_argument("refusing to clear '" + folder + "': it is a link");
    }
    size_t removed = 0;
    std::vector<fs::path> entries;
    // The paths are collected before the first deletion, since the standard leaves open whether a
    // running iterator sees changes to its folder. A missing folder gives no entries, and so a
    // count of 0.
    for (const auto& entry : fs::directory_iterator(target, error)) {
        entries.push_back(entry.path());
    }
    for (const auto& path : entries) {
        // True for names that start with the text, so SQLite's companion files such as
        // "settings.sqlite-wal" are kept as well. Only direct children of the folder are tested.
        if (path.filename().string().rfind("settings.sqlite", 0) == 0) {
            continue;  // The open settings store; "Clear Player Prefs" empties it.
        }
        // remove_all takes a link itself away, never what it points to.
        removed += static_cast<size_t>(fs::remove_all(path, error));
        // On failure remove_all returns the largest count there is, which has just been added to
        // removed; throwing here keeps that sum from being returned.
        if (error) {
            throw fs::filesystem_error("clearing the persistent-data folder", path, error);
        }
    }
    // Creates the folder if it was missing and changes nothing if it is there.
    fs::create_directories(target, error);
    return removed;
}

// The folder is captured by value but the factory by reference, so the factory must live as long
// as these actions can be pressed.
void CleanupFoldout::FillContent(IElementFactory& factory) {
    const std::string folder = Utility::AppEnvironment::PersistentDataPath();
    factory.AddLabel(folder);
    factory.AddConfirmation("Clear Persistent Data Path", [&factory, folder] {
        // Logged before the deletion, so the folder is on record even if the deletion throws and
        // the count never appears.
        factory.LogResult("Deleting everything in " + folder + " and all its subfolders");
        const size_t removed = ClearPersistentData(folder);
        factory.LogResult("Deleted " + std::to_string(removed) + " files and folders");
    });
    factory.AddConfirmation("Clear Player Prefs", [&factory] {
        Engine::Store::DeleteAll();
        Engine::Store::Flush();
        factory.LogResult("Deleted every stored setting");
    });
    factory.AddConfirmation("CrashTest", [&factory] {
        // The line comes before the crash, since nothing after it can be counted on to run.
        factory.LogResult("Starting crash test (Android only)");
        CrashOnAndroid();
    });
    factory.AddConfirmation("Quit", [] { Engine::Frame::Quit(); });
    factory.AddButton("Core Reinit", [] {
        Engine::Console::Info("Re-initializing Core");
        // Initialize is handed over as the callback, so it starts when Deinitialize calls back and
        // not while the shutdown may still be running. The action captures nothing from the page.
        Core::Deinitialize([] { Core::Initialize(); });
    });
}

// ---------------------------------------------------------------------------------------------------------------

void CustomParameters::FillContent(IElementFactory& factory) {
    // Searches the scene anew at each filling, so a component added later appears the next time
    // the page is filled.
    std::vector<ICustomParameter*> parameters;
    for (auto* component : Engine::SceneObject::FindAll<Engine::Component>()) {
        if (auto* parameter = dynamic_cast<ICustomParameter*>(component)) {
            parameters.push_back(parameter);
        }
    }
    if (parameters.empty()) {
        factory.AddLabel("No custom parameter listeners found \n Add ParameterReceiver to the scene");
        if (auto* content = factory.Content()) {
            content->SetDisplayed(false);
        }
        return;
    }
    for (auto* parameter : parameters) {
        factory.AddLabel("[" + parameter->HostObject().Name() + "] " + parameter->ParameterName());
        const Engine::Vec2 range = parameter->Range();
        auto slider = std::make_shared<Slider>("", range.x, range.y);
        // A value above the range is shown at its upper end: 7 with a range of 0 to 5 puts the
        // handle at 5. The parameter itself keeps its 7 until the slider is moved.
        slider->SetValueWithoutNotify(std::min(parameter->Value(), range.y));
        // This cast back cannot give null, because every parameter in the list was found by
        // casting a component.
        auto* component = dynamic_cast<Engine::Component*>(parameter);
        slider->valueChanged.Add(*component, [parameter](ChangeEvent<float> e) { parameter->SetValue(e.newValue); });
        factory.Add(slider);
    }
}

// ---------------------------------------------------------------------------------------------------------------

void TimeFoldout::SetTime(float t) {
    // The handle is moved without raising valueChanged, and the scale is set even when the slider
    // is gone. The value is not held to the slider's range of 0 to 2: the button for 4 sets a
    // scale of 4.
    if (auto s = slider.lock()) {
        s->SetValueWithoutNotify(t);
    }
    Engine::Time::SetScale(t);
}

void TimeFoldout::SetFrameRate(int t) {
    Engine::Time::SetTargetFrameRate(t);
    // Writes the whole number back to the slider, so 37.8 dragged there becomes 37. It must not
    // notify, because the slider's own handler calls this method.
    if (auto s = slider2.lock()) {
        s->SetValueWithoutNotify(static_cast<float>(t));
    }
}

void TimeFoldout::FillContent(IElementFactory& factory) {
    auto& scaleLabel = factory.AddLabel("Time scale:");
    scaleLabel.name = "TimeScaleLabel";
    auto scale = factory.GetSlider("Time Scale:", 0, 2, Engine::Time::Scale());
    scale->name = "TimeScaleSlider";
    Label* scaleText = &scaleLabel;
    scale->valueChanged.Add(*scaleText, [scaleText](ChangeEvent<float>) {
        scaleText->SetText("Time scale: " + Engine::ToString(Engine::Time::Scale()));
    });
    slider = scale;
    factory.Add(scale);

    auto& rateLabel = factory.AddLabel("Target Frame Rate");
    Label* rateText = &rateLabel;
    auto rate = factory.GetSlider("Target Frame Rate", 5, 60, 60);
    rate->name = "FrameRateSlider";
    rate->valueChanged.Add(*rateText, [this, rateText](ChangeEvent<float> e) {
        SetFrameRate(static_cast<int>(e.newValue));
        // Read back from the engine, so label and status line show the rate it holds and not the
        // one asked for.
        const int now = Engine::Time::TargetFrameRate();
        rateText->SetText("Target Frame Rate =" + std::to_string(now));
        if (auto* service = Core::GetService<TesterGUIService>()) {
            service->DisplayStatus("Set target frame rate = " + std::to_string(now) + " ");
        }
    });
    slider2 = rate;
    factory.Add(rate);

    // The presets go through SetTime, which keeps handle and engine together.
    factory.AddButton("Freeze time", [this] { SetTime(0); });
    factory.AddButton("Normal time", [this] { SetTime(1); });
    factory.AddButton("Time Scale=0.25", [this] { SetTime(0.25f); });
    factory.AddButton("Time Scale=2", [this] { SetTime(2); });
    factory.AddButton("Time Scale=4", [this] { SetTime(4); });
}

}  // namespace Vantorel::TesterGUI

using Vantorel::TesterGUI::ITesterGUIFoldout;
ENGINE_TYPE(Vantorel::TesterGUI::BasicAppInfoFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::CleanupFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::CustomParameters, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::TimeFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
