/*
 * Poses one tween per stage, finished stages at their end and the rest at their start, then plays
 * the current one. An Init call belongs before Show, because it picks the stage and sets the poses
 * that Show plays from.
 */
#include "game/screens/level_variant_bar.hpp"

#include "engine/core/type.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(LevelVariantBar, Engine::Component, FIELDS(levelImages, targetAnims), METHODS(ShowDeleyed));

void LevelVariantBar::ShowNextLevelPicture(bool isDone) {
    if (auto* levels = LevelSelectController::Instance()) {
        const Engine::Sprite& next = levels->GetNextLevelSprite();
        for (const auto& image : levelImages) {
            if (image) {
                image->sprite = next;
                image->SetVerticesDirty();
            }
        }
    }
    isLevelDone = isDone;
}

void LevelVariantBar::Init(bool isDone, int levelVariantIndex) {
    ShowNextLevelPicture(isDone);
    currentVariantIndex = levelVariantIndex;
    PoseStages();
}

// Picks the highest stage i whose i / n is not above the progress: with 4 stages and 0.6, 3/4 is
// too high and 2/4 fits, so stage 2. A negative progress matches none and keeps the earlier index.
// The argument's type picks the overload: Init(true, 1) means stage 1, Init(true, 1.0f) means full
// progress.
void LevelVariantBar::Init(bool isDone, float progress01) {
    ShowNextLevelPicture(isDone);
    const int n = static_cast<int>(targetAnims.size());
    for (int i = n - 1; i >= 0; --i) {
        if (static_cast<float>(i) / static_cast<float>(n) <= progress01) {
            currentVariantIndex = i;
            break;
        }
    }
    PoseStages();
}

void LevelVariantBar::PoseStages() {
    const int n = static_cast<int>(targetAnims.size());
    // With a single stage the index drops to -1, and the bounds check in ShowDeleyed then plays
    // nothing.
    if (!isLevelDone && currentVariantIndex + 1 == n) {
        --currentVariantIndex;  // The last stage waits until the level is done.
    }
    for (int i = 0; i < n; ++i) {
        if (!targetAnims[i]) {
            continue;
        }
        if (i < currentVariantIndex) {
            targetAnims[i]->SetEndPosition();
        } else {
            targetAnims[i]->SetStartPosition();
        }
    }
}

void LevelVariantBar::Show() {
    ShowDeleyed();
}

void LevelVariantBar::Show(float delay) {
    if (delay > 0.001f) {
        CallLater("ShowDeleyed", delay, [this] { ShowDeleyed(); });
    } else {
        ShowDeleyed();
    }
}

void LevelVariantBar::ShowDeleyed() {
    const int n = static_cast<int>(targetAnims.size());
    if (currentVariantIndex >= 0 && currentVariantIndex < n && targetAnims[currentVariantIndex]) {
        targetAnims[currentVariantIndex]->Enable();
    }
}
