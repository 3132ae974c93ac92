/*
 * Launches a physics body from a given pose, looking up the body and transform on demand when a
 * shot comes before OnCreate has cached them.
 */
#include "game/modes/bullet.hpp"

#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"

ENGINE_TYPE(Bullet, Engine::Component, FIELDS());

void Bullet::OnCreate() {
    rigid = GetComponent<Engine::Body>();
    trans = transform();
}

void Bullet::Shoot(Engine::Quat rotation, Engine::Vec3 position, float power) {
    object().SetActive(true);
    if (!rigid) {
        rigid = GetComponent<Engine::Body>();
        trans = transform();
    }
    auto* body = rigid.Get();
    if (!body) {
        return;
    }
    body->SetKinematic(false);
    body->SetPosition(position);
    // The rotation is local to the parent, so the transform takes it first and gives back the
    // world rotation for the body.
    trans->SetLocalRotation(rotation);
    body->SetRotation(trans->Rotation());
    body->SetVelocity(-(trans->Forward()) * power);
}
