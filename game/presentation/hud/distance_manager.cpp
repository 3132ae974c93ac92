/*
 * Turns distances and fractions into counter texts, bar fills and marks placed between a start and
 * an end mark. OnStart works out from the references which displays are in use and then resets
 * both sides to zero. The two distance setters remember their last value and return early when it
 * repeats, while the progress setters place their marks on each call. Mark positions along the bar
 * come from BarX or BarPoint, which clamp to its ends. Once the manager is destroyed, the distance
 * and progress setters do nothing.
 */
#include "game/presentation/hud/distance_manager.hpp"

#include <algorithm>

#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/ui_pose.hpp"

ENGINE_TYPE(DistanceManager, Engine::Component,
            FIELDS(counterTxt, barImage, middleObjects, opponentCounterTxt, opponentBarImage, opponentMiddleObjects,
                   startTrans, endTrans, marker, markerList, playerIndicator, opponentIndicator,
                   opponentIndicatorsTab, progressImage));

using MultiProject::MultiProjectTypeEnum;

namespace {

// Games whose distance never goes down: a run ends at its farthest point.
constexpr MultiProject::VariantSet kFarthestDistanceVariants{MultiProjectTypeEnum::Hestrel,
                                                             MultiProjectTypeEnum::Gravold};
// Games whose counter never shows less than 0.
constexpr MultiProject::VariantSet kNonNegativeCounterVariants{
    MultiProjectTypeEnum::Nimbrel,  MultiProjectTypeEnum::Talvessa, MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,   MultiProjectTypeEnum::Durnalt,  MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Istrand,  MultiProjectTypeEnum::Olvenna,  MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Bralvin,  MultiProjectTypeEnum::Lorquin,  MultiProjectTypeEnum::Amberlo,
    MultiProjectTypeEnum::Seftavi,  MultiProjectTypeEnum::Gravold,  MultiProjectTypeEnum::Marrowin,
    MultiProjectTypeEnum::Fennoch,  MultiProjectTypeEnum::Quarlin};

// Marks on a canvas are placed by their anchored position, others by their transform.
Engine::Vec3 LocalOf(const Engine::Transform& mark) {
    return UiPose::LocalPosition(mark.object());
}

void Place(Engine::Transform& mark, Engine::Vec3 local) {
    UiPose::SetLocalPosition(mark.object(), local);
}

// Only x changes, so each object keeps its own height and depth beside the bar.
void MoveAlongBar(const std::vector<Engine::Ref<Engine::Transform>>& objects, float x) {
    for (const auto& object : objects) {
        if (object) {
            const Engine::Vec3 local = LocalOf(*object);
            Place(*object, {x, local.y, local.z});
        }
    }
}

void ShowObject(Engine::Transform& transform, bool shown) {
    transform.object().SetActive(shown);
}

}  // namespace

void DistanceManager::OnCreate() {
    // The manager created last becomes the instance.
    instance_ = this;
}

void DistanceManager::OnDestroy() {
    isWasDestroyed = true;
    // The instance is cleared only if it is still this manager. One destroyed after its successor
    // has registered must not wipe out the successor.
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
}

void DistanceManager::OnStart() {
    transform().SetLocalPosition({});
    // These four flags stand in for null checks: SetDistance and SetOpponentDistance dereference
    // the bar images on the strength of them alone. A bar image assigned after this point is not
    // used.
    useBar = static_cast<bool>(barImage);
    useMiddleObjects = startTrans && endTrans && !middleObjects.empty();
    opponentUseBar = static_cast<bool>(opponentBarImage);
    opponentUseMiddleObjects = startTrans && endTrans && !opponentMiddleObjects.empty();
    // The stored distances begin at -1, so 0 counts as a change and is not dropped by the early
    // return. The maximum of 1 gives a fraction of 0, which empties the bars and puts the moving
    // objects at the start mark.
    SetDistance(0, 1);
    SetOpponentDistance(0, 1);
}

// With marks at x -200 and 200, a fraction of 0.25 gives -100, and 1.5 is clamped to 1 and gives
// 200. A missing mark counts as x 0.
float DistanceManager::BarX(float fraction) const {
    const float startX = startTrans ? LocalOf(*startTrans).x : 0;
    const float endX = endTrans ? LocalOf(*endTrans).x : 0;
    return startX + (endX - startX) * Engine::Math::Clamp01(fraction);
}

// Unlike BarX this interpolates all three axes, so an indicator can follow a slanted bar, but its
// own y and z are replaced.
Engine::Vec3 DistanceManager::BarPoint(float fraction) const {
    const Engine::Vec3 start = startTrans ? LocalOf(*startTrans) : Engine::Vec3{};
    const Engine::Vec3 end = endTrans ? LocalOf(*endTrans) : Engine::Vec3{};
    return start + (end - start) * Engine::Math::Clamp01(fraction);
}

