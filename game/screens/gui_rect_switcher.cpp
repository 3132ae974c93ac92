/*
 * Folds and unfolds a list of sliding items by giving each a hidden place that depends on its
 * position in the list. OnCreate gathers the items and their parents and measures the spacing,
 * OnStart puts everything into the default state without sliding, and SwitchToggle then flips the
 * state and slides the items. The button and the board manager's show event both end in
 * SwitchToggle.
 */
#include "game/screens/gui_rect_switcher.hpp"

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/selectable.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/ui_pose.hpp"

using Engine::Vec2;

ENGINE_TYPE(GuiRectSwitcher, Engine::Component,
            FIELDS(guiSpeedCurve, defaultValue, button, content, hideWithBoard, backgroundImageAnim, useOppsiteDir),
            METHODS(SwitchToggle, ButtonClick));

void GuiRectSwitcher::OnCreate() {
    if (!content) {
        content = &transform();
    }
    std::vector<GuiRectAnim*> found;
    content->object().FindAllInChildren(found, true);
    guiRectAnims_.clear();
    guiParents_.clear();
    for (GuiRectAnim* item : found) {
        if (&item->object() == &content->object()) {
            continue;  // Items lie below the content, not on it.
        }
        // The two lists are filled together, as the same index must give an item and its parent.
        guiRectAnims_.emplace_back(item);
        guiParents_.emplace_back(item->object().Parent());
    }
    // Laid out first, so that the parents' places are up to date when measured.
    UiPose::ForceLayout(object());
    posShift_ = MeasureShift();
    toggleValue_ = defaultValue;
    if (button) {
        button->onClick.Handlers().Add(*this, &GuiRectSwitcher::ButtonClick);
    }
    if (BoardManager* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &GuiRectSwitcher::OnBoardShow);
    }
}

Vec2 GuiRectSwitcher::MeasureShift() const {
    if (guiParents_.size() < 2 || !guiParents_[0] || !guiParents_[1]) {
        return {};  // Spacing needs two items.
    }
    // Parents are measured because the items themselves move when they fold.
    const Engine::Vec3 first = UiPose::LocalPosition(*guiParents_[0]);
    const Engine::Vec3 second = UiPose::LocalPosition(*guiParents_[1]);
    return {second.x - first.x, second.y - first.y};
}

void GuiRectSwitcher::OnStart() {
    // A straight row or column has zero on one axis, so it is measured again here, and
    // useOppsiteDir then reverses the result.
    if (posShift_.x == 0 || posShift_.y == 0) {
        UiPose::ForceLayout(object());
        posShift_ = MeasureShift();
        if (useOppsiteDir) {
            posShift_ = posShift_ * -1.0f;
        }
    }
    for (size_t i = 0; i < guiRectAnims_.size(); ++i) {
        GuiRectAnim* item = guiRectAnims_[i].Get();
        if (item == nullptr) {
            continue;
        }
        // With a shift of (0, -100) the first item hides at +100 and the second at +200 from its
        // rest, so evenly spaced items gather one step before the first. Custom items keep this
        // place; Hide works out its own for other directions.
        item->RefreshHidePos(posShift_ * -static_cast<float>(i + 1), true);
        if (toggleValue_) {
            item->ShowImmediately();
        } else {
            item->HideImmediately();
        }
    }
    if (backgroundImageAnim) {
        if (toggleValue_) {
            backgroundImageAnim->ShowImmediately();
        } else {
            backgroundImageAnim->HideImmediately();
        }
    }
}

void GuiRectSwitcher::SwitchToggle() {
    int handled = 0;
    toggleValue_ = !toggleValue_;
    for (size_t i = 0; i < guiRectAnims_.size(); ++i) {
        GuiRectAnim* item = guiRectAnims_[i].Get();
        Engine::SceneObject* parent = guiParents_[i].Get();
        if (item == nullptr || parent == nullptr || !parent->ActiveInHierarchy()) {
            continue;  // Items under a switched-off parent neither move nor count.
        }
        // Counts only the items handled so far, so inactive ones leave no gap: if the second of
        // three is off, the third uses two steps, not three.
        const Vec2 hidden = posShift_ * -static_cast<float>(handled + 1);
        if (toggleValue_) {
            item->speed = guiSpeedCurve.Evaluate(static_cast<float>(handled));
            item->RefreshHidePos(hidden, true);
            item->Show();
        } else {
            // No jump when folding: the item must slide from where it is shown.
            item->RefreshHidePos(hidden, false);
            item->Hide();
        }
        ++handled;
    }
    if (backgroundImageAnim) {
        if (toggleValue_) {
            backgroundImageAnim->Show();
        } else {
            backgroundImageAnim->Hide();
        }
    }
}

void GuiRectSwitcher::ButtonClick() {
    if (SfxManager* sound = SfxManager::Instance()) {
        sound->PlaySound(SfxManager::ClipType::buttonDown);
    }
    SwitchToggle();
}

void GuiRectSwitcher::OnBoardShow(BoardManager::Board /*board*/) {
    // The toggle check matters, since SwitchToggle would unfold a list that is already folded.
    if (hideWithBoard && toggleValue_) {
        SwitchToggle();
    }
}
