#pragma once
// TODO(unbuilt): level selection; only what the economy calls so far.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/store.hpp"
#include "engine/scene/component.hpp"

class LevelSelectController : public Engine::Component {
public:
    struct LevelSettings {
        int prefsID = 0;  ///< Stable id of the level in stored keys.
    };

    std::vector<LevelSettings> levelParameters;
    int selectedLevelIndex = 0;

    /// (level scene name, success, its root objects), after a level scene has loaded.
    static inline Engine::Event<const std::string&, bool, const std::vector<Engine::SceneObject*>&> LevelLoadedEvent;

    static LevelSelectController* Instance() { return Engine::SceneObject::FindFirst<LevelSelectController>(); }
    /// Index of the selected level; 0 without a level controller.
    static int CurrentLevelIndex() {
        const auto* self = Instance();
        return self ? self->selectedLevelIndex : 0;
    }
    /// The selected level's prefs id; 0 without a level controller.
    static int CurrentPrefsID() {
        const auto* self = Instance();
        if (!self || self->selectedLevelIndex < 0 ||
            self->selectedLevelIndex >= static_cast<int>(self->levelParameters.size())) {
            return 0;
        }
        return self->levelParameters[self->selectedLevelIndex].prefsID;
    }
    /// The running level number across loops.
    static int TotalLevelID() { return Engine::Store::GetInt("TotalLevelID", 1); }
};
