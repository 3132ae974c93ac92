#pragma once
// A document on a scene object: its layout file builds the element tree when the component is enabled, its
// panel settings scale it and order it among the canvases, and its style sheet styles it. Disabling the
// component takes the tree down; enabling it again builds it afresh from the layout.
//
// A layout file lists elements by type, with a name, classes, a text and inline style, and their children:
//
//     root:
//       - VisualElement: {name: Header, class: [bar], style: {height: 40, flex-direction: row}}
//         children:
//           - Label: {name: Title, text: "Hello"}
//     styles: Dark          # the style sheet, "UI/<name>.yaml"
//
// A style sheet maps selectors (".class", "#name" or a type name) to style values:
//
//     ".bar": {background-color: "#202830", padding: 4}
//
// The document reads pointers itself, so it answers while the canvas's dispatcher is off.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/document/visual_element.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class Canvas;

/// Style values by selector, in the order the sheet gives them; later rules win over earlier ones of the same kind.
class StyleSheet {
public:
    struct Rule {
        std::string selector;
        Elements::StyleValues values;
    };
    std::vector<Rule> rules;

    /// Reads "UI/<name>.yaml"; null, after an error in the log, when there is none. Kept for the process.
    static const StyleSheet* Load(std::string_view name);
    /// From YAML text; throws ContentError naming `origin` and the line when it is wrong.
    static StyleSheet Parse(std::string_view text, std::string_view origin);
    /// Type rules first, then classes, then names: the values for one element.
    void Apply(const Elements::VisualElement& element, Elements::StyleValues& out) const;
    /// One value from its text ("34%", "#202830", "row"); throws std::invalid_argument when it is wrong.
    static void SetValue(Elements::StyleValues& values, std::string_view key, const std::vector<std::string>& words);
};

/// The element tree a layout file describes.
class VisualTreeAsset {
public:
    struct Node {
        std::string type;
        std::string name;
        std::string text;
        std::vector<std::string> classes;
        Elements::StyleValues style;
        std::vector<std::pair<std::string, std::string>> attributes;  ///< Type-specific ("low-value": "20").
        std::vector<Node> children;
    };
    std::string sourceName;
    std::vector<Node> roots;
    const StyleSheet* styleSheet = nullptr;

    /// Reads "UI/<name>.yaml"; null, after an error in the log, when there is none. Kept for the process.
    static const VisualTreeAsset* Load(std::string_view name);
    /// From YAML text; throws ContentError naming `origin` and the line when it is wrong.
    static VisualTreeAsset Parse(std::string_view text, std::string_view origin);
    /// Builds a fresh tree under `root`.
    void CloneTree(Elements::VisualElement& root) const;
    /// A new element of a type the layout may name; null for an unknown type.
    static std::shared_ptr<Elements::VisualElement> Create(std::string_view type);
    using Factory = std::function<std::shared_ptr<Elements::VisualElement>()>;
    /// Lets layouts name an element type made outside the engine; true, so that it can run at load time.
    static bool RegisterType(std::string type, Factory factory);

private:
    static std::map<std::string, Factory>& RegisteredTypes();
};

/// How a document's panel is drawn: its scale from the screen's density and its order among canvases.
class PanelSettings : public Object {
public:
    float referenceDpi = 160;  ///< The panel is drawn at Screen DPI / referenceDpi pixels a unit.
    float scale = 1;           ///< A further factor.
    int sortingOrder = 0;      ///< Among canvases; higher draws on top.
    std::string themeStyleSheet;  ///< The style sheet used when the layout names none.

    float PixelsPerUnit() const;
};

class UIDocument : public Component {
public:
    /// The layout and the panel settings; set them before enabling (or disable and enable again).
    const VisualTreeAsset* VisualTree() const { return visualTree_; }
    void SetVisualTree(const VisualTreeAsset* asset) { visualTree_ = asset; }
    PanelSettings* GetPanelSettings() const { return panelSettings_.get(); }
    void SetPanelSettings(std::shared_ptr<PanelSettings> settings) { panelSettings_ = std::move(settings); }

    /// The tree while enabled; null before the first enabling or while disabled.
    Elements::VisualElement* RootVisualElement() const { return root_.get(); }
    const StyleSheet* Sheet() const;
    /// The element with the keyboard, or null.
    Elements::VisualElement* Focused() const { return focused_.get(); }
    void Focus(Elements::VisualElement* element);

    /// Lays out and shows the tree now (it also happens late in every frame).
    void Update();
    /// Panel units the screen is wide and high.
    Vec2 PanelSize() const;
    float PixelsPerUnit() const;
    Vec2 ScreenToPanel(Vec2 screen) const;
    /// The element under a screen point, topmost first, by the canvas's hit test; null when none of its own.
    Elements::VisualElement* Pick(Vec2 screen) const;

    /// Elements of this panel by their canvas object (kept while shown).
    Elements::VisualElement* ElementOf(const SceneObject& object) const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnLateFrame() override;

private:
    friend class Elements::VisualElement;
    void DispatchPointer();
    void Sync(Elements::VisualElement& element, SceneObject& parent, const Rect& parentBox, float opacity);
    void Release(Elements::VisualElement& element);
    void Style(Elements::VisualElement& element, const Elements::StyleValues* parentText);

    const VisualTreeAsset* visualTree_ = nullptr;
    std::shared_ptr<PanelSettings> panelSettings_;
    std::shared_ptr<Elements::VisualElement> root_;
    std::shared_ptr<Elements::VisualElement> pressed_;
    std::shared_ptr<Elements::VisualElement> focused_;
    Vec2 lastPointer_;
    Vec2 pressStart_;
    Ref<SceneObject> canvasObject_;
    Ref<Canvas> canvas_;
    SubscriptionId inputSubscription_ = 0;
};

}  // namespace Engine
