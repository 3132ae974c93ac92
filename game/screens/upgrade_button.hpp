#pragma once
// One upgrade track on the play menu (engine, boost, coins): its level as a number and as a row of lit chunks
// with a tier icon, its price or video badge, a grey look when it cannot be bought, and a celebration with a coin
// bonus each time a row of chunks fills up. The upgrade managers decide level, price and offer and push them in.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Button;
class Image;
class ParticleSystem;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class ButtonLabels;
class ButtonLevelUpParticle;
class RotateButton;
class RotateConstant;
class ScaleButton;
class UIColorChanger;
class UpgradeButtonAnim;

/// The button that buys the next level of one upgrade, and celebrates every full row of chunks.
class UpgradeButton : public Engine::Component {
public:
    enum class UpgradeButtonTypeEnum : int32_t { NONE = -1, ENGINE = 0, BOOST = 1, COINS = 2 };
    enum class State : int32_t { forCoins = 0, forVideo = 1, customizeForCoins = 2, customizeForVideo = 3 };

    static inline Engine::Event<UpgradeButtonTypeEnum> OnButtonActionEvent;
    static inline Engine::Event<UpgradeButtonTypeEnum> OnPlayDontEnoughCoinsAnimEvent;
    static constexpr std::string_view UpgradeAnimationCorName = "UpgradeAnimationCor";
    static constexpr int kRowBonus = 500;  ///< Coins a completed row pays, times the rows completed.

    UpgradeButtonTypeEnum buttonType = UpgradeButtonTypeEnum::NONE;
    Engine::Ref<AnimatedObject> dontEnoughCoinsAnim;
    std::vector<Engine::Ref<UIColorChanger>> changeColorItems;  ///< Recoloured with the interactable state.
    Engine::Ref<Engine::ParticleSystem> upgradeParticleSystem;
    bool useDirectlyText = false;  ///< A label's text is set directly, not as its parameter 0.
    Engine::Ref<Engine::Text> levelValueTxt;
    Engine::Ref<Engine::Text> coinValueTxt;
    int myLevelIndex = 0;
    Engine::Ref<Engine::SceneObject> forCoins;
    Engine::Ref<Engine::SceneObject> forVideoAd;
    Engine::Ref<Engine::SceneObject> maxLevelContent;
    Engine::Event<> OnButtonAction;  ///< Raised on every press; the managers buy through it.
    Engine::Ref<Engine::Button> button;
    std::vector<Engine::Ref<Engine::Image>> buttonImages;
    Engine::Vec2 notificationPos{};  ///< Where the managers pop the level-up label.
    Engine::Ref<RotateButton> rotateButton;
    Engine::Ref<AnimatedObject> upgradeAnim;
    Engine::Ref<Engine::Transform> chunksParent;
    Engine::Ref<Engine::Transform> iconsParent;
    std::vector<Engine::Ref<Engine::SceneObject>> chunkLights;
    std::vector<Engine::Ref<Engine::SceneObject>> icons;
    bool useLvlUpParticlesAlways = false;
    Engine::Ref<ButtonLevelUpParticle> buttonLevelUpParticle;
    Engine::Ref<ButtonLabels> buttonLabels;
    Engine::Ref<Engine::SceneObject> symmetricalButtons;
    Engine::Ref<Engine::SceneObject> asymmetricalButtons;
    Engine::Ref<Engine::AudioSource> overrideAudioEffect;
    Engine::Ref<Engine::AudioSource> overrideLevelUpAudioEffect;
    State state = State::forCoins;
    int price = 0;
    bool maxUpgrade = false;
    bool isUpgradeAnimationCor = false;
    Engine::Ref<UpgradeButtonAnim> buttonAnim;
    Engine::AuthoredEvent<> OnUpgradeAdd;

    void SetLevel(int level, bool afterButtonDown);
    void SetLevelTxt(int level);
    void SetLevelChunks(int level);
    void SetPrice(int value);
    void SetState(State value);
    void SetState(State value, bool symmetric);
    void SetGray(bool gray, bool itsFromAnimCor);
    void SetButtonInteractable(bool buttonState);
    void PlayDontEnoughCoinsAnim(bool withCoinsManager);
    void ButtonAction();
    void ButtonInactiveAction() {}
    void ButtonDown() {}
    void ButtonUp() {}
    void ShowUpgradeAnimation();
    void UpdateIconAndChunks(bool afterButtonDown);
    void InitIconsAndChunks();
    bool IsUpgradeAnimationCor() const { return isUpgradeAnimationCor; }
    /// Whether the button answers presses now.
    bool IsInteractable() const;

protected:
    void OnCreate() override;

private:
    Engine::Button* FindButton();
    void LightChunks(int lit);
    Engine::Routine UpgradeAnimationCor();
    void PayRowBonus(int bonus, int iconIndex);
    static int TopLevel();

    bool imagesCollected_ = false;
};

/// The pressed look and the idle wobble of an upgrade button.
class UpgradeButtonAnim : public Engine::Component {
public:
    Engine::Ref<ScaleButton> shaftScale;
    Engine::Ref<RotateButton> shaftRotate;
    Engine::Ref<RotateConstant> rotateConstant;
    Engine::Ref<Engine::Image> iconDefault;
    Engine::Ref<Engine::SceneObject> iconOn;
    Engine::Ref<UpgradeButton> upgradeButton;

    void PointerDown();
    void PointerUp();
    void Enable();
    void Reset();
    /// A press would buy: affordable coins, or a video offer.
    bool IsButtonActivated();

protected:
    void OnCreate() override;
};

/// The run's small lamp that lights while the in-air boost is on.
class BoostIndicator : public Engine::Component {
public:
    static constexpr float kMinLitSeconds = 0.15f;  ///< Game time it stays lit after a switch-on.

    Engine::AuthoredEvent<> OnBoostEnabled;
    Engine::AuthoredEvent<> OnBoostDisabled;
    Engine::Ref<Engine::Image> indicatorImage;
    Engine::Ref<Engine::SceneObject> indicatorObject;
    float enableTime = 0;  ///< Game time of the last switch-on.

    void SetIndicatorEnabled(bool state);

protected:
    void OnFrame() override;
};
