#pragma once
// A shredder of its own, with flags apart from the finish target's.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/level/shredder_holders.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Collider;
class Transform;
}  // namespace Engine

class RearWheelDrive;

/// A grinder in the road that swallows the vehicle and every object that falls in after it.
class ShredderTarget : public Engine::Component {
public:
    static inline bool IsDone = false;
    static inline bool IsShredding = false;

    std::vector<SfxManager::ClipType> clipsOnTrigger;
    Engine::Vec2 clipsPitchRandom{0.9f, 1.1f};
    Engine::Ref<Engine::Transform> shredderEndPosition;  ///< The mouth; must share the shredder's parent.
    bool isShreddingEnabled = false;
    int shredderObjectCount = 21;
    int currentShreddingCount = 1;
    Engine::Vec3 shredderEndScale{1, 1, 0.15f};
    Engine::Vec3 shredderPosSpeed{0.4f, 0.4f, 2};
    float shredderScaleSpeed = 0.4f;

    void ShreddIt(Engine::Collider& collider);
    void ShreddIt(RearWheelDrive& rwd);

protected:
    void OnCreate() override;
    void OnDestroy() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    ShredderHolders holders_;
};
