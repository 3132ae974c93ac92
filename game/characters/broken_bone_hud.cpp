/*
 * Marks broken bones on a set of pictures and shows the share of broken bones and the bonus for
 * hits. `BoneInjured` receives an injury and starts `BlinkigCoro`, which adds the bone to
 * `damagedBones` and flashes its picture. `Refreshe` rebuilds colours and texts from that list, so
 * a panel that was switched off catches up when it is enabled. In some games the shared
 * `RagdollSkeleton::isSkeleton` decides whether the panel shows at all.
 */
#include "game/characters/broken_bone_hud.hpp"

#include <algorithm>
#include <string>

#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/ragdoll_skeleton.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"

ENGINE_TYPE(BrokenBoneHud::BoneHud, Engine::NoBase, FIELDS(image, boneType));
ENGINE_TYPE(BrokenBoneHud, Engine::Component, FIELDS(bones, damageValueText, bonusValueText, brokenBoneColor),
            METHODS(Refreshe));

namespace {

using enum MultiProject::MultiProjectTypeEnum;
using MultiProject::IsCurrent;

/// The panel follows whether a skeleton may be shown.
constexpr MultiProject::VariantSet kShownWithSkeleton{Olvenna, Hestrel, Gravold};

constexpr float kFlashClock = 1;

// Flashes quicken as `t` runs down: 0.15 s at 3 or more, about 0.083 s at the starting value of 1,
// and 0.05 s at 0.
float FlashInterval(float t) {
    const float share = 1 - t / 3;
    return share < 0 ? 0.15f : 0.15f - 0.1f * std::min(1.0f, share);
}

}  // namespace

void BrokenBoneHud::OnCreate() {
    RagdollSkeleton::BoneInjuredEvent.Add(*this, &BrokenBoneHud::BoneInjured);
    QSPluginsBinding::InitializationEvent.Add(*this, &BrokenBoneHud::BindingInitialized);
}

void BrokenBoneHud::OnDestroy() {
    RagdollSkeleton::BoneInjuredEvent.Remove(*this, &BrokenBoneHud::BoneInjured);
    QSPluginsBinding::InitializationEvent.Remove(*this, &BrokenBoneHud::BindingInitialized);
    damagedBones = {};
}

void BrokenBoneHud::OnEnable() {
    FollowReviewState();
    Refreshe();
}

void BrokenBoneHud::OnStart() {
    Refreshe();
    if (kShownWithSkeleton.HasCurrent()) {
        object().SetActive(RagdollSkeleton::isSkeleton);
    }
}

// `FollowReviewState` does nothing while the binding has no instance, so it runs again at the
// first initialization.
void BrokenBoneHud::BindingInitialized() {
    QSPluginsBinding::InitializationEvent.Remove(*this, &BrokenBoneHud::BindingInitialized);
    FollowReviewState();
}

void BrokenBoneHud::FollowReviewState() {
    if (IsCurrent(Talvessa) && QSPluginsBinding::Instance()) {
        RagdollSkeleton::isSkeleton = !QSPluginsBinding::isInReview;
        object().SetActive(RagdollSkeleton::isSkeleton);
    }
}

void BrokenBoneHud::ShowDamage() {
    if (!damageValueText) {
        return;
    }
    // A panel without pictures has nothing to count: it reads 0.
    const int percent =
        bones.empty()
            ? 0
            : static_cast<int>(static_cast<float>(damagedBones.size()) / static_cast<float>(bones.size()) * 100.0f);
    // The share is cut, not rounded: 1 broken bone of 8 is 12.5 and reads "12%".
    damageValueText->SetText(std::to_string(percent) + "%");
    damageValueText->SetColor(percent != 0 ? brokenBoneColor : Engine::Color::White());
}

void BrokenBoneHud::Refreshe() {
    for (auto& bone : bones) {
        if (bone.image) {
            bone.image->SetColor(Engine::Color::White());
        }
    }
    for (const BoneTypes broken : damagedBones) {
        for (auto& bone : bones) {
            if (bone.image && bone.boneType == broken) {
                bone.image->SetColor(brokenBoneColor);
            }
        }
    }
    ShowDamage();
    if (!bonusValueText) {
        return;
    }
    const auto* points = PointsManager::Instance();
    const auto* upgrades = CarParameterManager::Instance();
    const int hits = points ? points->currentPoints[static_cast<size_t>(PointsManager::PointsType::hit)] : 0;
    const float multiplier = upgrades ? upgrades->GetCurrentCoinMultiplier() : 1;
    brokenBoneBonusValue = Engine::Math::RoundToInt(static_cast<float>(hits) * multiplier);
    bonusValueText->SetText("+" + std::to_string(brokenBoneBonusValue));
    // The text's parent is hidden at 0, which is also the result when there is no points manager.
    if (auto* line = bonusValueText->object().Parent()) {
        line->SetActive(brokenBoneBonusValue != 0);
    }
}

void BrokenBoneHud::ShowIfSkeleton() {
    if (kShownWithSkeleton.HasCurrent()) {
        object().SetActive(RagdollSkeleton::isSkeleton);
    }
}

// The panel is shown first, because the blink starts only on an active object. The bone is
// recorded inside `BlinkigCoro`, so a bone without a picture, or one hit while the panel stays
// hidden, is not added to the count.
void BrokenBoneHud::BoneInjured(BoneTypes bone) {
    ShowIfSkeleton();
    const auto picture =
        std::find_if(bones.begin(), bones.end(), [bone](const BoneHud& b) { return b.boneType == bone; });
    if (picture == bones.end()) {
        return;
    }
    if (object().ActiveInHierarchy()) {
        StartRoutine(BlinkigCoro(picture->image, bone), "BlinkigCoro");
    }
}

Engine::Routine BrokenBoneHud::BlinkigCoro(Engine::Ref<Engine::Image> image, BoneTypes bone) {
    if (!image || std::find(damagedBones.begin(), damagedBones.end(), bone) != damagedBones.end()) {
        co_return;
    }
    // Recorded before the first wait, so a second injury of the same bone leaves through the check
    // above instead of blinking twice, and a `Refreshe` in the meantime already paints it.
    damagedBones.push_back(bone);
    ShowDamage();
    float t = kFlashClock;
    while (image) {
        const float interval = FlashInterval(t);
        image->SetColor(brokenBoneColor);
        if (GameManager::win) {
            break;
        }
        co_await Engine::RealSeconds{1.3 * interval};
        if (GameManager::win || !image) {
            break;
        }
        image->SetColor(Engine::Color::White());
        co_await Engine::RealSeconds{interval};
        // `t` is a countdown rather than a clock: the first round takes 2.2 times 0.083 from 1 and
        // leaves about 0.82, and the seventh brings it below 0.
        t -= 2.2f * interval;
        if (GameManager::win || t <= 0) {
            break;
        }
    }
    // The loop can end just after setting white, so the lasting colour is set here once more.
    if (image) {
        image->SetColor(brokenBoneColor);
    }
}
