/*
 * Draws one fill value on up to two images and a needle, and starts the low-boost warnings from
 * the same value. OnCreate puts the warnings' objects into their idle state, and BarFillAmount
 * then tests each warning that has not started yet. Nothing here clears wasStarted, so refilling
 * the bar neither undoes nor replays a warning.
 */
#include "game/presentation/hud/boost_bar.hpp"

#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(BoostBarAnimation, Engine::NoBase, FIELDS(startOnBoostPercent, anims, enableWithAnim, disableWithAnim));
ENGINE_TYPE(BoostBar, Engine::Component,
            FIELDS(barImage, barImage2, indicatorParent, indicatorCurve, boostBarAnimations));

namespace {

// A shade below the threshold still counts, so a fill computed as 0.25 - 1e-7 starts the 0.25 warning.
constexpr float kThresholdSlack = 0.0001f;

void SetShown(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool shown) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(shown);
        }
    }
}

}  // namespace

void BoostBar::OnCreate() {
    SceneSingleton<BoostBar>::OnCreate();
    for (const auto& animation : boostBarAnimations) {
        for (const auto& anim : animation.anims) {
            if (anim) {
                anim->SetStartPosition();
            }
        }
        // The idle state is the exact opposite of what BarFillAmount sets when the warning starts.
        SetShown(animation.enableWithAnim, false);
        SetShown(animation.disableWithAnim, true);
    }
}

void BoostBar::BarFillAmount(float fill) {
    if (barImage) {
        barImage->SetFillAmount(fill);
    }
    if (barImage2) {
        barImage2->SetFillAmount(fill);
    }
    if (indicatorParent) {
        // With the default curve a fill of 0.5 turns the needle to 90 degrees.
        indicatorParent->SetLocalRotation(Engine::Quat::Euler(0, 0, indicatorCurve.Evaluate(fill)));
    }
    for (auto& animation : boostBarAnimations) {
        // One call can start several warnings: a drop from 0.6 to 0.1 starts those at 0.5 and 0.25
        // together, in list order.
        if (animation.wasStarted || fill > animation.startOnBoostPercent + kThresholdSlack) {
            continue;
        }
        animation.wasStarted = true;
        SetShown(animation.enableWithAnim, true);
        SetShown(animation.disableWithAnim, false);
        for (const auto& anim : animation.anims) {
            if (anim) {
                anim->Enable();
            }
        }
    }
}
