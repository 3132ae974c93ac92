/*
 * Runs a grinder that lies idle until the vehicle touches it. That touch arms it, puts the vehicle
 * into holder 0 and starts the loop sound; from then on colliders that enter or stay in the zone
 * take the following holders. OnFrame moves the holders and ends the sound as they arrive. IsDone
 * and IsShredding are static, so they are shared by all shredders and cleared on creation and
 * destruction.
 */
#include "game/level/shredder_target.hpp"

#include <algorithm>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(ShredderTarget, Engine::Component,
            FIELDS(clipsOnTrigger, clipsPitchRandom, shredderEndPosition, shredderObjectCount, shredderEndScale,
                   shredderPosSpeed, shredderScaleSpeed));

namespace {
// With the default end scale of 0.15, a holder counts as squashed below 0.20 on z. From scale 1 at
// the default speed of 0.4 that takes about 7 seconds, ln(0.85 / 0.05) / 0.4, however near the
// mouth it is.
constexpr ShredderHolders::Arrival kArrival{0.5f, 2, 0.05f};
}

void ShredderTarget::OnCreate() {
    // Slot 0 is the vehicle's and the piece count starts at 1, so the default 21 holders take at
    // most 20 pieces.
    holders_.Create(object().Parent(), shredderObjectCount);
    IsDone = false;
    IsShredding = false;
    isShreddingEnabled = false;
}

void ShredderTarget::OnDestroy() {
    IsDone = false;
    IsShredding = false;
}

void ShredderTarget::OnTriggerEnter(Engine::Collider& other) {
    if (isShreddingEnabled) {
        ShreddIt(other);
    } else if (auto* vehicle = other.FindInParents<RearWheelDrive>()) {
        ShreddIt(*vehicle);
    }
}

// Catches objects that already lay in the zone when the vehicle armed it, and so raise no new
// enter event.
void ShredderTarget::OnTriggerStay(Engine::Collider& other) {
    if (isShreddingEnabled) {
        ShreddIt(other);
    }
}

void ShredderTarget::ShreddIt(RearWheelDrive& rwd) {
    IsDone = true;
    IsShredding = true;
    isShreddingEnabled = true;
    if (auto* sfx = SfxManager::Instance()) {
        if (!clipsOnTrigger.empty()) {
            const auto clip =
                clipsOnTrigger[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clipsOnTrigger.size())))];
            sfx->PlaySound(clip, 1, Engine::Random::Range(clipsPitchRandom.x, clipsPitchRandom.y), 0, 0, false);
        }
        sfx->PlaySoundLoop(SfxManager::ClipType::shredderLoop);
    }
    holders_.Take(0, rwd.transform());
    if (shredderEndPosition) {
        rwd.PrepareForShredd(shredderEndPosition->Position(), shredderEndPosition->Rotation());
    }
}

void ShredderTarget::ShreddIt(Engine::Collider& collider) {
    if (isShreddingEnabled && holders_.TakePiece(currentShreddingCount, shredderObjectCount, collider)) {
        ++currentShreddingCount;
    }
}

void ShredderTarget::OnFrame() {
    if (!isShreddingEnabled || !shredderEndPosition) {
        return;
    }
    const auto arrived = holders_.Step(*shredderEndPosition, shredderEndScale, shredderPosSpeed, shredderScaleSpeed,
                                       Engine::Time::Delta(), kArrival);
    for (const int index : arrived) {
        // Pieces that arrive ahead of the vehicle leave the loop running. Step returns indices in
        // ascending order, so holder 0 clears IsShredding before pieces of the same frame are
        // looked at.
        const bool stopsLoop = index == 0 || !IsShredding;
        if (index == 0) {
            IsShredding = false;
        }
        if (stopsLoop) {
            if (auto* sfx = SfxManager::Instance()) {
                sfx->StopSound(SfxManager::ClipType::shredderLoop);
            }
        }
    }
}
