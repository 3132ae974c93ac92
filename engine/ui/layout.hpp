#pragma once
// Automatic layout: elements that say how big they like to be, groups that line their children up, and fitters
// that size an element to its content. Layout runs only when something it reads changed.

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "engine/text/text_layout.hpp"

namespace Engine {

/// Overrides the sizes a layout group reads; negative values leave the element's own.
class LayoutElement : public Component {
public:
    bool ignoreLayout = false;
    float minWidth = -1;
    float minHeight = -1;
    float preferredWidth = -1;
    float preferredHeight = -1;
    float flexibleWidth = -1;
    float flexibleHeight = -1;
};

struct Padding {
    int left = 0, right = 0, top = 0, bottom = 0;
};

class LayoutGroup : public Component {
public:
    Padding padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
};

/// Children in a row (horizontal) or a column.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;
    bool childControlWidth = false;
    bool childControlHeight = false;
    /// Lines the children up from the far end: the last child first (a row read from right to left).
    bool reverseArrangement = false;

    virtual bool Vertical() const = 0;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    bool Vertical() const override { return false; }
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    bool Vertical() const override { return true; }
};

/// Children in cells of one size, row after row.
class GridLayoutGroup : public LayoutGroup {
public:
    /// The corner the first cell sits in; rows fill away from it.
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    Corner startCorner = Corner::UpperLeft;
    Vec2 cellSize{100, 100};
    Vec2 spacing;
    int constraintCount = 0;  ///< Columns; 0 fits as many as the width allows.
};

/// Sizes its element to the preferred size of its content.
class ContentSizeFitter : public Component {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine
