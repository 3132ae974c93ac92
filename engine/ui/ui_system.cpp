// Layout, drawing order and drawing of the canvases.

#include "engine/ui/ui_system.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/errors.hpp"
#include "engine/core/type.hpp"
#include "engine/render/gl.hpp"
#include "engine/render/graphics.hpp"
#include "engine/render/render_world.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/scene_world.hpp"
#include "engine/text/font.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/selectable.hpp"
#include "engine/ui/text.hpp"

namespace Engine {

ENGINE_TYPE(LayoutElement, Component,
            FIELDS(ignoreLayout, minWidth, minHeight, preferredWidth, preferredHeight, flexibleWidth, flexibleHeight));
ENGINE_TYPE(Padding, NoBase, FIELDS(left, right, top, bottom));
ENGINE_TYPE(LayoutGroup, Component, FIELDS(padding, childAlignment));
ENGINE_TYPE(HorizontalOrVerticalLayoutGroup, LayoutGroup,
            FIELDS(spacing, childForceExpandWidth, childForceExpandHeight, childControlWidth, childControlHeight,
                   reverseArrangement));
ENGINE_TYPE(HorizontalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENGINE_TYPE(VerticalLayoutGroup, HorizontalOrVerticalLayoutGroup);
ENGINE_ENUM(GridLayoutGroup::Corner, UpperLeft, UpperRight, LowerLeft, LowerRight);
ENGINE_TYPE(GridLayoutGroup, LayoutGroup, FIELDS(startCorner, cellSize, spacing, constraintCount));
ENGINE_ENUM(ContentSizeFitter::FitMode, Unconstrained, MinSize, PreferredSize);
ENGINE_TYPE(ContentSizeFitter, Component, FIELDS(horizontalFit, verticalFit));

namespace {

uint64_t& ContentGeneration() {
    static uint64_t generation = 1;
    return generation;
}

uint64_t& Layouts() {
    static uint64_t layouts = 0;
    return layouts;
}

/// Set when the layout under way measured a graphic's content (a text's preferred size, say).
bool& MeasuredContent() {
    static bool measured = false;
    return measured;
}

template <class T>
T* Enabled(const SceneObject& object) {
    T* component = object.GetComponent<T>();
    return component && component->Enabled() ? component : nullptr;
}

// ---- Preferred sizes -------------------------------------------------------------------------------------------

float Preferred(const SceneObject& object, int axis);

bool InLayout(const SceneObject& child) {
    if (!child.ActiveSelf() || !RectTransform::Of(child)) {
        return false;
    }
    const LayoutElement* element = Enabled<LayoutElement>(child);
    return !(element && element->ignoreLayout);
}

/// A child's own size on an axis: its size delta when its anchors meet, else its last laid-out size.
float OwnSize(const SceneObject& child, int axis) {
    const RectTransform& rect = *RectTransform::Of(child);
    return rect.anchorMin[axis] == rect.anchorMax[axis] ? rect.sizeDelta[axis] : rect.Size()[axis];
}

float GroupPreferred(const SceneObject& object, const LayoutGroup& group, int axis) {
    const Padding& p = group.padding;
    const float pad = axis == 0 ? static_cast<float>(p.left + p.right) : static_cast<float>(p.top + p.bottom);
    if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(&group)) {
        int count = 0;
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            count += InLayout(object.Child(i)) ? 1 : 0;
        }
        const int columns = grid->constraintCount > 0 ? grid->constraintCount : std::max(1, count);
        const int rows = (count + columns - 1) / std::max(columns, 1);
        const int n = axis == 0 ? std::min(columns, count) : rows;
        return pad + static_cast<float>(n) * grid->cellSize[axis] +
               static_cast<float>(std::max(0, n - 1)) * grid->spacing[axis];
    }
    const auto& line = static_cast<const HorizontalOrVerticalLayoutGroup&>(group);
    const bool along = (axis == 1) == line.Vertical();
    const bool controls = axis == 0 ? line.childControlWidth : line.childControlHeight;
    float total = 0;
    int count = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        if (!InLayout(child)) {
            continue;
        }
        const float size = controls ? Preferred(child, axis) : OwnSize(child, axis);
        total = along ? total + size : std::max(total, size);
        ++count;
    }
    if (along && count > 1) {
        total += line.spacing * static_cast<float>(count - 1);
    }
    return pad + total;
}

float Preferred(const SceneObject& object, int axis) {
    if (const LayoutElement* element = Enabled<LayoutElement>(object)) {
        const float value = axis == 0 ? element->preferredWidth : element->preferredHeight;
        if (value >= 0) {
            return value;
        }
    }
    if (const LayoutGroup* group = Enabled<LayoutGroup>(object)) {
        return GroupPreferred(object, *group, axis);
    }
    float best = 0;
    for (size_t i = 0; i < object.ComponentCount(); ++i) {
        if (auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i)); graphic && graphic->Enabled()) {
            MeasuredContent() = true;
            Guard(
                [&] {
                    if (axis == 0) {
                        graphic->CalculateLayoutInputHorizontal();
                    } else {
                        graphic->CalculateLayoutInputVertical();
                    }
                },
                [&] { return graphic->Describe(); });
            best = std::max(best, axis == 0 ? graphic->PreferredWidth() : graphic->PreferredHeight());
        }
    }
    return best;
}

