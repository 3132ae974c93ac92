/*
 * Plants the flag in one call: sound and particle burst first, then pose, parent, animation and
 * physics. Apart from the pose and parent, each step is skipped when its reference is missing.
 */
#include "game/presentation/flag_marker.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/particle_system.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(FlagMarker, Engine::Component, FIELDS(anim, particles, boxCollider, rigidbody));

void FlagMarker::Show(Engine::Vec3 position, Engine::Transform* parent) {
    if (SfxManager* sound = SfxManager::Instance()) {
        sound->PlaySound(SfxManager::ClipType::flag);
    }
    if (particles) {
        particles->Emit(kBurstParticles);
    }
    const CameraMove* camera = CameraMove::Instance();
    // Only the yaw is taken, so the flag stands upright however the camera is pitched. Without a
    // camera the flag keeps its own yaw.
    const float heading = camera ? camera->transform().EulerAngles().y : transform().EulerAngles().y;
    transform().SetPose(position, Engine::Quat::Euler(0, heading, 0));
    transform().SetParent(parent);
    if (anim) {
        anim->Play();
    }
    if (boxCollider) {
        boxCollider->SetTrigger(false);
    }
    if (rigidbody) {
        // A kinematic body is not moved by forces or gravity, so the flag does not fall off its
        // place.
        rigidbody->SetKinematic(true);
    }
}
