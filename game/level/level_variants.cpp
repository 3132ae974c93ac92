/*
 * Picks which version of a level is shown and tells the on-screen counter about it. The holder
 * lists the children of the parent on creation and leaves just one of them active, then raises a
 * static event on start. The counter text subscribes on creation, so it must exist before that
 * raise to receive the numbers.
 */
#include "game/level/level_variants.hpp"

#include <algorithm>
#include <string>

#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "game/flow/level_select_controller.hpp"

ENGINE_TYPE(LevelVariants, Engine::Component, FIELDS(variantParent));
ENGINE_TYPE(LevelVariantText, Engine::Component, FIELDS(variantTxt), METHODS(UpdateText));

int LevelVariants::VariantCount() const {
    // A negative value means not read yet. Children added or removed after the first call do not
    // change the count.
    if (_vc < 0) {
        _vc = variantParent ? static_cast<int>(variantParent->ChildCount()) : 0;
    }
    return _vc;
}

int LevelVariants::CurrentVariant() const {
    if (_curr < 0) {
        // Without versions the last index would be -1, and std::clamp needs its upper bound to be
        // no lower than its lower one. With three versions, a stored index of 5 gives 2.
        const int last = std::max(VariantCount() - 1, 0);
        _curr = std::clamp(LevelSelectController::CurrentVariantIndex(), 0, last);
    }
    return _curr;
}

void LevelVariants::OnCreate() {
    SceneSingleton::OnCreate();
    variants.clear();
    if (!variantParent) {
        return;
    }
    for (size_t i = 0; i < variantParent->ChildCount(); ++i) {
        variants.emplace_back(&variantParent->Child(i).object());
    }
    const int shown = CurrentVariant();
    for (size_t i = 0; i < variants.size(); ++i) {
        // The switch is written to the shown version as well, so whatever active state the scene
        // was saved with does not matter.
        variants[i]->SetActive(static_cast<int>(i) == shown);
    }
}

void LevelVariants::OnStart() {
    OnLevelVariantStart.Raise(CurrentVariant(), VariantCount());
}

void LevelVariantText::OnCreate() {
    LevelVariants::OnLevelVariantStart.Add(*this, &LevelVariantText::UpdateText);
}

void LevelVariantText::OnDestroy() {
    LevelVariants::OnLevelVariantStart.Remove(*this, &LevelVariantText::UpdateText);
}

void LevelVariantText::UpdateText(int current, int count) {
    if (!variantTxt) {
        return;
    }
    variantTxt->SetText(Utils::Localizations::LocalizeString::GetStringFormat(
        "target_counter", "TARGET {0}/{1}", {std::to_string(current + 1), std::to_string(count)}));
}