float Flexible(const SceneObject& object, int axis) {
    if (const LayoutElement* element = Enabled<LayoutElement>(object)) {
        return std::max(0.0f, axis == 0 ? element->flexibleWidth : element->flexibleHeight);
    }
    return 0;
}

// ---- Placing children ------------------------------------------------------------------------------------------

/// Puts a child's box at (x, y) from its parent's top left, w × h in size.
void Place(RectTransform& child, float x, float y, float w, float h) {
    child.anchorMin = {0, 1};
    child.anchorMax = {0, 1};
    child.sizeDelta = {w, h};
    child.anchoredPosition = {x + w * child.pivot.x, -(y + h * (1 - child.pivot.y))};
}

void ArrangeLine(const SceneObject& object, const HorizontalOrVerticalLayoutGroup& group, const Rect& box) {
    const int main = group.Vertical() ? 1 : 0;
    const int cross = 1 - main;
    const Padding& p = group.padding;
    // The room inside the padding, by axis.
    const float innerWidth = box.width - static_cast<float>(p.left + p.right);
    const float innerHeight = box.height - static_cast<float>(p.top + p.bottom);
    const float inner[2] = {innerWidth, innerHeight};
    const bool controlMain = main == 0 ? group.childControlWidth : group.childControlHeight;
    const bool controlCross = cross == 0 ? group.childControlWidth : group.childControlHeight;
    const bool expandMain = main == 0 ? group.childForceExpandWidth : group.childForceExpandHeight;
    const bool expandCross = cross == 0 ? group.childForceExpandWidth : group.childForceExpandHeight;

    float used = 0;
    float flexible = 0;
    int count = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        if (!InLayout(child)) {
            continue;
        }
        used += controlMain ? Preferred(child, main) : OwnSize(child, main);
        flexible += controlMain ? (expandMain ? std::max(1.0f, Flexible(child, main)) : Flexible(child, main)) : 0;
        ++count;
    }
    if (count == 0) {
        return;
    }
    used += group.spacing * static_cast<float>(count - 1);
    // A row wider than the group overflows by its alignment too: a centred one spills over both sides.
    const float surplus = inner[main] - used;
    const float spare = std::max(0.0f, surplus);
    // Without flexible children the spare room goes by the alignment (or between them, when they expand).
    const int alignMain =
        main == 0 ? static_cast<int>(group.childAlignment) % 3 : static_cast<int>(group.childAlignment) / 3;
    const int alignCross =
        cross == 0 ? static_cast<int>(group.childAlignment) % 3 : static_cast<int>(group.childAlignment) / 3;
    float pos = (main == 0 ? static_cast<float>(p.left) : static_cast<float>(p.top));
    float gap = group.spacing;
    if (flexible <= 0) {
        if (expandMain && !controlMain && count > 0) {
            gap += spare / static_cast<float>(count);
            pos += spare / static_cast<float>(count) * 0.5f;
        } else {
            pos += surplus * static_cast<float>(alignMain) * 0.5f;
        }
    }
    const size_t children = object.ChildCount();
    for (size_t n = 0; n < children; ++n) {
        SceneObject& child = object.Child(group.reverseArrangement ? children - 1 - n : n);
        if (!InLayout(child)) {
            continue;
        }
        RectTransform& rect = *RectTransform::Of(child);
        float along = controlMain ? Preferred(child, main) : OwnSize(child, main);
        if (controlMain && flexible > 0) {
            const float share = expandMain ? std::max(1.0f, Flexible(child, main)) : Flexible(child, main);
            along += spare * share / flexible;
        }
        float across = controlCross ? (expandCross ? inner[cross] : Preferred(child, cross)) : OwnSize(child, cross);
        const float crossStart = (cross == 0 ? static_cast<float>(p.left) : static_cast<float>(p.top)) +
                                 (inner[cross] - across) * static_cast<float>(alignCross) * 0.5f;
        if (main == 0) {
            Place(rect, pos, crossStart, along, across);
        } else {
            Place(rect, crossStart, pos, across, along);
        }
        pos += along + gap;
    }
}

