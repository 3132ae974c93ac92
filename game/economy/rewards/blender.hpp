#pragma once
// The mixer prop of a reward page.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class ParticleSystem;
}
class AnimatedObject;
class MultiplierIndicator;

/// The mixer that churns coins while a page's multiplier sweeps: particles, shredders and doors, a gear that
/// turns with the sweep and a backlight that follows the slot under the indicator.
class Blender : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;
    Engine::Ref<AnimatedObject> anim;  ///< The mixer's looping motion.
    Engine::Ref<MultiplierIndicator> indicatorScript;
    bool isMixing = false;
    Engine::Ref<Engine::Transform> multiplierBacklight;
    std::vector<Engine::Vec3> backlightPositions2;  ///< Local position per slot.
    bool isBacklightAvailable = false;
    Engine::Ref<Engine::Transform> rotateGearTran;
    Engine::Vec3 rotateSpeed{};  ///< Degrees per frame.
    std::vector<Engine::Ref<AnimatedObject>> shreederAnims;
    std::vector<Engine::Ref<AnimatedObject>> animatedDoors;
    Engine::Vec3 targetPos{};

    void Mix();
    void StopMixer();
    /// The backlight's place for a slot, clamped to the list.
    Engine::Vec3 GetPosition(int index) const;

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void SetEmission(bool on);
};
