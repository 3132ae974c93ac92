/*
 * Keeps the roster of vehicles, which of them are unlocked and which one is selected, and loads
 * the selected one into the scene. OnCreate() readies the roster, settles the selection and calls
 * ChangeCar(), which stores the id and starts the load; CarLoaded() then initialises the vehicle
 * and hands it to the camera, the speed lines and the points. Ids are positions in
 * CarParameters(), so its order has to be settled before an id is used. isCarLoaded_ is false from
 * the start of a change until the load succeeds, and CarScript() gives null during that time.
 */
#include "game/vehicles/roster/new_car_counter_manager.hpp"

#include <algorithm>
#include <string>

#include <fmt/format.h>

#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/characters/character_manager.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/economy/store/car_select_panel.hpp"
#include "game/economy/wallet/car_parameter_values.hpp"
#include "game/flow/debug_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/flow/revive_controller.hpp"
#include "game/flow/template_loader.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/presentation/hud/speed_particles_controller.hpp"
#include "game/screens/ui_picture.hpp"
#include "game/screens/unlock_car_notification.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/bindings/display_app_controller.hpp"

using MultiProject::MultiProjectTypeEnum;
using Utils::Socials::SocialTypeEnum;

ENGINE_ENUM(Utils::Socials::SocialTypeEnum, NONE, FACEBOOK, TWITTER, YOUTUBE, INSTAGRAM, TUMBLR, WEIBO, DISCORD);
ENGINE_TYPE(NewCarCounterManager::CarSettings, Engine::NoBase,
            FIELDS(name, displayNameKey, sprite, picture, speedMultiplier, weight, weightCustomForGame, itsWideVehicle,
                   specialVehicle, addMoreCoins, addMoreBoostFactor, socialType, crossPromoType));
ENGINE_TYPE(NewCarCounterManager, Engine::Component,
            FIELDS(tryCarVideoID, unlockCarVideoID, noTimerObject, timerObject, timerTxt, unlockingCarIcon,
                   selectCarAfterUnlocked, forceDefaultCarOnNewLevel, useDefaultWithForcedVehicles, autoPlayAndBoost,
                   carParameters, crossPromoOrder, newCarBadge, playerSpawnLocalPos, useCustomPlayerSpawnPos,
                   _timeIntervalForNewCar));

namespace {

/// Games whose try by video lasts past the start of a run.
constexpr MultiProject::VariantSet kTryOutlastsRunVariants{MultiProjectTypeEnum::Dravello,
                                                           MultiProjectTypeEnum::Ombrix};
/// Games whose speed lines follow the rider rather than the vehicle.
constexpr MultiProject::VariantSet kRiderSpeedLinesVariants{
    MultiProjectTypeEnum::Sorvane, MultiProjectTypeEnum::SorvaneFPV, MultiProjectTypeEnum::Virelle,
    MultiProjectTypeEnum::Nimbrel, MultiProjectTypeEnum::Talvessa,   MultiProjectTypeEnum::Mirobel,
    MultiProjectTypeEnum::Zephon,  MultiProjectTypeEnum::Durnalt,    MultiProjectTypeEnum::Pemvaro,
    MultiProjectTypeEnum::Istrand, MultiProjectTypeEnum::Olvenna,    MultiProjectTypeEnum::Hestrel,
    MultiProjectTypeEnum::Bralvin, MultiProjectTypeEnum::Lorquin,    MultiProjectTypeEnum::Amberlo,
    MultiProjectTypeEnum::Seftavi, MultiProjectTypeEnum::Gravold,    MultiProjectTypeEnum::Marrowin,
    MultiProjectTypeEnum::Fennoch, MultiProjectTypeEnum::Quarlin};

// Both keys name values already saved on players' devices; under a changed key the old value would
// not be found and the default would be read instead.
constexpr const char* kOverrideCarKey = "overrideCar";
constexpr const char* kForceDefaultKey = "_DFDCONL";

/// The build runs on the one platform whose forced vehicles may differ; the desktop never does.
constexpr bool kRunsOnIos = false;

bool MarketingBuild() {
    return DebugController::GetDebugValue(DebugValueType::MARKETING_BUILD);
}

}  // namespace