void ArrangeGrid(const SceneObject& object, const GridLayoutGroup& grid, const Rect& box) {
    const Padding& p = grid.padding;
    const float innerWidth = box.width - static_cast<float>(p.left + p.right);
    const float innerHeight = box.height - static_cast<float>(p.top + p.bottom);
    int columns = grid.constraintCount;
    if (columns <= 0) {
        columns = std::max(1, static_cast<int>((innerWidth + grid.spacing.x) / (grid.cellSize.x + grid.spacing.x)));
    }
    int count = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        count += InLayout(object.Child(i)) ? 1 : 0;
    }
    if (count == 0) {
        return;
    }
    // The block of cells sits inside the padding by the alignment; the start corner fills it from that side.
    const int usedColumns = std::min(columns, count);
    const int rows = (count + columns - 1) / columns;
    const float blockWidth = static_cast<float>(usedColumns) * grid.cellSize.x +
                             static_cast<float>(usedColumns - 1) * grid.spacing.x;
    const float blockHeight =
        static_cast<float>(rows) * grid.cellSize.y + static_cast<float>(rows - 1) * grid.spacing.y;
    const int alignX = static_cast<int>(grid.childAlignment) % 3;
    const int alignY = static_cast<int>(grid.childAlignment) / 3;
    const float left = static_cast<float>(p.left) + (innerWidth - blockWidth) * static_cast<float>(alignX) * 0.5f;
    const float top = static_cast<float>(p.top) + (innerHeight - blockHeight) * static_cast<float>(alignY) * 0.5f;
    using Corner = GridLayoutGroup::Corner;
    const bool fromRight = grid.startCorner == Corner::UpperRight || grid.startCorner == Corner::LowerRight;
    const bool fromBottom = grid.startCorner == Corner::LowerLeft || grid.startCorner == Corner::LowerRight;
    int index = 0;
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (!InLayout(child)) {
            continue;
        }
        const float across = static_cast<float>(index % columns) * (grid.cellSize.x + grid.spacing.x);
        const float down = static_cast<float>(index / columns) * (grid.cellSize.y + grid.spacing.y);
        const float x = fromRight ? left + blockWidth - grid.cellSize.x - across : left + across;
        const float y = fromBottom ? top + blockHeight - grid.cellSize.y - down : top + down;
        Place(*RectTransform::Of(child), x, y, grid.cellSize.x, grid.cellSize.y);
        ++index;
    }
}

/// The components that lay a box out that its object carries, switched on or not (see KeptLayoutParts).
const RectTransform::LayoutParts& PartsOf(const SceneObject& object, const RectTransform& rect) {
    RectTransform::LayoutParts& parts = rect.KeptLayoutParts();
    const uint64_t version = SceneWorld::SearchVersion();  // Never 0, which a new box holds.
    if (parts.version != version) {
        parts.version = version;
        parts.safeArea = object.GetComponent<SafeArea>() != nullptr;
        parts.fitter = object.GetComponent<ContentSizeFitter>() != nullptr;
        parts.group = object.GetComponent<LayoutGroup>() != nullptr;
    }
    return parts;
}

/// The component of the kind layout looks for, where the object carries one and it is switched on.
template <class T>
T* EnabledPart(const SceneObject& object, const RectTransform& rect, bool RectTransform::LayoutParts::*carries) {
    return PartsOf(object, rect).*carries ? Enabled<T>(object) : nullptr;
}

void LayoutNode(SceneObject& object, const Rect& parentRect) {
    RectTransform* rect = RectTransform::Of(object);
    if (!rect) {
        return;
    }
    if (EnabledPart<SafeArea>(object, *rect, &RectTransform::LayoutParts::safeArea)) {
        const Rect safe = Screen::SafeArea();
        const float w = static_cast<float>(Screen::Width());
        const float h = static_cast<float>(Screen::Height());
        rect->anchorMin = {safe.x / w, safe.y / h};
        rect->anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
        rect->sizeDelta = {};
        rect->anchoredPosition = {};
    }
    if (const ContentSizeFitter* fitter =
            EnabledPart<ContentSizeFitter>(object, *rect, &RectTransform::LayoutParts::fitter)) {
        for (int axis = 0; axis < 2; ++axis) {
            const auto fit = axis == 0 ? fitter->horizontalFit : fitter->verticalFit;
            if (fit == ContentSizeFitter::FitMode::Unconstrained) {
                continue;
            }
            if (axis == 1) {
                rect->ApplyLayout(parentRect);  // A wrapped text's height depends on the width just set.
            }
            const float span = parentRect.Size()[axis] * (rect->anchorMax[axis] - rect->anchorMin[axis]);
            rect->sizeDelta[axis] = Preferred(object, axis) - span;
        }
    }
    const Vec2 sizeBefore = rect->Size();
    rect->ApplyLayout(parentRect);
    if (rect->Size() != sizeBefore) {
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            if (auto* graphic = dynamic_cast<Graphic*>(&object.ComponentAt(i)); graphic && graphic->IsAlive()) {
                graphic->SetVerticesDirty();
                Guard([&] { graphic->OnRectTransformDimensionsChange(); }, [&] { return graphic->Describe(); });
            }
        }
    }
    if (const LayoutGroup* group = EnabledPart<LayoutGroup>(object, *rect, &RectTransform::LayoutParts::group)) {
        const Rect box{0, 0, rect->Size().x, rect->Size().y};
        if (const auto* grid = dynamic_cast<const GridLayoutGroup*>(group)) {
            ArrangeGrid(object, *grid, box);
        } else {
            ArrangeLine(object, static_cast<const HorizontalOrVerticalLayoutGroup&>(*group), box);
        }
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        SceneObject& child = object.Child(i);
        if (child.ActiveSelf()) {
            LayoutNode(child, rect->GetRect());
        }
    }
}

