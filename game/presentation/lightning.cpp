/*
 * Runs the storm as three cooperating coroutines. After a random pause Storm shows the bolt,
 * starts Flash and Thunder beside itself, and hides the bolt when its time is up. Flash looks at
 * the bolt's active state to know when to end, while Thunder passes its choice, loudness and wait
 * through fields.
 */
#include "game/presentation/lightning.hpp"

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/render/light.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_TYPE(Lightning, Engine::Component,
            FIELDS(offMin, offMax, onMin, onMax, LightningBolt, light, defaultBrightness, maxBrightness, ThunderAudioA,
                   ThunderAudioB, ThunderAudioC, ThunderAudioD, ThunderRND));

void Lightning::OnStart() {
    // Read before Storm starts, since Flash returns the light to this value.
    if (light) {
        defaultBrightness = light->intensity;
    }
    StartRoutine(Storm(), "Storm");
}

Engine::Routine Lightning::Storm() {
    while (true) {
        co_await Engine::GameSeconds{Engine::Random::Range(offMin, offMax)};
        if (LightningBolt) {
            LightningBolt->SetActive(true);
        }
        StartRoutine(Flash());
        StartRoutine(Thunder());
        co_await Engine::GameSeconds{Engine::Random::Range(onMin, onMax)};
        if (LightningBolt) {
            LightningBolt->SetActive(false);
        }
    }
}

// One cycle lasts a second, 0.3 bright and 0.7 at rest, and the bolt is looked at only after it: a
// bolt of 1.5 seconds gets two flashes, while one of 0.25 or a missing one still gets one.
Engine::Routine Lightning::Flash() {
    do {
        if (light) {
            light->intensity = maxBrightness;
        }
        co_await Engine::GameSeconds{0.3};
        if (light) {
            light->intensity = defaultBrightness;
        }
        co_await Engine::GameSeconds{0.7};
    } while (LightningBolt && LightningBolt->ActiveSelf());
}

Engine::Routine Lightning::Thunder() {
    ThunderRND = Engine::Random::Range(1, 5);
    ThunderVol = Engine::Random::Range(0.2f, 1.0f);
    ThunderWait = WaitFor(ThunderVol);
    // Volume 0.5 waits 7 - 4.5 = 2.5 seconds; above about 0.78 the result is negative and the
    // thunder comes at once.
    if (ThunderWait > 0) {
        co_await Engine::GameSeconds{ThunderWait};
    }
    if (Engine::AudioSource* thunder = ChosenThunder()) {
        thunder->volume = ThunderVol;
        if (SfxManager::AudioEnabled()) {
            thunder->Play();
        }
    }
    ThunderRND = 0;
}

Engine::AudioSource* Lightning::ChosenThunder() const {
    switch (ThunderRND) {
        case 1:
            return ThunderAudioA.Get();
        case 2:
            return ThunderAudioB.Get();
        case 3:
            return ThunderAudioC.Get();
        case 4:
            return ThunderAudioD.Get();
        default:
            return nullptr;
    }
}
