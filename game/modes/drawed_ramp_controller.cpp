/*
 * Shapes a ramp from a chain of nested pieces, one drawn angle per piece, and keeps the jump
 * trigger just beyond its far end. SetUp collects and hides the pieces once; InitRamp then turns
 * and shows them and moves the trigger.
 */
#include "game/modes/drawed_ramp_controller.hpp"

#include <algorithm>
#include <limits>

#include "engine/core/type.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/jump_triggers.hpp"

ENGINE_TYPE(DrawedRampController, Engine::Component, FIELDS(angleDiff, partsCount, jumpTriggerTrans));

namespace {
constexpr float kBeyondEnd = 5;  // Metres between the ramp's far end and the jump trigger's near face.
}

void DrawedRampController::OnStart() {
    SetUp();
}

void DrawedRampController::SetUp() {
    // InitRamp may come before OnStart; without this guard the later OnStart would hide a ramp
    // already built.
    if (inited) {
        return;
    }
    inited = true;
    if (!jumpTriggerTrans) {
        if (auto* trigger = Engine::SceneObject::FindFirst<JumpTrigger>()) {
            jumpTriggerTrans = trigger->object();
        }
    }
    rampParts.clear();
    Engine::SceneObject* part = &object();
    for (int i = 0; i < partsCount && part; ++i) {
        rampParts.emplace_back(part);
        part = part->transform().ChildCount() > 0 ? &part->transform().Child(0).object() : nullptr;
    }
    // The first piece is this object and the parent of the rest, so only its renderer is switched
    // off.
    for (size_t i = 1; i < rampParts.size(); ++i) {
        rampParts[i]->SetActive(false);
    }
    firstRampRend = GetComponent<Engine::Renderer>();
    if (firstRampRend) {
        firstRampRend->SetEnabled(false);
    }
    MoveJumpTrigger(transform().Position().z);
}

void DrawedRampController::SetPieceShown(size_t index, bool shown) {
    if (index == 0) {
        if (firstRampRend) {
            firstRampRend->SetEnabled(shown);
        }
    } else if (rampParts[index]) {
        rampParts[index]->SetActive(shown);
    }
}

void DrawedRampController::InitRamp(const std::vector<float>& angles) {
    SetUp();
    float farZ = transform().Position().z;
    for (size_t i = 0; i < angles.size(); ++i) {
        if (i >= rampParts.size()) {
            return;  // More parts drawn than the ramp has pieces: the trigger stays where it was.
        }
        if (!rampParts[i]) {
            continue;
        }
        const float angle = angles[i];
        // The lowest float marks a part without an angle: its piece is hidden and does not extend
        // the ramp.
        if (angle == std::numeric_limits<float>::lowest()) {
            SetPieceShown(i, false);
            continue;
        }
        auto& piece = rampParts[i]->transform();
        // Pieces are turned from parent to child, so each position read below already includes the
        // turns before it.
        piece.SetRotation(Engine::Quat::Euler(-(angle + angleDiff), 0, 0));
        SetPieceShown(i, true);
        farZ = std::max(farZ, piece.Position().z);
    }
    MoveJumpTrigger(farZ);
}

void DrawedRampController::MoveJumpTrigger(float farZ) {
    if (!jumpTriggerTrans) {
        return;
    }
    auto& trigger = jumpTriggerTrans->transform();
    const Engine::Vec3 at = trigger.Position();
    // With farZ 30 and a trigger 4 deep, its centre goes to 30 + 2 + 5 = 37.
    jtp = {at.x, at.y, farZ + trigger.LocalScale().z * 0.5f + kBeyondEnd};
    trigger.SetPosition(jtp);
}