using SignedBoxes = std::vector<std::pair<const RectTransform*, const RectTransform*>>;

/// Folds everything layout reads into one number, without allocating once warm: authored boxes, activity,
/// graphics. Lists the boxes it visits, with their parents'.
void Sign(const SceneObject& object, const RectTransform* parent, const Rect& parentRect, uint64_t& hash, bool& changed,
          SignedBoxes& boxes) {
    const RectTransform* rect = RectTransform::Of(object);
    if (!rect) {
        return;
    }
    boxes.emplace_back(rect, parent);
    if (rect->Changed(parentRect)) {
        changed = true;
    }
    hash = hash * 1099511628211ull ^ object.ChildCount();
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        const SceneObject& child = object.Child(i);
        hash = hash * 31 + (child.ActiveSelf() ? 1 : 2);
        if (child.ActiveSelf()) {
            Sign(child, rect, rect->GetRect(), hash, changed, boxes);
        }
    }
}

/// Lays out again only the boxes written since the last layout, and what stands below them, when nothing else
/// reads them: a box under a group is read (and placed) by its group, and then the whole canvas is laid out, as
/// it is for its root. Whether that covered every change; `laidOut` tells whether there was one.
bool LayOutWrittenBoxes(const SignedBoxes& boxes, const Rect& full, bool& laidOut) {
    laidOut = false;
    for (const auto& [rect, parent] : boxes) {
        if (rect->Changed(parent ? parent->GetRect() : full)) {
            if (!parent || parent->object().GetComponent<LayoutGroup>()) {
                return false;
            }
            laidOut = true;
        }
    }
    if (!laidOut) {
        return true;
    }
    // The list runs down the tree: a box laid out with a written one above it is no longer changed when reached.
    for (const auto& [rect, parent] : boxes) {
        if (parent && rect->Changed(parent->GetRect())) {
            // The list holds its boxes read-only for the signature's walk; laying one out writes it.
            LayoutNode(const_cast<SceneObject&>(rect->object()), parent->GetRect());
        }
    }
    return true;
}

// ---- Drawing order ---------------------------------------------------------------------------------------------

/// What the drawing order was last walked from, beyond the scene's structure and which components are switched
/// on: the canvases with their sorting orders, every group met with its fields and every mask with the box it
/// clipped to. Game code writes these fields directly (a panel fading in, a list scrolled), so they are looked
/// at again rather than told.
struct OrderBasis {
    bool known = false;
    uint64_t structure = 0;
    uint64_t switches = 0;
    std::vector<std::pair<const Canvas*, int>> canvases;
    struct Group {
        const CanvasGroup* group;
        float alpha;
        bool interactable, blocksRaycasts, ignoreParentGroups;
        bool Matches() const {
            return group->alpha == alpha && group->interactable == interactable &&
                   group->blocksRaycasts == blocksRaycasts && group->ignoreParentGroups == ignoreParentGroups;
        }
    };
    std::vector<Group> groups;
    std::vector<std::pair<const RectTransform*, Rect>> masks;

    /// Whether a walk now would find what the last one found.
    bool Stands() const {
        if (!known || structure != SceneObject::StructureVersion() || switches != SceneWorld::SwitchVersion()) {
            return false;
        }
        const auto& listed = UiSystem::Canvases();
        if (listed.size() != canvases.size()) {
            return false;
        }
        for (size_t i = 0; i < listed.size(); ++i) {
            if (listed[i] != canvases[i].first || listed[i]->sortingOrder != canvases[i].second) {
                return false;
            }
        }
        for (const Group& g : groups) {
            if (!g.Matches()) {
                return false;
            }
        }
        for (const auto& [mask, box] : masks) {
            if (!(mask->ScreenRect() == box)) {
                return false;
            }
        }
        return true;
    }
    void Begin() {
        known = true;
        structure = SceneObject::StructureVersion();
        switches = SceneWorld::SwitchVersion();
        canvases.clear();
        for (const Canvas* canvas : UiSystem::Canvases()) {
            canvases.emplace_back(canvas, canvas->sortingOrder);
        }
        groups.clear();
        masks.clear();
    }
};

OrderBasis& DrawOrderBasis() {
    static OrderBasis basis;
    return basis;
}

