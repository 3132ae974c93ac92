#pragma once
// The store's vehicle tab.

#include <vector>

#include "engine/core/curve.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/screens/board_manager.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class ScrollRect;
class SceneObject;
class Transform;
}  // namespace Engine

namespace UI::CarSelect {

class CarSelectButton;

/// Every vehicle of the garage as a button, rare ones first: how a locked one comes free, and a tap that picks an
/// unlocked one. The list scrolls to the vehicle just chosen or unlocked. In the car-type race it lists the race's
/// vehicle types, bought with coins or a video.
class CarSelectPanel : public SceneSingleton<CarSelectPanel> {
public:
    /// The vehicle the list scrolls to at its next show; -1 for none.
    static inline int ShowSliderOnID = -1;
    /// The buttons were built.
    static inline Engine::Event<> ButtonsCreatedEvent;

    Engine::Curve guiSpeedCurve = Engine::Curve::EaseInOut(0, 0.7f, 10, 0.2f);  ///< Slide speed by position.
    Engine::Ref<CarSelectButton> originButton;
    Engine::Ref<Engine::SceneObject> comingSoonTrans;
    Engine::Vec3 comingSoonDelta{0, -330, 0};

    /// The holder of objects taken out of buttons: an inactive object named "Trash".
    static Engine::SceneObject* TrashParent();

    int EnabledCarButtons() const { return enabledCarButtons; }
    const std::vector<Engine::Ref<CarSelectButton>>& CarButtons() const { return carButtons; }

    void RefreshButtons();
    /// Rare vehicles still locked, shown or not.
    int GetAvailableCount();
    /// The first-choice screen's two buttons, made under `parent`.
    std::vector<Engine::Ref<Engine::Transform>> GetInstanceOfTwoFirstButtons(Engine::Transform* parent);
    void InitTwoFirsVehicles();

    void CarManagerInitialized();
    void CarTypeControllerInitialized();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BoardShow(BoardManager::Board board);
    void BoardHide(BoardManager::Board) {}
    void UnlockedCarEvent(const NewCarCounterManager::CarSettings&) { RefreshButtons(); }
    void UnlockedTemporaryCarEvent(const NewCarCounterManager::CarSettings&) { RefreshButtons(); }
    /// A car chosen without a tap on its card (won by a video, given by a level) is marked on the cards too.
    void SelectedCarEvent(const NewCarCounterManager::CarSettings&) { RefreshButtons(); }
    void WatchedVideoCarEvent(const NewCarCounterManager::CarSettings& settings, int watchedVideoCount);
    void TimerStart(const NewCarCounterManager::CarSettings& settings, int seconds);
    void TimerChange(const NewCarCounterManager::CarSettings& settings, int seconds);
    void TimerEnd(const NewCarCounterManager::CarSettings& settings, int seconds);
    void CarUnlocked(CarTypeEnum) { RefreshButtons(); }
    CarSelectButton* ButtonOf(const NewCarCounterManager::CarSettings& settings) const;
    std::vector<int> ButtonOrder(const std::vector<NewCarCounterManager::CarSettings>& roster);
    std::vector<Engine::Ref<CarSelectButton>> MakeButtons(size_t count);
    void PlaceButtons();
    void SubscribeBoards();
    void TrySetSliderInitPos();
    bool HidesOrdinaryVehicles() const;

    int enabledCarButtons = 0;
    Engine::Ref<NewCarCounterManager> carManager;
    std::vector<Engine::Ref<CarSelectButton>> carButtons;
    Engine::Ref<Engine::ScrollRect> scrollRect;
    std::vector<NewCarCounterManager::CarSettings> carsForFirstChooseScreen;
    std::vector<int> carsForFirstChooseScreenIndex;
    std::vector<Engine::Ref<CarSelectButton>> carsButtonsOnFirstChooseScreen;
    std::vector<Engine::Ref<Engine::Transform>> carsButtonsOnFirstChooseScreenTrans;
    bool itsFirstShowPanel = true;
    bool isLevelSelectController = false;
    static inline Engine::Ref<Engine::SceneObject> trashParent_;
};

}  // namespace UI::CarSelect
