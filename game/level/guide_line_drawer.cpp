/*
 * Lays a row of points between two marks and tints the line's material by the vehicle's distance
 * from x = 0. The points are calculated once the content is built, and only for a line that has
 * none. The component starts disabled; the car selection event supplies the vehicle and the
 * material and then enables the tinting in OnFrame.
 */
#include "game/level/guide_line_drawer.hpp"

#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/render/material.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(LineRendererDrawer, Engine::Component,
            FIELDS(line, startTransPos, endTransPos, addThisObjectPos, fixPosOffset, linePoints, lineHeightCurve,
                   simplifyTolerance, useMaterialColor, useTintColor, correctTolerance, correctColor, wrongColor),
            METHODS(Calculate, Simplify));

Engine::LineRenderer* LineRendererDrawer::Line() {
    // The component found is kept for later calls. The result can still be null, so callers test
    // it.
    if (!line) {
        line = GetComponent<Engine::LineRenderer>();
    }
    return line.Get();
}

void LineRendererDrawer::OnCreate() {
    SetEnabled(false);
    NewCarCounterManager::SelectedCarEvent.Add(*this, &LineRendererDrawer::SelectedCar);
}

void LineRendererDrawer::OnDestroy() {
    // The event is static and outlives this component, so the handler must be taken off here.
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &LineRendererDrawer::SelectedCar);
}

void LineRendererDrawer::OnContentBuilt() {
    if (auto* drawn = Line(); drawn && drawn->positions.empty()) {
        Calculate();
    }
}

void LineRendererDrawer::Calculate() {
    if (!startTransPos || !endTransPos) {
        Engine::Console::Error("[ZUNTA] Please add 'startTransPos' and/or 'endTransPos'!");
        return;
    }
    auto* drawn = Line();
    // A single point would make the division by linePoints - 1 below a division by zero.
    if (!drawn || linePoints < 2) {
        return;
    }
    const auto start = startTransPos->Position();
    const auto end = endTransPos->Position();
    std::vector<Engine::Vec3> points;
    points.reserve(static_cast<size_t>(linePoints));
    for (int i = 0; i < linePoints; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(linePoints - 1);
        // Only z runs towards the end mark; x stays at the start mark and the height comes from
        // the curve. With the defaults, the 50th point lies at the end mark's z, 150 m below the
        // start height before the small offset.
        Engine::Vec3 p{start.x, start.y + lineHeightCurve.Evaluate(t), start.z + (end.z - start.z) * std::clamp(t, 0.0f, 1.0f)};
        p += i % 2 == 1 ? fixPosOffset : -fixPosOffset;
        if (addThisObjectPos) {
            p += transform().Position();
        }
        points.push_back(p);
    }
    drawn->useWorldSpace = true;
    drawn->SetPositions(std::move(points));
}

void LineRendererDrawer::Simplify() {
    if (auto* drawn = Line()) {
        drawn->Simplify(simplifyTolerance);
    }
}

void LineRendererDrawer::SelectedCar(const NewCarCounterManager::CarSettings& /*car*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    // With no car the reference is cleared, and OnFrame then leaves the colour alone.
    vehicle = car ? &car->transform() : nullptr;
    auto* drawn = Line();
    if (!useMaterialColor || !drawn) {
        return;
    }
    material = &drawn->GetMaterial();
    materialTintID = useTintColor ? TintColor : "_Color";
    SetEnabled(true);
}

void LineRendererDrawer::OnFrame() {
    auto* car = vehicle.Get();
    auto* own = material.Get();
    if (!car || !own) {
        return;
    }
    toleranceFactor = std::abs(car->Position().x / correctTolerance);
    // LerpUnclamped would run past wrongColor, so the share is capped here. At a tolerance of 5, x
    // = -2.5 gives 0.5, halfway between the colours, and x = 8 gives 1.6, capped to 1.
    const float share = std::min(toleranceFactor, 1.0f);
    own->SetColor(materialTintID, Engine::Color::LerpUnclamped(correctColor, wrongColor, share));
}