// Social vehicles are not on offer while isInReview is set; IsCarUnlocked() treats them as
// unlocked during that time instead.
bool NewCarCounterManager::CarSettings::IsSocialAvailable() const {
    return ItsSocial() && Utils::Socials::SocialController::GetButtonState(socialType) && !QSPluginsBinding::isInReview;
}

// Unlike social vehicles, a cross-promo vehicle gets no automatic unlock while isInReview is set;
// it is just not on offer.
bool NewCarCounterManager::CarSettings::IsCrossPromoAvailable() const {
    return ItsCrossPromo() && DisplayAppCrossPromo::IsUrlIconAvailable(crossPromoType) && !QSPluginsBinding::isInReview;
}

// The roster and the selection.

RearWheelDrive* NewCarCounterManager::CarScript() const {
    // carScript may still refer to the previous vehicle while a new one loads, so the flag decides
    // and not the reference.
    return isCarLoaded_ ? carScript.Get() : nullptr;
}

// Sorts on first use, so a caller that comes before OnCreate() gets the same order, and the same
// ids, as later ones.
const std::vector<NewCarCounterManager::CarSettings>& NewCarCounterManager::CarParameters() {
    if (!_carParametersReady) {
        SortCarParameters();
    }
    return carParameters;
}

// Moves the forced vehicles to the front in the order the levels name them: a roster of A, B, C, D
// with C and A forced becomes C, A, B, D. Unlocks are stored by position, so a change to this
// order also changes which vehicle a stored unlock belongs to.
void NewCarCounterManager::SortCarParameters() {
    // Set before the early return, so an unsorted roster also counts as ready and the order is not
    // reconsidered later.
    _carParametersReady = true;
    if (!useDefaultWithForcedVehicles || !LevelSelectController::IsForcedVehicle()) {
        return;
    }
    std::vector<CarSettings> sorted;
    for (const auto& forcedName : LevelSelectController::ForcedVehicleNames()) {
        const auto found = std::find_if(carParameters.begin(), carParameters.end(), [&](const CarSettings& entry) {
            // An entry already taken is passed over, so a name that is forced more than once does
            // not put the same entry in twice.
            return entry.name == forcedName && !entry.wasFound;
        });
        if (found != carParameters.end()) {
            // Marked before it is copied, so the entry and its copy carry the same mark when they
            // are compared below.
            found->wasFound = true;
            sorted.push_back(*found);
        }
    }
    for (const auto& entry : carParameters) {
        // Leaves out the forced entries taken above, and also a later entry equal to one already
        // in the list.
        if (std::find(sorted.begin(), sorted.end(), entry) == sorted.end()) {
            sorted.push_back(entry);
        }
    }
    carParameters = std::move(sorted);
}

// Fills both lists once with copies of the entries. Later changes to the roster do not reach them,
// but pointers into them stay valid, which SpecialMatchOf() relies on.
void NewCarCounterManager::SplitCarParameters() {
    if (listsSplit_) {
        return;
    }
    listsSplit_ = true;
    for (const auto& entry : CarParameters()) {
        (entry.ItsSpecial() ? _specialCarParameters : _normalCarParameters).push_back(entry);
    }
}

const std::vector<NewCarCounterManager::CarSettings>& NewCarCounterManager::NormalCarParameters() {
    SplitCarParameters();
    return _normalCarParameters;
}

const std::vector<NewCarCounterManager::CarSettings>& NewCarCounterManager::SpecialCarParameters() {
    SplitCarParameters();
    return _specialCarParameters;
}

int NewCarCounterManager::SelectedCarID() {
    return _selectedCarID.ValueInt();
}

