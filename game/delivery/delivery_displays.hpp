#pragma once
// The small display pieces of the delivery games: the level board, the cargo panels of the level's orders, the
// sign at a station, the gauges of speed and load, and the flying coins of the wallet.

#include <string>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
class Transform;
}  // namespace Engine
class GuiRectAnim;
class TrainStopTrigger;

/// The board that jumps to a chosen level.
class TrainChooseLevelBoard : public SceneSingleton<TrainChooseLevelBoard> {
public:
    Engine::Ref<GuiRectAnim> boardAnim;

    void ShowBoard();
    void HideBoard();
    void LevelButtonDown(int levelID);

protected:
    void OnStart() override;

private:
    Engine::Routine HideAtStart();

    bool openedSinceStart_ = false;  ///< Opened by its button before the start's hide came.
};

/// One station's order in the level's cargo preview.
class CargoInfoPanel : public Engine::Component {
public:
    Engine::Ref<Engine::Image> cargoIcon;
    Engine::Ref<Engine::Image> progressFill;
    Engine::Ref<Engine::Text> progressTxt;
    Engine::Ref<Engine::SceneObject> isCompletedObject;
    Engine::Ref<Engine::SceneObject> missingWagonObject;
    Engine::Ref<Engine::SceneObject> infoObject;
    std::vector<Engine::Ref<Engine::Image>> railcarIcons;
    Engine::Ref<GuiRectAnim> missingPopup;
    Engine::Ref<GuiRectAnim> completedPopup;
    Engine::Ref<GuiRectAnim> infoPopup;
    Engine::Ref<Engine::Text> missingPopupTxt;
    Engine::Ref<Engine::Text> completedPopupTxt;
    bool isCompleted = false;
    int32_t railcarType = -1;
    int32_t cargoType = 0;
    bool initialized = false;

    void SetValues(TrainStopTrigger& stop);
    void MissingButtonDown();
    void CompletedButtonDown();
    void InfoButtonDown();
    void Init();

private:
    void TogglePopup(GuiRectAnim* popup);
    void HidePopups();
};

/// The sign at a station: delivered / capacity, and a bar that grows with it.
class CompletedIndicator : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> transToScale;
    Engine::Vec3 v0{1, 0, 1};  ///< Scale with nothing delivered.
    Engine::Vec3 v1{1, 1, 1};  ///< Scale with the order full.
    Engine::Ref<Engine::Text> label;

    void SetValues(int delivered, int capacity);
    void SetFactor(float f);
};

/// A gauge that eases toward its value: text, fill, needle and a warning.
class CustomIndicator : public Engine::Component {
public:
    float indicatorMultiplier = 1;
    Engine::Ref<Engine::Image> fillImage;
    Engine::Ref<Engine::Text> textValue;
    bool useOnlyAllowedValues = false;
    bool roundTxtToInt = false;
    std::vector<float> allowedValuesFill;
    std::vector<float> allowedValuesTxt;
    std::string suffix = "%";
    float maxValue = 100;
    float updateFactor = 8;  ///< Approach a game second.
    Engine::Vec3 rotation0;  ///< Needle at 0, degrees.
    Engine::Vec3 rotation1;  ///< Needle at full scale.
    Engine::Ref<Engine::Transform> rotateTrans;
    float currentValue = 0;
    float targetValue = -1;
    bool useWordsInsteadOfValues = false;
    std::vector<std::string> allowedValuesTxtToWordsTable;
    bool useWarningObject = false;
    Engine::Ref<Engine::SceneObject> warningObjectAnim;
    float warningObjectTreshold = 0.8f;

    void SetValue(float value) { targetValue = indicatorMultiplier * value; }
    static int FindIndexClosestAllowedValue(const std::vector<float>& allowedValues, float value);
    static float FindClosestAllowedValue(const std::vector<float>& allowedValues, float value);

protected:
    void OnFrame() override;
};

/// One coin sprite of the wallet's burst.
class CoinAnim : public Engine::Component {
public:
    Engine::Ref<Engine::Image> image;
    Engine::Ref<Engine::Transform> trans;
    Engine::Vec3 targetPos;
    Engine::Color c1;
    Engine::Color c0;
    float animSpeed = 8;
    bool DEBUG = false;

    void Init();
    void Show(Engine::Vec3 start, Engine::Vec3 scatter, float delay, Engine::Vec3 target);
    void Hide();

protected:
    void OnFrame() override;

private:
    Engine::Routine Fly(Engine::Vec3 start, Engine::Vec3 scatter, float delay, Engine::Vec3 target);
};
