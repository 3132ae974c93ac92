/*
 * Collects log messages, filters them and shows them in a list, and can also record them to a file
 * or show a file instead. HandleLog puts each main-thread message into the full list, into the
 * filtered list if it passes, and into an open recording. It only requests a redraw; OnFrame
 * carries that out while the panel is visible, and the list then has ConsoleLineHandler fill its
 * rows. The flags liveFeed and filtersEnabled decide which of four lists is shown. Setup connects
 * the panel to the log and the frame, and Teardown undoes it.
 */
#include "framework/tester/output/output_panel.hpp"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <sstream>

#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/document/controls.hpp"
#include "engine/document/ui_document.hpp"
#include "engine/text/utf.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/file_utility.hpp"
#include "framework/foundation/log.hpp"
#include "framework/tester/output/console_pages.hpp"
#include "framework/tester/styles.hpp"
#include "framework/tester/tester_gui_service.hpp"

namespace Vantorel::TesterGUI::Output {

using namespace Engine::Elements;
using Styles::UIStyles;

namespace {

// Works byte by byte. The lambda takes unsigned char because tolower is undefined for negative
// values other than EOF, which a plain char can hold in UTF-8 text.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The numbers end up in ConsoleMessage::type, where LineColor singles out 0 for errors and 2 for
// warnings. Keep both in step.
int32_t KindOf(Engine::LogType type) {
    switch (type) {
        case Engine::LogType::Error:
            return 0;
        case Engine::LogType::Warning:
            return 2;
        case Engine::LogType::Exception:
            return 4;
        case Engine::LogType::Info:
            break;
    }
    return 3;
}

// The full list lives outside any panel. The slot may be empty, which lets GetList look at it
// without creating a list.
std::unique_ptr<MessageList>& AllMessagesSlot() {
    static std::unique_ptr<MessageList> all;
    return all;
}

}  // namespace

// Creates a list of default size when no panel has made one yet. The OutputPanel constructor
// replaces the list, so do not keep this reference across the building of a panel.
MessageList& OutputPanel::AllMessages() {
    auto& all = AllMessagesSlot();
    if (!all) {
        all = std::make_unique<MessageList>(3000, 100);
    }
    return *all;
}

// Fractions of a second are cut off and the stamp is in local time, although the input counts UTC
// seconds. The time is written with hyphens, 14:07:09 as "14-07-09", since some file systems do
// not allow colons in names.
std::string RecordingFileName(bool previous, double utcSeconds) {
    const auto seconds = static_cast<std::time_t>(std::floor(utcSeconds));
    std::tm local{};
    localtime_r(&seconds, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%y-%m-%d %H-%M-%S", &local);
    return std::string(previous ? "Log " : "Partial ") + stamp + ".log";
}

// ---------------------------------------------------------------------------------------------------------------
// Lines.

std::shared_ptr<Element> ConsoleLineHandler::MakeItem() const {
    auto label = std::make_shared<Label>();
    label->AddToClassList("console-line");
    return label;
}

// Zoom takes precedence over trimming, and the line number is added last, so it counts towards
// neither. Lengths are taken in UTF-16 units, so a cut does not fall inside a multi-byte UTF-8
// sequence of a character such as "é".
std::string ConsoleLineHandler::LineText(const ConsoleMessage& message) const {
    const auto& c = *settings;
    const std::u16string text = Engine::Utf::ToUtf16(message.message);
    const auto length = static_cast<int32_t>(text.size());
    std::string line;
    if (c.useMessageZoom) {
        // Both ends are clamped to keep substr in range. With a message of 8 units, zoomStart 5
        // and zoomLength 10, start is 5 and count is min(3, 10) = 3; a zoomStart of 20 gives start
        // 8 and an empty cut.
        const int32_t start = std::min(std::max(0, c.zoomStart), length);
        const int32_t count = std::min(length - start, std::max(0, c.zoomLength));
        line = "\u3016  " + Engine::Utf::FromUtf16(text.substr(static_cast<size_t>(start), static_cast<size_t>(count))) +
               " \u3017";
    } else if (c.maxMessageLen >= 0 && length > c.maxMessageLen) {
        // A negative maxMessageLen turns trimming off. With a limit of 5, "abcdefgh" becomes
        // "abcde (log trimmed)".
        line = Engine::Utf::FromUtf16(text.substr(0, static_cast<size_t>(c.maxMessageLen))) + " (log trimmed)";
    } else {
        line = message.message;
    }
    if (c.lineNumbers) {
        line = std::to_string(message.sequenceNumber) + " " + line;
    }
    return line;
}

// With colour filtering on, the first enabled preset whose text occurs in the message wins, so the
// order of the presets matters, and a line without a match is dimmed. The message type decides the
// colour only when colour filtering is off or there are no settings.
Engine::Color ConsoleLineHandler::LineColor(const ConsoleMessage& message) const {
    const auto& c = *settings;
    if (c.enableColorFiltering && c.settings) {
        const std::string text = c.caseInsensitive ? Lower(message.message) : message.message;
        for (const auto& preset : c.settings->colorFilters) {
            if (!preset.enabled) {
                continue;
            }
            const std::string wanted = c.caseInsensitive ? Lower(preset.filterString) : preset.filterString;
            if (text.find(wanted) != std::string::npos) {
                return preset.color;
            }
        }
        return UIStyles::dimColor;
    }
    switch (message.type) {
        case 0:
            return UIStyles::errorColor;
        case 2:
            return UIStyles::warningColor;
        default:
            return UIStyles::normalColor;
    }
}

// The index is checked because the list can shrink before the view learns of it: Clear empties the
// lists at once, while itemCount is corrected at the next refresh.
void ConsoleLineHandler::BindItem(Element& label, size_t index) const {
    if (!buffer || index >= buffer->Count()) {
        Log::ErrorFormat("requested index {0} is larger than {1}", index, buffer ? buffer->Count() : 0);
        return;
    }
    const ConsoleMessage& message = buffer->list[index];
    label.SetText(LineText(message));
    label.style.color = LineColor(message);
}

// ---------------------------------------------------------------------------------------------------------------
// Filter.

void ConsoleMessageFilter::SetFilters(const std::vector<std::string>& texts, bool inverted) {
    filterStrings = texts;
    invert = inverted;
}

// One matching text is enough. Only the message is lowered here, so with ignoreCase the filter
// texts must be lower case already. For the texts "net" and "gui", "GUI ready" matches "gui" and
// is shown, or hidden when invert is set. With no usable text the result is invert itself.
bool ConsoleMessageFilter::ShouldDisplayMessage(const ConsoleMessage& message) const {
    const std::string text = ignoreCase ? Lower(message.message) : message.message;
    for (const auto& wanted : filterStrings) {
        if (!wanted.empty() && text.find(wanted) != std::string::npos) {
            return !invert;
        }
    }
    return invert;
}

// ---------------------------------------------------------------------------------------------------------------
// Status line.

StatusDisplayer::StatusDisplayer(Engine::UIDocument& document) {
    // Without a status bar in the document statusLabel stays empty, and the other methods then
    // return early.
    auto* root = document.RootVisualElement();
    auto* bar = root ? root->Q(Styles::UIObjectNames::StatusBar) : nullptr;
    if (!bar) {
        return;
    }
    statusBar = bar->Shared();
    if (auto* label = bar->Q<Label>()) {
        statusLabel = std::static_pointer_cast<Label>(label->Shared());
    } else {
        auto& made = bar->Add<Label>();
        made.AddToClassList(UIStyles::statusText);
        statusLabel = std::static_pointer_cast<Label>(made.Shared());
    }
}

// Blends from the status colour at full opacity (phase 0) to white at targetOpacity (phase 1).
// With targetOpacity 0.4, phase 0.5 gives 1 + 0.5 * (0.4 - 1) = 0.7.
void StatusDisplayer::ApplyFade(float phase) {
    auto label = statusLabel.lock();
    if (!label) {
        return;
    }
    const float f = std::clamp(phase, 0.0f, 1.0f);
    label->style.color = Engine::Color(color.r + (1 - color.r) * f, color.g + (1 - color.g) * f,
                                       color.b + (1 - color.b) * f, 1);
    label->style.opacity = 1 + f * (targetOpacity - 1);
}

// At most one fade item runs. A new message during a fade sets only text and phase back; a second
// item would advance fadePhase twice per update and fade too fast.
void StatusDisplayer::DisplayStatus(const std::string& message) {
    auto label = statusLabel.lock();
    if (!label) {
        return;
    }
    label->SetText(message);
    fadePhase = 0;
    ApplyFade(0);
    if (previousItem && previousItem->IsActive()) {
        return;  // The running fade starts over from here.
    }
    previousItem = &label->Schedule([this](ScheduledItem& item) {
        // Scaled by the time passed, so the fade does not depend on the frame rate: at a fadeSpeed
        // of 0.5 it takes two seconds. The min keeps the last step at exactly 1.
        fadePhase = std::min(1.0f, fadePhase + Engine::Time::Delta() * fadeSpeed);
        ApplyFade(fadePhase);
        if (fadePhase >= 1) {
            item.Pause();
            // Cleared so that the next DisplayStatus schedules a new item.
            previousItem = nullptr;
        }
    });
}

// ---------------------------------------------------------------------------------------------------------------
// The panel.

OutputPanel::OutputPanel(std::unique_ptr<IElementFactory> elementFactory,
                         std::shared_ptr<Configuration::TesterGUIConfigNode> configNode)
    : node(configNode ? std::move(configNode) : Configuration::TesterGUIConfigNode::Get()),
      lineConfig(std::make_unique<ConsoleLineHandlerConfiguration>(&node->console)),
      lineHandler(std::make_unique<ConsoleLineHandler>(*lineConfig)),
      filteredMessages(node->console.bufferLength, node->console.bufferRemoveChunk),
      factory(std::move(elementFactory)) {
    // Drops whatever the previous full list held and applies the configured size. This has to
    // precede SetListView, which hands the list to the line handler, and BuildPanel has to precede
    // it too because it sets listView.
    AllMessagesSlot() = std::make_unique<MessageList>(node->console.bufferLength, node->console.bufferRemoveChunk);
    BuildPanel();
    SetListView(AllMessages());
}

OutputPanel::~OutputPanel() {
    // The frame host and the overlay drop the handlers of a panel that is gone; the log may be raised from other
    // threads, so its handler goes now. Nothing else of the framework is touched: it may be gone already.
    Engine::Console::MessageLogged().RemoveAllOf(*this);
}

// Creates the bar and the list under content. The callbacks capture this, so the controls must not
// fire after the panel is gone.
void OutputPanel::BuildPanel() {
    content = std::make_shared<VisualElement>("ConsolePanel");
    content->style.flexGrow = 1;
    auto& bar = content->Add<VisualElement>("ConsoleBar");
    bar.AddToClassList("console-bar");
    bar.style.height = Length::Px(40);
    bar.style.overflowHidden = true;
    if (node->displayConfiguration.showAutoScrollOnMain) {
        auto& autoScroll = bar.Add<Toggle>("Auto Scroll");
        autoScroll.name = "AutoScrollSwitch";
        autoScroll.SetValueWithoutNotify(true);
        autoScroll.style.position = PositionType::Absolute;
        autoScroll.style.right = Length::Px(93.6f);
        autoScroll.style.width = Length::Px(180);
        autoScroll.style.top = Length::Px(2);
        autoScroll.style.padding = Edges{2, 2, 2, 2};
        autoScroll.style.opacity = 0.7f;
        autoScroll.style.backgroundColor = Engine::Color(0, 0, 0, 0.4f);
        autoScroll.RegisterValueChangedCallback([this](const ChangeEvent<bool>& e) { autoScroll_ = e.newValue; });
    }
    auto more = factory->GetButton("More", [this] {
        try {
            auto* page = consoleFoldout ? consoleFoldout->foldout.lock().get() : nullptr;
            auto* section = dynamic_cast<Foldout*>(page);
            if (!section) {
                // Caught a few lines below, so a missing page ends as a log entry and does not
                // leave the button's callback.
                throw std::runtime_error("no Console page");
            }
            section->SetValue(!section->Value());
            // Climbs to the nearest enclosing ScrollView and scrolls only that one; without one
            // the section is just opened or closed.
            for (Element* e = section->Parent(); e; e = e->Parent()) {
                if (auto* scroll = dynamic_cast<ScrollView*>(e)) {
                    scroll->ScrollTo(*section);
                    break;
                }
            }
            listView->ScrollToItem(1);
        } catch (const std::exception& e) {
            Log::Error(std::string("[ TesterGUI:GetConsoleTop] Exception ") + e.what());
        }
    });
    // The bar's two buttons, 50 wide, from its right edge.
    const auto place = [&bar](std::shared_ptr<Button> button, const char* name, float right) {
        button->name = name;
        button->AddToClassList(UIStyles::valueCopyClass);
        button->style.position = PositionType::Absolute;
        button->style.width = Length::Px(50);
        button->style.right = Length::Px(right);
        button->style.top = Length::Px(4);
        bar.Add(std::move(button));
    };
    // "Clear" takes 2 to 52 pixels from the right edge, so 54 leaves a gap of 2 between the
    // buttons.
    place(std::move(more), "ConsoleMore", 54);
    place(factory->GetButton("Clear", [this] { Clear(); }), "ConsoleClear", 2);

    auto& list = content->Add<ListView>();
    list.name = "ConsoleList";
    list.AddToClassList(UIStyles::outputPanel);
    list.style.flexGrow = 1;
    list.itemHeight = 20;
    // Both callbacks go through lineHandler at call time, so rows are made and filled with its
    // current buffer and settings.
    list.makeItem = [this] { return lineHandler->MakeItem(); };
    list.bindItem = [this](Element& row, size_t index) { lineHandler->BindItem(row, index); };
    // A plain pointer into the tree that content owns; it is valid only while the list stays in
    // that tree.
    listView = &list;
}

// When the node is off, the panel receives neither messages nor frames, but it still follows the
// overlay's visibility. subscribed_ records which case applied, so Teardown removes only what was
// added.
void OutputPanel::Setup() {
    if (!node->IsOff()) {
        logSubscription_ = Engine::Console::MessageLogged().Add(
            *this, [this](const std::string& m, const std::string& t, Engine::LogType k) { HandleLog(m, t, k); });
        if (auto* host = Core::FrameHost()) {
            host->FrameUpdate().Add(*this, &OutputPanel::OnFrame);
        }
        subscribed_ = true;
    }
    if (auto* service = Service()) {
        service->OnVisibilityChanged().Add(*this, &OutputPanel::OnVisibilityChanged);
    }
}

// Mirrors Setup. The host and the service are looked up again and may be gone by now, hence the
// null checks.
void OutputPanel::Teardown() {
    if (subscribed_) {
        Engine::Console::MessageLogged().Remove(logSubscription_);
        if (auto* host = Core::FrameHost()) {
            host->FrameUpdate().Remove(*this, &OutputPanel::OnFrame);
        }
        subscribed_ = false;
    }
    if (auto* service = Service()) {
        service->OnVisibilityChanged().Remove(*this, &OutputPanel::OnVisibilityChanged);
    }
}

TesterGUIService* OutputPanel::Service() const {
    return Core::GetService<TesterGUIService>();
}

// Does nothing when the overlay service is not available, so callers need not check.
void OutputPanel::Status(const std::string& text) const {
    if (auto* service = Service()) {
        service->DisplayStatus(text);
    }
}

// Runs for each logged message. Leaving early on other threads also means that the lists are
// changed here by the main thread alone and need no lock.
void OutputPanel::HandleLog(const std::string& text, const std::string& /*stackTrace*/, Engine::LogType type) {
    if (!Engine::Scheduler::IsMainThread()) {
        return;  // Only what the main thread logs reaches the console.
    }
    ConsoleMessage message(text, "", KindOf(type));
    // Numbered before the message is copied into the lists, so a filtered line carries the same
    // number as in the full list handed to Add.
    message.sequenceNumber = ++messageSequenceNumber;
    AllMessages().Add(message);
    if (filtersEnabled && filter.ShouldDisplayMessage(message)) {
        filteredMessages.Add(message);
    }
    // While a file is shown, messages are still collected but the view is left alone. In live mode
    // only flags are set, so many messages in one frame cost one refresh.
    if (liveFeed) {
        refreshRequested = true;
        if (autoScroll_) {
            scrollNeeded = true;
        }
    }
    // A recording receives the text unfiltered and untrimmed. The flush after each line hands it
    // to the system at once, so little is lost if the program ends abruptly.
    if (logWriter && logWriter->good()) {
        *logWriter << text << '\n' << std::flush;
    }
}

// Empties the live lists only; the lines of an opened file stay. The view follows at the next
// visible frame.
void OutputPanel::Clear() {
    AllMessages().Clear();
    filteredMessages.Clear();
    refreshRequested = true;
}

// Removes the oldest two thirds, rounded down, from the front of the full list: of 100 messages 2
// * 100 / 3 = 66 go and 34 stay. Below 30 messages nothing is removed and the result is false.
bool OutputPanel::ClearMost() {
    auto& all = AllMessages();
    const size_t n = all.Count();
    if (n < 30) {
        return false;
    }
    all.list.erase(all.list.begin(), all.list.begin() + static_cast<std::ptrdiff_t>(2 * n / 3));
    refreshRequested = true;
    return true;
}

// Picks the list for the current mode: live or file, filtered or not. It reads the slot directly,
// so asking for the list never creates one, and falls back to filteredMessages when the slot is
// empty.
const MessageList& OutputPanel::GetList() const {
    if (liveFeed) {
        return filtersEnabled ? filteredMessages : AllMessagesSlot() ? *AllMessagesSlot() : filteredMessages;
    }
    return filtersEnabled ? filteredFileMessages : fileMessages;
}

// Sets buffer and row count together, as BindItem rejects rows beyond the buffer. The rows
// themselves are redrawn by a later OnFrame.
void OutputPanel::SetListView(const MessageList& list) {
    lineHandler->SetBuffer(list);
    listView->itemCount = list.Count();
    refreshRequested = true;
}

// Asks GetList again instead of relying on the last SetListView, so the view follows the mode
// flags and the list's present length.
void OutputPanel::RefreshItems() {
    lineHandler->SetBuffer(GetList());
    listView->itemCount = GetList().Count();
    listView->RefreshItems();
}

void OutputPanel::OnFrame() {
    // Returns before any flag is cleared, so requests made while hidden are served in the first
    // visible frame.
    if (!isVisible) {
        return;
    }
    if (scrollNeeded && autoScroll_ && refreshRequested) {
        listView->ScrollToItem(-1);
    }
    // Dropped even when no scrolling took place, so a request made before auto scroll was switched
    // off does not act later.
    scrollNeeded = false;
    if (refreshRequested) {
        // Cleared before the refresh: a message logged while rows are being filled sets it again
        // and is shown in the next frame, where clearing afterwards would lose that request.
        refreshRequested = false;
        RefreshItems();
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Filtering.

void OutputPanel::SetFilters(const std::vector<std::string>& texts, bool inverted) {
    std::vector<std::string> used;
    for (const auto& t : texts) {
        if (!lineConfig->caseInsensitive) {
            used.push_back(t);
        } else if (!t.empty()) {
            // Lowered once here because ShouldDisplayMessage lowers only the message.
            used.push_back(Lower(t));
        }
    }
    filter.SetFilters(used, inverted);
    // An empty list turns filtering off altogether. Left on, a filter without texts and without
    // inversion would hide every message.
    SetFilterEnabled(!used.empty());
}

// Also serves as the rebuild after a change of texts, so it does its work even when the flag
// already had this value.
void OutputPanel::SetFilterEnabled(bool enabled) {
    filtersEnabled = enabled;
    // Must be set before the lists are filtered below, since ShouldDisplayMessage reads it.
    filter.ignoreCase = lineConfig->caseInsensitive;
    if (!enabled) {
        Status("Filters disabled. ");
        SetListView(liveFeed ? AllMessages() : fileMessages);
        return;
    }
    // The filtered list is built anew because HandleLog adds nothing to it while filtering is off,
    // and older entries were chosen by the previous texts.
    if (liveFeed) {
        FilterIncomingMessages();
        SetListView(filteredMessages);
    } else {
        FilterFileMessages();
        SetListView(filteredFileMessages);
    }
    // A comma is put before each text but the first, so "net" and "gui" give "net, gui".
    std::string joined;
    for (const auto& t : filter.filterStrings) {
        joined += (joined.empty() ? "" : ", ") + t;
    }
    Status("Filtered " + std::to_string(filteredMessages.Count()) + " vs " + std::to_string(AllMessages().Count()) +
           " (" + joined + ")");
}

void OutputPanel::FilterIncomingMessages() {
    filteredMessages.Clear();
    const auto all = AllMessages().list;  // Adding may log "List cleared", which adds to the full list.
    for (const auto& message : all) {
        if (filter.ShouldDisplayMessage(message)) {
            filteredMessages.Add(message);
        }
    }
}

// Needed when a file is opened or the filter changes; live messages do not enter fileMessages.
void OutputPanel::FilterFileMessages() {
    filteredFileMessages.Clear();
    for (const auto& message : fileMessages.list) {
        if (filter.ShouldDisplayMessage(message)) {
            filteredFileMessages.Add(message);
        }
    }
}

// Only the width switches the frame on and off, 2 or 0; colour and margin are set either way.
void OutputPanel::SetFrameVisible(bool visible) {
    listView->style.borderColor = Engine::Color(1, 0, 0, 1);
    listView->style.borderWidth = visible ? 2.0f : 0.0f;
    listView->style.margin = Edges{0, 2, 0, 0};
}

// ---------------------------------------------------------------------------------------------------------------
// Recordings.

void OutputPanel::StartRecordingLog(bool previous) {
    // An existing logWriter means that a recording is running. The second start is refused, so the
    // open file is neither replaced nor cut off.
    if (logWriter) {
        Status("Already in record");
        return;
    }
    const std::string name = RecordingFileName(previous, Engine::Time::UtcNow());
    const std::filesystem::path folder = Utility::AppEnvironment::PersistentDataPath();
    std::error_code error;
    // The error_code overload reports a failure without throwing, and a folder that already exists
    // counts as no error.
    std::filesystem::create_directories(folder, error);
    recordingPath_ = (folder / name).string();
    // Binary mode keeps each '\n' as a single byte on every platform.
    logWriter = std::make_unique<std::ofstream>(recordingPath_, std::ios::binary | std::ios::trunc);
    // Added once for all recordings, so that repeated starts do not pile up handlers. It can stay
    // after a stop, as Finish does nothing without an open recording.
    if (!finishSubscribed_) {
        TesterGUIDocumentHandler::Instance().OnAppQuitEvent.Add(*this, &OutputPanel::Finish);
        finishSubscribed_ = true;
    }
    size_t written = 0;
    // The earlier messages come from the full list, whatever filter is active. Without previous
    // the file starts empty and the status reports 0 messages.
    if (previous) {
        const auto all = AllMessages().list;
        for (const auto& message : all) {
            *logWriter << message.message << '\n';
            ++written;
        }
        *logWriter << std::flush;
    }
    Status("Wrote " + std::to_string(written) + " messages to " + name + ", will carry on writing");
}

// Resetting logWriter is what ends the recording for HandleLog and allows a new start. Unlike
// Finish, this writes no closing line.
void OutputPanel::StopRecordingLog() {
    if (!logWriter) {
        Status("Was stopped already.");
        return;
    }
    logWriter->close();
    logWriter.reset();
    recordingPath_.clear();
    Status("Stopped recording log.");
}

// Runs when the application quits. The closing line tells a recording that ended this way from one
// that was stopped by hand or broke off.
void OutputPanel::Finish() {
    if (!logWriter) {
        return;
    }
    *logWriter << "Log closed normally" << '\n' << std::flush;
    logWriter->close();
    logWriter.reset();
    recordingPath_.clear();
}

// Reads the whole file into memory and switches the view to it. A path that is not a regular file
// is logged and leaves the present view as it was.
void OutputPanel::OpenFile(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        Log::Error("File not found: " + path);
        return;
    }
    Log::Info("Opening file: " + path);
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string all = text.str();
    std::vector<std::string> lines;
    std::string line;
    // Accepts "\n", "\r" and "\r\n" as line ends. The text "a\r\nb\n\nc" gives "a", "b", an empty
    // line and "c"; the '\n' after '\r' is skipped so that the pair does not add an empty line.
    for (size_t i = 0; i < all.size(); ++i) {
        const char c = all[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(line);
            line.clear();
            if (c == '\r' && i + 1 < all.size() && all[i + 1] == '\n') {
                ++i;
            }
        } else {
            line += c;
        }
    }
    // Keeps a last line without a line end. A file that ends with one gets no extra empty line.
    if (!line.empty()) {
        lines.push_back(line);
    }
    fileMessages = MessageList(lines);
    // Set before the view is changed, because RefreshItems picks its list by this flag and would
    // go back to the live messages.
    liveFeed = false;
    if (filtersEnabled) {
        FilterFileMessages();
        SetListView(filteredFileMessages);
    } else {
        SetListView(fileMessages);
    }
}

// Nothing is reloaded, since HandleLog went on adding to the live lists while the file was shown.
// The file's lines are kept too, until another file is opened.
void OutputPanel::StartLiveFeed() {
    liveFeed = true;
    SetListView(filtersEnabled ? filteredMessages : AllMessages());
    Status("Live feed started");
}

}  // namespace Vantorel::TesterGUI::Output