void NewCarCounterManager::SetSelectedCarID(int id) {
    _selectedCarID.SetInt(id);
}

const NewCarCounterManager::CarSettings& NewCarCounterManager::SelectedCarSettings() {
    // An id outside the roster yields this default entry. It is static so that the returned
    // reference outlives the call.
    static const CarSettings kNone;
    const auto& roster = CarParameters();
    const int id = SelectedCarID();
    return id >= 0 && id < static_cast<int>(roster.size()) ? roster[id] : kNone;
}

int NewCarCounterManager::OverrideCarID() {
    // -999 means not yet read from the store, while -1 is a real value meaning that no override is
    // set.
    if (_overrideCarID == -999) {
        _overrideCarID = Engine::Store::GetInt(kOverrideCarKey, -1);
    }
    return _overrideCarID;
}

void NewCarCounterManager::SetOverrideCarID(int id) {
    // Going through the getter loads the stored value first, so the store is written only when the
    // id really changes.
    if (OverrideCarID() != id) {
        _overrideCarID = id;
        Engine::Store::SetInt(kOverrideCarKey, id);
    }
}

bool NewCarCounterManager::DoForceDefaultCarOnNewLevel() {
    // Three states: -1 is not yet read, 0 is off and 1 is on.
    if (_DFDCONL == -1) {
        _DFDCONL = Engine::Store::GetInt(kForceDefaultKey, 0);
    }
    return _DFDCONL == 1;
}

void NewCarCounterManager::SetDoForceDefaultCarOnNewLevel(bool value) {
    if (DoForceDefaultCarOnNewLevel() != value) {
        _DFDCONL = value ? 1 : 0;
        Engine::Store::SetInt(kForceDefaultKey, _DFDCONL);
    }
}

int NewCarCounterManager::CarParametersID(const CarSettings& settings) {
    const auto& roster = CarParameters();
    const auto found = std::find(roster.begin(), roster.end(), settings);
    // An unknown entry gives 0, which is also the id of the first vehicle, so the caller cannot
    // tell the two apart.
    return found == roster.end() ? 0 : static_cast<int>(found - roster.begin());
}

bool NewCarCounterManager::ValidId(int id) {
    return id >= 0 && id < static_cast<int>(CarParameters().size());
}

// The first vehicle is open to everyone, and a marketing build opens them all. An id past the end
// is locked; for the rest the store decides, with vehicle 3 kept under the key "cu3".
bool NewCarCounterManager::IsCarUnlocked(int id) {
    if (MarketingBuild() || id == 0) {
        return true;
    }
    if (id >= static_cast<int>(CarParameters().size())) {
        return false;
    }
    if (id > 0 && QSPluginsBinding::isInReview && CarParameters()[id].ItsSocial()) {
        return true;
    }
    return Engine::Store::GetInt("cu" + std::to_string(id), 0) == 1;
}

bool NewCarCounterManager::ItsWideVehicle() {
    return SelectedCarSettings().itsWideVehicle;
}

bool NewCarCounterManager::IsCrossPromoOnList(DisplayAppEnumType app) {
    const auto& roster = CarParameters();
    return std::any_of(roster.begin(), roster.end(), [app](const CarSettings& entry) {
        return entry.ItsCrossPromo() && entry.crossPromoType == app;
    });
}

// Not a pure lookup: an app missing from the order is appended and gets the last position, so with
// two apps listed a new one gets index 2.
int NewCarCounterManager::CrossPromoOrderIndex(DisplayAppEnumType app) {
    auto found = std::find(crossPromoOrder.begin(), crossPromoOrder.end(), app);
    if (found == crossPromoOrder.end()) {
        crossPromoOrder.push_back(app);
        // Taken again after the insertion, because push_back may move the elements and invalidate
        // the old iterator.
        found = crossPromoOrder.end() - 1;
    }
    return static_cast<int>(found - crossPromoOrder.begin());
}

