#pragma once
// The sweeping reward multiplier of the reward pages.

#include <string_view>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/sfx_manager.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine
class AnimatedObject;
class Blender;
class EndScreenTrainAnim;
class SfxPlayHandler;
class UIRadarTarget;

/// A row of multipliers (x2 to x6) with an indicator sweeping over them: a needle, a slider, a column of lights,
/// a mixer or a train over a cliff, whichever the page has. The page shows its reward times the multiplier under
/// the indicator, stops it when the player asks for the video, and pays the reward times `GetCurrentMultiplier`.
/// A remote value picks the sweep's speed or turns it off; a remote interval now and then makes the last slot a
/// larger, special multiplier.
class MultiplierIndicator : public Engine::Component {
public:
    static constexpr std::string_view MultiplierTypeKey = "_GAME_END_MULTIPLIER_TYPE";
    static constexpr std::string_view SpecialMultiplierIntervalKey = "_GAME_END_SPECIAL_MULTIPLIER_INTERVAL";
    static constexpr std::string_view SpecialMultiplierValueKey = "_GAME_END_SPECIAL_MULTIPLIER_VALUE";
    static constexpr std::string_view IndicatorMoveFinallyCorName = "IndicatorMoveFinally";

    /// Raised with the type once the remote values have set it.
    static inline Engine::Event<int> MultiplierTypeChangedEvent;
    /// Initialisations since the last special multiplier, over every indicator while the game runs.
    static inline int specialMultiplierAttempt = 0;

    // Type and special multiplier.
    int multiplierTypeID = 1;           ///< 0: no moving indicator; 1 to 3: slow to fast.
    int specialMultiplierInterval = 0;  ///< Every this many initialisations is special; 0: never.
    int specialMultiplierValue = 10;
    bool isSpecialMultiplier = false;
    std::vector<Engine::Ref<Engine::SceneObject>> enableOnSpecialMultiplier;
    std::vector<Engine::Ref<Engine::SceneObject>> disableOnSpecialMultiplier;

    // Slots.
    std::vector<int> multiplierValues = {2, 3, 4, 5, 6};
    std::vector<Engine::Ref<Engine::Text>> multiplierTexts;                          ///< One per slot.
    std::vector<Engine::Ref<UIRadarTarget>> radarTargets;                            ///< The highlight of each slot.
    std::vector<Engine::Ref<AnimatedObject>> multiplierAnims;                        ///< Played for the chosen slot.
    std::vector<Engine::Ref<AnimatedObject>> collectAnims;                           ///< Played on stop.
    std::vector<Engine::Ref<AnimatedObject>> animationsToEnabledWithMultiplierAnim;  ///< Play while it runs.
    float multiplierAnimNormalSpeed = 1.5f;

    // The sweep.
    float positionFactor = 0;      ///< 0 to 1.
    int powerMultiplierIndex = 0;  ///< The slot under the indicator.
    float globalAnimSpeed = 1;
    float animSpeed = 1;  ///< Set by the type.
    Engine::Curve animSpeedMultiplierCurve{
        {{0, 1}, {0.25f, 1}, {0.375f, 2}, {0.5f, 5}, {0.625f, 2}, {0.75f, 1}, {1, 1}}};
    Engine::Curve powerMultiplierIndexCurve{{{0, 0},
                                             {0.125f, 1},
                                             {0.25f, 2},
                                             {0.375f, 3},
                                             {0.45f, 4},
                                             {0.55f, 3},
                                             {0.625f, 2},
                                             {0.75f, 1},
                                             {0.875f, 0},
                                             {1, 0}}};
    bool useSimplePositionToPowerIndexConversion = false;  ///< Feed the index curve with the slider's curve.
    bool useSimpleRotationToPowerIndexConversion = false;  ///< Feed it with the needle's curve.

    // Needle and slider.
    Engine::Ref<Engine::Transform> indicatorRotateTrans;
    Engine::Curve indicatorRotateCurve{{{0, 90}, {0.5f, -90}, {1, 90}}};  ///< Degrees.
    Engine::Ref<Engine::Transform> indicatorMoveTrans;
    Engine::Curve indicatorMoveCurve{{{0, -200}, {0.5f, 200}, {1, -200}}};  ///< Canvas units.
    Engine::Vec3 indicatorMovePos{};                                        ///< The moved object's local position.
    std::vector<float> indicatorMoveFinallyPos;                             ///< Resting coordinate per slot.
    bool indicatorMoveFinallyOnlyCenter = false;
    bool indicatorMoveFinallyUseY = false;

