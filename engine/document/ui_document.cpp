/*
 * Reads style sheets and layouts from YAML and shows a tree of elements as scene objects on a
 * canvas. Enabling a document clones its layout under a new root; after that an update styles the
 * tree, lays it out and syncs it to the scene, in that order, since each step reads what the one
 * before wrote. Pointer and key input goes from the input event to the picked, pressed or focused
 * element. A process-wide map leads from scene objects back to their elements, and parsed files
 * are kept for the whole process.
 */
#include "engine/document/ui_document.hpp"

#include <yaml-cpp/yaml.h>

#include <charconv>
#include <cmath>
#include <map>
#include <stdexcept>
#include <unordered_map>

#include "engine/content/content_error.hpp"
#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/document/controls.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "engine/ui/ui_system.hpp"

namespace Engine {

namespace Elements {

/// An element's background and border on the canvas.
class BoxGraphic : public Graphic {
public:
    Color fill{0, 0, 0, 0};
    Color border{0, 0, 0, 0};
    float borderWidth = 0;
    // A plain pointer that is never freed here, so the texture has to stay alive for as long as it
    // is set.
    Texture* image = nullptr;
    Color imageTint{1, 1, 1, 1};

    void Set(Color newFill, Color newBorder, float width) {
        // Sync calls this on its passes over the tree, so an unchanged box must not mark its
        // vertices dirty.
        if (newFill == fill && newBorder == border && width == borderWidth) {
            return;
        }
        fill = newFill;
        border = newBorder;
        borderWidth = width;
        SetVerticesDirty();
    }

    /// A picture over the whole box in place of the fill and border; null goes back to them.
    void SetImage(Texture* picture, Color pictureTint) {
        // With no picture the tint means nothing and is left out of the comparison. Otherwise a
        // call with null and another tint would count as a change.
        if (picture == image && (!picture || pictureTint == imageTint)) {
            return;
        }
        image = picture;
        imageTint = pictureTint;
        SetVerticesDirty();
    }
    UiTexture GetTexture() const override {
        UiTexture texture;
        texture.texture = image;
        return texture;
    }