// Counts the vehicles that are both on offer and still locked. With three on offer and one of them
// unlocked the result is 2.
int NewCarCounterManager::CrossPromoToUnlockCount() {
    int count = 0;
    const auto& roster = CarParameters();
    for (size_t id = 0; id < roster.size(); ++id) {
        count += roster[id].IsCrossPromoAvailable() && !IsCarUnlocked(static_cast<int>(id)) ? 1 : 0;
    }
    return count;
}

int NewCarCounterManager::SocialToUnlockCount() {
    int count = 0;
    const auto& roster = CarParameters();
    for (size_t id = 0; id < roster.size(); ++id) {
        count += roster[id].IsSocialAvailable() && !IsCarUnlocked(static_cast<int>(id)) ? 1 : 0;
    }
    return count;
}

// Finds the entry whose bonuses apply to the given vehicle, or null for an ordinary one. A vehicle
// marked special has to match exactly; otherwise the first special entry with the same social type
// or the same promoted app answers for it.
const NewCarCounterManager::CarSettings* NewCarCounterManager::SpecialMatchOf(const CarSettings& settings) {
    if (!settings.ItsSpecial()) {
        return nullptr;
    }
    const auto& special = SpecialCarParameters();
    const auto firstWhere = [&](auto match) -> const CarSettings* {
        const auto found = std::find_if(special.begin(), special.end(), match);
        return found == special.end() ? nullptr : &*found;
    };
    if (settings.specialVehicle) {
        return firstWhere([&](const CarSettings& entry) { return entry == settings; });
    }
    if (const auto* social = firstWhere([&](const CarSettings& entry) {
            return settings.ItsSocial() && entry.socialType == settings.socialType;
        })) {
        return social;
    }
    return firstWhere([&](const CarSettings& entry) {
        return settings.ItsCrossPromo() && entry.crossPromoType == settings.crossPromoType;
    });
}

bool NewCarCounterManager::CanAddMoreCoins() {
    const auto* match = SpecialMatchOf(SelectedCarSettings());
    return match && match->addMoreCoins;
}

bool NewCarCounterManager::CanAddMoreBoost() {
    const auto* match = SpecialMatchOf(SelectedCarSettings());
    return match && match->CanAddMoreBoost();
}

float NewCarCounterManager::AddMoreBoostFactor() {
    const auto* match = SpecialMatchOf(SelectedCarSettings());
    // With no match the factor is 1, which changes nothing when multiplied.
    return match ? match->addMoreBoostFactor : 1.0f;
}

void NewCarCounterManager::UpdateTemplateLoaderParent(Engine::SceneObject* parent, Engine::Vec3 localPosition,
                                                      bool useCustomPosition) {
    auto* loader = templateLoader.Get();
    if (!loader) {
        return;
    }
    loader->SetTemplateParent(parent ? &parent->transform() : nullptr);
    // Remembered for CarLoaded(), which places vehicles loaded later. A vehicle that is already
    // there is moved below, in this call.
    playerSpawnLocalPos = localPosition;
    useCustomPlayerSpawnPos = useCustomPosition;
    auto* vehicle = loader->LoadedObject();
    if (!useCustomPosition || !vehicle) {
        return;
    }
    if (parent && vehicle->Parent() != parent) {
        vehicle->SetParent(parent);
    }
    vehicle->transform().SetLocalPosition(localPosition);
}

void NewCarCounterManager::TeleportAtTheEnd() {
    if (auto* car = CarScript()) {
        car->TeleportAtTheEnd();
    }
}

// Starting a run uses up the try by video of the selected vehicle, except in the variants whose
// try lasts longer.
void NewCarCounterManager::GameStarted() {
    if (kTryOutlastsRunVariants.HasCurrent()) {
        return;
    }
    const int id = SelectedCarID();
    if (id >= 0 && id < static_cast<int>(videoTryAvailable.size())) {
        videoTryAvailable[id] = false;
    }
}

