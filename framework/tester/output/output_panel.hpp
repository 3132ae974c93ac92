#pragma once
// The overlay's log console: it captures what the main thread logs, keeps it in a bounded list, filters it,
// shows it in a list that fills only the rows in view, records it into files and shows such a file again.

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/contracts.hpp"
#include "framework/tester/output/buffer.hpp"

namespace Engine {
class UIDocument;
namespace Elements {
class ListView;
class Label;
class ScheduledItem;
}  // namespace Elements
}  // namespace Engine

namespace Vantorel::TesterGUI {
class TesterGUIService;
}

namespace Vantorel::TesterGUI::Output {

class ConsoleFoldout;

class ConsoleLineHandlerConfiguration {
public:
    explicit ConsoleLineHandlerConfiguration(Configuration::ConsoleConfiguration* console)
        : settings(console), maxMessageLen(console ? console->maxMessageLen : 300) {}
    Configuration::ConsoleConfiguration* settings;
    bool enableColorFiltering = false;
    bool lineNumbers = false;
    bool caseInsensitive = false;
    bool invertFilter = false;
    int32_t maxMessageLen;
    bool useMessageZoom = false;
    int32_t zoomStart = 20;
    int32_t zoomLength = 200;
};

/// Turns one message into one line of the list: cut or zoomed, numbered, coloured.
class ConsoleLineHandler {
public:
    explicit ConsoleLineHandler(ConsoleLineHandlerConfiguration& config) : settings(&config) {}
    ConsoleLineHandlerConfiguration* settings;
    const MessageList* buffer = nullptr;

    void SetBuffer(const MessageList& list) { buffer = &list; }
    std::shared_ptr<Element> MakeItem() const;
    void BindItem(Element& label, size_t index) const;
    /// The text and colour of a message as a row shows it.
    std::string LineText(const ConsoleMessage& message) const;
    Engine::Color LineColor(const ConsoleMessage& message) const;
};

/// Which messages the list shows.
class ConsoleMessageFilter {
public:
    std::vector<std::string> filterStrings;
    bool ignoreCase = false;
    bool invert = false;

    void SetFilters(const std::vector<std::string>& texts, bool inverted);
    bool ShouldDisplayMessage(const ConsoleMessage& message) const;
};

/// The overlay's status line: a fresh text shows green and fades to a dim white in half a second of game time.
class StatusDisplayer {
public:
    explicit StatusDisplayer(Engine::UIDocument& document);
    void DisplayStatus(const std::string& message);

    std::weak_ptr<Element> statusBar;
    std::weak_ptr<Engine::Elements::Label> statusLabel;
    float targetOpacity = 0.4f;
    float fadeSpeed = 2;
    float fadePhase = 0;
    Engine::Color color{0, 1, 0.2f, 1};
    Engine::Elements::ScheduledItem* previousItem = nullptr;

private:
    void ApplyFade(float phase);
};

class OutputPanel : public Engine::Tracked, public IOverlayElement {
public:
    /// With the configuration's overlay section unless another is given.
    explicit OutputPanel(std::unique_ptr<IElementFactory> elementFactory,
                         std::shared_ptr<Configuration::TesterGUIConfigNode> configNode = nullptr);
    ~OutputPanel() override;

    void Setup();
    void Teardown();
    void HandleLog(const std::string& message, const std::string& stackTrace, Engine::LogType type);
    void OnVisibilityChanged(bool visible) { isVisible = visible; }
    void Clear();
    bool ClearMost();
    const MessageList& GetList() const;
    void Refresh() { refreshRequested = true; }
    void RefreshItems();
    TesterGUIService* Service() const;
    Element* GetOverlayElement() override { return content.get(); }
    std::shared_ptr<Element> SharedContent() const { return content; }
    void SetListView(const MessageList& list);
    bool AutoScroll() const { return autoScroll_; }
    void SetAutoScroll(bool on) { autoScroll_ = on; }
    void OnFrame();

    // Filtering.
    void SetFilters(const std::vector<std::string>& texts, bool inverted);
    void SetFilterEnabled(bool enabled);
    void FilterIncomingMessages();
    void FilterFileMessages();
    void SetFrameVisible(bool visible);

    // Recordings.
    void StartRecordingLog(bool previous);
    void StopRecordingLog();
    void Finish();
    void OpenFile(const std::string& path);
    void StartLiveFeed();
    bool IsRecording() const { return logWriter != nullptr; }
    /// The open recording's path; empty when none is open.
    const std::string& RecordingPath() const { return recordingPath_; }

    static MessageList& AllMessages();

    std::shared_ptr<Configuration::TesterGUIConfigNode> node;
    std::unique_ptr<ConsoleLineHandlerConfiguration> lineConfig;
    std::unique_ptr<ConsoleLineHandler> lineHandler;
    MessageList filteredMessages;
    MessageList fileMessages{0, 0};
    MessageList filteredFileMessages{0, 0};
    ConsoleMessageFilter filter;
    int32_t messageSequenceNumber = 0;
    bool liveFeed = true;
    bool filtersEnabled = false;
    bool refreshRequested = false;
    bool scrollNeeded = false;
    bool isVisible = false;
    std::unique_ptr<std::ofstream> logWriter;
    ConsoleFoldout* consoleFoldout = nullptr;
    std::shared_ptr<Element> content;
    Engine::Elements::ListView* listView = nullptr;
    std::unique_ptr<IElementFactory> factory;

private:
    void Status(const std::string& text) const;
    void BuildPanel();
    bool autoScroll_ = true;
    bool subscribed_ = false;
    Engine::SubscriptionId logSubscription_ = 0;
    std::string recordingPath_;
    bool finishSubscribed_ = false;
};

/// Recordings: "Log " or "Partial " and the local start time, in the persistent-data folder.
std::string RecordingFileName(bool previous, double utcSeconds);

}  // namespace Vantorel::TesterGUI::Output
