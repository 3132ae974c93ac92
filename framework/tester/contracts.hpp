#pragma once
// What the tester overlay and the pages of every module agree on: a page fills its section through an element
// factory; the overlay shows and hides itself, and forwards to the FPS graph.

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "framework/core/core_service.hpp"

namespace Engine {
class SceneObject;
class UIDocument;
namespace Elements {
class VisualElement;
class Button;
class Foldout;
class Label;
class Slider;
class TextField;
class Toggle;
}  // namespace Elements
}  // namespace Engine

namespace Vantorel::TesterGUI {

using Element = Engine::Elements::VisualElement;

/// Builds the controls of a page with the overlay's style classes (see ElementFactory).
class IElementFactory {
public:
    virtual ~IElementFactory() = default;
    virtual Engine::Elements::Button& AddButton(const std::string& label, std::function<void()> callback) = 0;
    virtual Engine::Elements::Foldout& AddSubFoldout(const std::string& name) = 0;
    virtual Engine::Elements::Label& AddLabel(const std::string& label) = 0;
    virtual Engine::Elements::Slider& AddSlider(const std::string& label) = 0;
    virtual Element& AddCopiableValue(const std::string& label, const std::optional<std::string>& value) = 0;
    virtual Element& AddValueLabel(const std::string& label, const std::optional<std::string>& value,
                                   bool copyable) = 0;
    virtual Engine::Elements::Foldout& AddConfirmation(const std::string& foldoutName,
                                                       std::function<void()> confirmed) = 0;
    virtual Engine::Elements::Toggle& AddToggle(const std::string& label, std::function<void(bool)> callback,
                                                bool defaultValue) = 0;
    virtual std::shared_ptr<Engine::Elements::Button> GetButton(const std::string& label,
                                                                std::function<void()> callback) = 0;
    virtual std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label) = 0;
    virtual std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label, float lowValue,
                                                                float highValue, float currentValue) = 0;
    virtual std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label, float defaultValue,
                                                                std::function<void(float)> callback) = 0;
    virtual std::shared_ptr<Engine::Elements::Slider> GetSlider(const std::string& label, const std::string& prefKey,
                                                                float defaultValue,
                                                                std::function<void(float)> callback) = 0;
    virtual std::shared_ptr<Engine::Elements::Foldout> GetSubFoldout(const std::string& name) = 0;
    virtual std::shared_ptr<Engine::Elements::Label> GetLabel(const std::string& label) = 0;
    virtual std::shared_ptr<Engine::Elements::Toggle> GetToggle(const std::string& label,
                                                                std::function<void(bool)> callback,
                                                                bool defaultValue) = 0;
    virtual std::shared_ptr<Engine::Elements::Toggle> GetToggle(const std::string& label, const std::string& prefKey,
                                                                std::function<void(bool)> callback,
                                                                bool defaultValue) = 0;
    virtual Engine::Elements::Foldout& AddOnOffToggle(const std::string& foldoutName, bool defaultValue,
                                                      std::function<void()> onAction,
                                                      std::function<void()> offAction) = 0;
    virtual Engine::Elements::Label& AddValueLabel(const std::string& name) = 0;
    virtual std::shared_ptr<Element> GetCopiableValue(const std::string& label,
                                                      const std::optional<std::string>& value) = 0;
    virtual std::shared_ptr<Element> GetValueLabel(const std::string& label, const std::optional<std::string>& value,
                                                   bool copyable) = 0;
    virtual std::shared_ptr<Engine::Elements::Foldout> GetConfirmation(const std::string& foldoutName,
                                                                       std::function<void()> confirmed) = 0;
    virtual Element* Content() const = 0;
    virtual void Clear() = 0;
    virtual void Add(std::shared_ptr<Element> element) = 0;
    virtual void LogResult(const std::string& message) = 0;
};

/// One page of the overlay: a title and what it shows. The overlay makes one object per page class and fills it
/// again at every showing.
class ITesterGUIFoldout {
public:
    virtual ~ITesterGUIFoldout() = default;
    virtual std::string Name() const = 0;
    virtual void FillContent(IElementFactory& factory) = 0;
};

/// A page that wants to hear when the overlay service starts and stops.
class IStartOnTesterGUIServiceInitialize {
public:
    virtual ~IStartOnTesterGUIServiceInitialize() = default;
    virtual void OnInitialize() = 0;
    virtual void OnDeinitialize() = 0;
};

/// A part of the console that contributes an element.
class IOverlayElement {
public:
    virtual ~IOverlayElement() = default;
    virtual Element* GetOverlayElement() = 0;
};

class ITesterGUIService : public virtual ICoreService {
public:
    virtual void AttachToDocument(Engine::UIDocument& document) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Raised with the new visibility.
    virtual Engine::Event<bool>& OnVisibilityChanged() = 0;
    virtual bool IsVisible() const = 0;
    virtual void ShowFPSCounter() = 0;
    virtual void HideFPSCounter() = 0;
    virtual void PlaceFPSMarker(const std::string& description) = 0;
    /// x, y, width, height as fractions of the screen, y from the top.
    virtual void SetFPSPosition(Engine::Rect normalizedRect) = 0;
};

/// A scene component that offers one number to the "Custom Params" page.
class ICustomParameter {
public:
    virtual ~ICustomParameter() = default;
    virtual std::string ParameterName() const = 0;
    virtual float Value() const = 0;
    virtual void SetValue(float value) = 0;
    /// x the lowest, y the highest value.
    virtual Engine::Vec2 Range() const = 0;
    virtual Engine::SceneObject& HostObject() const = 0;
    virtual std::string name() const = 0;
};

}  // namespace Vantorel::TesterGUI