// True means that a load was started or a return to the forced vehicle was asked for, not that the
// vehicle is ready; that comes with CarLoaded(). During or after a run it refuses.
bool NewCarCounterManager::ChangeCar(int id, bool fromClick) {
    if (GameManager::inGameplay || GameManager::wasInGameplay || !ValidId(id) || !templateLoader) {
        return false;  // Also before the roster's object first became active: it has no loader yet.
    }
    if (fromClick && id == SelectedCarID()) {
        // On a level with a forced vehicle, clicking the selected special vehicle again gives it
        // up for the forced one. SelectForcedCar() calls back with fromClick false, so this branch
        // is not entered twice.
        if (LevelSelectController::IsForcedVehicle() && CarParameters()[id].ItsSpecial()) {
            SelectForcedCar(true);
            return true;
        }
        return false;
    }
    // Cleared before the unload, so that CarScript() does not hand out a vehicle that is being
    // removed.
    isCarLoaded_ = false;
    auto& loader = *templateLoader;
    if (loader.IsLoading() || loader.IsLoaded()) {
        loader.Unload();
    }
    const int previous = SelectedCarID();
    lastSelectedCar = previous;
    // VehicleToCreate() falls back on this id, so a locked vehicle that was only tried is not
    // recorded here.
    if (IsCarUnlocked(previous)) {
        lastSelectedUnlockedCar = previous;
    }
    SetSelectedCarID(id);
    if (useDefaultWithForcedVehicles) {
        // Saved as the player's own choice, which PickSelectionForForcedLevel() prefers to the
        // forced vehicle the next time.
        SetOverrideCarID(id);
    } else {
        UI::CarSelect::CarSelectPanel::ShowSliderOnID = id;
        if (LevelSelectController::IsForcedVehicle() && CarParameters()[id].ItsSpecial()) {
            SetOverrideCarID(id);
        }
    }
    loader.SetTemplatePath(fmt::format("Cars/{0}", CarParameters()[id].name));
    // The load may finish after this object is destroyed, so both callbacks hold a checked
    // reference instead of this.
    const Engine::Ref<NewCarCounterManager> self(*this);
    loader.Load(
        [self](Engine::SceneObject& loaded) {
            if (auto* roster = self.Get()) {
                roster->CarLoaded(loaded);
            }
        },
        [self] {
            if (auto* roster = self.Get()) {
                roster->CarLoadedFail();
            }
        });
    return true;
}

// Selects the vehicle the level asks for and can load it at once. OnCreate() passes false by way
// of PickSelectionForForcedLevel(), because it calls ChangeCar() itself later.
void NewCarCounterManager::SelectForcedCar(bool load) {
    if (!LevelSelectController::IsForcedVehicle()) {
        return;
    }
    const auto level = LevelSelectController::LoopLevelSettings();
    std::string forcedName = level.forcedHero;
    if (kRunsOnIos && MultiProject::IsCurrent(MultiProjectTypeEnum::Talvessa) && !level.forcedHeroIOS.empty()) {
        forcedName = level.forcedHeroIOS;
    }
    const auto& roster = CarParameters();
    const auto found =
        std::find_if(roster.begin(), roster.end(), [&](const CarSettings& entry) { return entry.name == forcedName; });
    if (forcedName.empty() || found == roster.end()) {
        // A level that names no vehicle of the roster keeps the player's own.
        Engine::Console::Warning("The level's forced vehicle \"" + forcedName + "\" is not in the roster.");
        return;
    }
    // Drops the player's override, so that the next forced level selects its own vehicle again.
    SetOverrideCarID(-1);
    const int id = static_cast<int>(found - roster.begin());
    SetSelectedCarID(id);
    if (!IsCarUnlocked(id)) {
        // The unlock is written to the store, so a vehicle that was once forced stays unlocked
        // after the level.
        MarkUnlocked(id);
        RefreshTimerForUnlockNextWaitingCar(id);
        const auto* notice = UnlockCarNotification::Instance();
        if (notice && notice->CanUseAsPopup()) {
            ShowUnlockedCarNotification(id, true);
        }
    }
    if (load) {
        ChangeCar(SelectedCarID(), false);
    }
}

