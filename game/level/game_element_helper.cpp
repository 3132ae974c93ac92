/*
 * Gives a level object a key number and lets the integer stored under it decide, at creation,
 * whether the object is shown. ObjectCollide writes the mark and OnCreate reads it in a later
 * load, so KeyNumber has to give the same result both times. Apart from that, an object with
 * addForceOnJump subscribes to the gameplay start in OnStart and is thrown when it comes.
 */
#include "game/level/game_element_helper.hpp"

#include <vector>

#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/scene/scene.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/kinematic_rigid.hpp"

ENGINE_TYPE(GameElementHelper, Engine::Component,
            FIELDS(activeTillFirstColl, useOnKinemateRigid, useNamesHashCode, useGUIDAsKey, useAllParentsName, key,
                   addForceOnJump, velocity),
            METHODS(ObjectCollide, HandleOnGameplayStart));

std::string DestroyedObjects::PathText(const Engine::SceneObject& object) {
    std::string text;
    for (const Engine::SceneObject* up = object.Parent(); up != nullptr; up = up->Parent()) {
        text = up->Name() + "/" + text;
    }
    // The ancestors' text already ends in a slash, hence the double one; a root object gives
    // "/Brick". The text is hashed into stored keys, so another format would lose the marks
    // already saved.
    return text + "/" + object.Name();
}

int32_t DestroyedObjects::TextHash(std::string_view text) {
    uint32_t hash = 2166136261u;  // FNV-1a: fixed, unlike the library's hash of a string.
    for (const char c : text) {
        // The cast makes bytes above 127 hash alike whether char is signed or not.
        hash ^= static_cast<uint8_t>(c);
        hash *= 16777619u;
    }
    return static_cast<int32_t>(hash);
}

namespace {

/// How many siblings before `object` share its name: objects that differ only by their place among namesakes.
int NamesakesBefore(const Engine::SceneObject& object) {
    int before = 0;
    const auto count = [&](const Engine::SceneObject& sibling) {
        // Among children Crate, Lamp, Crate the last one counts 1 and the other two count 0.
        if (&sibling != &object && sibling.Name() == object.Name() && sibling.SiblingIndex() < object.SiblingIndex()) {
            ++before;
        }
    };
    if (const Engine::SceneObject* parent = object.Parent()) {
        for (size_t i = 0; i < parent->ChildCount(); ++i) {
            count(parent->Child(i));
        }
    } else {
        // A root object has no parent to list its siblings, so the scene's roots take that part.
        for (const Engine::SceneObject* root : object.scene().Roots()) {
            count(*root);
        }
    }
    return before;
}

}  // namespace

int32_t DestroyedObjects::StableObjectId(const Engine::SceneObject& object) {
    // Names on the way up and the place among namesakes: the same in every load of an unchanged scene, whatever
    // else was made before it.
    std::string text;
    // The second Crate under Level gives "Level#0/Crate#1/". A new sibling with another name
    // changes nothing, but a namesake placed earlier shifts the number and with it the key.
    for (const Engine::SceneObject* at = &object; at != nullptr; at = at->Parent()) {
        text = at->Name() + "#" + std::to_string(NamesakesBefore(*at)) + "/" + text;
    }
    return TextHash(text);
}

std::string DestroyedObjects::Key(int32_t keyNumber) {
    return std::string(kKeyPrefix) + std::to_string(keyNumber);
}

bool DestroyedObjects::IsDestroyed(int32_t keyNumber) {
    return Engine::Store::GetInt(Key(keyNumber), 0) != 0;
}

void DestroyedObjects::Store(int32_t keyNumber, int value) {
    Engine::Store::SetInt(Key(keyNumber), value);
}

// The first flag that is on wins, in the order below. With the name hash, all objects of one name
// share a mark, so hitting one removes them all from later loads.
int32_t GameElementHelper::KeyNumber() const {
    if (useNamesHashCode) {
        return DestroyedObjects::TextHash(object().Name());
    }
    if (useGUIDAsKey) {
        // A run-time instance id differs from load to load, so the object would come back or vanish at random.
        return DestroyedObjects::StableObjectId(object());
    }
    if (useAllParentsName) {
        return DestroyedObjects::TextHash(GetParentsNameString());
    }
    return key;
}

std::string GameElementHelper::GetParentsNameString() const {
    return DestroyedObjects::PathText(object());
}

void GameElementHelper::OnCreate() {
    const bool shown = !DestroyedObjects::IsDestroyed(KeyNumber());
    object().SetActive(shown);
    // A hidden object needs no listener, since its mark is already stored.
    if (!shown || !useOnKinemateRigid) {
        return;
    }
    if (auto* prop = GetComponent<KinematicRigid>()) {
        prop->EnterEvent.Handlers().Add(*this, &GameElementHelper::ObjectCollide);
    }
}

void GameElementHelper::ObjectCollide() {
    // Only the store changes here; the object stays as it is until it is created again.
    if (activeTillFirstColl) {
        DestroyedObjects::Store(KeyNumber(), kDestroyedValue);
    }
}

void GameElementHelper::OnStart() {
    if (!addForceOnJump) {
        return;
    }
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &GameElementHelper::HandleOnGameplayStart);
        // Remembers that the handler was really added, so OnDestroy removes nothing that was never
        // there.
        subscribed_ = true;
    }
}

void GameElementHelper::OnDestroy() {
    if (subscribed_) {
        // Looked up again because the manager may be gone before this object.
        if (auto* manager = GameManager::Instance()) {
            manager->OnGameplayStart.Remove(*this, &GameElementHelper::HandleOnGameplayStart);
        }
    }
}

void GameElementHelper::HandleOnGameplayStart() {
    if (auto* body = GetComponent<Engine::Body>()) {
        body->SetKinematic(false);
        body->AddForce(velocity, Engine::ForceKind::VelocityChange);
    }
}
