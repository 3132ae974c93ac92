#pragma once
// The tester overlay: a panel over the running game with the app's header, tool pages contributed by every
// module, the log console, a status line and two sliders (the split between pages and console, the panel's
// density). The service owns the pages and the console; the document handler, on a host object kept across
// scene loads, owns the document.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"
#include "framework/tester/configuration.hpp"
#include "framework/tester/contracts.hpp"

namespace Engine {
class EventSystem;
class PanelSettings;
class UIDocument;
class VisualTreeAsset;
}  // namespace Engine

namespace Vantorel::TesterGUI::Output {
class OutputPanel;
class StatusDisplayer;
}  // namespace Vantorel::TesterGUI::Output

namespace Vantorel::TesterGUI {

/// The document and the assets it is shown with.
class AssetCollection {
public:
    Engine::Ref<Engine::UIDocument> doc;
    const Engine::VisualTreeAsset* layoutAsset = nullptr;
    std::shared_ptr<Engine::PanelSettings> panelSettings;

    void ApplyCollection();
};

class TesterGUIService : public Engine::Object, public ITesterGUIService {
public:
    TesterGUIService();
    ~TesterGUIService() override;

    bool IsInitialized() const override { return initialized_; }
    void Initialize() override;
    void Deinitialize() override;

    void AttachToDocument(Engine::UIDocument& document) override;
    void Show() override;
    void Hide() override { Hide(true); }
    void Hide(bool savePreference);
    Engine::Event<bool>& OnVisibilityChanged() override { return onVisibilityChanged_; }
    bool IsVisible() const override { return visible_; }
    void ShowFPSCounter() override;
    void HideFPSCounter() override;
    void PlaceFPSMarker(const std::string& description) override;
    void SetFPSPosition(Engine::Rect normalizedRect) override;

    /// Shows a short text on the status line while the overlay is visible.
    void DisplayStatus(const std::string& message);
    Configuration::TesterGUIConfigNode& ConfigNode();
    Output::OutputPanel* Console() const { return console_.get(); }
    /// The pages, sorted by name.
    std::vector<ITesterGUIFoldout*> ToolFoldouts() const;

private:
    friend class DocumentBinding;
    void OnCoreInitialized();
    void OnCoreDeinitialized();
    void CreateToolInstances();

    Engine::Event<bool> onVisibilityChanged_;
    std::unique_ptr<Output::OutputPanel> console_;
    std::vector<std::unique_ptr<Engine::Object>> toolFoldouts_;
    bool hasFoldouts_ = false;
    std::shared_ptr<Configuration::TesterGUIConfigNode> configNode_;
    std::unique_ptr<Output::StatusDisplayer> statusDisplayer_;
    std::shared_ptr<void> binding_;
    bool initialized_ = false;
    bool visible_ = false;
};

/// Owns the overlay's document on a host object named "TesterGUI" that survives scene loads.
class TesterGUIDocumentHandler : public Engine::Component {
public:
    static constexpr const char* TesterGUIHostObjectName = "TesterGUI";

    Engine::Event<> OnDrawEvent;    ///< Every drawing pass over the game (the FPS graph draws through it).
    Engine::Event<> OnAppQuitEvent;  ///< The application quits.
    bool showOnStart = false;

    /// The handler; made (with its host object, its document hidden) when there is none.
    static TesterGUIDocumentHandler& Instance();
    static void ShowStatic() { Instance().ShowUIDocument(); }
    static void HideStatic() { Instance().HideUIDocument(); }

    void ShowUIDocument();
    void HideUIDocument();
    Engine::UIDocument* Doc() const;
    bool IsShowing() const { return isShowing_; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnQuit() override { OnAppQuitEvent.Raise(); }
    void OnDestroy() override;

private:
    void CheckDocument();
    void SetEventActve(bool flag);
    void BuildUI();

    static TesterGUIDocumentHandler* instance_;
    Engine::Ref<Engine::EventSystem> eventSystem_;
    bool wasChecked_ = false;
    AssetCollection collection_;
    bool isShowing_ = false;
};

/// Wires a freshly shown document: the header, the close button, the two sliders, the pages and the console.
class DocumentBinding {
public:
    static constexpr const char* layoutScaleKey = "TESTERGUI_LAYOUT";
    static constexpr const char* dpiKey = "TESTERGUI_DPI";
    static constexpr float DefaultLayout = 34;
    static constexpr float DefaultDPI = 120;
    static constexpr Engine::Vec2Int LayoutScaleRange{20, 80};
    static constexpr Engine::Vec2Int DPIScaleRange{85, 400};

    DocumentBinding(Engine::UIDocument& document, TesterGUIService& service);

    std::weak_ptr<Element> tools;
    std::weak_ptr<Element> closeButton;

    /// Reference DPI for a value of the density slider.
    static float DpiFor(float sliderValue);

private:
    std::vector<std::shared_ptr<void>> keep_;
};

/// What the header shows of the app: its product name, identifier and version.
struct AppFacts {
    static std::string ProductName();
    static std::string Identifier();
    static std::string Version();
    static std::string CompanyName();
};

}  // namespace Vantorel::TesterGUI
