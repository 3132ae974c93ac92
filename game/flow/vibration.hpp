#pragma once
// Short haptic pulses, spaced out so that a crash does not buzz for a second, and the settings toggle that lets
// the player switch them off.

#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class SceneObject;
}

class Vibration {
public:
    static constexpr float maxVibrationInterval = 0.15f;  ///< Game seconds between unforced pulses.

    /// One pulse when the player allows them. An unforced pulse within `maxVibrationInterval` of the last one is
    /// skipped; a forced one plays and starts the spacing again.
    static void PlayLightVibe(bool force = false);
    static void PlayMediumVibe(bool force = false);
    static void PlayHeavyVibe(bool force = false);
    static bool HaveHapticVibration();

    static inline float allowNextSlightVibeTime = 0;  ///< Game time.
};

/// The vibration button of the settings page.
class VibrationController : public Engine::Component {
public:
    bool vibrateOnChangeState = true;  ///< A pulse when switched on, so the player feels it.
    std::vector<Engine::Ref<Engine::SceneObject>> vibrationOnObjs;
    std::vector<Engine::Ref<Engine::SceneObject>> vibrationOffObjs;
    Engine::Ref<Engine::SceneObject> vibrationButtonParent;

    /// The player's choice for this process; false until a toggle has started, so no pulse plays before.
    static inline bool vibrationEnabled = false;

    /// The stored choice ("vibrationEnabled", 1 on); writing stores it at once.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);

    void ChangeVibrationEnabled();
    void UpdateButton();

protected:
    void OnStart() override;
};