void DistanceManager::SetDistance(int distance, int maxDistance) {
    if (isWasDestroyed || distance == currentDistance) {
        return;
    }
    // For the farthest-point games a distance of 100 after 120 leaves 120 stored and on the
    // counter. The other games take the new value even when it is lower.
    currentDistance = kFarthestDistanceVariants.HasCurrent() ? std::max(distance, currentDistance) : distance;
    if (counterTxt) {
        if (kNonNegativeCounterVariants.HasCurrent()) {
            currentDistance = std::max(currentDistance, 0);
        }
        Utils::Localizations::SetTextParameter::SetValueTxt(counterTxt.Get(), currentDistance);
    }
    float fraction = 0;
    if (maxDistance > 0) {
        // Both sides are cast because integer division would give 0 for anything short of the
        // maximum: 250 of 1000 must give 0.25.
        fraction = static_cast<float>(distance) / static_cast<float>(maxDistance);
    } else if (const auto* levels = LevelSelectController::Instance()) {
        // The vehicles give only the distance: the bar measures it against the level's finish distance.
        fraction = levels->GetLevelCompletedFactor(static_cast<float>(distance));
    } else {
        // With neither a maximum nor a level there is nothing to measure against, so the bar and
        // its objects stay where they were. The counter has already been written by now.
        return;
    }
    if (useBar) {
        barImage->SetFillAmount(Engine::Math::Clamp01(fraction));
    }
    if (useMiddleObjects) {
        MoveAlongBar(middleObjects, BarX(fraction));
    }
}

void DistanceManager::SetOpponentDistance(int distance, int maxDistance) {
    if (isWasDestroyed || distance == opponentCurrentDistance) {
        return;
    }
    // The opponent's distance is stored and shown as given; neither the farthest-point rule nor
    // the zero floor applies to it.
    opponentCurrentDistance = distance;
    if (opponentCounterTxt) {
        Utils::Localizations::SetTextParameter::SetValueTxt(opponentCounterTxt.Get(), opponentCurrentDistance);
    }
    // There is no fallback to the level's finish distance here: without a maximum only the counter
    // changes.
    if (maxDistance <= 0) {
        return;
    }
    const float fraction = static_cast<float>(distance) / static_cast<float>(maxDistance);
    if (opponentUseBar) {
        opponentBarImage->SetFillAmount(fraction);
    }
    if (opponentUseMiddleObjects) {
        MoveAlongBar(opponentMiddleObjects, BarX(fraction));
    }
}

// Marks are kept in markerList and reused between calls, so the list grows only when more markers
// are asked for than before.
void DistanceManager::SetMarkers(const std::vector<float>& markers, float maxDistance) {
    if (!marker) {
        return;
    }
    for (size_t i = 0; i < markers.size(); ++i) {
        if (i >= markerList.size()) {
            // When the list starts out empty, the template itself serves as the first mark, so it
            // is not left over as an extra one. Later marks are copies under the template's
            // parent.
            markerList.emplace_back(i == 0 ? marker.Get()
                                           : &Engine::SceneObject::Copy(marker->object(), marker->Parent()
                                                                                              ? &marker->Parent()->object()
                                                                                              : nullptr)
                                                  .transform());
        }
        Engine::Transform& mark = *markerList[i];
        // A marker at 300 of 1200 lands a quarter of the way along the bar. A maximum of 0 would
        // divide by zero, so those marks go to the end instead.
        const float fraction = maxDistance != 0 ? markers[i] / maxDistance : 1.0f;
        // Height and depth come from the template, which keeps the marks in one row.
        const Engine::Vec3 local = LocalOf(*marker);
        Place(mark, {BarX(fraction), local.y, local.z});
        ShowObject(mark, true);
    }
    // Surplus marks are hidden and kept in the list: after three markers, a call with two hides
    // the third, and a later call with three shows it again.
    for (size_t i = markers.size(); i < markerList.size(); ++i) {
        if (markerList[i]) {
            ShowObject(*markerList[i], false);
        }
    }
}

void DistanceManager::SetOpponents(int count) {
    // A count of 0 or less leaves the present indicators as they are; it does not hide them.
    if (count <= 0 || !opponentIndicator) {
        return;
    }
    Engine::SceneObject* parent = opponentIndicator->Parent() ? &opponentIndicator->Parent()->object() : nullptr;
    opponentIndicatorsTab.clear();
    for (int i = 0; i < count; ++i) {
        // The template is the first indicator, so a count of 3 makes two copies.
        Engine::Transform& indicator =
            i == 0 ? *opponentIndicator : Engine::SceneObject::Copy(opponentIndicator->object(), parent).transform();
        Place(indicator, LocalOf(*opponentIndicator));
        ShowObject(indicator, true);
        opponentIndicatorsTab.emplace_back(&indicator);
    }
}

void DistanceManager::SetPlayerDistance(float progress) {
    if (isWasDestroyed || !playerIndicator) {
        return;
    }
    Place(*playerIndicator, BarPoint(progress));
    if (progressImage) {
        progressImage->SetFillAmount(progress);
    }
}

void DistanceManager::SetOpponentsDistance(const std::vector<float>& progress) {
    if (isWasDestroyed || progress.empty() || opponentIndicatorsTab.empty()) {
        return;
    }
    // The shorter list sets the limit: five progress values with three indicators move three, and
    // two values leave the third indicator in place.
    const size_t count = std::min(progress.size(), opponentIndicatorsTab.size());
    for (size_t i = 0; i < count; ++i) {
        if (opponentIndicatorsTab[i]) {
            Place(*opponentIndicatorsTab[i], BarPoint(progress[i]));
        }
    }
}
