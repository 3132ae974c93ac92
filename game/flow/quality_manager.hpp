#pragma once
// The game's two graphics tiers, high (HQ) and low (LQ). The device picks a default from its system version and
// memory; the player may switch with a button, and the choice is kept. Components that depend on the tier listen
// to its change.

#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

/// Owns the tier: the engine's quality level, the shadow resolution, the tier's objects and the fog.
class QualityManager : public Engine::Component {
public:
    bool disableFogIfLQ = false;                                 ///< The fog goes with the low tier.
    std::vector<Engine::Ref<Engine::SceneObject>> hqOnObjects;   ///< Active only in HQ.
    std::vector<Engine::Ref<Engine::SceneObject>> hqOffObjects;  ///< Active only in LQ.
    int hqEnabledValue = -1;                                     ///< 1 HQ, 0 LQ, -1 until read.
    bool initialized = false;

    static inline bool HqEnabledStatic = true;                 ///< The last tier set.
    static inline Engine::Event<bool> QualityChangeEvent;      ///< (HQ on).
    static inline Engine::Event<int> QualityLevelChangeEvent;  ///< (tier, 0 or 1).

    /// The cached manager, else the scene's, set up on first find. May be null.
    static QualityManager* Instance();

    bool HqEnabled() const;
    void SetHqEnabled(bool enabled);
    int QualityLevelValue() const { return HqEnabled() ? 1 : 0; }
    /// 1 on a device with Android 9 or above and more than 3584 MB, else 0.
    static int DefaultQualityLevel();
    static bool IsAndroid9orAbove();
    static bool IsAndroidWithRamBelow4GB();
    static bool IsAndroidWithRamBelow6GB();
    /// From the system's description; -999 when it cannot be read.
    static int AndroidLevelAPI();

    /// The quality button.
    void SwitchHqEnabled();
    /// The level's fog in HQ, none in LQ.
    void UpdateFog();

protected:
    void OnCreate() override;

private:
    void Init();
    static int ParseApiLevel();

    static inline Engine::Ref<QualityManager> instance_;
    static inline int androidLevelAPI = -1;
    static inline int ramBelow4GB_ = -1;
    static inline int ramBelow6GB_ = -1;
};
