#pragma once
// The daily wheel of the delivery games: once a day the player spins for a free railcar. Six sectors each show a
// railcar that could be bought; the wheel turns until the player presses stop, and the railcar under the pointer
// joins the train.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class GuiRectAnim;

class SpinTheTrain : public SceneSingleton<SpinTheTrain> {
public:
    static constexpr int kSectors = 6;
    static constexpr std::string_view kAllowKey = "atsb";

    Engine::Ref<GuiRectAnim> spinTheTrainBoardAnim;
    Engine::Ref<Engine::Transform> rotateTrans;
    float speed = 180;  ///< Degrees a real second.
    std::vector<Engine::Ref<Engine::Image>> priceImages;
    std::vector<Engine::Ref<Engine::Image>> priceImagesHi;
    bool freezePriceImagesRotation = false;
    Engine::Quat qi;
    std::vector<int> priceRailcarType;  ///< Catalogue index of each sector's prize.
    int32_t currentIndex = -1;
    int32_t currentPriceRailcarIndex = -1;
    Engine::Ref<Engine::Image> currentPriceImage;
    Engine::Ref<Engine::Transform> priceTrans;
    Engine::Vec3 priceTransStartScale{1, 1, 1};
    Engine::Ref<Engine::SceneObject> priceRays;
    Engine::Ref<Engine::Text> winText;
    Engine::Ref<Engine::SceneObject> exitButtonObject;
    Engine::Ref<Engine::SceneObject> stopButtonIconOn;
    Engine::Ref<Engine::SceneObject> stopButtonIconOff;
    Engine::Ref<GuiRectAnim> congratulationsRectAnim;
    Engine::Ref<GuiRectAnim> stopButtonRectAnim;
    Engine::Ref<GuiRectAnim> returnTomorrowRectAnim;
    Engine::Ref<Engine::SceneObject> notification;
    Engine::Ref<Engine::SceneObject> buttonParent;
    bool initialized = false;

    /// The sector under the pointer for the wheel's z angle in degrees.
    static int GetPriceIndex(float angle);
    /// Today as the wheel stores it.
    static std::string TodayText();

    bool AllowToShowButton() const;
    void SetAllowToShowButton(bool allow);
    /// The stored date of the last spin is today.
    bool WasUsedToday() const;
    void SetUsedToday();
    void ShowBoard();
    void StopButtonDown();
    void ExitButtonDown();
    void ComeBackTomorrowButtonDown();
    void HideBoard();
    void InitializePrices();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnPause(bool paused) override;

private:
    void RefreshButton();
    Engine::Routine Win();
};
