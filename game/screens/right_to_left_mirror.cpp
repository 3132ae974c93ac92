/*
 * Flips a row horizontally in place whenever its arrangement and the active language's reading
 * direction disagree. OnEnable subscribes to language changes and also applies the current
 * language at once, which catches a change made while the row was disabled; OnDisable
 * unsubscribes. Both routes end in Apply, which compares the wanted direction with the stored one.
 * Every flip is its own inverse, so the same code turns the row back.
 */
#include "game/screens/right_to_left_mirror.hpp"

#include <utility>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/core/core.hpp"

ENGINE_TYPE(RightToLeftMirror, Engine::Component, FIELDS(mirrored, turnPictures));

namespace {

// Swaps left and right and keeps the vertical part. Centred anchors have no side and come back
// unchanged through the default.
Engine::TextAnchor OtherSide(Engine::TextAnchor anchor) {
    using Engine::TextAnchor;
    switch (anchor) {
        case TextAnchor::UpperLeft: return TextAnchor::UpperRight;
        case TextAnchor::UpperRight: return TextAnchor::UpperLeft;
        case TextAnchor::MiddleLeft: return TextAnchor::MiddleRight;
        case TextAnchor::MiddleRight: return TextAnchor::MiddleLeft;
        case TextAnchor::LowerLeft: return TextAnchor::LowerRight;
        case TextAnchor::LowerRight: return TextAnchor::LowerLeft;
        default: return anchor;
    }
}

void MirrorBox(Engine::RectTransform& rect) {
    // Kept aside because the next line overwrites anchorMin.x. A box anchored from 0 to 0.25 with
    // pivot 0 and position 20 ends up anchored from 0.75 to 1 with pivot 1 and position -20; the
    // anchor span, and with it the width, stays the same.
    const float minX = rect.anchorMin.x;
    rect.anchorMin.x = 1 - rect.anchorMax.x;
    rect.anchorMax.x = 1 - minX;
    rect.pivot.x = 1 - rect.pivot.x;
    rect.anchoredPosition.x = -rect.anchoredPosition.x;
}

/// Asks for the row to be laid out again: a group's own settings are not among what its canvas watches. A canvas
/// inside another is laid out with the outer one, so the outermost is asked.
void LayOutAgain(const Engine::SceneObject& row) {
    Engine::Canvas* outermost = nullptr;
    for (const Engine::SceneObject* at = &row; at; at = at->Parent()) {
        if (auto* canvas = at->GetComponent<Engine::Canvas>()) {
            // Overwritten at each canvas met on the way up, so the one nearest the root remains. A
            // row under no canvas marks nothing.
            outermost = canvas;
        }
    }
    if (outermost) {
        outermost->MarkDirty();
    }
}

}  // namespace

void RightToLeftMirror::OnEnable() {
    auto* localization = Core::Localization();
    if (!localization) {
        return;
    }
    localization->LanguageChanged().Add(*this, &RightToLeftMirror::HandleLanguageChanged);
    HandleLanguageChanged(localization->ActiveLanguage());
}

void RightToLeftMirror::OnDisable() {
    if (auto* localization = Core::Localization()) {
        localization->LanguageChanged().Remove(*this, &RightToLeftMirror::HandleLanguageChanged);
    }
}

void RightToLeftMirror::HandleLanguageChanged(const Vantorel::Localization::ILanguage* language) {
    // No active language counts as left to right, so a null turns a mirrored row back.
    Apply(language != nullptr && language->RightToLeft());
}

void RightToLeftMirror::Apply(bool rightToLeft) {
    // The flips below are relative to the present state: running them twice for the same direction
    // would undo them.
    if (rightToLeft == mirrored) {
        return;
    }
    mirrored = rightToLeft;
    // A row that lines its children up itself puts them in the other order, from the other edge.
    if (auto* row = object().GetComponent<Engine::HorizontalLayoutGroup>()) {
        // Toggled rather than set, so a row authored in reverse order is turned correctly too.
        row->reverseArrangement = !row->reverseArrangement;
        std::swap(row->padding.left, row->padding.right);
        row->childAlignment = OtherSide(row->childAlignment);
        LayOutAgain(object());
    }
    if (auto* grid = object().GetComponent<Engine::GridLayoutGroup>()) {
        using Corner = Engine::GridLayoutGroup::Corner;
        switch (grid->startCorner) {
            case Corner::UpperLeft: grid->startCorner = Corner::UpperRight; break;
            case Corner::UpperRight: grid->startCorner = Corner::UpperLeft; break;
            case Corner::LowerLeft: grid->startCorner = Corner::LowerRight; break;
            case Corner::LowerRight: grid->startCorner = Corner::LowerLeft; break;
        }
        std::swap(grid->padding.left, grid->padding.right);
        grid->childAlignment = OtherSide(grid->childAlignment);
        LayOutAgain(object());
    }
    // Only direct children are turned; what lies deeper moves along with its parent but keeps its
    // own arrangement.
    for (size_t i = 0; i < object().ChildCount(); ++i) {
        Engine::SceneObject& child = object().Child(i);
        if (auto* rect = Engine::RectTransform::Of(child)) {
            MirrorBox(*rect);
        }
        if (auto* text = child.GetComponent<Engine::Text>()) {
            text->alignment = OtherSide(text->alignment);
            text->SetVerticesDirty();
        }
        auto* image = child.GetComponent<Engine::Image>();
        if (image && image->type == Engine::Image::Type::Filled &&
            image->fillMethod == Engine::Image::FillMethod::Horizontal) {
            // A horizontal fill starts at origin 0 or 1, so subtracting from 1 picks the opposite
            // edge. Such a bar takes this branch even with turnPictures set, and its scale is left
            // alone.
            image->fillOrigin = 1 - image->fillOrigin;
            image->SetVerticesDirty();
        } else if (image && turnPictures) {
            Engine::Vec3 scale = child.transform().LocalScale();
            scale.x = -scale.x;
            child.transform().SetLocalScale(scale);
        }
    }
}
