/*
 * Fills two tester pages that drive one shared output panel: the first sets filters and line
 * display, the second records and replays logs. Controls on the first page write into the panel's
 * lineConfig and then have the panel refresh, with text filtering gathered in UpdateFilters. Both
 * pages look the panel up through the tester service and stop filling when there is none.
 * Callbacks keep the plain panel pointer, and some also keep the page itself, so both must outlive
 * the controls.
 */
#include "framework/tester/output/console_pages.hpp"

#include <ctime>
#include <filesystem>

#include "engine/core/console.hpp"
#include "engine/core/time.hpp"
#include "engine/document/controls.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/output/filters.hpp"
#include "framework/tester/output/output_panel.hpp"
#include "framework/tester/styles.hpp"
#include "framework/tester/tester_gui_service.hpp"

namespace Vantorel::TesterGUI::Output {

using namespace Engine::Elements;
using Styles::UIStyles;

// Gives null when the service is not registered, so callers test the result before using it.
OutputPanel* Console() {
    auto* service = Core::GetService<TesterGUIService>();
    return service ? service->Console() : nullptr;
}

namespace {

void Status(const std::string& text) {
    if (auto* service = Core::GetService<TesterGUIService>()) {
        service->DisplayStatus(text);
    }
}

}  // namespace

// Rebuilds the panel's text filter from the current state of the controls. A missing or disabled
// text filter yields an empty list, which hides the frame and still reaches SetFilters, so earlier
// filters are replaced. The refresh comes last so that the items are drawn with the new filters.
void ConsoleFoldout::UpdateFilters() {
    auto* panel = Console();
    if (!panel) {
        return;
    }
    std::vector<std::string> collected;
    if (textFilter_ && textFilter_->enabled) {
        collected = textFilter_->CurrentFilter();
    }
    panel->SetFrameVisible(!collected.empty());
    panel->SetFilters(collected, panel->lineConfig->invertFilter);
    panel->RefreshItems();
}

void ConsoleFoldout::FillContent(IElementFactory& factory) {
    // Content of another type leaves foldout as it was and the filling goes on, unlike the replay
    // page, which needs a Foldout and returns.
    if (auto* section = dynamic_cast<Foldout*>(factory.Content())) {
        foldout = section->Shared();
    }
    auto* panel = Console();
    if (!panel) {
        return;
    }
    auto& config = *panel->lineConfig;
    factory.AddButton("Clear", [panel] {
        panel->Clear();
        Status("Cleared console");
    });
    factory.AddButton("Clear 2/3rd of messages", [panel] {
        Status(panel->ClearMost() ? "Cleared 2/3rd of messages" : "Not enough messages");
    });
    factory.AddToggle("Auto scroll", [panel](bool on) { panel->SetAutoScroll(on); }, true);

    // Shared because the callback writes to the parameter long after this function has returned.
    auto lineNumbersKept = std::make_shared<Configuration::BoolParam>("Line numbers", config.lineNumbers);
    Configuration::BoolParam lineNumbersSwitch("lineNumbers", lineNumbersKept->Value());
    config.lineNumbers = lineNumbersKept->Value();
    factory.Add(factory.GetToggle(
        "Line numbers", "lineNumbers",
        [this, panel, lineNumbersKept](bool on) {
            lineNumbersKept->SetValue(on);
            panel->lineConfig->lineNumbers = on;
            UpdateFilters();
        },
        lineNumbersSwitch.Value()));

    Configuration::BoolParam caseStored("filterCase", false);
    config.caseInsensitive = caseStored.Value();
    factory.Add(factory.GetToggle(
        "Case insensitive", "filterCase",
        [this, panel](bool on) {
            panel->lineConfig->caseInsensitive = on;
            UpdateFilters();
        },
        false));

    // The new toggle starts off, so the setting is put back to match; filling the page again
    // therefore drops an earlier inversion.
    config.invertFilter = false;
    factory.AddToggle("Exclude (invert)",
                      [this, panel](bool on) {
                          panel->lineConfig->invertFilter = on;
                          UpdateFilters();
                      },
                      false);

    config.enableColorFiltering = false;
    colorFilter_ = std::make_shared<ColorSubFilter>(factory, &config);
    // An enabled colour filter with nothing chosen counts as off.
    auto onColour = [this, panel] {
        panel->lineConfig->enableColorFiltering = colorFilter_->enabled && !colorFilter_->CurrentFilter().empty();
        panel->RefreshItems();
    };
    colorFilter_->onChanged.Add(onColour);
    // Run once by hand, because no change event has yet brought the setting in line with the
    // filter's initial state.
    onColour();
    factory.Add(colorFilter_->GetOverlayElement()->Shared());

    textFilter_ = std::make_shared<StringFilter>(factory, &config, "Text match");
    textFilter_->onChanged.Add([this] { UpdateFilters(); });
    factory.Add(textFilter_->GetOverlayElement()->Shared());

    // Substring zoom.
    auto zoom = factory.GetSubFoldout("Substring zoom");
    config.useMessageZoom = false;
    zoom->Add(factory.GetToggle("Enabled",
                                [panel](bool on) {
                                    panel->lineConfig->useMessageZoom = on;
                                    panel->RefreshItems();
                                },
                                false));
    auto from = std::make_shared<Configuration::FloatParam>("zoomFrom", static_cast<float>(config.zoomStart));
    auto to = std::make_shared<Configuration::FloatParam>("zoomTo", static_cast<float>(config.zoomLength));
    auto start = factory.GetSlider("\u3016    Start", 0, 160, from->Value());
    auto length = factory.GetSlider("       Len    \u3017", 20, 300, to->Value());
    // The sliders deliver floats while the settings hold whole numbers, so the fraction is cut
    // off: 42.7 becomes 42.
    config.zoomStart = static_cast<int32_t>(from->Value());
    config.zoomLength = static_cast<int32_t>(to->Value());
    // Plain pointers, because a shared pointer to the length slider inside its own callback would
    // keep that slider alive forever.
    Slider* startSlider = start.get();
    Slider* lengthSlider = length.get();
    start->RegisterValueChangedCallback([panel, from](const ChangeEvent<float>& e) {
        panel->lineConfig->zoomStart = static_cast<int32_t>(e.newValue);
        from->SetValue(e.newValue);
        panel->RefreshItems();
    });
    length->RegisterValueChangedCallback([panel, to, startSlider, lengthSlider](const ChangeEvent<float>& e) {
        // Keeps the chosen length at least 10 above the start. With start 50, a length of 40 is
        // below 60, so the slider is moved to 60 and the rejected 40 is not stored. The correction
        // cannot repeat, since 60 is not below 60, and the largest start of 160 asks for 170, well
        // within the slider's 300.
        if (e.newValue < startSlider->Value() + 10) {
            lengthSlider->SetValue(startSlider->Value() + 10);
            return;
        }
        panel->lineConfig->zoomLength = static_cast<int32_t>(e.newValue);
        to->SetValue(e.newValue);
        panel->RefreshItems();
    });
    zoom->Add(start);
    zoom->Add(length);
    factory.Add(zoom);

    // Pushes the values reset above to the panel, which otherwise would keep the filters from an
    // earlier filling.
    UpdateFilters();
    panel->Refresh();
}

// ---------------------------------------------------------------------------------------------------------------

void ConsoleLogReplayFoldout::FillContent(IElementFactory& factory) {
    auto* section = dynamic_cast<Foldout*>(factory.Content());
    if (!section) {
        return;
    }
    foldout = section->Shared();
    auto* panel = Console();
    if (!panel) {
        return;
    }
    factory.AddLabel("Record control");
    struct Buttons {
        std::shared_ptr<Button> save, fromNow, stop, marker, live;
    };
    auto buttons = std::make_shared<Buttons>();
    // The buttons' callbacks hold this weak reference, since a strong one would form a cycle from
    // the group through a button and its callback back to the group. arrangement_ keeps the group
    // alive; once a new filling replaces it, old callbacks find nothing to lock and leave the
    // buttons alone.
    std::weak_ptr<Buttons> weak = buttons;
    // Keeps the start buttons and the stop and marker buttons in opposite states, so a second
    // recording cannot be started from here while one runs.
    auto recording = [weak](bool on) {
        if (auto b = weak.lock()) {
            b->save->SetEnabled(!on);
            b->fromNow->SetEnabled(!on);
            b->stop->SetEnabled(on);
            b->marker->SetEnabled(on);
        }
    };
    buttons->save = factory.GetButton(SaveAndRecord, [panel, recording] {
        recording(true);
        panel->StartRecordingLog(true);
        Engine::Console::Info(StartedWriting);
    });
    buttons->fromNow = factory.GetButton(RecordFromNow, [panel, recording] {
        recording(true);
        panel->StartRecordingLog(false);
        Engine::Console::Info(StartedWriting);
    });
    // Ends the recording before going back to the live feed, and releases the start buttons last.
    buttons->stop = factory.GetButton(StopRecording, [panel, recording] {
        panel->StopRecordingLog();
        panel->StartLiveFeed();
        recording(false);
    });
    buttons->marker = factory.GetButton(LogMarker, [] {
        // The cast drops fractions of a second. localtime_r writes into the local structure
        // instead of a buffer shared with other callers.
        const auto now = static_cast<std::time_t>(Engine::Time::UtcNow());
        std::tm local{};
        localtime_r(&now, &local);
        char text[64];
        std::strftime(text, sizeof text, "%c", &local);
        Engine::Console::Info("[Manual log marker placed] {}", text);
    });
    buttons->live = factory.GetButton("Switch to live console", [panel] { panel->StartLiveFeed(); });
    buttons->save->AddToClassList(UIStyles::confirmButton);
    buttons->fromNow->AddToClassList(UIStyles::confirmButton);
    buttons->live->AddToClassList(UIStyles::cancelButton);
    // Nothing is being recorded yet, and the live button stays disabled until a log file has been
    // opened below.
    buttons->stop->SetEnabled(false);
    buttons->marker->SetEnabled(false);
    buttons->live->SetEnabled(false);
    arrangement_ = buttons;  // Until the next filling.
    for (auto* b : {&buttons->save, &buttons->fromNow, &buttons->stop, &buttons->marker, &buttons->live}) {
        factory.Add(*b);
    }

    auto files = factory.GetSubFoldout("Log files");
    files->name = "LogFiles";
    const std::filesystem::path folder = Utility::AppEnvironment::PersistentDataPath();
    int found = 0;
    // With an error code these calls report a missing or unreadable folder without throwing. A
    // failed step ends the walk, and the files found up to then stay listed.
    std::error_code error;
    if (std::filesystem::is_directory(folder, error)) {
        for (auto it = std::filesystem::recursive_directory_iterator(folder, error);
             !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
            // The comparison is exact: "run.log" is listed, while "run.LOG" and "run.log.1", whose
            // extension is ".1", are passed over.
            if (!it->is_regular_file(error) || it->path().extension() != ".log") {
                continue;
            }
            ++found;
            // Copied into a string because the callback runs long after the iterator has moved on.
            const std::string path = it->path().string();
            const std::string name = it->path().filename().string();
            auto button = factory.GetButton(name, [panel, path, weak] {
                Status("Loading " + path);
                panel->OpenFile(path);
                if (auto b = weak.lock()) {
                    b->live->SetEnabled(true);
                }
            });
            // Long names in a smaller face. The 30 units the buttons would stand out to the left are not
            // taken: in a column this narrow they would be cut off.
            button->style.fontSize = name.size() > 20 ? 9.0f : 11.0f;
            // Numbered from 1, since files in different subfolders can share a file name.
            button->name = "LogFile_" + std::to_string(found);
            files->Add(button);
        }
    }
    files->Add(factory.GetLabel("Found " + std::to_string(found) + " *.log files in " + folder.string()));
    // A short list starts open and a long one closed: 9 files show at once, 10 do not.
    files->SetValueWithoutNotify(found < 10);
    factory.Add(files);
}

}  // namespace Vantorel::TesterGUI::Output

using Vantorel::TesterGUI::ITesterGUIFoldout;
ENGINE_TYPE(Vantorel::TesterGUI::Output::ConsoleFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
ENGINE_TYPE(Vantorel::TesterGUI::Output::ConsoleLogReplayFoldout, Engine::Object, INTERFACES(ITesterGUIFoldout));
