#pragma once
// The overlay's console pages: "Console" (clearing, switches, filters, substring zoom) and "Console Log Files"
// (recordings and the files found on the device).

#include <memory>
#include <string>

#include "engine/core/object.hpp"
#include "framework/tester/contracts.hpp"

namespace Vantorel::TesterGUI {
class TesterGUIService;
}

namespace Vantorel::TesterGUI::Output {

class OutputPanel;
class StringFilter;
class ColorSubFilter;

class ConsoleFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    std::string Name() const override { return "Console"; }
    void FillContent(IElementFactory& factory) override;

    std::weak_ptr<Element> foldout;

private:
    void UpdateFilters();
    std::shared_ptr<StringFilter> textFilter_;
    std::shared_ptr<ColorSubFilter> colorFilter_;
};

class ConsoleLogReplayFoldout : public Engine::Object, public ITesterGUIFoldout {
public:
    static constexpr const char* SaveAndRecord = "Save current and record";
    static constexpr const char* RecordFromNow = "Record from now on";
    static constexpr const char* StopRecording = "Stop and back to live";
    static constexpr const char* StartedWriting = "Started writing log";
    static constexpr const char* LogMarker = "Log a marker";

    std::string Name() const override { return "Console Log Files"; }
    void FillContent(IElementFactory& factory) override;

    std::weak_ptr<Element> foldout;

private:
    std::shared_ptr<void> arrangement_;  ///< The record buttons of the latest filling.
};

/// The console of the running overlay service, or null.
OutputPanel* Console();

}  // namespace Vantorel::TesterGUI::Output
