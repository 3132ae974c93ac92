#pragma once
// TODO(unbuilt): the bonus level; only what the economy calls so far.

#include "engine/core/store.hpp"
#include "engine/scene/component.hpp"
#include "game/flow/scene_singleton.hpp"

class LiveOpsManager : public SceneSingleton<LiveOpsManager> {
public:
    struct Mission {
        int engineUpgrade = 0;
        int boostUpgrade = 0;
    };

    enum class LiveOpsEnumType { DrawMode = 0, Slingshot2D = 1 };
    static constexpr float liveOpsTimeScale = 1.4f;
    LiveOpsEnumType liveOpsType = LiveOpsEnumType::DrawMode;
    /// A live-ops manager exists and its kind is `type`.
    static bool ItsLiveOpsType(LiveOpsEnumType type) {
        const auto* manager = Instance();
        return manager && manager->liveOpsType == type;
    }
    /// The next mission within the current scene variant, stored.
    static int MissionIndex() { return Engine::Store::GetInt("lomi", 0); }
    /// Scene variants completed, stored.
    static int VariantIndex() { return Engine::Store::GetInt("lovi", 0); }
    Mission currentMission;
    bool allMissionsDone = false;  ///< Every mission of the bonus level is done.

    void InitMissions(bool /*fromStart*/) {}
    const Mission& CurrentMission() const { return currentMission; }
    /// A bonus-level run that is not won.
    bool IsLiveOpsFail() const { return false; }
};
