/*
 * Keeps a row of empty carrier objects, with a flag for each that tells whether it is under way.
 * Take moves a carrier to an object, adopts the object and sets the flag; TakePiece does so for a
 * loose collider and also removes it from the physics. Step then eases the flagged carriers toward
 * the mouth and clears a flag on arrival. Create has to run first, as without carriers nothing can
 * be taken.
 */
#include "game/level/shredder_holders.hpp"

#include "engine/core/time.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/presentation/sfx_manager.hpp"

void ShredderHolders::Create(Engine::SceneObject* parent, int count) {
    shredderParents.clear();
    isShreddingParent.assign(static_cast<size_t>(std::max(count, 0)), false);
    for (int i = 0; i < count; ++i) {
        auto& holder = Engine::SceneObject::Create("Shredder holder " + std::to_string(i), parent);
        holder.transform().SetLocalPose({}, Engine::Quat::Identity());
        holder.transform().SetLocalScale(Engine::Vec3::One());
        shredderParents.push_back(&holder.transform());
    }
}

Engine::Transform* ShredderHolders::Holder(int index) const {
    if (index < 0 || index >= Count()) {
        return nullptr;
    }
    return shredderParents[static_cast<size_t>(index)].Get();
}

bool ShredderHolders::Holds(const Engine::Transform& node) const {
    for (const auto& holder : shredderParents) {
        if (holder && node.object().IsChildOf(holder->object())) {
            return true;
        }
    }
    return false;
}

void ShredderHolders::Take(int index, Engine::Transform& node) {
    Engine::Transform* holder = Holder(index);
    if (!holder) {
        return;
    }
    // The holder goes to the node before adopting it, so zeroing the node's local position
    // afterwards does not make it jump.
    holder->SetPosition(node.Position());
    node.SetParent(holder, true);
    node.SetLocalPosition({});
    isShreddingParent[static_cast<size_t>(index)] = true;
}

bool ShredderHolders::TakePiece(int index, int limit, Engine::Collider& collider) {
    // The caller's index is both the next free slot and the running count, so it may advance only
    // when this returns true. Holds turns away a collider that reports again while it is already
    // carried.
    if (index >= limit || index >= Count() || Holds(collider.transform())) {
        return false;
    }
    if (auto* sfx = SfxManager::Instance(); sfx && !sfx->IsPlaying(SfxManager::ClipType::shredderHit1)) {
        sfx->PlaySound(SfxManager::ClipType::shredderHit1, 1, 1, 0, 0, false);
    }
    if (Engine::Body* body = collider.AttachedBody()) {
        body->SetKinematic(true);
        body->SetUseGravity(false);
    }
    Take(index, collider.transform());
    // The holder carries it from now on: its body leaves the physics with its collider.
    if (Engine::Body* body = collider.AttachedBody()) {
        body->SetEnabled(false);
    }
    collider.SetEnabled(false);
    return true;
}

std::vector<int> ShredderHolders::Step(const Engine::Transform& mouth, Engine::Vec3 endScale, Engine::Vec3 posSpeed,
                                       float scaleSpeed, float deltaTime, Arrival arrival) {
    std::vector<int> arrived;
    const Engine::Vec3 e = mouth.LocalPosition();
    for (int i = 0; i < Count(); ++i) {
        Engine::Transform* holder = Holder(i);
        if (!isShreddingParent[static_cast<size_t>(i)] || !holder) {
            continue;
        }
        Engine::Vec3 h = holder->LocalPosition();
        for (int a = 0; a < 3; ++a) {
            // Covers a share of the remaining way per axis: speed 2 at a 0.02 s frame closes 4 %
            // of the gap. The clamp keeps a long frame from overshooting the mouth.
            h[a] += (e[a] - h[a]) * Engine::Math::Clamp01(deltaTime * posSpeed[a]);
        }
        holder->SetLocalPosition(h);
        const Engine::Vec3 scale =
            Engine::Vec3::LerpUnclamped(holder->LocalScale(), endScale, Engine::Math::Clamp01(deltaTime * scaleSpeed));
        holder->SetLocalScale(scale);
        // Being near is not enough: the holder must be squashed too. Clearing the flag reports
        // each arrival once and leaves the holder, with its child, where it stopped.
        if (Engine::Vec3::Distance(h, e) < arrival.distance &&
            scale[arrival.scaleAxis] - endScale[arrival.scaleAxis] < arrival.scaleMargin) {
            isShreddingParent[static_cast<size_t>(i)] = false;
            arrived.push_back(i);
        }
    }
    return arrived;
}
