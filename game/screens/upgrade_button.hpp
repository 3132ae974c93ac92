#pragma once
// TODO(unbuilt): one upgrade button of the play menu; only what the economy calls so far.

#include "engine/audio/audio_source.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

class UpgradeButton : public Engine::Component {
public:
    enum class State { forCoins = 0, forVideo = 1, customizeForCoins = 2, customizeForVideo = 3 };

    State state = State::forCoins;
    int price = 0;
    Engine::Vec2 notificationPos{};
    Engine::Ref<Engine::AudioSource> overrideAudioEffect;
    Engine::Event<> OnButtonAction;  ///< Invoked when the button is pressed.

    bool IsUpgradeAnimationCor() const { return false; }
    void SetLevel(int level, bool afterButtonDown) {
        this->level = level;
        levelTxt = level;
        chunks = level;
        levelUp = afterButtonDown;
    }
    void SetLevelTxt(int level) { levelTxt = level; }
    void SetLevelChunks(int level) { chunks = level; }
    void SetState(State value) { SetState(value, false); }
    void SetState(State value, bool symmetricArrows) {
        state = value;
        symmetric = symmetricArrows;
    }
    void SetGray(bool isGray, bool /*itsFromAnimCor*/) { gray = isGray; }
    void SetPrice(int value) { price = value; }
    void PlayDontEnoughCoinsAnim(bool /*withCoinsManager*/) { ++dontEnoughCount; }

    int level = 0;
    int levelTxt = 0;
    int chunks = 0;
    bool levelUp = false;
    bool symmetric = false;
    bool gray = false;
    int dontEnoughCount = 0;
};