void NewCarCounterManager::MarkUnlocked(int id) {
    Engine::Store::SetInt("cu" + std::to_string(id), 1);
}

void NewCarCounterManager::CarLoaded(Engine::SceneObject& loaded) {
    // Set first, because the steps below and the listeners of SelectedCarEvent may ask CarScript()
    // for the new vehicle.
    isCarLoaded_ = true;
    auto* car = loaded.GetComponent<RearWheelDrive>();
    // A loaded object without a RearWheelDrive clears the reference, so the previous vehicle is
    // not taken for the current one.
    carScript = car ? Engine::Ref<RearWheelDrive>(*car) : Engine::Ref<RearWheelDrive>();
    const CarSettings selected = SelectedCarSettings();
    if (car) {
        car->Init(selected);
        car->SelectCar();
    }
    if (useCustomPlayerSpawnPos) {
        loaded.transform().SetLocalPosition(playerSpawnLocalPos);
    }
    if (car) {
        SetCameraTarget(*car);
        SetSpeedLinesBody(*car);
        auto* body = car->Rigid();
        if (auto* camera = CameraMove::Instance()) {
            camera->targetRigid = body ? Engine::Ref<Engine::Body>(*body) : Engine::Ref<Engine::Body>();
        }
        auto* points = PointsManager::Instance();
        if (points && body) {
            points->ChangeTargetTrans(*body);
        }
    }
    // Raised after the vehicle is initialised, placed and tied to the camera, and also when the
    // object has no RearWheelDrive.
    SelectedCarEvent.Raise(selected);
    PlaceRevivedCamera();
}

void NewCarCounterManager::LevelUnloading(const std::string& /*levelName*/) {
    // A race seats the vehicle on its own start, an object of the level: left there, the vehicle would go with the
    // level while the roster still called it loaded, and the next level's race would run with no vehicle to reach
    // its finish. It waits on the roster until the next level seats it.
    auto* loader = templateLoader.Get();
    auto* vehicle = loader ? loader->LoadedObject() : nullptr;
    // A vehicle that is already in the roster's own scene does not go with the level and stays
    // where it is.
    if (!vehicle || &vehicle->scene() == &object().scene()) {
        return;
    }
    loader->SetTemplateParent(nullptr);
    // Relies on the loader still giving a parent after its own was set to null one line above.
    vehicle->SetParent(&loader->TemplateParent().object(), true);
    if (auto* body = vehicle->GetComponent<Engine::Body>()) {
        // The body is given the pose of the transform after the move, so that physics and scene
        // agree on where the vehicle waits.
        body->SetPosition(vehicle->transform().Position());
        body->SetRotation(vehicle->transform().Rotation());
    }
}

// Chooses what the camera follows. Kaspern looks for a ragdoll part that can trigger the win and
// otherwise keeps the vehicle; the other variants prefer the rider's main body and fall back on
// the vehicle.
void NewCarCounterManager::SetCameraTarget(RearWheelDrive& car) {
    auto* camera = CameraMove::Instance();
    if (!camera) {
        return;
    }
    Engine::Transform* target = &car.transform();
    auto* rider = car.ragdollController.Get();
    if (MultiProject::IsCurrent(MultiProjectTypeEnum::Kaspern)) {
        std::vector<RagdollSimpleController*> riders;
        car.object().FindAllInChildren(riders, true);
        const auto winner = std::find_if(riders.begin(), riders.end(),
                                         [](const RagdollSimpleController* part) { return part->canTriggerWin; });
        if (winner != riders.end()) {
            target = &(*winner)->transform();
        }
    } else if (rider && rider->useCharacterManager) {
        // Removed before it is added, because this runs for every loaded vehicle and the handler
        // would otherwise be registered several times.
        CharacterManager::CharacterLoadedEvent.Remove(*this, &NewCarCounterManager::CharacterLoaded);
        CharacterManager::CharacterLoadedEvent.Add(*this, &NewCarCounterManager::CharacterLoaded);
        // The rider's character is not there yet, so the old target stays until CharacterLoaded()
        // sets the new one.
        return;
    } else if (rider && rider->ragdollMainRigid) {
        target = &rider->ragdollMainRigid->transform();
    }
    camera->target = Engine::Ref<Engine::Transform>(*target);
}