    void Populate(std::vector<UiVertex>& out) const override {
        const Engine::Rect& r = Rect().GetRect();
        const Vec2 lo = r.Min();
        const Vec2 hi = r.Max();
        // A picture replaces both the fill and the border, even when it is partly transparent.
        if (image) {
            Quad(out, lo, hi, {0, 0}, {1, 1}, imageTint * Tint());
            return;
        }
        if (fill.a > 0) {
            Quad(out, lo, hi, {0, 0}, {1, 1}, fill * Tint());
        }
        if (borderWidth > 0 && border.a > 0) {
            const float w = borderWidth;
            const Color c = border * Tint();
            // The first two strips run the full width and the other two stop short of them, so no
            // corner is drawn twice, which would show in a translucent border. In a box of 100 by
            // 40 with a width of 2, the side strips go from y 2 to 38.
            Quad(out, lo, {hi.x, lo.y + w}, {0, 0}, {1, 1}, c);
            Quad(out, {lo.x, hi.y - w}, hi, {0, 0}, {1, 1}, c);
            Quad(out, {lo.x, lo.y + w}, {lo.x + w, hi.y - w}, {0, 0}, {1, 1}, c);
            Quad(out, {hi.x - w, lo.y + w}, {hi.x, hi.y - w}, {0, 0}, {1, 1}, c);
        }
    }
};

}  // namespace Elements

using Elements::VisualElement;

ENGINE_TYPE(Elements::BoxGraphic, Graphic, FIELDS(fill, border, borderWidth));
ENGINE_TYPE(PanelSettings, Object, FIELDS(referenceDpi, scale, sortingOrder, themeStyleSheet));
ENGINE_TYPE(UIDocument, Component);

// ------------------------------------------------------------------------------------------------------------
// Style sheets.

namespace {

// Accepts a plain number or one followed directly by px, so '12' and '12px' both give 12, while an
// empty word, '12 px' or '12em' throws. Callers in StyleOf rely on std::invalid_argument to add
// the file and line.
float Number(std::string_view word) {
    float value = 0;
    const auto end = word.data() + word.size();
    const auto [ptr, ec] = std::from_chars(word.data(), end, value);
    if (ec != std::errc() || (ptr != end && std::string_view(ptr, end - ptr) != "px")) {
        throw std::invalid_argument("'" + std::string(word) + "' is not a number");
    }
    return value;
}

Elements::Length LengthOf(std::string_view word) {
    if (!word.empty() && word.back() == '%') {
        return Elements::Length::Percent(Number(word.substr(0, word.size() - 1)));
    }
    return Elements::Length::Px(Number(word));
}

Elements::Edges EdgesOf(const std::vector<std::string>& words) {
    std::vector<float> v;
    for (const auto& w : words) {
        v.push_back(Number(w));
    }
    switch (v.size()) {
        case 1:
            return {v[0], v[0], v[0], v[0]};
        case 2:
            // Edges are built in the order left, top, right, bottom, while the file gives the
            // vertical sizes first. The list [4, 8] puts 4 above and below and 8 at the sides.
            // Percentages are not accepted here.
            return {v[1], v[0], v[1], v[0]};
        case 4:
            return {v[3], v[0], v[1], v[2]};  // Top, right, bottom, left.
        default:
            throw std::invalid_argument("give one, two or four sizes");
    }
}

Color ColorOf(std::string_view word) {
    if (auto c = Color::FromHex(word)) {
        return *c;
    }
    throw std::invalid_argument("'" + std::string(word) + "' is not a colour (#RRGGBB or #RRGGBBAA)");
}

// A single value becomes one word and is not split at spaces, so several sizes must be written as
// a YAML list: '4 8' stays one word, which Number then rejects. An empty list gives no words, and
// SetValue refuses that.
std::vector<std::string> Words(const YAML::Node& node) {
    std::vector<std::string> words;
    if (node.IsSequence()) {
        for (const auto& item : node) {
            words.push_back(item.as<std::string>());
        }
    } else {
        words.push_back(node.as<std::string>());
    }
    return words;
}

Elements::StyleValues StyleOf(const YAML::Node& node, std::string_view origin) {
    Elements::StyleValues values;
    if (!node.IsMap()) {
        throw ContentError(std::string(origin), node.Mark().line + 1, "a style is a map of values");
    }
    for (const auto& entry : node) {
        const auto key = entry.first.as<std::string>();
        try {
            StyleSheet::SetValue(values, key, Words(entry.second));
        } catch (const std::invalid_argument& e) {
            // SetValue knows neither file nor line, so its error is wrapped here with both and
            // with the key. YAML marks count lines from 0, hence the 1.
            throw ContentError(std::string(origin), entry.first.Mark().line + 1, key + ": " + e.what());
        }
    }
    return values;
}

YAML::Node ParseYaml(std::string_view text, std::string_view origin) {
    try {
        return YAML::Load(std::string(text));
    } catch (const YAML::Exception& e) {
        throw ContentError(std::string(origin), e.mark.line + 1, e.msg);
    }
}

/// "UI/<name>.yaml", parsed once for the process; null when there is no such file.
template <class T>
const T* LoadOnce(std::string_view name) {
    // There is one map for each T, so a layout and a style sheet with the same name do not mix,
    // and loading a sheet while a layout is parsed does not touch the layout's map. Entries are
    // never removed and sit behind unique_ptr, so the returned pointers stay valid as the map
    // grows.
    static std::map<std::string, std::unique_ptr<T>, std::less<>> loaded;
    if (auto it = loaded.find(name); it != loaded.end()) {
        return it->second.get();
    }
    const std::string path = "UI/" + std::string(name) + ".yaml";
    const auto text = Resources::LoadText(path);
    if (!text) {
        // A missing file is not remembered, so a later call looks for it again. A parse error
        // leaves by exception and stores nothing either.
        return nullptr;
    }
    auto parsed = std::make_unique<T>(T::Parse(*text, path));
    return loaded.emplace(std::string(name), std::move(parsed)).first->second.get();
}

}  // namespace

// Writes one named value and leaves the others unset, so that merging can tell 'not given' from a
// default. Margin and padding use the whole word list and the other keys its first word. A bad
// word or an unknown key throws std::invalid_argument.
void StyleSheet::SetValue(Elements::StyleValues& v, std::string_view key, const std::vector<std::string>& words) {
    using namespace Elements;
    if (words.empty()) {
        throw std::invalid_argument("no value");
    }
    const std::string& w = words.front();
    if (key == "width") {
        v.width = LengthOf(w);
    } else if (key == "height") {
        v.height = LengthOf(w);
    } else if (key == "min-height") {
        v.minHeight = LengthOf(w);
    } else if (key == "left") {
        v.left = LengthOf(w);
    } else if (key == "top") {
        v.top = LengthOf(w);
    } else if (key == "right") {
        v.right = LengthOf(w);
    } else if (key == "bottom") {
        v.bottom = LengthOf(w);
    } else if (key == "flex-grow") {
        v.flexGrow = Number(w);
    } else if (key == "flex-shrink") {
        v.flexShrink = Number(w);
    } else if (key == "visibility") {
        if (w != "visible" && w != "hidden") {
            throw std::invalid_argument("visibility is visible or hidden");
        }
        v.visible = w == "visible";
    } else if (key == "flex-direction") {
        if (w != "row" && w != "column") {
            throw std::invalid_argument("row or column");
        }
        v.flexDirection = w == "row" ? FlexDirection::Row : FlexDirection::Column;
    } else if (key == "position") {
        if (w != "absolute" && w != "relative") {
            throw std::invalid_argument("absolute or relative");
        }
        v.position = w == "absolute" ? PositionType::Absolute : PositionType::Relative;
    } else if (key == "display") {
        if (w != "none" && w != "flex") {
            throw std::invalid_argument("none or flex");
        }
        v.display = w == "none" ? DisplayStyle::None : DisplayStyle::Flex;
    } else if (key == "margin") {
        v.margin = EdgesOf(words);
    } else if (key == "padding") {
        v.padding = EdgesOf(words);
    } else if (key == "background-color") {
        v.backgroundColor = ColorOf(w);
    } else if (key == "color") {
        v.color = ColorOf(w);
    } else if (key == "border-color") {
        v.borderColor = ColorOf(w);
    } else if (key == "border-width") {
        v.borderWidth = Number(w);
    } else if (key == "font-size") {
        v.fontSize = Number(w);
    } else if (key == "opacity") {
        v.opacity = Number(w);
    } else if (key == "overflow") {
        if (w != "hidden" && w != "visible") {
            throw std::invalid_argument("hidden or visible");
        }
        v.overflowHidden = w == "hidden";
    } else if (key == "font-style") {
        // Another word, such as normal, stores an explicit false, which turns off bold inherited
        // from the parent.
        v.bold = w == "bold";
    } else if (key == "text-align") {
        // The short names centre the text vertically; only the upper ones move it to the top.
        static const std::map<std::string, TextAnchor, std::less<>> anchors{
            {"left", TextAnchor::MiddleLeft},        {"center", TextAnchor::MiddleCenter},
            {"right", TextAnchor::MiddleRight},      {"upper-left", TextAnchor::UpperLeft},
            {"upper-center", TextAnchor::UpperCenter}, {"upper-right", TextAnchor::UpperRight},
        };
        const auto it = anchors.find(w);
        if (it == anchors.end()) {
            throw std::invalid_argument("left, center, right, upper-left, upper-center or upper-right");
        }
        v.textAlign = it->second;
    } else {
        throw std::invalid_argument("unknown style value");
    }
}

StyleSheet StyleSheet::Parse(std::string_view text, std::string_view origin) {
    const YAML::Node root = ParseYaml(text, origin);
    StyleSheet sheet;
    if (!root.IsMap()) {
        throw ContentError(std::string(origin), 1, "a style sheet maps selectors to styles");
    }
    for (const auto& entry : root) {
        // The rules keep the order of the file, because among rules of equal rank Apply lets the
        // later one win.
        sheet.rules.push_back({entry.first.as<std::string>(), StyleOf(entry.second, origin)});
    }
    return sheet;
}

const StyleSheet* StyleSheet::Load(std::string_view name) {
    const auto* sheet = LoadOnce<StyleSheet>(name);
    if (!sheet) {
        Console::Error("No style sheet 'UI/{}.yaml'", name);
    }
    return sheet;
}

// Three passes give the ranks: type, then class, then name, each merged over the one before. For a
// Button of class big named ok, '#ok' beats '.big' and '.big' beats 'Button', wherever they stand
// in the file. A selector is one plain word; a combination such as 'Button.big' matches nothing.
void StyleSheet::Apply(const VisualElement& element, Elements::StyleValues& out) const {
    for (const auto& rule : rules) {
        if (rule.selector == element.TypeName()) {
            out.MergeFrom(rule.values);
        }
    }
    for (const auto& rule : rules) {
        // The size check drops a lone dot, which would otherwise look for a class with an empty
        // name. The name pass does the same for a lone '#', which would match elements without a
        // name.
        if (rule.selector.size() > 1 && rule.selector[0] == '.' &&
            element.ClassListContains(std::string_view(rule.selector).substr(1))) {
            out.MergeFrom(rule.values);
        }
    }
    for (const auto& rule : rules) {
        if (rule.selector.size() > 1 && rule.selector[0] == '#' && element.name == rule.selector.substr(1)) {
            out.MergeFrom(rule.values);
        }
    }
}

// ------------------------------------------------------------------------------------------------------------
// Layout files.

namespace {

VisualTreeAsset::Node NodeOf(const YAML::Node& item, std::string_view origin) {
    VisualTreeAsset::Node node;
    if (!item.IsMap()) {
        throw ContentError(std::string(origin), item.Mark().line + 1, "an element is a map: {Type: {...}}");
    }
    for (const auto& entry : item) {
        const auto key = entry.first.as<std::string>();
        // Children stand beside the type in the same map, not inside its fields: {Button: {text:
        // Go}, children: [...]}. They may come before the type.
        if (key == "children") {
            for (const auto& child : entry.second) {
                node.children.push_back(NodeOf(child, origin));
            }
            continue;
        }
        if (!node.type.empty()) {
            throw ContentError(std::string(origin), entry.first.Mark().line + 1,
                               "an element has one type; '" + key + "' follows '" + node.type + "'");
        }
        // The element is made only to learn whether the type exists and is thrown away at once. A
        // registered factory therefore also runs while a layout is parsed and must cope with that.
        if (!VisualTreeAsset::Create(key)) {
            throw ContentError(std::string(origin), entry.first.Mark().line + 1, "unknown element type '" + key + "'");
        }
        node.type = key;
        // A type written without fields has a null value here. That is allowed and leaves the
        // element with its defaults.
        if (!entry.second.IsMap()) {
            continue;
        }
        for (const auto& field : entry.second) {
            const auto fieldName = field.first.as<std::string>();
            if (fieldName == "name") {
                node.name = field.second.as<std::string>();
            } else if (fieldName == "text") {
                node.text = field.second.as<std::string>();
            } else if (fieldName == "class") {
                node.classes = Words(field.second);
            } else if (fieldName == "style") {
                node.style = StyleOf(field.second, origin);
            } else if (fieldName == "low-value" || fieldName == "high-value" || fieldName == "value" ||
                       fieldName == "label") {
                // Kept as text and in file order; Build converts them when it knows the control.
                node.attributes.emplace_back(fieldName, field.second.as<std::string>());
            } else {
                throw ContentError(std::string(origin), field.first.Mark().line + 1,
                                   "unknown field '" + fieldName + "' of " + key);
            }
        }
    }
    if (node.type.empty()) {
        throw ContentError(std::string(origin), item.Mark().line + 1, "an element needs a type");
    }
    return node;
}

// Makes a fresh element with its subtree from a parsed node and leaves the node untouched, so one
// layout can be built many times. The type was checked while parsing, so Create is expected to
// return an element here.
std::shared_ptr<VisualElement> Build(const VisualTreeAsset::Node& node) {
    auto element = VisualTreeAsset::Create(node.type);
    element->name = node.name;
    for (const auto& c : node.classes) {
        element->AddToClassList(c);
    }
    element->style.MergeFrom(node.style);  // Over what the control sets for itself.
    auto* slider = dynamic_cast<Elements::Slider*>(element.get());
    // Attributes apply in the order of the file, and a slider clamps its value at once, so the
    // range has to come before the value. With the default range of 0 to 1, a value of 5 listed
    // ahead of a high-value of 10 ends up as 1.
    for (const auto& [key, value] : node.attributes) {
        if (key == "label") {
            if (auto* toggle = dynamic_cast<Elements::Toggle*>(element.get())) {
                toggle->SetLabelText(value);
            } else if (slider) {
                slider->SetLabelText(value);
            }
        } else if (slider && key == "low-value") {
            slider->SetLowValue(Number(value));
        } else if (slider && key == "high-value") {
            slider->SetHighValue(Number(value));
        } else if (slider && key == "value") {
            slider->SetValueWithoutNotify(Number(value));
        }
    }
    if (auto* foldout = dynamic_cast<Elements::Foldout*>(element.get())) {
        // A foldout shows its text in the header, so it goes through SetTitle and not into the
        // foldout's own text.
        foldout->SetTitle(node.text);
    } else if (!node.text.empty()) {
        element->SetText(node.text);
    }
    for (const auto& child : node.children) {
        element->Add(Build(child));
    }
    return element;
}

}  // namespace

// The built-in names are tried first, so a registered type cannot replace one of them. An unknown
// name gives null, which NodeOf reports as an error with its line.
std::shared_ptr<VisualElement> VisualTreeAsset::Create(std::string_view type) {
    using namespace Elements;
    if (type == "VisualElement") return std::make_shared<VisualElement>();
    if (type == "Label") return std::make_shared<Label>();
    if (type == "Button") return std::make_shared<Button>();
    if (type == "Toggle") return std::make_shared<Toggle>();
    if (type == "Slider") return std::make_shared<Slider>();
    if (type == "TextField") return std::make_shared<TextField>();
    if (type == "Foldout") return std::make_shared<Foldout>();
    if (type == "ScrollView") return std::make_shared<ScrollView>();
    if (type == "ListView") return std::make_shared<ListView>();
    if (const auto found = RegisteredTypes().find(std::string(type)); found != RegisteredTypes().end()) {
        return found->second();
    }
    return nullptr;
}

std::map<std::string, VisualTreeAsset::Factory>& VisualTreeAsset::RegisteredTypes() {
    // A static inside the function is created at the first call, so a registration that runs
    // during static initialization finds the map ready.
    static std::map<std::string, Factory> types;
    return types;
}

bool VisualTreeAsset::RegisterType(std::string type, Factory factory) {
    // Registering a name again replaces the earlier factory. The constant result allows the call
    // to initialize a static variable.
    RegisteredTypes()[std::move(type)] = std::move(factory);
    return true;
}

VisualTreeAsset VisualTreeAsset::Parse(std::string_view text, std::string_view origin) {
    const YAML::Node root = ParseYaml(text, origin);
    VisualTreeAsset asset;
    asset.sourceName = std::string(origin);
    if (!root.IsMap() || !root["root"] || !root["root"].IsSequence()) {
        throw ContentError(std::string(origin), 1, "a layout has a 'root' list of elements");
    }
    for (const auto& item : root["root"]) {
        asset.roots.push_back(NodeOf(item, origin));
    }
    if (const auto styles = root["styles"]) {
        // The sheet belongs to the process-wide store, so the asset holds a plain pointer and
        // copying the asset is cheap in that respect. A layout that names a missing sheet fails as
        // a whole.
        asset.styleSheet = StyleSheet::Load(styles.as<std::string>());
        if (!asset.styleSheet) {
            throw ContentError(std::string(origin), styles.Mark().line + 1, "no style sheet '" + styles.as<std::string>() + "'");
        }
    }
    return asset;
}

const VisualTreeAsset* VisualTreeAsset::Load(std::string_view name) {
    return LoadOnce<VisualTreeAsset>(name);
}

void VisualTreeAsset::CloneTree(VisualElement& root) const {
    for (const auto& node : roots) {
        root.Add(Build(node));
    }
}

float PanelSettings::PixelsPerUnit() const {
    // A screen that reports no density counts as 160. At 320 dpi with a reference of 160 and a
    // scale of 1, a panel unit is 2 pixels.
    const float dpi = Screen::Dpi() > 0 ? Screen::Dpi() : 160;
    // The two lower limits keep divisions valid: the reference is a divisor here, and the result
    // is one in PanelSize and ScreenToPanel.
    return std::max(0.05f, dpi / std::max(1.0f, referenceDpi) * scale);
}

// ------------------------------------------------------------------------------------------------------------
// The document.

namespace {

// Shared by all documents. Sync adds an entry when it makes an object and Release takes it out.
// Both sides are plain pointers, so an entry must be gone before its element is.
std::unordered_map<const SceneObject*, VisualElement*>& Owners() {
    static std::unordered_map<const SceneObject*, VisualElement*> owners;
    return owners;
}

std::string ObjectName(const VisualElement& element) {
    // Takes the name, else the text, else the type, so an unnamed label 'Save as' gets the object
    // name Save_as. For such an element a new text also renames the object at the next Sync.
    std::string name = !element.name.empty()   ? element.name
                       : !element.Text().empty() ? element.Text()
                                                 : std::string(element.TypeName());
    for (char& c : name) {
        if (c == ' ' || c == '/' || c == '\n') {
            c = '_';
        }
    }
    return name;
}

}  // namespace

const StyleSheet* UIDocument::Sheet() const {
    // The layout's own sheet replaces the theme sheet entirely; the two are not merged.
    if (visualTree_ && visualTree_->styleSheet) {
        return visualTree_->styleSheet;
    }
    if (panelSettings_ && !panelSettings_->themeStyleSheet.empty()) {
        return StyleSheet::Load(panelSettings_->themeStyleSheet);
    }
    return nullptr;
}

float UIDocument::PixelsPerUnit() const {
    return panelSettings_ ? panelSettings_->PixelsPerUnit() : 1.0f;
}

Vec2 UIDocument::PanelSize() const {
    const float ppu = PixelsPerUnit();
    return {static_cast<float>(Screen::Width()) / ppu, static_cast<float>(Screen::Height()) / ppu};
}

Vec2 UIDocument::ScreenToPanel(Vec2 screen) const {
    const float ppu = PixelsPerUnit();
    // Screen y grows upwards and panel y downwards from the top. On a screen 1080 high with 2
    // pixels a unit, the point (200, 1000) becomes (100, 40).
    return {screen.x / ppu, (static_cast<float>(Screen::Height()) - screen.y) / ppu};
}

void UIDocument::OnEnable() {
    auto& panel = SceneObject::Create("Panel", &object());
    panel.AddComponent<RectTransform>();
    canvas_ = panel.AddComponent<Canvas>();
    canvasObject_ = panel;
    // Each enabling starts from a new root and clones the layout again, so changes made to the
    // elements before a disable are not carried over.
    root_ = std::make_shared<VisualElement>("root");
    root_->SetPanel(this);
    if (visualTree_) {
        visualTree_->CloneTree(*root_);
    }
    inputSubscription_ = Input::Applied().Add(*this, [this] { DispatchPointer(); });
    // Runs one update at once, so the elements have their scene objects and layout when this
    // returns and need not wait for the next late frame.
    Update();
}

void UIDocument::OnDisable() {
    // The input handler goes first, so that no pointer event reaches the tree while it is taken
    // down. The pressed and focused pointers share ownership and would keep their elements alive.
    Input::Applied().Remove(inputSubscription_);
    pressed_.reset();
    focused_.reset();
    if (root_) {
        // Other code may still hold elements by shared pointer. Clearing the panel before letting
        // go of the root keeps them from pointing at a document that is no longer showing them.
        root_->SetPanel(nullptr);
        root_.reset();
    }
    // The panel object may already be gone, for example with its parent, so it is looked up
    // through the handle first.
    if (auto* panel = canvasObject_.Get()) {
        Destroy(*panel);
    }
    canvasObject_ = {};
    canvas_ = {};
}

void UIDocument::OnDestroy() {
    // After a disable the root is already null and nothing is left to do. Otherwise elements held
    // elsewhere must lose their pointer to this document before it goes away.
    if (root_) {
        root_->SetPanel(nullptr);
        root_.reset();
    }
}

void UIDocument::Focus(VisualElement* element) {
    // Null or an element that cannot take the focus clears it, so a press on a button ends the
    // typing in a text field.
    focused_ = element && element->Focusable() ? element->Shared() : nullptr;
}

// Cuts an element and its subtree loose from the scene. Pointer state that refers to the element
// is dropped first, then the map entries and handles of the subtree go, so that a later Sync makes
// new objects if the element is added again.
void UIDocument::Release(VisualElement& element) {
    if (pressed_.get() == &element) {
        pressed_.reset();
    }
    if (focused_.get() == &element) {
        focused_.reset();
    }
    std::function<void(VisualElement&, bool)> forget = [&](VisualElement& e, bool top) {
        if (auto* obj = e.object_.Get()) {
            // The map is keyed by address, so the entry has to leave before the address can belong
            // to another object.
            Owners().erase(obj);
            // Only the top object is destroyed by hand; those of the children hang below it and go
            // with it.
            if (top) {
                Destroy(*obj);
            }
        }
        e.object_ = {};
        e.textObject_ = {};
        for (auto& child : e.children_) {
            forget(*child, false);
        }
    };
    forget(element, true);
}

VisualElement* UIDocument::ElementOf(const SceneObject& object) const {
    const auto it = Owners().find(&object);
    // The map holds the elements of all documents, so the panel check keeps this one from
    // answering for another's.
    return it != Owners().end() && it->second->Panel() == this ? it->second : nullptr;
}

VisualElement* UIDocument::Pick(Vec2 screen) const {
    std::vector<SceneObject*> hits;
    UiSystem::Raycast(screen, hits);
    if (hits.empty()) {
        return nullptr;
    }
    // Only the first hit counts: when it belongs to something else, nothing beneath it is tried.
    // From there the search climbs to the nearest object that has an element, which covers objects
    // placed below an element's own.
    for (SceneObject* o = hits.front(); o; o = o->Parent()) {
        if (auto* element = ElementOf(*o)) {
            return element;
        }
    }
    return nullptr;
}

// Handles one step of input in a fixed order: press, drag, release, then typing. pressed_ holds
// the element that claimed the press until the release, so drags reach it even when the pointer
// has left its box.
void UIDocument::DispatchPointer() {
    if (!root_) {
        return;
    }
    const Vec2 screen = Input::MousePosition();
    const Vec2 point = ScreenToPanel(screen);
    if (Input::GetMouseButtonDown(0)) {
        pressed_.reset();
        VisualElement* target = Pick(screen);
        for (VisualElement* e = target; e; e = e->Parent()) {
            // The press climbs from the element under the pointer until one claims it, so a press
            // on a label inside a button reaches the button. Disabled elements are passed over,
            // and their parents still get the offer.
            if (e->EnabledInHierarchy() && e->OnPointerDown(point)) {
                pressed_ = e->Shared();
                break;
            }
        }
        // When nobody claimed the press this passes null, so a press on empty space takes the
        // focus away.
        Focus(pressed_.get());
        lastPointer_ = point;
        pressStart_ = point;
    } else if (pressed_ && Input::GetMouseButton(0)) {
        const Vec2 delta{point.x - lastPointer_.x, point.y - lastPointer_.y};
        lastPointer_ = point;
        if (delta.x != 0 || delta.y != 0) {
            // Measured from where the press began and not from the last step, so a slow drag adds
            // up. Steps of 5 units in one direction pass the limit of 12 at the third one.
            const float moved = std::hypot(point.x - pressStart_.x, point.y - pressStart_.y);
            // These three use drags themselves and keep the press. That includes a slider inside a
            // scroll view, which would otherwise lose its handle after 12 units.
            const bool scrolls = dynamic_cast<Elements::ScrollView*>(pressed_.get()) ||
                                 dynamic_cast<Elements::ListView*>(pressed_.get()) ||
                                 dynamic_cast<Elements::Slider*>(pressed_.get());
            if (!scrolls && moved > 12) {
                // A drag that starts on a button scrolls the view around it instead.
                for (VisualElement* e = pressed_->Parent(); e; e = e->Parent()) {
                    if (dynamic_cast<Elements::ScrollView*>(e) || dynamic_cast<Elements::ListView*>(e)) {
                        // The button is told that the pointer was let go outside it, which ends
                        // its press without a click. The scroll view then owns the press and gets
                        // the later drags, beginning with this step's delta. Without such a parent
                        // the element keeps the press.
                        pressed_->OnPointerUp(point, false);
                        pressed_ = e->Shared();
                        break;
                    }
                }
            }
            pressed_->OnPointerDrag(point, delta);
        }
    }
    // Not an else branch of the press above, so a press and a release that arrive in the same step
    // still make a tap.
    if (Input::GetMouseButtonUp(0) && pressed_) {
        // Moved into a local first: pressed_ is already empty when the handler runs, and the
        // element stays alive even if its handler removes it from the tree.
        auto released = std::move(pressed_);
        const Rect& box = released->Layout();
        released->OnPointerUp(point, box.Contains(point));
    }
    if (focused_) {
        const bool backspace = Input::GetKeyDown(KeyCode::Backspace);
        const std::string& typed = Input::TextTyped();
        if (backspace || !typed.empty()) {
            focused_->OnTextInput(typed, backspace);
        }
        // Checked after the text is delivered, so what was typed in the same step as Return is not
        // lost.
        if (Input::GetKeyDown(KeyCode::Return)) {
            focused_.reset();
        }
    }
}

void UIDocument::OnFrame() {
    if (!root_) {
        return;
    }
    // Jobs are collected before any of them runs, because a job may add or remove elements, which
    // must not happen in the middle of the walk. The shared pointer keeps the element, and with it
    // the scheduled item, alive until its turn.
    std::vector<std::pair<std::shared_ptr<VisualElement>, Elements::ScheduledItem*>> jobs;
    root_->Walk([&](VisualElement& e) {
        for (auto& item : e.scheduled_) {
            if (item->IsActive()) {
                jobs.emplace_back(e.Shared(), item.get());
            }
        }
        return true;
    });
    for (auto& [element, item] : jobs) {
        // An earlier job may have stopped this item or taken its element out of the document, so
        // both are checked again.
        if (item->IsActive() && element->Panel() == this) {
            item->job_(*item);
        }
    }
    // Inactive items are erased only now, since the job list above holds raw pointers to them.
    root_->Walk([](VisualElement& e) {
        std::erase_if(e.scheduled_, [](const auto& item) { return !item->IsActive(); });
        return true;
    });
}

void UIDocument::OnLateFrame() {
    Update();
}

// Computes an element's style from three layers, each over the one before: what the parent passes
// down, the sheet's rules, the element's own style. Only the text colour, font size and boldness
// are passed down, so a font size of 20 on a panel reaches its labels unless a rule sets another,
// while padding or a background stays where it was set.
void UIDocument::Style(VisualElement& element, const Elements::StyleValues* inherited) {
    Elements::StyleValues values;
    if (inherited) {
        values.color = inherited->color;
        values.fontSize = inherited->fontSize;
        values.bold = inherited->bold;
    }
    if (const auto* sheet = Sheet()) {
        sheet->Apply(element, values);
    }
    values.MergeFrom(element.style);
    Elements::ComputedStyle c;
    c.width = values.width;
    c.height = values.height;
    c.minHeight = values.minHeight;
    c.left = values.left;
    c.top = values.top;
    c.right = values.right;
    c.bottom = values.bottom;
    c.flexGrow = values.flexGrow.value_or(0);
    c.flexShrink = values.flexShrink.value_or(0);
    c.visible = values.visible.value_or(true);
    c.backgroundImage = values.backgroundImage.value_or(nullptr);
    c.flexDirection = values.flexDirection.value_or(Elements::FlexDirection::Column);
    c.position = values.position.value_or(Elements::PositionType::Relative);
    c.display = values.display.value_or(Elements::DisplayStyle::Flex);
    c.margin = values.margin.value_or(Elements::Edges{});
    c.padding = values.padding.value_or(Elements::Edges{});
    c.backgroundColor = values.backgroundColor.value_or(Color{0, 0, 0, 0});
    c.color = values.color.value_or(Color::White());
    c.borderColor = values.borderColor.value_or(Color{0, 0, 0, 0});
    c.borderWidth = values.borderWidth.value_or(0);
    c.fontSize = values.fontSize.value_or(14);
    c.opacity = values.opacity.value_or(1);
    c.textAlign = values.textAlign.value_or(TextAnchor::MiddleLeft);
    c.bold = values.bold.value_or(false);
    // Scrolling views clip whatever the style says, or their scrolled content would show outside
    // the view.
    c.overflowHidden = values.overflowHidden.value_or(false) || dynamic_cast<Elements::ScrollView*>(&element) ||
                       dynamic_cast<Elements::ListView*>(&element);
    // Replaces the whole computed style, so what layout code wrote into it, such as a row's
    // display, lasts only until the next pass.
    element.computed_ = c;
    Elements::StyleValues passOn;
    // The computed values go down, defaults included. Opacity is missing here because Sync
    // multiplies it along the way.
    passOn.color = c.color;
    passOn.fontSize = c.fontSize;
    passOn.bold = c.bold;
    for (auto& child : element.children_) {
        Style(*child, &passOn);
    }
}

void UIDocument::Update() {
    // Without a root or canvas the document is not enabled, and there is nothing to show.
    if (!root_ || !canvas_) {
        return;
    }
    if (panelSettings_) {
        canvas_->sortingOrder = panelSettings_->sortingOrder;
    }
    canvas_->SetScaleFactor(PixelsPerUnit());
    Style(*root_, nullptr);
    const Vec2 size = PanelSize();
    // The root always fills the panel. Its size is written after the style pass, which would
    // overwrite it, and before the layout that reads it.
    root_->computed_.width = Elements::Length::Px(size.x);
    root_->computed_.height = Elements::Length::Px(size.y);
    root_->Place({0, 0, size.x, size.y});
    Sync(*root_, *canvasObject_, Rect{0, 0, size.x, size.y}, 1);
}

// Brings the scene object of an element in line with its style, layout and text, then does the
// same for the children. Objects are made the first time an element is shown and reused
// afterwards, and most properties are compared before they are written, so a still document
// changes little in the scene.
void UIDocument::Sync(VisualElement& element, SceneObject& parent, const Rect& parentBox, float opacity) {
    const auto& c = element.computed_;
    SceneObject* obj = element.object_.Get();
    // An element that was never shown gets no object at all. The children are not visited, since
    // an inactive object hides everything below it; for that reason a hidden parent also hides a
    // child marked visible.
    if (c.display == Elements::DisplayStyle::None || !c.visible) {
        if (obj && obj->ActiveSelf()) {
            obj->SetActive(false);
        }
        return;
    }
    if (!obj) {
        obj = &SceneObject::Create(ObjectName(element), &parent);
        auto& rect = obj->AddComponent<RectTransform>();
        // Anchors and pivot sit at the parent's upper left corner, matching panel coordinates, so
        // only the sign of y has to change below.
        rect.anchorMin = rect.anchorMax = {0, 1};
        rect.pivot = {0, 1};
        obj->AddComponent<Elements::BoxGraphic>();
        element.object_ = *obj;
        Owners()[obj] = &element;
    } else if (obj->Parent() != &parent) {
        // The element was moved to another parent in the tree, and its object follows instead of
        // being made anew.
        obj->SetParent(&parent, false);
    }
    if (!obj->ActiveSelf()) {
        obj->SetActive(true);
    }
    if (c.overflowHidden != (obj->GetComponent<RectMask2D>() != nullptr)) {
        if (c.overflowHidden) {
            obj->AddComponent<RectMask2D>();
        } else {
            DestroyNow(*obj->GetComponent<RectMask2D>());
        }
    }
    const std::string wanted = ObjectName(element);
    if (obj->Name() != wanted) {
        obj->SetName(wanted);
    }
    const Rect& box = element.layout_;
    auto* rect = RectTransform::Of(*obj);
    // Layout boxes are in panel coordinates and an object's position is relative to its parent. A
    // box at (30, 50) in a parent at (10, 20) gets (20, -30).
    const Vec2 position{box.x - parentBox.x, -(box.y - parentBox.y)};
    const Vec2 size{box.width, box.height};
    if (!(rect->anchoredPosition == position)) {
        rect->anchoredPosition = position;
    }
    if (!(rect->sizeDelta == size)) {
        rect->sizeDelta = size;
    }
    // A disabled element is dimmed to 45%. Under a parent of opacity 0.5, an own opacity of 0.8
    // gives 0.4, or 0.18 when disabled.
    const float alpha = opacity * c.opacity * (element.EnabledInHierarchy() ? 1.0f : 0.45f);
    Color fill = c.backgroundColor;
    fill.a *= alpha;
    Color border = c.borderColor;
    border.a *= alpha;
    auto* graphic = obj->GetComponent<Elements::BoxGraphic>();
    graphic->raycastTarget = element.pickingMode == Elements::PickingMode::Position;
    if (c.backgroundImage) {
        graphic->SetImage(c.backgroundImage, Color{1, 1, 1, alpha});
    } else {
        // The picture has to be cleared first, because the graphic draws neither fill nor border
        // while it has one.
        graphic->SetImage(nullptr, {});
        graphic->Set(fill, border, c.borderWidth);
    }

    if (!element.text_.empty()) {
        SceneObject* textObj = element.textObject_.Get();
        if (!textObj) {
            textObj = &SceneObject::Create("Text", obj);
            auto& textRect = textObj->AddComponent<RectTransform>();
            textRect.anchorMin = {0, 0};
            textRect.anchorMax = {1, 1};
            auto& text = textObj->AddComponent<Text>();
            // Pointer hits should land on the element's box, whose object is the one in the map,
            // and not on its text.
            text.raycastTarget = false;
            text.supportRichText = false;
            element.textObject_ = *textObj;
        }
        if (!textObj->ActiveSelf()) {
            textObj->SetActive(true);
        }
        // The text stays first among the siblings, ahead of the child elements' objects, also when
        // it is created after them.
        if (textObj->SiblingIndex() != 0) {
            textObj->SetSiblingIndex(0);
        }
        auto* textRect = RectTransform::Of(*textObj);
        // Stretched over the box inside the padding; the pivot sits in the middle of that inner box.
        const float inset = c.borderWidth;
        // With anchors at the parent's corners a negative size means that much smaller than the
        // box. Padding of 10 left and 4 right with a border of 1 gives -16 in width, and the
        // centre moves right by (10 - 4) / 2 = 3. The y term is bottom minus top, because y grows
        // upwards here.
        const Vec2 textSize{-(c.padding.left + c.padding.right + 2 * inset),
                            -(c.padding.top + c.padding.bottom + 2 * inset)};
        const Vec2 textPosition{(c.padding.left - c.padding.right) * 0.5f, (c.padding.bottom - c.padding.top) * 0.5f};
        if (!(textRect->sizeDelta == textSize)) {
            textRect->sizeDelta = textSize;
        }
        if (!(textRect->anchoredPosition == textPosition)) {
            textRect->anchoredPosition = textPosition;
        }
        auto* text = textObj->GetComponent<Text>();
        text->SetText(element.text_);
        // The font takes whole sizes, so 13.6 becomes 14.
        text->SetFontSize(static_cast<int>(std::lround(c.fontSize)));
        if (text->alignment != c.textAlign || text->fontStyle != (c.bold ? FontStyle::Bold : FontStyle::Normal)) {
            text->alignment = c.textAlign;
            text->fontStyle = c.bold ? FontStyle::Bold : FontStyle::Normal;
            // Alignment and font style are written as plain fields, so the redraw has to be asked
            // for by hand.
            text->SetVerticesDirty();
            UiSystem::ContentChanged();
        }
        Color color = c.color;
        color.a *= alpha;
        if (!(text->color == color)) {
            text->SetColor(color);
        }
    } else if (auto* textObj = element.textObject_.Get(); textObj && textObj->ActiveSelf()) {
        // When the text becomes empty its object is only switched off and is used again for the
        // next text.
        textObj->SetActive(false);
    }
    // The dimming of a disabled element is left out here. Children of a disabled parent count as
    // disabled themselves and are dimmed on their own; passing it down would apply it twice and
    // give about 20% instead of 45%.
    const float childOpacity = opacity * c.opacity;
    for (auto& child : element.children_) {
        Sync(*child, *obj, box, childOpacity);
    }
}

}  // namespace Engine
