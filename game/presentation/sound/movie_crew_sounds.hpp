#pragma once
// The film crew of a level: a voice line as the level appears, and a cheer or a groan when the run ends.

#include <cstdint>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class AudioClip;
class AudioSource;
}  // namespace Engine

/// Speaks the crew's lines on its own source.
class MovieCrewSounds : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::AudioClip>> levelStart;
    std::vector<Engine::Ref<Engine::AudioClip>> levelFail;
    std::vector<Engine::Ref<Engine::AudioClip>> levelWin;
    std::vector<uint8_t> useStartSound;            ///< One per level: whether the crew speaks at its start (1 yes).
    Engine::Ref<Engine::AudioSource> audioSource;  ///< Made at start.

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void GameplayStop();
    Engine::Routine StartLine();
};
