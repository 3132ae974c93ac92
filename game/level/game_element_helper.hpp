#pragma once
// Level objects that, once destroyed, stay gone in every later run: the stored key family and the object paths
// it is made from, shared by the one-shot objects and the shutter pieces.

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// The stored destruction of level objects: "GameElementHelper_Collide_" and a key number; 0 or missing is standing.
struct DestroyedObjects {
    static constexpr std::string_view kKeyPrefix = "GameElementHelper_Collide_";

    /// Every ancestor's name and "/" from the root down, then "/" and the object's own name: Level/Wall//Brick.
    static std::string PathText(const Engine::SceneObject& object);
    /// A 32-bit hash of a text that is the same in every run and on every machine.
    static int32_t TextHash(std::string_view text);
    /// A number for the object that stays the same across loads of its scene: the names up to the root, each with
    /// its place among siblings of the same name.
    static int32_t StableObjectId(const Engine::SceneObject& object);
    static std::string Key(int32_t keyNumber);
    static bool IsDestroyed(int32_t keyNumber);
    static void Store(int32_t keyNumber, int value);
};

/// A one-shot level object: once the player has hit it, it is gone in every later run. It can also be thrown with
/// a velocity as the run starts.
class GameElementHelper : public Engine::Component {
public:
    bool activeTillFirstColl = true;  ///< A hit marks the object gone for good.
    bool useOnKinemateRigid = false;  ///< Listen to the breakable prop on the same object.
    bool useNamesHashCode = false;    ///< Key: the hash of the object's name.
    bool useGUIDAsKey = false;        ///< Key: the object's stable id in its scene.
    bool useAllParentsName = false;   ///< Key: the hash of its path text.
    int key = 0;                      ///< Key when none of the three above is on.
    bool addForceOnJump = false;
    Engine::Vec3 velocity;  ///< m/s, an instant change at the run start.

    static constexpr int kDestroyedValue = 5;

    int32_t KeyNumber() const;
    void ObjectCollide();
    std::string GetParentsNameString() const;
    void HandleOnGameplayStart();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    bool subscribed_ = false;
};
