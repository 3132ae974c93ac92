#pragma once
// The garage: which vehicles the player has, which one drives the next run, and how the locked ones come free.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/ui/graphic.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/flow/player_prefs_value.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/screens/board_manager.hpp"
#include "game/screens/social_controller.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
namespace GameCore::Utils {
class TemplateLoader;
}
class RearWheelDrive;
class CharacterContaigner;

/// The roster of the 3D vehicles on the scene "Main": it makes the selected vehicle from its template "Cars/<name>",
/// hands it to the camera and the score, and frees locked vehicles by a countdown, rewarded videos, a social follow,
/// a promoted app or another screen's say-so. Its selection and unlocks live in the settings store; the tried-by-video
/// marks and the last selections live in the process and outlive a reload of the scene.
class NewCarCounterManager : public SceneSingleton<NewCarCounterManager> {
public:
    /// One vehicle of the roster. Two entries are the same vehicle when their names are equal.
    static constexpr int kCarPicturePixels = 256;  ///< Width a car's picture is drawn at; cards show ~140 units.

    class CarSettings {
    public:
        std::string name;                ///< Template under "Cars/", and the entry's identity.
        std::string displayNameKey;      ///< Localization key of the shown name.
        Engine::Sprite sprite;           ///< Icon in the store, the countdown and the unlock notice.
        std::string picture;             ///< SVG of the content ("UI/Pictures/Cars/buggy") drawn as `sprite`.
        float speedMultiplier = 1;       ///< Flying-boost multiplier; the store's speed bar.
        float weight = 1000;             ///< kg; the store's weight bar.
        float weightCustomForGame = -1;  ///< kg; above 1 it replaces `weight` as the body's mass.
        bool itsWideVehicle = false;     ///< Camera and placement use wider offsets.
        bool specialVehicle = false;     ///< In the special list without an account or app.
        bool addMoreCoins = false;       ///< A special vehicle that grants the result page's coin bonus.
        float addMoreBoostFactor = 1;    ///< Factor on the flying-boost time; counts above 1.005.
        Utils::Socials::SocialTypeEnum socialType = Utils::Socials::SocialTypeEnum::NONE;
        DisplayAppEnumType crossPromoType = DisplayAppEnumType::NONE;
        bool wasFound = false;  ///< Taken while the roster is reordered for a forced-vehicle level.

        bool operator==(const CarSettings& other) const { return name == other.name; }
        bool ItsSocial() const { return socialType != Utils::Socials::SocialTypeEnum::NONE; }
        bool ItsCrossPromo() const { return crossPromoType != DisplayAppEnumType::NONE; }
        bool ItsSpecial() const { return ItsSocial() || ItsCrossPromo() || specialVehicle; }
        /// A follow of its account is on offer now.
        bool IsSocialAvailable() const;
        /// The install of its app is on offer now.
        bool IsCrossPromoAvailable() const;
        bool CanAddMoreBoost() const { return addMoreBoostFactor > 1.005f; }
    };

    int tryCarVideoID = -1;                          ///< Vehicle waiting for a try-by-video result.
    int unlockCarVideoID = -1;                       ///< Vehicle waiting for an unlock-by-video result.
    Engine::Ref<Engine::SceneObject> noTimerObject;  ///< Shown when no vehicle waits for the countdown.
    Engine::Ref<Engine::SceneObject> timerObject;    ///< The countdown widget.
    Engine::Ref<Engine::Text> timerTxt;
    Engine::Ref<Engine::Image> unlockingCarIcon;
    bool selectCarAfterUnlocked = true;  ///< A countdown unlock also selects the vehicle.
    bool forceDefaultCarOnNewLevel = false;
    bool useDefaultWithForcedVehicles = false;
    bool autoPlayAndBoost = false;  ///< The vehicle runs with its input held on.
    bool _carParametersReady = false;
    std::vector<CarSettings> carParameters;  ///< The roster; a vehicle's id is its index after the reordering.
    std::vector<DisplayAppEnumType> crossPromoOrder;
    Engine::Ref<Engine::SceneObject> newCarBadge;  ///< The "new vehicle" badge on the play menu.
    Engine::Vec3 playerSpawnLocalPos;
    bool useCustomPlayerSpawnPos = false;
    int _timeIntervalForNewCar = 43200;  ///< Seconds of the countdown.

    static inline int _DFDCONL = -1;  ///< Cache of the stored "_DFDCONL"; -1 not read yet.
    static inline int lastSelectedCar = -1;
    static inline int lastSelectedUnlockedCar = -1;
    static inline std::vector<bool> videoTryAvailable;  ///< Per vehicle id: tried by video, try not used yet.

    static inline Engine::Event<> CarManagerInitialized;
    static inline Engine::Event<const CarSettings&> SelectedCarEvent;
    static inline Engine::Event<const CarSettings&> UnlockedCarEvent;
    static inline Engine::Event<const CarSettings&> UnlockedTemporaryCarEvent;
    static inline Engine::Event<const CarSettings&, int> WatchedVideoCarEvent;  ///< Entry, videos counted.
    static inline Engine::Event<const CarSettings&, int> TimerStartEvent;       ///< Entry, seconds left.
    static inline Engine::Event<const CarSettings&, int> TimerChangeEvent;      ///< Never raised by the roster.
    static inline Engine::Event<const CarSettings&, int> TimerEndEvent;         ///< Entry, seconds left.