struct Walk {
    std::vector<UiSystem::Entry>& out;
    OrderBasis& basis;
    void Visit(const SceneObject& object, float alpha, bool blocks, bool interactable, bool clipped, Rect clip) {
        if (const CanvasGroup* group = Enabled<CanvasGroup>(object)) {
            basis.groups.push_back(
                {group, group->alpha, group->interactable, group->blocksRaycasts, group->ignoreParentGroups});
            alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
            blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
            interactable = group->ignoreParentGroups ? group->interactable : interactable && group->interactable;
        }
        if (Enabled<RectMask2D>(object)) {
            if (const RectTransform* rect = RectTransform::Of(object)) {
                const Rect own = rect->ScreenRect();
                basis.masks.emplace_back(rect, own);
                if (clipped) {
                    const float x0 = std::max(clip.x, own.x);
                    const float y0 = std::max(clip.y, own.y);
                    const float x1 = std::min(clip.x + clip.width, own.x + own.width);
                    const float y1 = std::min(clip.y + clip.height, own.y + own.height);
                    clip = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
                } else {
                    clip = own;
                    clipped = true;
                }
            }
        }
        for (size_t i = 0; i < object.ComponentCount(); ++i) {
            Component& component = object.ComponentAt(i);
            auto* graphic = Detail::IsComponentOf<Graphic>(component) ? static_cast<Graphic*>(&component) : nullptr;
            if (graphic && graphic->Enabled() && graphic->IsAlive()) {
                out.push_back({graphic, alpha, blocks, interactable, clipped, clip});
            }
        }
        for (size_t i = 0; i < object.ChildCount(); ++i) {
            const SceneObject& child = object.Child(i);
            if (child.ActiveSelf()) {
                Visit(child, alpha, blocks, interactable, clipped, clip);
            }
        }
    }
};

/// A canvas inside another is part of the outer one's tree: it is laid out and drawn with it.
bool IsRoot(const Canvas& canvas) {
    for (const SceneObject* at = canvas.object().Parent(); at; at = at->Parent()) {
        if (at->GetComponent<Canvas>()) {
            return false;
        }
    }
    return true;
}

/// The root canvases in drawing order. The list is kept between frames, so that sorting allocates nothing.
const std::vector<Canvas*>& SortedCanvases() {
    static std::vector<Canvas*> sorted;
    sorted.clear();
    for (Canvas* canvas : UiSystem::Canvases()) {
        if (IsRoot(*canvas)) {
            sorted.push_back(canvas);
        }
    }
    // Few canvases: an insertion sort keeps equal orders as they started and needs no buffer.
    for (size_t i = 1; i < sorted.size(); ++i) {
        for (size_t k = i; k > 0 && sorted[k]->sortingOrder < sorted[k - 1]->sortingOrder; --k) {
            std::swap(sorted[k], sorted[k - 1]);
        }
    }
    return sorted;
}

// ---- GL --------------------------------------------------------------------------------------------------------

constexpr const char* kUiVertex = R"(#version 300 es
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program for each kind of fill, so that a plain colour samples nothing and no pixel asks which kind it is:
// the panels that dim a screen are most of the canvas's pixels.
constexpr const char* kUiPlain = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
out vec4 fragColor;
void main() {
    fragColor = vColor;
}
)";

constexpr const char* kUiPicture = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vColor * texture(uTexture, vUv);
}
)";

/// The glyph atlas holds coverage in its red channel.
constexpr const char* kUiCoverage = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    fragColor = vec4(vColor.rgb, vColor.a * texture(uTexture, vUv).r);
}
)";

enum class Fill { Plain, Picture, Coverage };

/// What a batch samples and how.
Fill FillOf(const UiTexture& texture) {
    if (texture.glyphAtlas) {
        return Fill::Coverage;
    }
    return texture.texture && texture.texture->NativeHandle() ? Fill::Picture : Fill::Plain;
}

struct UiProgram {
    GLuint program = 0;
    GLint screen = -1, texture = -1;
};

struct UiGpu {
    bool ready = false;
    bool failed = false;
    UiProgram programs[3];  ///< By Fill.
    GLuint array = 0, buffer = 0;
    GLuint atlas = 0;
    uint64_t atlasVersion = 0;
    int atlasSize = 0;
};

UiGpu& Gpu() {
    static UiGpu gpu;
    return gpu;
}

bool PrepareGpu() {
    auto& gpu = Gpu();
    if (gpu.ready || gpu.failed) {
        return gpu.ready;
    }
    const char* fragments[] = {kUiPlain, kUiPicture, kUiCoverage};
    for (int i = 0; i < 3; ++i) {
        UiProgram& program = gpu.programs[i];
        program.program = Gl::BuildProgram(kUiVertex, fragments[i], "the UI shader");
        if (!program.program) {
            gpu.failed = true;
            return false;
        }
        program.screen = glGetUniformLocation(program.program, "uScreen");
        program.texture = glGetUniformLocation(program.program, "uTexture");
    }
    glGenVertexArrays(1, &gpu.array);
    glGenBuffers(1, &gpu.buffer);
    glBindVertexArray(gpu.array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
    constexpr GLsizei stride = sizeof(UiVertex);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    glGenTextures(1, &gpu.atlas);
    gpu.ready = true;
    return true;
}

GLuint AtlasTexture() {
    auto& gpu = Gpu();
    const GlyphAtlas& atlas = GlyphAtlas::Get();
    glBindTexture(GL_TEXTURE_2D, gpu.atlas);
    if (gpu.atlasVersion != atlas.Version()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Atlas rows run from the top; the first row uploaded is the bottom of the texture, so v is flipped in
        // the glyphs' uv already.
        std::vector<uint8_t> flipped(atlas.Coverage().size());
        const int size = atlas.Size();
        for (int y = 0; y < size; ++y) {
            std::copy_n(atlas.Coverage().begin() + static_cast<ptrdiff_t>(y) * size, size,
                        flipped.begin() + static_cast<ptrdiff_t>(size - 1 - y) * size);
        }
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, flipped.data());
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gpu.atlasVersion = atlas.Version();
    }
    return gpu.atlas;
}

