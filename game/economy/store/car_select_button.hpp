/*
 * Declares the button that CarSelectPanel copies for its vehicles. The public references are
 * filled in from the scene and may be left empty, since the code tests them before use. The
 * private part holds what Init bound and what SetButtonState painted last. Init has to run before
 * the state calls, which work from index_ and settings_.
 */
#pragma once
// One vehicle of the store's vehicle tab.

#include <string_view>
#include <vector>

#include "engine/core/authored_event.hpp"
#include "engine/core/color.hpp"
#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/social_controller.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

namespace Engine {
class Button;
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class AnimatedObject;

namespace UI::CarSelect {

class CarValueBar;

/// A vehicle in the store: its picture, name and bars, how a locked one comes free (countdown, videos, a follow,
/// another game), and a tap that drives it next run.
class CarSelectButton : public Engine::Component {
public:
    /// Objects tied to one social account or one promoted app, shown on the rare vehicle they unlock.
    class SourceObjectGroup {
    public:
        // Raised once the matching group's objects are on; a group that does not match is parked
        // without raising it.
        Engine::AuthoredEvent<> OnEnableObjects;
        Utils::Socials::SocialTypeEnum socialType = Utils::Socials::SocialTypeEnum::NONE;
        DisplayAppEnumType crossPromoType = DisplayAppEnumType::NONE;
        // Moves the icon when the group matches, and with it those of the group's objects that are
        // not its children.
        Engine::Vec3 iconPosDiff{75, 0, 0};
        std::vector<Engine::Ref<Engine::SceneObject>> objects;

        void EnableForSource(Utils::Socials::SocialTypeEnum social, DisplayAppEnumType crossPromo,
                             Engine::SceneObject* icon);
        void SetIconPos(Engine::SceneObject* icon);
        void DisableObjects();
        void CleanUp();
    };

    static constexpr std::string_view CarRareTitleLocalKey = "rare_id";
    // Watched first, then needed: 1 and 3 give 1/3.
    static constexpr std::string_view VideoCountTextFormat = "{0}/{1}";

    Engine::Event<> ButtonClickedEvent;  ///< After a tap on an unlocked button.
    Engine::Ref<Engine::Text> title;
    Engine::Vec2 titleOffsetForSpecial{};
    Engine::Ref<Engine::Button> button;
    // When true, a tap that changed the vehicle has the panel repaint all its buttons.
    bool refreshContentAfterClick = false;
    Engine::Ref<Engine::Image> carImage;
    Engine::Ref<Engine::Image> carImageTall;
    Engine::Ref<AnimatedObject> iconAnim;
    Engine::Ref<AnimatedObject> iconShadowAnim;
    SfxManager::ClipType buttonClip = SfxManager::ClipType::flag;  ///< `flag`: silent.
    Engine::Color unlockColor = Engine::Color::White();
    Engine::Color lockedColor{0.35f, 0.35f, 0.35f, 1};
    std::vector<Engine::Ref<Engine::SceneObject>> lockedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unlockedObjects;
    Engine::Ref<Engine::SceneObject> lockedSocialContent;
    Engine::Ref<Engine::SceneObject> lockedCrossPromoContent;
    Engine::Ref<Engine::Text> videoCountTxt;
    // In the two-flag SetButtonState an ordinary locked vehicle shows this block and
    // temporaryLockedContent together; a special one shows it without temporaryLockedContent.
    Engine::Ref<Engine::SceneObject> lockedContent;
    Engine::Ref<Engine::SceneObject> unlockedContent;
    Engine::Ref<Engine::SceneObject> temporaryLockedContent;
    Engine::Ref<Engine::SceneObject> temporaryUnlockedContent;
    std::vector<Engine::Ref<CarValueBar>> valueBars;  ///< Speed, then weight.
    std::vector<Engine::Ref<Engine::Text>> priceTexts;
    // More than one group may match a vehicle; the icon then shifts once for each of them.
    std::vector<SourceObjectGroup> sourceGroups;
    std::vector<Engine::Ref<Engine::SceneObject>> socialObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> crossPromoObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> selectedObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> unselectedObjects;
    Engine::Ref<Engine::SceneObject> timerObject;
    Engine::Ref<Engine::SceneObject> whenTimerDisabledObject;
    Engine::Ref<Engine::Text> timerTxt;
    std::vector<CarTypeEnum> carTypeEnumTall;

    CarTypeEnum carTypeEnum() const { return carType_; }
    int Index() const { return index_; }
    // Null until the roster overload of Init has run, so callers must test it. The pointer refers
    // to a member of this button and must not be kept longer than the button.
    const NewCarCounterManager::CarSettings* carSettings() const { return hasSettings_ ? &settings_ : nullptr; }
    DisplayAppEnumType CrossPromoType() const;
    // -1 before the first painting, 0 for locked, 1 for open; a temporary unlock counts as open.
    int ButtonStateValue() const { return buttonStateValue; }
    int CoinsPrice() const { return coinsPrice; }

    // The two overloads belong to different kinds of project: the first takes a roster entry, the
    // second a race vehicle with its coin price.
    void Init(int index, int displayIndex, const NewCarCounterManager::CarSettings& settings);
    void Init(CarTypeEnum carType, const Engine::Sprite& sprite);
    void CleanUp();
    void SetButtonState(bool isUnlocked, bool isUnlockedTemporary);
    void SetButtonState(bool isUnlocked);
    void RefreshVideoCount();
    void RefreshVideoCount(int watched);
    void ShowTimerObject(int seconds);
    void RefeshTimerCount(int seconds);
    void HideTimerObject(int seconds = 0);
    void ButtonClicked();
    void TryCarByVideo();
    void BuyCarByVideo();
    void BuyCarByCoins();
    void BuyCarByCrossPromo();

private:
    bool ApplyVisibilityAndSelection();
    void ApplyLockLook(bool state, bool isUnlocked);
    void HookButton();
    void SetTitle(int displayIndex);

    CarTypeEnum carType_{};
    // A roster place or the number of the race's enum value, depending on which Init ran.
    int index_ = 0;
    // This is both the record of the last painting and the gate for taps. Setting it without
    // painting would leave the old look on the screen, because the next call with the same state
    // returns early.
    int buttonStateValue = -1;
    // Stays -1 until the race overload of Init sets it; only a positive price can be paid.
    int coinsPrice = -1;
    NewCarCounterManager::CarSettings settings_;
    // While this is false settings_ holds just its defaults, so the state code tests it before
    // asking about the vehicle's kind.
    bool hasSettings_ = false;
    bool hooked_ = false;
};

}  // namespace UI::CarSelect