    // Column of lights.
    Engine::Ref<Engine::Transform> indicatorImagesParent;
    std::vector<Engine::Ref<Engine::Image>> indicatorImages;  ///< Found at start.
    int indicatorImagesLength = 0;
    float indicatorSteep = 1;  ///< 1 / number of lights.
    int fadeOutCount = 3;
    Engine::Vec2 minMaxAlpha{0.35f, 1};
    Engine::Curve indicatorAlphaTargetCurve{{{0, 0}, {0.5f, 1}, {1, 0}}};

    // Mixer.
    Engine::Ref<Engine::Transform> indicatorBlenderTrans;
    Engine::Ref<Blender> blender;
    bool blenderXAxis = false;
    Engine::Curve indicatorBlenderMoveYCurve{{{0, 0}, {0.5f, -450}, {1, -900}}};
    float showBlenderTransDelay = 0.3f;  ///< Real seconds after the video button is offered.
    float blenderAnimationDelay = 0;     ///< Real seconds before the mixer shows anything.
    float blenderDelay = -1;             ///< Seconds since the level loaded at which the mixer starts; -1: unset.
    bool blenderStarted = false;
    bool blenderStoped = false;
    bool allowCoinAudio = true;
    Engine::AuthoredEvent<> BlenderStartEvent;
    Engine::AuthoredEvent<> BlenderStopEvent;

    // Custom sounds of the mixer.
    bool useCustomBlenderSounds = false;
    Engine::Ref<SfxPlayHandler> customSoundLoop;
    std::vector<SfxManager::ClipType> customSoundAmbients;
    std::vector<float> customSoundVolumes;
    Engine::Vec2 customAmbientsPitchMinMax{1, 1};
    Engine::Vec2 customAmbientsOffsetMinMax{1, 3};  ///< Game seconds between ambients.
    float customSoundNextTime = -1;
    int customSoundAmbientIndex = -1;

    // Per type.
    std::vector<Engine::Ref<Engine::Component>> defaultComponents;   ///< Enabled only for type 0.
    std::vector<Engine::Ref<Engine::SceneObject>> defaultObjects;    ///< Active only for type 0.
    std::vector<Engine::Ref<Engine::SceneObject>> indicatorObjects;  ///< Active only for types 1 to 3.
    int lastTypeID = -1;

    // The page's side.
    std::vector<Engine::Ref<Engine::SceneObject>> inputBlockers;  ///< Block input while stopped.
    Engine::Ref<Engine::Text> rewardValueText;
    int currentRewardValue = -1;  ///< -1: none.
    bool graduallyChangeRewardValueText = false;
    float tmpRewardValue = -1;
    bool dontRestartAnimationAfterCancelOrFailRV = false;
    bool isInofflineEarnings = false;  ///< The mixer may run without the result page's video button.
    Engine::Ref<EndScreenTrainAnim> endScreenTrainAnim;
    bool updateOnlyAnimationStatus = false;
    bool started = false;

    /// Starts the sweep over a page's reward.
    void StartCounter(int rewardValue);
    void StartCounter();
    /// (Re)starts the sweep; true after a failed or cancelled video.
    void StartCounter(bool isContinueAfterVideoFail);
    void StopCounter(bool playIndexAnim);
    void DisableInputBlockers();
    int GetCurrentMultiplier() const;
    float TotalAnimationSpeed() const;
    bool IsSpecialMultiplier() const { return isSpecialMultiplier; }
    int CurrentPowerIndex() const { return powerMultiplierIndex; }
    void SetCurrentPowerIndex(int index) { powerMultiplierIndex = index; }
    int MultiplierTypeID() const { return multiplierTypeID; }
    float PositionNormalized() const { return positionFactor; }

    /// The slot under the indicator at a position.
    int SlotAt(float position) const;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void Start();
    void Initialize();
    void RefreshMultiplierObjects(int typeID);
    void UpdateImages();
    void UpdatePresentation();
    void SweepTrain(float dt);
    void SweepMixer(float dt);
    void EndOneWaySweep();
    void StopOneWaySweep();
    void StartMixerEffects();
    void PlayCustomAmbients();
    void SetRewardValue(float dt);
    int RewardProduct() const;
    bool VideoButtonShown() const;
    Engine::Routine IndicatorMoveFinally();
    bool frameSkipped_ = false;  ///< The mixer's delay held this frame.
};