void NewCarCounterManager::SetSpeedLinesBody(RearWheelDrive& car) {
    auto* speedLines = SpeedParticlesController::Instance();
    if (!speedLines) {
        return;
    }
    Engine::Body* body = car.Rigid();
    if (auto* rider = car.ragdollController.Get(); rider && kRiderSpeedLinesVariants.HasCurrent()) {
        // A rider without a body leaves the speed lines with none; there is no return to the
        // vehicle's own body.
        body = rider->GetComponent<Engine::Body>();
    }
    speedLines->bodyRigid = body ? Engine::Ref<Engine::Body>(*body) : Engine::Ref<Engine::Body>();
}

void NewCarCounterManager::CharacterLoaded(CharacterContaigner* /*character*/) {
    auto* camera = CameraMove::Instance();
    auto* car = CarScript();
    // The character can arrive while no vehicle is loaded, so each link from the vehicle to the
    // rider's body is tested before the target is set.
    auto* rider = car ? car->ragdollController.Get() : nullptr;
    if (camera && rider && rider->ragdollMainRigid) {
        camera->target = Engine::Ref<Engine::Transform>(rider->ragdollMainRigid->transform());
    }
    PlaceRevivedCamera();
}

// Called after the vehicle and again after the character, since the camera's target may only be
// known with the second.
void NewCarCounterManager::PlaceRevivedCamera() {
    if (GameplayAnimController::IsInstanceNotNull() && ReviveController::ItsRevive) {
        if (auto* camera = CameraMove::Instance()) {
            camera->SetPositionForGameplayAfterRevive();
        }
    }
}

void NewCarCounterManager::CarLoadedFail() {
    // The selection made by ChangeCar() stays stored and nothing is retried here; CarScript()
    // gives null until another load succeeds.
    isCarLoaded_ = false;
}

// The roster's life in its scene.

void NewCarCounterManager::DrawCarPictures() {
    // Works on the roster itself, since CarParameters() gives read-only access. Entries that
    // already have a texture, or name no picture, are passed over.
    for (auto& car : carParameters) {
        if (car.sprite.texture == nullptr && !car.picture.empty()) {
            car.sprite.texture = UiPicture::Load(car.picture, kCarPicturePixels);
        }
    }
}

// The order of the steps is fixed by what they need: the loader exists before ChangeCar(), which
// refuses to work without it, and the selection is settled before VehicleToCreate() reads it.
void NewCarCounterManager::OnCreate() {
    SceneSingleton::OnCreate();
    isCarLoaded_ = false;
    templateLoader =
        Engine::Ref<GameCore::Utils::TemplateLoader>(object().AddComponent<GameCore::Utils::TemplateLoader>());
    if (newCarBadge) {
        newCarBadge->SetActive(false);
    }
    // Done before the roster is split, so that the copies in the normal and special lists carry
    // the textures too.
    DrawCarPictures();
    CarParameters();
    CreateVideoTryFlags();
    PruneCrossPromoOrder();
    FillCarParameterValues();
    if (LevelSelectController::IsForcedVehicle()) {
        PickSelectionForForcedLevel();
    }
    // Cleared only after PickSelectionForForcedLevel() has read it, so one request affects one
    // start.
    SetDoForceDefaultCarOnNewLevel(false);
    ChangeCar(VehicleToCreate(), false);
    SetUpCountdown();
    LevelSelectController::LevelUnloadingEvent.Add(*this, &NewCarCounterManager::LevelUnloading);
}