/// Vertices a graphic built, kept until its version, box or colour changes.
struct Cached {
    uint64_t version = 0;
    Rect rect;
    Color color;
    uint64_t atlas = 0;
    std::vector<UiVertex> local;
};

/// By instance id: an address may be reused by a later graphic, an id never is.
std::unordered_map<uint64_t, Cached>& Cache() {
    static std::unordered_map<uint64_t, Cached> cache;
    return cache;
}

/// The least area, in pixels, of a picture's triangle that is drawn as a plain colour where it samples only white
/// texels: the stretched middle of a rounded panel. A plain colour spares the texture's lookups at every pixel, at
/// the price of a draw of its own between the picture's.
constexpr float kPlainAtLeast = 2048;

/// Whether a triangle of a picture, in screen pixels, is large and samples only opaque white texels, so that it
/// shows its vertices' colours alone. The texels it reaches are those round its corners' texture coordinates,
/// widened by the filter's neighbour and one more for rounding.
bool SamplesOnlyWhite(const UiVertex (&corners)[3], const Texture& texture) {
    const Vec2 a = corners[1].position - corners[0].position;
    const Vec2 b = corners[2].position - corners[0].position;
    if (std::abs(a.x * b.y - a.y * b.x) * 0.5f < kPlainAtLeast) {
        return false;
    }
    float u0 = corners[0].uv.x, u1 = u0, v0 = corners[0].uv.y, v1 = v0;
    for (const UiVertex& corner : corners) {
        u0 = std::min(u0, corner.uv.x);
        u1 = std::max(u1, corner.uv.x);
        v0 = std::min(v0, corner.uv.y);
        v1 = std::max(v1, corner.uv.y);
    }
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    const auto first = [](float coordinate, float side) {
        return Math::FloorToInt(std::clamp(coordinate * side - 0.5f, -2.0f, side + 2)) - 1;
    };
    const auto last = [](float coordinate, float side) {
        return Math::FloorToInt(std::clamp(coordinate * side - 0.5f, -2.0f, side + 2)) + 3;
    };
    return texture.WhiteWithin(first(u0, w), first(v0, h), last(u1, w), last(v1, h));
}

struct Batch {
    UiTexture texture;
    bool clipped;
    Rect clip;
    size_t first;
    size_t count;
};

}  // namespace

std::vector<Canvas*>& UiSystem::Canvases() {
    static std::vector<Canvas*> canvases;
    return canvases;
}

void UiSystem::ContentChanged() {
    ++ContentGeneration();
}

uint64_t UiSystem::LayoutGeneration() {
    return Layouts();
}

void UiSystem::ContentChanged(const Graphic& changed) {
    // Layout measures what a graphic shows only for a fitter on its own object or a group on its parent (which
    // asks its children, and groups below them theirs): elsewhere (a speedometer's digits in a fixed box) the
    // change moves nothing but its own glyphs. Switched-off fitters and groups count, as they may come back.
    const SceneObject& object = changed.object();
    const SceneObject* parent = object.Parent();
    if (object.GetComponent<ContentSizeFitter>() || (parent && parent->GetComponent<LayoutGroup>())) {
        ++ContentGeneration();
    }
}

