/*
 * Fades two side barriers in and out by how close the vehicle is to each one sideways. Selecting a
 * vehicle stores it and shows the barriers if it carries a RigidMoveOnInput component, hiding them
 * otherwise; each frame then turns the vehicle's x into an alpha for both sides. Braking or the
 * end-of-game event hides them again, and they stay hidden until Show runs once more.
 */
#include "game/vehicles/steering/rigid_move_barrier.hpp"

#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/steering/rigid_move_on_input.hpp"

ENGINE_TYPE(RigidMoveBarrier, Engine::Component, FIELDS(barrierColor, alphaCurve, leftBarrier, rightBarrier));

// The renderers are gathered once, so one added under a barrier later is not tinted by
// SetSpritesAlpha.
void RigidMoveBarrier::OnCreate() {
    if (auto* left = leftBarrier.Get()) {
        left->FindAllInChildren(leftSprites, true);
        left->FindAllInChildren(leftLines, true);
    }
    if (auto* right = rightBarrier.Get()) {
        right->FindAllInChildren(rightSprites, true);
        right->FindAllInChildren(rightLines, true);
    }
}

void RigidMoveBarrier::OnStart() {
    // Must come before the selection below: SelectedCar may show the barriers, and hiding
    // afterwards would undo that.
    Hide();
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add(*this, &RigidMoveBarrier::EndGame);
    NewCarCounterManager::SelectedCarEvent.Add(*this, &RigidMoveBarrier::SelectedCar);
    // A vehicle loaded before this point has already had its selection event, so it is picked up
    // by hand.
    if (auto* roster = NewCarCounterManager::Instance(); roster && roster->IsCarLoaded()) {
        SelectedCar(roster->SelectedCarSettings());
    }
}

void RigidMoveBarrier::OnDestroy() {
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Remove(*this, &RigidMoveBarrier::EndGame);
    NewCarCounterManager::SelectedCarEvent.Remove(*this, &RigidMoveBarrier::SelectedCar);
}

void RigidMoveBarrier::SelectedCar(const NewCarCounterManager::CarSettings& /*carSettings*/) {
    auto* roster = NewCarCounterManager::Instance();
    auto* car = roster ? roster->CarScript() : nullptr;
    rwd = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    auto* steering = car ? car->GetComponent<RigidMoveOnInput>() : nullptr;
    moveInput = steering ? Engine::Ref<RigidMoveOnInput>(*steering) : Engine::Ref<RigidMoveOnInput>();
    if (steering) {
        Show();
    } else {
        Hide();
    }
}

void RigidMoveBarrier::Show() {
    SetShown(true);
}

void RigidMoveBarrier::Hide() {
    SetShown(false);
}

// Also switches the component itself, so OnFrame runs just while the barriers show. Both sides
// restart from the alpha at factor 0, so no old glow is left when they reappear.
void RigidMoveBarrier::SetShown(bool shown) {
    SetEnabled(shown);
    isShowed = shown;
    SetSpritesAlpha(0, Side::Left);
    SetSpritesAlpha(0, Side::Right);
    for (auto* barrier : {leftBarrier.Get(), rightBarrier.Get()}) {
        if (barrier) {
            barrier->SetActive(shown);
        }
    }
}

void RigidMoveBarrier::UpdateBarrierPositions(float range) {
    const auto place = [](Engine::SceneObject* barrier, float x) {
        if (barrier) {
            auto& node = barrier->transform();
            const auto at = node.Position();
            node.SetPosition({x, at.y, at.z});
        }
    };
    place(leftBarrier.Get(), -range);
    place(rightBarrier.Get(), range);
}

void RigidMoveBarrier::OnFrame() {
    auto* car = rwd.Get();
    if (!car) {
        return;
    }
    if (car->braking) {
        Hide();
        return;
    }
    const float x = car->transform().Position().x;
    const auto factor = [x](Engine::SceneObject* barrier) {
        const float edge = barrier ? barrier->transform().Position().x : 0;
        // With barriers at -9 and 9 and the vehicle at x = 4.5, the right factor is 0.5 and the
        // left one -0.5. A missing barrier, or one at x = 0, gives 0 instead of a division by
        // zero.
        return edge != 0 ? x / edge : 0.0f;
    };
    SetSpritesAlpha(factor(leftBarrier.Get()), Side::Left);
    SetSpritesAlpha(factor(rightBarrier.Get()), Side::Right);
}

void RigidMoveBarrier::SetSpritesAlpha(float factor, Side side) {
    auto color = barrierColor;
    color.a = alphaCurve.Evaluate(factor);
    for (auto* sprite : side == Side::Left ? leftSprites : rightSprites) {
        sprite->color = color;
    }
    for (auto* line : side == Side::Left ? leftLines : rightLines) {
        line->startColor = color;
        line->endColor = color;
    }
}
