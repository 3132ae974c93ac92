#pragma once
// The page after an unloading visit: what was delivered, how far that station's order is filled, and a suitcase
// with the coins the unloaded railcars earned. Get collects them (perhaps after an interstitial); a rewarded video
// multiplies them. The game clock stands still while the page is open.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class GuiImageAnim;
class GuiRectAnim;
class TrainStopTrigger;

/// The suitcase of the result page: it fills with cash as railcars are unloaded, then flies into its slot.
class TrainResultPageSuitcase : public Engine::Component {
public:
    Engine::Ref<Engine::SceneObject> targetSuitcaseTrans;
    std::vector<Engine::Ref<GuiImageAnim>> cashStates;
    Engine::Ref<GuiImageAnim> guiImageAnim;
    Engine::Vec3 pos0;
    Engine::Vec3 sca0;
    float moveTowardSpeed = 1000;  ///< Canvas units a real second.
    float scaleLerpSpeed = 1.5f;   ///< Scale units a real second.
    int32_t currentCoins = 0;

    void Show();
    void AddCoins(int value);
    void StartAnim();
    void Hide();
    void Init();

protected:
    void OnFrame() override;

private:
    /// The picture with the cash drawn in it: the bundles go with the picture, or they would stay behind over
    /// the page and the boards after it.
    void HidePicture();

    bool started_ = false;
};

class TrainResultPage : public SceneSingleton<TrainResultPage> {
public:
    Engine::Ref<Engine::SceneObject> resultPageBoardTrans;
    Engine::Ref<GuiRectAnim> resultPageBoardAnim;
    Engine::Ref<GuiRectAnim> getButtonObjectAnim;
    Engine::Ref<GuiRectAnim> getButtonObjectInReviewAnim;
    Engine::Ref<GuiRectAnim> multiplierButtonObjectAnim;
    Engine::Ref<Engine::SceneObject> multiplierButtonObject;
    Engine::Ref<GuiRectAnim> continueButtonObjectAnim;
    Engine::Ref<Engine::Image> cargoImage;
    Engine::Ref<Engine::SceneObject> cargoGuysParent;
    Engine::Ref<Engine::Image> cargoGuysImage;
    Engine::Ref<Engine::Text> cargoProgressText;
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::Text> descriptionText;
    std::vector<Engine::Ref<Engine::Text>> getButtonValueText;
    Engine::Ref<Engine::Text> multiplierButtonValueText;
    Engine::Ref<TrainResultPageSuitcase> suitcase;
    int32_t multiplier = 3;
    bool firstTimeAtThisLevelAndSession = true;
    bool secondTimeAtThisLevelAndSession = false;
    bool noAds = false;
    bool checkNoAds = true;

    /// The page of the scene is open (or opening).
    static bool IsShown();

    void ShowBoard(TrainStopTrigger& stopTrigger);
    void ButtonGet();
    void ButtonMultiplier();
    void RVSuccess();
    void RVCancelOrFail();
    void HideBoard();
    void UpdatePanel(int cargoType, int delivered, int capacity);
    void InitNoAdsMode();
    void ShowContinueButtonAfterInterstitial();

protected:
    void OnCreate() override;
    void OnFrame() override;

private:
    void Collect(int factor);
    Engine::Routine Open();
    Engine::Routine ContinueAfterInterstitial();

    bool open_ = false;
    bool paid_ = false;  ///< The suitcase of this opening has been paid.
};