void NewCarCounterManager::CreateVideoTryFlags() {
    // One flag for each id, since GameStarted() looks them up by the selected id. A list that is
    // already filled keeps its flags.
    if (videoTryAvailable.empty()) {
        videoTryAvailable.assign(CarParameters().size(), false);
    }
}

void NewCarCounterManager::PruneCrossPromoOrder() {
    // Goes from the back, so that an erased entry shifts only those already visited: with three
    // entries the order is 2, 1, 0. The test comes before the decrement is used, which keeps the
    // unsigned index from running below zero.
    for (size_t i = crossPromoOrder.size(); i-- > 0;) {
        if (!IsCrossPromoOnList(crossPromoOrder[i])) {
            crossPromoOrder.erase(crossPromoOrder.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }
}

void NewCarCounterManager::FillCarParameterValues() {
    CarParameterValues::Init();
    const auto& roster = CarParameters();
    for (size_t id = 0; id < roster.size(); ++id) {
        CarParameterValues::AddValue(static_cast<int>(id), CarParameterValues::ValueType::SPEED,
                                     roster[id].speedMultiplier);
        CarParameterValues::AddValue(static_cast<int>(id), CarParameterValues::ValueType::WEIGHT, roster[id].weight);
    }
}

void NewCarCounterManager::PickSelectionForForcedLevel() {
    // The forced vehicle wins when a reset was requested and this roster allows it, or when no
    // override is stored. With an override of 3 and no reset the player keeps vehicle 3.
    if ((forceDefaultCarOnNewLevel && DoForceDefaultCarOnNewLevel()) || OverrideCarID() == -1) {
        SelectForcedCar(false);
    } else {
        SetSelectedCarID(OverrideCarID());
    }
}

// Prefers the selected vehicle, then the last unlocked one, then the first. A stored id past the
// end of the roster counts as locked, so it falls through to the others.
int NewCarCounterManager::VehicleToCreate() {
    if (IsCarUnlocked(SelectedCarID())) {
        return SelectedCarID();
    }
    // -1 means that none has been recorded. It is tested first because a marketing build reports
    // any id as unlocked.
    if (lastSelectedUnlockedCar != -1 && IsCarUnlocked(lastSelectedUnlockedCar)) {
        return lastSelectedUnlockedCar;
    }
    return 0;
}

void NewCarCounterManager::OnStart() {
    isInitialized_ = true;
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &NewCarCounterManager::HandleBoardShow);
    }
    Utils::Socials::SocialController::IsSocialRewardClaimEvent.Add(*this, &NewCarCounterManager::UnlockCarBySocial);
    DisplayAppController::AppDisplayedEvent.Add(*this, &NewCarCounterManager::UnlockCarByCrossPromo);
    // Raised last, so that its listeners find the roster initialised and its own handlers
    // registered.
    CarManagerInitialized.Raise();
}

void NewCarCounterManager::HandleBoardShow(BoardManager::Board board) {
    if (board == BoardManager::Board::carSelect && newCarBadge) {
        newCarBadge->SetActive(false);
    }
}

// Undoes the registrations of OnCreate(), OnStart() and SetCameraTarget(). The character handler
// may never have been added, a case that SetCameraTarget() also meets when it removes before its
// first add.
void NewCarCounterManager::OnDestroy() {
    LevelSelectController::LevelUnloadingEvent.Remove(*this, &NewCarCounterManager::LevelUnloading);
    CharacterManager::CharacterLoadedEvent.Remove(*this, &NewCarCounterManager::CharacterLoaded);
    Utils::Socials::SocialController::IsSocialRewardClaimEvent.Remove(*this, &NewCarCounterManager::UnlockCarBySocial);
    DisplayAppController::AppDisplayedEvent.Remove(*this, &NewCarCounterManager::UnlockCarByCrossPromo);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Remove(*this, &NewCarCounterManager::HandleBoardShow);
    }
}
