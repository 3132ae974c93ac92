#include "framework/tester/tester_gui_service.hpp"

#include <algorithm>
#include <cctype>

#include "engine/content/resources.hpp"
#include "engine/core/store.hpp"
#include "engine/document/controls.hpp"
#include "engine/document/ui_document.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/core.hpp"
#include "framework/foundation/log.hpp"
#include "framework/foundation/reflection_utility.hpp"
#include "framework/tester/element_factory.hpp"
#include "framework/tester/fps_counter.hpp"
#include "framework/tester/output/console_pages.hpp"
#include "framework/tester/output/output_panel.hpp"
#include "framework/tester/styles.hpp"

namespace Vantorel::TesterGUI {

using namespace Engine::Elements;
using Configuration::TesterGUIConfigNode;
using Styles::UIObjectNames;

namespace {

/// The invariant culture's order for page titles: letters compare without case first.
bool TitleBefore(const std::string& a, const std::string& b) {
    const auto lower = [](std::string s) {
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    };
    const std::string la = lower(a);
    const std::string lb = lower(b);
    return la != lb ? la < lb : b < a;  // Lower case before upper case on a tie.
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------

std::string AppFacts::ProductName() {
    const auto& variant = Engine::Resources::Variant();
    return variant.empty() ? std::string("Vantorel") : variant;
}

std::string AppFacts::Identifier() {
    if (auto* metadata = Core::GetService<Metadata::IApplicationMetadataService>();
        metadata && !metadata->StoreApplicationIdentifier().empty()) {
        return metadata->StoreApplicationIdentifier();
    }
    std::string name = ProductName();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    return "com.velmora." + name;
}

std::string AppFacts::Version() {
    return VANTOREL_VERSION;
}

std::string AppFacts::CompanyName() {
    return "Velmora";
}

void AssetCollection::ApplyCollection() {
    if (auto* document = doc.Get()) {
        document->SetVisualTree(layoutAsset);
        document->SetPanelSettings(panelSettings);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The service.

TesterGUIService::TesterGUIService() = default;

TesterGUIService::~TesterGUIService() = default;

Configuration::TesterGUIConfigNode& TesterGUIService::ConfigNode() {
    if (!configNode_) {
        configNode_ = TesterGUIConfigNode::Get();
    }
    return *configNode_;
}

void TesterGUIService::Initialize() {
    console_ = std::make_unique<Output::OutputPanel>(std::make_unique<ElementFactory>());
    console_->Setup();
    if (Core::IsInitialized()) {
        OnCoreInitialized();
    } else {
        // Both subscriptions go with this object: a restart of the framework makes a new service.
        Core::InitializationSucceeded().Add(*this, &TesterGUIService::OnCoreInitialized);
    }
    Core::Deinitialized().Add(*this, &TesterGUIService::OnCoreDeinitialized);
}

void TesterGUIService::OnCoreInitialized() {
    Core::InitializationSucceeded().Remove(*this, &TesterGUIService::OnCoreInitialized);
    CreateToolInstances();
    initialized_ = true;
    if (ConfigNode().ShouldShowOnStart()) {
        Show();
    }
}

void TesterGUIService::OnCoreDeinitialized() {
    Hide(false);
}

void TesterGUIService::Deinitialize() {
    // The shown document holds this service's pages and console: it goes before they do.
    Hide(false);
    for (auto& page : toolFoldouts_) {
        if (auto* hooks = dynamic_cast<IStartOnTesterGUIServiceInitialize*>(page.get())) {
            hooks->OnDeinitialize();
        }
    }
    if (console_) {
        console_->Teardown();
    }
    initialized_ = false;
}

void TesterGUIService::CreateToolInstances() {
    toolFoldouts_.clear();
    const auto& excluded = ConfigNode().exclusionConfiguration.excludedFoldouts;
    for (const auto* type : Utility::ReflectionUtility::GetInheritingTypes(Engine::TypeOf<ITesterGUIFoldout>())) {
        const std::string name(type->ShortName());
        if (std::find(excluded.begin(), excluded.end(), name) != excluded.end()) {
            Log::Info("[TesterGUI] skipping " + name + " due to exclusion in config node");
            continue;
        }
        try {
            auto object = Utility::ReflectionUtility::CreateInstance(type);
            if (!dynamic_cast<ITesterGUIFoldout*>(object.get())) {
                continue;
            }
            if (auto* hooks = dynamic_cast<IStartOnTesterGUIServiceInitialize*>(object.get())) {
                hooks->OnInitialize();
            }
            toolFoldouts_.push_back(std::move(object));
        } catch (const std::exception& e) {
            Log::ErrorFormat("[{0}] Error while  creating foldout of type {1}: {2}.", "TesterGUIService", name,
                             e.what());
        }
    }
    std::sort(toolFoldouts_.begin(), toolFoldouts_.end(), [](const auto& a, const auto& b) {
        return TitleBefore(dynamic_cast<ITesterGUIFoldout&>(*a).Name(), dynamic_cast<ITesterGUIFoldout&>(*b).Name());
    });
    hasFoldouts_ = true;
}

std::vector<ITesterGUIFoldout*> TesterGUIService::ToolFoldouts() const {
    std::vector<ITesterGUIFoldout*> pages;
    for (const auto& page : toolFoldouts_) {
        if (auto* p = dynamic_cast<ITesterGUIFoldout*>(page.get())) {
            pages.push_back(p);
        }
    }
    return pages;
}

void TesterGUIService::Show() {
    if (visible_) {
        return;
    }
    if (ConfigNode().IsOff()) {
        return;  // Off for this run: no way in, whatever calls.
    }
    TesterGUIDocumentHandler::ShowStatic();
}

void TesterGUIService::Hide(bool savePreference) {
    if (!visible_) {
        return;
    }
    if (savePreference) {
        Engine::Store::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 0);
        Engine::Store::Flush();
    }
    visible_ = false;
    binding_.reset();
    TesterGUIDocumentHandler::HideStatic();
    onVisibilityChanged_.Raise(false);
}

void TesterGUIService::AttachToDocument(Engine::UIDocument& document) {
    statusDisplayer_ = std::make_unique<Output::StatusDisplayer>(document);
    if (!hasFoldouts_) {
        CreateToolInstances();
    }
    binding_ = std::make_shared<DocumentBinding>(document, *this);
    visible_ = true;
    Engine::Store::SetInt(TesterGUIConfigNode::VisibilityPrefsKey, 1);
    Engine::Store::Flush();
    onVisibilityChanged_.Raise(true);
    DisplayStatus("TesterGUI started with " + std::to_string(toolFoldouts_.size()) + " foldouts.");
}

void TesterGUIService::DisplayStatus(const std::string& message) {
    if (visible_ && statusDisplayer_) {
        statusDisplayer_->DisplayStatus(message);
    }
}

void TesterGUIService::ShowFPSCounter() {
    if (auto* fps = Core::GetService<FpsCounter::FpsCounterService>()) {
        fps->SetVisbile(true);
    }
}

void TesterGUIService::HideFPSCounter() {
    if (auto* fps = Core::GetService<FpsCounter::FpsCounterService>()) {
        fps->SetVisbile(false);
    }
}

void TesterGUIService::PlaceFPSMarker(const std::string& description) {
    if (auto* fps = Core::GetService<FpsCounter::FpsCounterService>()) {
        fps->PlaceFPSMarker(description);
    }
}

void TesterGUIService::SetFPSPosition(Engine::Rect normalizedRect) {
    if (auto* fps = Core::GetService<FpsCounter::FpsCounterService>()) {
        fps->Displayer().SetRect(normalizedRect, true);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The binding.

float DocumentBinding::DpiFor(float sliderValue) {
    const float share = sliderValue / 100;
    if (share < 0) {
        return static_cast<float>(DPIScaleRange.x);
    }
    return static_cast<float>(DPIScaleRange.x) +
           static_cast<float>(DPIScaleRange.y - DPIScaleRange.x) * std::min(share, 1.0f);
}

DocumentBinding::DocumentBinding(Engine::UIDocument& document, TesterGUIService& service) {
    Element* root = document.RootVisualElement();
    Element* output = root->Q(UIObjectNames::OutputPanelName);
    if (auto* header = root->Q<Label>(UIObjectNames::AppHeaderLabel)) {
        header->SetText("[" + AppFacts::ProductName() + "  " + AppFacts::Identifier() + "]  " + AppFacts::Version());
    }
    Element* toolsElement = root->Q(UIObjectNames::ToolbarPanelName);
    if (toolsElement) {
        tools = toolsElement->Shared();
    }
    if (auto* close = root->Q<Button>(UIObjectNames::CloseButtonName)) {
        closeButton = close->Shared();
        close->clicked.Add(service, [&service] { service.Hide(); });
    }
    auto applySplit = [output, toolsElement](float x) {
        if (output) {
            output->style.width = Length::Percent(100 - x);
        }
        if (toolsElement) {
            toolsElement->style.width = Length::Percent(x);
        }
    };
    if (auto* split = root->Q<Slider>(UIObjectNames::ConsolePosSliderName)) {
        auto stored = std::make_shared<Configuration::FloatParam>(layoutScaleKey, DefaultLayout);
        split->SetLowValue(static_cast<float>(LayoutScaleRange.x));
        split->SetHighValue(static_cast<float>(LayoutScaleRange.y));
        split->valueChanged.Add(service, [stored, applySplit, &service](ChangeEvent<float> e) {
            stored->SetValue(e.newValue);
            applySplit(e.newValue);
            service.DisplayStatus("Layout split " + Engine::ToString(e.newValue));
        });
        split->SetValueWithoutNotify(stored->Value());
        applySplit(split->Value());
    }
    if (auto* dpi = root->Q<Slider>(UIObjectNames::ScreenScaleSliderName)) {
        auto stored = std::make_shared<Configuration::FloatParam>(dpiKey, DefaultDPI);
        Engine::UIDocument* doc = &document;
        dpi->valueChanged.Add(service, [stored, doc, &service](ChangeEvent<float> e) {
            stored->SetValue(e.newValue);
            const float d = DpiFor(e.newValue);
            if (auto* settings = doc->GetPanelSettings()) {
                settings->referenceDpi = d;
            }
            service.DisplayStatus("Setting dpi: " + Engine::ToString(d));
        });
        dpi->SetValue(stored->Value());
    }
    if (!toolsElement) {
        return;
    }
    if (output) {
        if (auto* placeholder = output->Q<ScrollView>()) {
            placeholder->RemoveFromHierarchy();
        }
        output->Add(service.console_->SharedContent());
    } else {
        Log::InfoFormat("[{0}] No output element found.", "TesterGUIService");
    }
    toolsElement->Clear();
    const std::string remembered = Configuration::StringParam("FoldoutPref").Value();
    for (auto* page : service.ToolFoldouts()) {
        if (!page) {
            continue;
        }
        auto factory = std::make_shared<FoldoutFactory>(*page);
        keep_.push_back(factory);
        Foldout* section = factory->foldout();
        if (page->Name() == remembered) {
            section->SetValueWithoutNotify(true);
        }
        section->valueChanged.Add(*section, [name = page->Name()](ChangeEvent<bool> e) {
            if (e.newValue) {
                Configuration::StringParam("FoldoutPref").SetValue(name);
            }
        });
        if (auto* console = dynamic_cast<Output::ConsoleFoldout*>(page)) {
            service.console_->consoleFoldout = console;
        }
        page->FillContent(*factory);
        if (section->ChildCount() > 0) {
            toolsElement->Add(factory->SharedContent());
        }
    }
    if (auto* scroll = dynamic_cast<ScrollView*>(toolsElement)) {
        scroll->showHorizontalScroller = false;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The document handler.

TesterGUIDocumentHandler* TesterGUIDocumentHandler::instance_ = nullptr;

TesterGUIDocumentHandler& TesterGUIDocumentHandler::Instance() {
    if (instance_ && instance_->IsAlive()) {
        return *instance_;
    }
    if (auto* found = Engine::SceneObject::FindFirst<TesterGUIDocumentHandler>(true)) {
        instance_ = found;
        return *found;
    }
    auto& host = Engine::SceneObject::Create(TesterGUIHostObjectName);
    host.SetActive(false);
    host.KeepAcrossLoads();
    auto& document = host.AddComponent<Engine::UIDocument>();
    document.SetEnabled(false);
    instance_ = &host.AddComponent<TesterGUIDocumentHandler>();
    host.SetActive(true);
    return *instance_;
}

void TesterGUIDocumentHandler::OnStart() {
    if (instance_ && instance_ != this && instance_->IsAlive()) {
        Engine::Destroy(*this);
        return;
    }
    instance_ = this;
    if (showOnStart) {
        ShowUIDocument();
    }
}

void TesterGUIDocumentHandler::OnDestroy() {
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

Engine::UIDocument* TesterGUIDocumentHandler::Doc() const {
    return collection_.doc.Get();
}

void TesterGUIDocumentHandler::CheckDocument() {
    auto* document = object().GetComponent<Engine::UIDocument>();
    if (!document) {
        document = &object().AddComponent<Engine::UIDocument>();
        document->SetEnabled(false);
    }
    collection_.doc = *document;
    const auto node = TesterGUIConfigNode::Get();
    const auto& display = node->displayConfiguration;
    if (document->VisualTree()) {
        collection_.layoutAsset = document->VisualTree();
    } else {
        collection_.layoutAsset = Engine::VisualTreeAsset::Load(display.uxmlFileName);
        if (!collection_.layoutAsset) {
            Log::ErrorFormat("[{0}:{1}] Failed to load UXML Layout.", "TesterGUIDocumentHandler", "CheckDocument");
        }
    }
    if (!collection_.panelSettings) {
        if (auto* settings = Engine::Resources::LoadAsset<Engine::PanelSettings>("UI/" + display.panelSettingsFileName)) {
            auto copy = std::make_shared<Engine::PanelSettings>(*settings);
            copy->SetName(TesterGUIHostObjectName);
            copy->sortingOrder = static_cast<int>(display.sortingOrder);
            collection_.panelSettings = std::move(copy);
        } else {
            Log::InfoFormat("[{0}:{1}] Failed to load panel settings.", "TesterGUIDocumentHandler", "CheckDocument");
        }
    }
    collection_.ApplyCollection();
    wasChecked_ = true;
}

void TesterGUIDocumentHandler::ShowUIDocument() {
    if (isShowing_) {
        return;
    }
    if (!wasChecked_) {
        CheckDocument();
    }
    if (auto* document = Doc()) {
        document->SetEnabled(true);
    }
    isShowing_ = true;
    SetEventActve(false);
    BuildUI();
}

void TesterGUIDocumentHandler::HideUIDocument() {
    if (auto* document = Doc()) {
        document->SetEnabled(false);
    }
    isShowing_ = false;
    SetEventActve(true);
}

void TesterGUIDocumentHandler::SetEventActve(bool flag) {
    if (!eventSystem_) {
        if (auto* current = Engine::EventSystem::Current()) {
            eventSystem_ = *current;
        } else if (auto* any = Engine::SceneObject::FindFirst<Engine::EventSystem>(true)) {
            eventSystem_ = *any;
        }
    }
    if (auto* events = eventSystem_.Get()) {
        events->SetEnabled(flag);
    }
}

void TesterGUIDocumentHandler::BuildUI() {
    auto* document = Doc();
    if (!document || !document->RootVisualElement()) {
        Log::Error("[TesterGUI] Could not find root visual element, loading document failed?");
        HideUIDocument();  // The game's canvas keeps its input.
        return;
    }
    auto* service = Core::GetService<ITesterGUIService>();
    if (!service) {
        return;
    }
    try {
        service->AttachToDocument(*document);
    } catch (const std::exception& e) {
        Log::Error(std::string("[TesterGUI] Could not bind the document: ") + e.what());
    }
    if (!service->IsVisible()) {
        HideUIDocument();  // A binding that failed early leaves nothing shown and the game's canvas answering.
    }
}

void TesterGUIDocumentHandler::OnFrame() {
    if (!isShowing_ || !Engine::Input::GetKeyDown(Engine::KeyCode::Escape)) {
        return;
    }
    auto* service = Core::GetService<ITesterGUIService>();
    if (service && service->IsVisible()) {
        service->Hide();
    } else {
        HideUIDocument();
    }
}

void TesterGUIDocumentHandler::OnLateFrame() {
    OnDrawEvent.Raise();
}

}  // namespace Vantorel::TesterGUI

using namespace Vantorel::TesterGUI;
ENGINE_TYPE(ITesterGUIFoldout, Engine::NoBase, INTERFACE());
ENGINE_TYPE(ITesterGUIService, Engine::NoBase, INTERFACE(), INTERFACES(Vantorel::ICoreService),
            ATTRIBUTES(Vantorel::ServiceIdentifyingTypeAttribute()));
ENGINE_TYPE(TesterGUIService, Engine::Object, INTERFACES(ITesterGUIService),
            ATTRIBUTES(Vantorel::RequiredServicesAttribute({"Vantorel.IFrameHostService"})));
ENGINE_TYPE(TesterGUIDocumentHandler, Engine::Component, FIELDS(showOnStart));