void UiSystem::LayoutCanvas(Canvas& canvas) {
    SceneObject& root = canvas.object();
    RectTransform* rect = RectTransform::Of(root);
    if (!rect) {
        rect = &root.AddComponent<RectTransform>();
    }
    const Vec2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (const CanvasScaler* scaler = Enabled<CanvasScaler>(root)) {
        canvas.SetScaleFactor(scaler->FactorFor(screen));
    }
    const float scale = canvas.ScaleFactor();
    // The screen in canvas units, placed so that laying the root out puts its pivot at the screen's centre, where
    // it stays: moving the root would tell every box below it.
    const Vec2 size{screen.x / scale, screen.y / scale};
    const Vec3 centre{screen.x * 0.5f, screen.y * 0.5f, 0};
    const Rect full{centre.x - size.x * rect->pivot.x, centre.y - size.y * rect->pivot.y, size.x, size.y};

    // An unchanged canvas costs a walk over its boxes and nothing else. What graphics show (a text's words)
    // matters only to a canvas whose layout measured them.
    const auto start = [&] {
        return (canvas.readsContent_ ? ContentGeneration() * 0x9E3779B97F4A7C15ull : 0) ^
               static_cast<uint64_t>(screen.x * 7 + screen.y * 13) ^ static_cast<uint64_t>(scale * 1000);
    };
    // The signature of a canvas matched lists the boxes it visited. While the scene's structure stands as it did
    // then, the same walk would visit the same boxes and fold the same number: only their authored values, which
    // game code writes directly, can have changed, and a look at each of them does.
    const auto keep = [&](uint64_t begun) {
        canvas.signedStructure_ = SceneObject::StructureVersion();
        canvas.signedStart_ = begun;
    };
    const auto signature = [&](uint64_t& hash, bool& changed) {
        hash = start();
        const uint64_t begun = hash;
        canvas.signedBoxes_.clear();
        Sign(root, nullptr, full, hash, changed, canvas.signedBoxes_);
        return begun;
    };
    // A marker sliding along a bar lays out that marker, not the screen around it.
    const auto layOutWritten = [&] {
        MeasuredContent() = false;
        bool laidOut = false;
        if (!LayOutWrittenBoxes(canvas.signedBoxes_, full, laidOut)) {
            return false;
        }
        if (laidOut) {
            ++canvas.layouts_;
            ++Layouts();
            canvas.readsContent_ = canvas.readsContent_ || MeasuredContent();
        }
        return true;
    };
    rect->Stretch();
    if (!canvas.dirty_ && canvas.signedStructure_ == SceneObject::StructureVersion() &&
        canvas.signedStart_ == start() && layOutWritten()) {
        return;
    }
    uint64_t hash = 0;
    bool changed = canvas.dirty_;
    const uint64_t begun = signature(hash, changed);
    if (!changed && hash == canvas.signature_) {
        keep(begun);
        return;
    }
    // The structure changed elsewhere (an effect switched on in the world) and the canvas's tree has the shape
    // it was laid out in: the boxes written since are laid out as when the structure stands.
    if (!canvas.dirty_ && hash == canvas.signature_ && layOutWritten()) {
        keep(begun);
        return;
    }
    ++canvas.layouts_;
    ++Layouts();
    MeasuredContent() = false;
    const uint64_t structure = SceneObject::StructureVersion();
    LayoutNode(root, full);
    canvas.readsContent_ = MeasuredContent();
    const Vec3 scaled{scale, scale, 1};
    if (root.transform().LocalPosition() != centre) {
        root.transform().SetLocalPosition(centre);  // Layout places x and y; the root also stands at z = 0.
    }
    if (root.transform().LocalScale() != scaled) {
        root.transform().SetLocalScale(scaled);
    }
    // What is signed is the tree's shape and the boxes in it, which layout moves but never makes, switches or
    // reorders: the signature taken before it stands, from the same start, unless a hook that layout called (a
    // graphic told its size changed) changed the scene's structure. Then the canvas is signed again, so that the
    // next frame compares with the tree that layout left. A canvas whose lamps blink lays itself out at each.
    if (SceneObject::StructureVersion() == structure && start() == begun) {
        keep(begun);
    } else {
        bool ignored = false;
        keep(signature(hash, ignored));
    }
    canvas.signature_ = hash;
    canvas.dirty_ = false;
}

void UiSystem::Layout() {
    for (Canvas* canvas : SortedCanvases()) {
        if (canvas->IsActiveAndEnabled()) {
            Guard([&] { LayoutCanvas(*canvas); }, [&] { return canvas->Describe(); });
        }
    }
}

const std::vector<UiSystem::Entry>& UiSystem::DrawOrder() {
    // Asked by the pointer at each question and by the drawing: walked again only when what it was built from
    // may have changed.
    static std::vector<Entry> entries;
    OrderBasis& basis = DrawOrderBasis();
    if (basis.Stands()) {
        return entries;
    }
    entries.clear();
    basis.Begin();
    Walk walk{entries, basis};
    for (Canvas* canvas : SortedCanvases()) {
        if (canvas->IsActiveAndEnabled()) {
            walk.Visit(canvas->object(), 1, true, true, false, {});
        }
    }
    return entries;
}

void UiSystem::ForgetDrawOrder() {
    DrawOrderBasis().known = false;
}

void UiSystem::Raycast(Vec2 screen, std::vector<SceneObject*>& hits, bool interactableOnly) {
    hits.clear();
    const auto& entries = DrawOrder();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
        const Entry& e = *it;
        if (!e.graphic->raycastTarget || !e.blocksPointer || (interactableOnly && !e.interactable)) {
            continue;
        }
        if (e.clipped && !e.clip.Contains(screen)) {
            continue;
        }
        if (e.graphic->Raycast(screen)) {
            hits.push_back(&e.graphic->object());
        }
    }
}

namespace {
UiSystem::DrawnTriangles& Drawn() {
    static UiSystem::DrawnTriangles drawn;
    return drawn;
}
}  // namespace

UiSystem::DrawnTriangles UiSystem::LastDrawn() {
    return Drawn();
}

