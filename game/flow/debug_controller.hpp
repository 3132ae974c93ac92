#pragma once
// Switches that testers flip on the hidden debug panel: capture mode for store videos (everything open, no ads),
// the interface on or off, teleports. They are not stored, so every start of the game is a normal one.

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

enum class DebugValueType : int32_t {
    MARKETING_BUILD = 0,
    HUD_ENABLED = 1,
    TELEPORT_ENABLED = 2,
    LENGTH = 3,  ///< The number of switches.
};

class DebugController {
public:
    /// False for `LENGTH`.
    static bool GetDebugValue(DebugValueType type);
    /// Raises `DebugValueChangedEvent` on a change; `LENGTH` is ignored.
    static void SetDebugValue(DebugValueType type, bool value);
    /// The panel is on.
    static bool IsDebugEnabled() { return isDebugEnabled_; }
    static void ChangeDebugState(bool enabled);
    /// Turns the state off and tells every listener the state and each switch, changed or not.
    static void Init();
    /// The switches and the state as a process starts with them, and their events without handlers.
    static void ResetForTesting();

    static inline Engine::Event<DebugValueType, bool> DebugValueChangedEvent;
    static inline Engine::Event<bool> DebugStateChangedEvent;

private:
    static constexpr std::array<bool, 3> kStartValues = {false, true, false};
    static inline std::array<bool, 3> debugValues_ = kStartValues;
    static inline bool isDebugEnabled_ = false;
};

namespace Orvant::Debug {

/// Shows its objects while a switch is on, and tells the scene when it flips.
class DebugValueChecker : public Engine::Component {
public:
    DebugValueType debugValue = DebugValueType::HUD_ENABLED;
    std::vector<Engine::Ref<Engine::SceneObject>> objects;
    Engine::AuthoredEvent<> EnableEvent;
    Engine::AuthoredEvent<> DisableEvent;

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void OnDebugValueChanged(DebugValueType type, bool value);
};

}  // namespace Orvant::Debug
