#pragma once
// Hard mode: a second way to play the same levels, switched on the play menu once the level after the selected
// one is open. While it is on, the wallet, the best scores and the upgrades use their own hard-mode copies.

#include <functional>
#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/graphic.hpp"
#include "game/screens/board_manager.hpp"

namespace Engine {
class SceneObject;
class Transform;
class Image;
class Text;
}  // namespace Engine
class GuiRectAnim;

/// The play menu's normal/hard switch and the stored mode.
class ExtremeModeController : public Engine::Component {
public:
    std::vector<Engine::Ref<GuiRectAnim>> extremeModeUI;     ///< The switch itself.
    std::vector<Engine::Ref<GuiRectAnim>> extremeModeAnims;  ///< Shown only while hard mode is on.
    bool useSimpleSwitch = false;
    Engine::Ref<Engine::SceneObject> easyIcon;
    Engine::Ref<Engine::SceneObject> hardIcon;
    Engine::Ref<Engine::Transform> handleTrans;
    Engine::Vec3 handleOnPos;  ///< Local; a screen element's anchored position.
    Engine::Vec3 handleOffPos;
    Engine::Ref<Engine::Image> normalModeImage;
    Engine::Ref<Engine::Image> extremeModeImage;
    Engine::Color imageOnColor = Engine::Color::White();
    Engine::Color imageOffColor = Engine::Color::White();
    float speed = 4;  ///< Switch travels a second.

    /// Raised after each switch.
    Engine::Event<> OnModeChange;
    float factor = 0;  ///< The switch's place, 0 normal to 1 hard.

    /// The cached controller, else the scene's.
    static ExtremeModeController* Instance();
    /// The stored "ExtremeMode" is 1.
    static bool IsExtreme();
    static void SetIsExtreme(bool extreme);

    void SwitchMode();
    /// Hard mode goes off when the next level is locked.
    void CheckIfNextLevelIsUnlocked();

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void ShowModeAtOnce();
    void ShowHandle(float f);
    void OnBoardShow(BoardManager::Board board);
    void OnLevelLoaded(const std::string& scene, bool success, const std::vector<Engine::SceneObject*>& roots);
    static bool NextLevelUnlocked();

    static inline Engine::Ref<ExtremeModeController> instance_;
    bool subscribed_ = false;
};

/// A picture or a text colour that changes with the mode.
class ExtremeModeObject : public Engine::Component {
public:
    bool swapSprite = false;
    Engine::Sprite extremeOnSprite;
    Engine::Sprite extremeOffSprite;
    Engine::Ref<Engine::Image> myImage;  ///< The image on the same object when not set.
    bool swapTextColor = false;
    Engine::Color extremeOnColor = Engine::Color::White();
    Engine::Color extremeOffColor = Engine::Color::White();
    Engine::Ref<Engine::Text> myText;  ///< The text on the same object when not set.
    bool DEBUG = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void HandleExtrmeModeChange();
    void Unsubscribe();

    Engine::Ref<ExtremeModeController> subscribedTo_;
};
