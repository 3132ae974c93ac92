#pragma once
// A thunderstorm over a level: a bolt now and then, the sky flashing while it lasts, and thunder that follows
// sooner the louder (nearer) the strike.

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioSource;
class Light;
class SceneObject;
}  // namespace Engine

class Lightning : public Engine::Component {
public:
    float offMin = 10;  ///< Game seconds between bolts, drawn anew each time.
    float offMax = 60;
    float onMin = 0.25f;  ///< Game seconds a bolt stays.
    float onMax = 2;
    Engine::Ref<Engine::SceneObject> LightningBolt;
    Engine::Ref<Engine::Light> light;
    float defaultBrightness = 1;  ///< Light intensity at rest; taken from the light when the scene starts.
    float maxBrightness = 4;      ///< Light intensity in a flash.
    Engine::Ref<Engine::AudioSource> ThunderAudioA;
    Engine::Ref<Engine::AudioSource> ThunderAudioB;
    Engine::Ref<Engine::AudioSource> ThunderAudioC;
    Engine::Ref<Engine::AudioSource> ThunderAudioD;
    int ThunderRND = 1;     ///< The thunder chosen last, 1 to 4; 0 once it has sounded.
    float ThunderVol = 0;   ///< 0.2..1.
    float ThunderWait = 0;  ///< Game seconds from the flash to the thunder; none when negative.

    /// The wait before a thunder of this loudness, in game seconds.
    static float WaitFor(float volume) { return 7 - 9 * volume; }

protected:
    void OnStart() override;

private:
    Engine::Routine Storm();
    Engine::Routine Flash();
    Engine::Routine Thunder();
    Engine::AudioSource* ChosenThunder() const;
};