    // The roster and the selection.
    /// The loaded vehicle; null while none is loaded.
    RearWheelDrive* CarScript() const;
    bool IsCarLoaded() const { return isCarLoaded_; }
    bool IsInitialized() const { return isInitialized_; }
    bool UseDefaultWithForcedVehicles() const { return useDefaultWithForcedVehicles; }
    bool AutoPlayAndBoost() const { return autoPlayAndBoost; }
    const std::vector<CarSettings>& CarParameters();
    const std::vector<CarSettings>& NormalCarParameters();
    const std::vector<CarSettings>& SpecialCarParameters();
    int SelectedCarID();
    void SetSelectedCarID(int id);
    const CarSettings& SelectedCarSettings();
    int OverrideCarID();
    void SetOverrideCarID(int id);
    static bool DoForceDefaultCarOnNewLevel();
    static void SetDoForceDefaultCarOnNewLevel(bool value);
    /// Index of the first entry with the same name; 0 when there is none.
    int CarParametersID(const CarSettings& settings);
    bool IsCarUnlocked(int id);
    bool ItsWideVehicle();
    bool IsCrossPromoOnList(DisplayAppEnumType app);
    int CrossPromoOrderIndex(DisplayAppEnumType app);
    int CrossPromoToUnlockCount();
    int SocialToUnlockCount();
    int GetNewVehiclesCount() { return CrossPromoToUnlockCount() + SocialToUnlockCount(); }
    bool CanAddMoreCoins();
    bool CanAddMoreBoost();
    float AddMoreBoostFactor();
    void UpdateTemplateLoaderParent(Engine::SceneObject* parent, Engine::Vec3 localPosition, bool useCustomPosition);
    void TeleportAtTheEnd();
    /// Called by `GameManager::StartGameplay` at the start of every run: a try by video lasts one run.
    void GameStarted();
    /// Starts making vehicle `id`; false when refused.
    bool ChangeCar(int id, bool fromClick);
    /// On a forced-vehicle level: back to the level's own vehicle.
    void SelectForcedCar(bool load);

    // The countdown.
    int timeIntervalForNewCar();
    int NewCarTimeStart();
    void SetNewCarTimeStart(int seconds);
    /// Index in the normal list of the vehicle under the countdown.
    int WaitingForUnlockCarID();
    void SetWaitingForUnlockCarID(int index);
    bool FirstCarIsUnlocked();
    void SetFirstCarIsUnlocked(bool value);
    bool IsCarUnlockedAfterWaiting();
    void MarkCarUnlockedAfterWaiting();
    bool AnyCarIsWaitingForUnlock();
    bool NextCarIsWaitingForUnlock();
    bool LastCarIsWaitingForUnlock();
    const Engine::Sprite* CurrentWaitingCarSprite();
    const Engine::Sprite* NextWaitingCarSprite();
    bool CarWasUnlockedWhenOffline();
    int GetSecondsToNextCarUnlock();
    int FindNextCarToUnlockAfterWaiting(int index);
    void StartTimer();
    void UnlockFirstWaitingCar(bool select);
    void UnlockNextFirstWaitingCar(bool select);
    void UnlockCarAfterWaiting(bool next, bool forceSelect, bool useButton);
    void RefreshTimerForUnlockNextWaitingCar(int id);

    // Rewarded videos and the other unlocks.
    bool CanTryCarByVideo(int id);
    void TryCarByVideo(int id);
    void TryCarByVideoSuccess();
    void CancelTryCarByVideo();
    bool IsCarUnlockedTemporary(int id);
    int GetVideoCountToUnlock(int id);
    int GetWatchedVideoCount(int id);
    void SaveWatchedVideoCount(int id, int count);
    void UnlockCarByVideo(int id);
    bool UnlockCarByVideoSuccess();
    void CancelUnlockCarByVideo();
    void UnlockCarBySocial(Utils::Socials::SocialTypeEnum account);
    void UnlockCarByCrossPromo(DisplayAppEnumType app);
    void UnlockCarManually(int id);
    /// Queues the "vehicle unlocked" notice; true when it can act as a popup.
    bool ShowUnlockedCarNotification(int id, bool useButton);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void SortCarParameters();
    void DrawCarPictures();
    void SplitCarParameters();
    bool ValidId(int id);
    void CreateVideoTryFlags();
    void PruneCrossPromoOrder();
    void FillCarParameterValues();
    void PickSelectionForForcedLevel();
    int VehicleToCreate();
    void SetUpCountdown();
    void ShowNoTimer();
    void MarkUnlocked(int id);
    /// The social and promoted-app unlock of vehicle `id`, which also selects it.
    void UnlockAndSelect(int id);
    const CarSettings* SpecialMatchOf(const CarSettings& settings);
    void CarLoaded(Engine::SceneObject& loaded);
    void CarLoadedFail();
    void LevelUnloading(const std::string& levelName);
    void SetCameraTarget(RearWheelDrive& car);
    void SetSpeedLinesBody(RearWheelDrive& car);
    void CharacterLoaded(CharacterContaigner* character);
    void PlaceRevivedCamera();
    void HandleBoardShow(BoardManager::Board board);
    Engine::Routine TimerCor();
    Engine::Routine ShowUnlockedCarNotificationCor(int id, bool useButton);

    std::vector<CarSettings> _normalCarParameters;
    std::vector<CarSettings> _specialCarParameters;
    bool listsSplit_ = false;
    bool isCarLoaded_ = false;
    bool isInitialized_ = false;
    Engine::Ref<RearWheelDrive> carScript;
    Engine::Ref<GameCore::Utils::TemplateLoader> templateLoader;
    int _overrideCarID = -999;
    PlayerPrefsValue _selectedCarID{"selectedCar", 0};
    PlayerPrefsValue _waitingForUnlockCarID{"waitingForUnlockCar", 1};
};