void UiSystem::Draw() {
    Drawn() = {};
    if (UiSystem::Canvases().empty() || !Graphics::IsOpen() || !PrepareGpu()) {
        return;
    }
    static std::vector<UiVertex> vertices;
    static std::vector<Batch> batches;
    static std::vector<UiVertex> scratch;
    vertices.clear();
    batches.clear();
    auto& cache = Cache();
    const uint64_t atlasGeneration = GlyphAtlas::Get().Generation();
    for (const Entry& e : DrawOrder()) {
        const Graphic& graphic = *e.graphic;
        const RectTransform* rect = RectTransform::Of(graphic.object());
        if (!rect || e.alpha <= 0) {
            continue;
        }
        Cached& cached = cache[graphic.InstanceId()];
        // The colour is an authored field that game code also writes directly: a new one is drawn like any other
        // change.
        if (cached.version != graphic.Version() || !(cached.rect == rect->GetRect()) ||
            cached.color != graphic.color ||
            (graphic.GetTexture().glyphAtlas && cached.atlas != atlasGeneration)) {
            cached.local.clear();
            if (const Outline* outline = Enabled<Outline>(graphic.object())) {
                scratch.clear();
                graphic.Populate(scratch);
                const Vec2 d = outline->effectDistance;
                for (const Vec2 offset : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)}) {
                    for (UiVertex v : scratch) {
                        v.position += offset;
                        v.color = outline->effectColor * Color(1, 1, 1, v.color.a);
                        cached.local.push_back(v);
                    }
                }
                cached.local.insert(cached.local.end(), scratch.begin(), scratch.end());
            } else {
                graphic.Populate(cached.local);
            }
            cached.version = graphic.Version();
            cached.rect = rect->GetRect();
            cached.color = graphic.color;
            cached.atlas = atlasGeneration;
        }
        if (cached.local.empty()) {
            continue;
        }
        const Mat4& m = graphic.transform().LocalToWorld();
        const UiTexture texture = graphic.GetTexture();
        const bool picture = texture.texture && !texture.glyphAtlas;
        for (size_t i = 0; i + 2 < cached.local.size(); i += 3) {
            // A triangle clear at all three corners leaves the picture as it was (invisible hit areas, faded
            // panels): its pixels are not blended for nothing.
            const UiVertex* corners = &cached.local[i];
            if (corners[0].color.a <= 0 && corners[1].color.a <= 0 && corners[2].color.a <= 0) {
                continue;
            }
            UiVertex drawn[3];
            for (int k = 0; k < 3; ++k) {
                const UiVertex& v = corners[k];
                const Vec3 p = m.MultiplyPoint3x4({v.position.x, v.position.y, 0});
                drawn[k] = {{p.x, p.y}, v.uv, {v.color.r, v.color.g, v.color.b, v.color.a * e.alpha}};
            }
            const UiTexture fill = picture && SamplesOnlyWhite(drawn, *texture.texture) ? UiTexture{} : texture;
            if (batches.empty() || !(batches.back().texture == fill) || batches.back().clipped != e.clipped ||
                !(batches.back().clip == e.clip)) {
                batches.push_back({fill, e.clipped, e.clip, vertices.size(), 0});
            }
            vertices.insert(vertices.end(), drawn, drawn + 3);
            batches.back().count += 3;
        }
    }
    if (vertices.empty()) {
        return;
    }
    auto& gpu = Gpu();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, Graphics::Width(), Graphics::Height());
    for (const UiProgram& program : gpu.programs) {
        glUseProgram(program.program);
        glUniform2f(program.screen, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
        if (program.texture >= 0) {
            glUniform1i(program.texture, 0);
        }
    }
    GLuint used = 0;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(gpu.array);
    glBindBuffer(GL_ARRAY_BUFFER, gpu.buffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glActiveTexture(GL_TEXTURE0);
    const float sx = static_cast<float>(Graphics::Width()) / static_cast<float>(std::max(1, Screen::Width()));
    const float sy = static_cast<float>(Graphics::Height()) / static_cast<float>(std::max(1, Screen::Height()));
    for (const Batch& batch : batches) {
        if (batch.count == 0) {
            continue;
        }
        const Fill fill = FillOf(batch.texture);
        const int triangles = static_cast<int>(batch.count / 3);
        (fill == Fill::Plain ? Drawn().plain : fill == Fill::Picture ? Drawn().picture : Drawn().glyphs) += triangles;
        const GLuint program = gpu.programs[static_cast<int>(fill)].program;
        if (program != used) {
            glUseProgram(program);
            used = program;
        }
        if (fill == Fill::Coverage) {
            AtlasTexture();
        } else if (fill == Fill::Picture) {
            glBindTexture(GL_TEXTURE_2D, batch.texture.texture->NativeHandle());
        }
        if (batch.clipped) {
            glEnable(GL_SCISSOR_TEST);
            glScissor(static_cast<GLint>(std::floor(batch.clip.x * sx)),
                      static_cast<GLint>(std::floor(batch.clip.y * sy)),
                      static_cast<GLsizei>(std::ceil(batch.clip.width * sx)),
                      static_cast<GLsizei>(std::ceil(batch.clip.height * sy)));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glDrawArrays(GL_TRIANGLES, static_cast<GLint>(batch.first), static_cast<GLsizei>(batch.count));
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);
    // Forget graphics that are gone, rarely, so that the cache does not grow without bound.
    if (cache.size() > 4 * DrawOrder().size() + 64) {
        cache.clear();
    }
}

ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::Layout, "control looks", [] { Selectable::FollowGroups(); });
    Frame::AddSystem(FramePhase::Layout, "canvas layout", [] { UiSystem::Layout(); });
    RenderWorld::AddOverlay([] { UiSystem::Draw(); });
}

}  // namespace Engine
