/*
 * Gathers a vehicle's child objects into a linked list of railcars and drives them frame by frame.
 * Building comes first, because the cargo preview, the engine upgrade and the sound state of the
 * player's train all follow once the list is filled. A frame then runs in a fixed order: throttle
 * from the move state, speed from the throttle, that speed handed to the railcars, and gauges for
 * the player's train. Callers steer it indirectly, by switching the move and load states or
 * setting target factors that the frame update eases towards. The same list answers the wagon,
 * cargo and camera queries.
 */
#include "game/delivery/train_container.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/content/content_check.hpp"
#include "engine/core/console.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_camera.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/delivery/train_level_manager.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/presentation/sfx_manager.hpp"

using MoveState = TrainContainer::TrainMoveState;
using LoadState = TrainContainer::TrainLoadState;

ENGINE_ENUM(TrainContainer::TrainMoveState, none, autoAcceleration, slow, braking, stop);
ENGINE_ENUM(TrainContainer::TrainLoadState, none, driving, loadingOrUnloadingProcess, loadingOrUnloadingDrivingUp);
namespace {

/// A vehicle follows copies of its route marker, which play the level's looping clip "Anim": without it the
/// railcars stand where they were placed.
std::string CheckRoute(const Engine::Component& component) {
    // The cast holds because this check is attached to TrainContainer's own type registration and
    // so receives that component.
    const auto& train = static_cast<const TrainContainer&>(component);
    const Engine::SceneObject* marker = train.railcarAnimationTemplate.Get();
    const auto* player = marker ? marker->GetComponent<Engine::AnimationPlayer>() : nullptr;
    if (!player) {
        return "railcarAnimationTemplate names no route marker with a clip player";
    }
    // Slots in the player's clip list may be empty, so the reference is tested before its name is
    // read.
    const auto named = [](const Engine::Ref<Engine::AnimationClip>& clip) {
        return clip && clip->Name() == "Anim";
    };
    // The clip may be the player's current one or just one of its list; an empty string reports
    // that the content is in order.
    if (named(player->clip) || std::any_of(player->clips.begin(), player->clips.end(), named)) {
        return {};
    }
    return "its route marker '" + marker->Name() + "' has no route clip \"Anim\"";
}

}  // namespace

ENGINE_TYPE(TrainContainer, Engine::Component,
            FIELDS(DEBUG, createTrainOnStart, MAIN_TRAIN, railcarAnimationTemplate, speedFactorGlobalMultiplier,
                   accelerationFactor, brakingFactor, stopFactor, maxSpeedFactor, slowSpeedFactor,
                   initAnimationNormalizedTime, useRaycast, controlledByInput, autoInputWhenControllerByInput,
                   addSpacingBetweenRailcars, minSpaceLength, maxSpaceLength, targetDistanceBrakeTrigger,
                   maxAcceptableDistance, DEBUG_STOP, forceBraking, currentLoadFactor),
            METHODS(ContinueDrivingAfterLoadUnload, HandleSwitchAudio, PlayStopSfx),
            ATTRIBUTES(Engine::ContentCheck(&CheckRoute)));

namespace {

float Lerp01(float from, float to, float t) {
    return from + (to - from) * std::clamp(t, 0.0f, 1.0f);
}

// Each level has its own key, such as "tryToShowLowSpeedTutorial1" for level 1. OnCreate reads it
// and UpdateSpeed writes it, so both must build it here.
std::string LowSpeedKey(int level) {
    return "tryToShowLowSpeedTutorial" + std::to_string(level);
}

}  // namespace

Engine::Transform& TrainContainer::trans() const {
    return transform();
}

void TrainContainer::OnCreate() {
    if (MAIN_TRAIN) {
        // A missing key reads as 1, so the hint is still due on a level until UpdateSpeed stores 0
        // for it.
        tryToShowLowSpeedTutorial = Engine::Store::GetInt(LowSpeedKey(TrainGameManager::currentLevelIndex()), 1) == 1;
    }
    trans_ = Engine::Ref<Engine::Transform>(&transform());
    currentInitAnimationNormalizedTime = initAnimationNormalizedTime;
    // SetEngineUpgrade adds its bonuses to these saved values, so they are taken before
    // CreateTrain can lead to an upgrade.
    defaultAccelerationFactor = accelerationFactor;
    defaultBrakingFactor = brakingFactor;
    defaultStopFactor = stopFactor;
    defaultMaxSpeedFactor = maxSpeedFactor;
    defaultSlowSpeedFactor = slowSpeedFactor;
    if (MAIN_TRAIN) {
        if (auto* manager = TrainGameManager::Instance()) {
            manager->RegisterAsMainTrain(*this);
        }
    }
    if (createTrainOnStart) {
        CreateTrain();
    }
}

void TrainContainer::OnStart() {
    SfxManager::SwitchAudioStateEvent.Add(*this, &TrainContainer::HandleSwitchAudio);
    // Remembers that the handler was added, so a component destroyed before its start does not
    // remove a handler it never registered.
    audioSubscribed_ = true;
}

void TrainContainer::OnDestroy() {
    if (audioSubscribed_) {
        SfxManager::SwitchAudioStateEvent.Remove(*this, &TrainContainer::HandleSwitchAudio);
    }
}

// The vehicle and its railcars.

void TrainContainer::CreateTrain() {
    if (MAIN_TRAIN) {
        // The camera settings are applied again only when the camera has finished its own set-up.
        if (auto* camera = TrainCamera::Instance(); camera && camera->initialised) {
            camera->ApplyCurrentCameraSettings();
        }
    }
    BuildFromChildren();
    // Without the look-ahead nothing has to report a clear road, so the vehicle drives off at
    // once. With it, the states are left as they are and NoObstacleAhead moves them on.
    if (!useRaycast) {
        trainLoadState = LoadState::driving;
        trainMoveState = MoveState::autoAcceleration;
    }
    // This needs the finished railcar list, since the top speed depends on how many wagons are
    // empty or full.
    if (MAIN_TRAIN) {
        if (auto* level = TrainLevelManager::Instance()) {
            level->UpdateCargoPreview();
        }
        if (auto* upgrades = TrainUpgradesManager::Instance()) {
            upgrades->SetMainTrainEngineUpgrade();
        }
        const auto* sfx = SfxManager::Instance();
        // With no sound manager in the scene the loops count as switched on.
        SetAudioSfxState(sfx ? sfx->sfxEnabled() : true);
    }
}

void TrainContainer::BuildFromChildren() {
    // List and type counts start afresh, so building again after children were added does not
    // count a railcar twice.
    railcars.clear();
    railcarsTypesCount.fill(0);
    RailcarController* previous = nullptr;
    auto& node = object();
    for (size_t i = 0; i < node.ChildCount(); ++i) {
        auto* railcar = node.Child(i).GetComponent<RailcarController>();
        // Children without a controller are no railcars, and one already marked for destruction
        // must not rejoin the train.
        if (!railcar || node.Child(i).IsDestroyRequested()) {
            continue;
        }
        railcars.emplace_back(railcar);
        // The link to the railcar in front is set before Init runs; the link to the one behind
        // follows when the next child is reached.
        if (previous) {
            railcar->prevRailcar = Engine::Ref<RailcarController>(previous);
            previous->nextRailcar = Engine::Ref<RailcarController>(railcar);
        }
        // The index is the place in the list, 0 for the front railcar, and not the child index,
        // which also counts skipped children.
        railcar->Init(*this, static_cast<int>(railcars.size() - 1), useRaycast);
        if (railcar->railcarType != RailcarType::notAssigned) {
            ++railcarsTypesCount[static_cast<size_t>(railcar->railcarType)];
        }
        previous = railcar;
    }
}

// Adds a copy of the template for each type id, then builds the list from the children. Ids
// without info or template are skipped. Railcars already under this object stay in the train, so
// DestroyTrain has to come first when the train is to be replaced.
void TrainContainer::CreateTrain(const std::vector<int>& railcarTypes) {
    auto* manager = TrainGameManager::Instance();
    for (const int id : railcarTypes) {
        const auto* info = manager ? manager->GetRailcarInfo(static_cast<RailcarType>(id)) : nullptr;
        if (info && info->template_) {
            auto& copy = Engine::SceneObject::Copy(*info->template_, &object());
            // Activated explicitly, so the copy is live even when its template is kept inactive.
            copy.SetActive(true);
        }
    }
    CreateTrain();
}

void TrainContainer::DestroyTrain() {
    if (!railcars.empty() && railcars.front()) {
        // The front railcar's place on the route is saved before its object goes, as it could not
        // be read afterwards.
        if (auto* state = railcars.front()->AnimationStateAt(0)) {
            currentInitAnimationNormalizedTime = state->NormalizedTime();
        }
    }
    auto& node = object();
    while (node.ChildCount() > 0) {
        auto& child = node.Child(node.ChildCount() - 1);
        // Detaching lowers the child count, which ends this loop, and keeps the old railcars out
        // of a train built right afterwards under the same object.
        child.SetParent(nullptr);
        Engine::Destroy(child);
    }
    railcars.clear();
}

// Adds one railcar at the tail without rebuilding, so the railcars already there are not
// initialised again and keep their indices. An unknown type or one without a template changes
// nothing.
void TrainContainer::Append(RailcarType type) {
    auto* manager = TrainGameManager::Instance();
    const auto* info = manager ? manager->GetRailcarInfo(type) : nullptr;
    if (!info || !info->template_) {
        return;
    }
    auto& copy = Engine::SceneObject::Copy(*info->template_, &object());
    copy.SetActive(true);
    auto* railcar = copy.GetComponent<RailcarController>();
    if (!railcar) {
        return;
    }
    if (!railcars.empty() && railcars.back()) {
        railcar->prevRailcar = railcars.back();
        railcars.back()->nextRailcar = Engine::Ref<RailcarController>(railcar);
    }
    railcars.emplace_back(railcar);
    railcar->Init(*this, static_cast<int>(railcars.size() - 1), useRaycast);
    if (railcar->railcarType != RailcarType::notAssigned) {
        ++railcarsTypesCount[static_cast<size_t>(railcar->railcarType)];
    }
    // One more wagon changes the wagon counts behind the top speed, so preview and upgrade are
    // refreshed as they are after a full build.
    if (MAIN_TRAIN) {
        if (auto* level = TrainLevelManager::Instance()) {
            level->UpdateCargoPreview();
        }
        if (auto* upgrades = TrainUpgradesManager::Instance()) {
            upgrades->SetMainTrainEngineUpgrade();
        }
    }
}

// Speed.

void TrainContainer::SwitchTrainMoveState(TrainMoveState state) {
    if (trainMoveState == state) {
        return;
    }
    // During a station visit a braking request is dropped, so a vehicle ahead cannot override the
    // approach or the loading. The other states still pass.
    if (state == MoveState::braking && (trainLoadState == LoadState::loadingOrUnloadingProcess ||
                                        trainLoadState == LoadState::loadingOrUnloadingDrivingUp)) {
        return;
    }
    trainMoveState = state;
}

// Releases the vehicle according to its load state. A vehicle fresh from creation needs two calls:
// the first turns none into driving, the second starts the acceleration.
void TrainContainer::NoObstacleAhead() {
    switch (trainLoadState) {
        case LoadState::loadingOrUnloadingDrivingUp:
            SwitchTrainMoveState(MoveState::slow);
            break;
        case LoadState::driving:
            SwitchTrainMoveState(MoveState::autoAcceleration);
            break;
        case LoadState::none:
            SwitchTrainLoadState(LoadState::driving);
            break;
        // While loading or unloading, a clear road is no reason to move, so both states stay.
        default:
            break;
    }
}

void TrainContainer::OnFrame() {
    const float dt = Engine::Time::Delta();
    UpdateThrottleAndSpeed(dt);
    UpdateRailcars(dt);
    if (MAIN_TRAIN) {
        UpdateGauges(dt);
    }
}

void TrainContainer::UpdateThrottleAndSpeed(float dt) {
    // Both factors close about a third of their gap per second, so entering or leaving rough
    // ground is felt gradually.
    offroadFactor = Lerp01(offroadFactor, targetOffroadFactor, dt * 0.33f);
    slowDownFactor = Lerp01(slowDownFactor, targetSlowDownFactor, dt * 0.33f);
    // The throttle has to be current first, because UpdateSpeed multiplies it into the new speed.
    UpdateThrottle(dt);
    UpdateSpeed(dt);
}

void TrainContainer::UpdateThrottle(float dt) {
    switch (trainMoveState) {
        case MoveState::autoAcceleration:
            throttle = Lerp01(throttle, 1, dt * accelerationFactor);
            break;
        case MoveState::slow:
            // The player's train keeps full throttle here, since UpdateSpeed slows it by the
            // station's braking factor; the others ease to their slow speed.
            throttle = Lerp01(throttle, MAIN_TRAIN ? 1.0f : slowSpeedFactor, dt * accelerationFactor);
            break;
        case MoveState::braking:
            // The player's train does not brake behind another vehicle; only the others queue up.
            throttle = MAIN_TRAIN ? Lerp01(throttle, 1, dt * accelerationFactor) : Lerp01(throttle, 0, dt * brakingFactor);
            break;
        case MoveState::stop:
            // At a station the player's train loses its throttle at once, so it does not roll on;
            // in the driving state, and for other vehicles, it fades at stopFactor.
            throttle = (MAIN_TRAIN && trainLoadState != LoadState::driving) ? 0.0f : Lerp01(throttle, 0, dt * stopFactor);
            break;
        case MoveState::none:
            break;
    }
}

void TrainContainer::UpdateSpeed(float dt) {
    // Zeroed here and counted again in UpdateRailcars, so both counts read 0 between the two
    // steps.
    emptyWagonsCount = 0;
    fullWagonsCount = 0;
    currentSpeed = maxSpeedFactor * throttle;
    // Other vehicles run on throttle alone; slope, curve, input and rough ground touch only the
    // player's train.
    if (!MAIN_TRAIN) {
        return;
    }
    auto* manager = TrainGameManager::Instance();
    if (trainMoveState == MoveState::slow) {
        // The lower bound keeps the train creeping towards the stop: a braking factor of 0.7
        // leaves 0.3 of the speed, and a factor of 1 still leaves 0.1.
        currentSpeed *= std::clamp(1 - stopTriggerBreakingFactor, 0.1f, 1.0f);
    }
    if (trainMoveState == MoveState::autoAcceleration && maxSpeedFactor <= 0.4f && tryToShowLowSpeedTutorial &&
        trainLoadState == LoadState::driving) {
        // Cleared before the level is looked at, so the hint is tried once per container. Only
        // levels 0 and 1 show one and store that it was shown.
        tryToShowLowSpeedTutorial = false;
        const int level = TrainGameManager::currentLevelIndex();
        if (level == 0 || level == 1) {
            if (auto* tutorial = TrainGameTutorial::Instance()) {
                level == 0 ? tutorial->ShowSpeedTutorialLevel0(6) : tutorial->ShowSpeedTutorialLevel1(6);
            }
            Engine::Store::SetInt(LowSpeedKey(level), 0);
        }
    }
    currentNormalizedSlopeFactor = Lerp01(currentNormalizedSlopeFactor, targetNormalizedSlopeFactor, dt * 0.66f);
    // Slopes within 0.05 of level are ignored. Beyond that the change reaches 40 percent: a speed
    // of 1 becomes 1.4 at factor 1 and 0.6 at factor -1.
    if (currentNormalizedSlopeFactor < -0.05f || currentNormalizedSlopeFactor > 0.05f) {
        currentSpeed += currentNormalizedSlopeFactor * currentSpeed * 0.4f;
    }
    const float curveFactor = manager ? manager->t : 0.0f;
    // A curve takes at most 80 percent, so it cannot stop the train by itself. An angle of 40 with
    // a factor of 0.01 takes 40 percent; a negative product takes nothing.
    currentSpeed -= currentSpeed * std::clamp(currentTurnAngle * curveFactor, 0.0f, 0.8f);
    if (controlledByInput) {
        const bool held = (manager && manager->ThrottleButtonDown()) || autoInputWhenControllerByInput;
        if (held) {
            // The step is a squared frame share: 0.02 seconds gives 0.08 squared, or 0.0064 of the
            // remaining gap. The minimum stops a frame longer than a quarter second from
            // overshooting 1.
            inputFactor += (1 - inputFactor) * std::min((dt * 4) * (dt * 4), 1.0f);
        } else {
            // Rough ground makes the train lose its drive sooner after release: the rate is 6
            // times dt on the road and 16 times dt at offroadFactor 1, before squaring.
            const float rate = dt * (offroadFactor * 10 + 6);
            inputFactor += (0 - inputFactor) * std::min(rate * rate, 1.0f);
        }
        // The input scales the finished speed, so at inputFactor 0 the train stands however high
        // the throttle is.
        currentSpeed = currentSpeed * inputFactor * (1 - slowDownFactor);
    } else if (!(manager && manager->loadingUnloadingMode) && Engine::Input::GetMouseButton(0)) {
        currentSpeed += 0.12f;
    }
}

void TrainContainer::UpdateRailcars(float dt) {
    // In reverse gear the multiplier is negative, so route and wheels run backwards while
    // currentSpeed itself keeps its sign.
    const float s = currentSpeed * SpeedFactorGlobalMultiplier();
    for (const auto& ref : railcars) {
        auto* railcar = ref.Get();
        if (!railcar) {
            continue;
        }
        if (railcar->isAWheelVehicle && railcar->IsLocomotive()) {
            railcar->offroadFactor = offroadFactor;
        }
        railcar->SetTrackSpeed(s);
        if (railcar->rotateBodyAtAcceleration) {
            railcar->SetBodyRotate(currentSpeed - lastCurrentSpeed);
        }
        railcar->SetWheelsSpeed(s);
        if (MAIN_TRAIN) {
            if (railcar->mySfxLoop) {
                // Below a speed of 0.1 the running sound drops to pitch 0 instead of dragging on
                // at a very low pitch.
                railcar->mySfxLoop->pitch = std::fabs(currentSpeed) > 0.1f ? currentSpeed : 0.0f;
            }
            if (railcar->myEngineLoop) {
                railcar->myEngineLoop->pitch =
                    std::clamp(railcar->engineIdlePitchBaseValue + currentSpeed * railcar->engineIdlePitchMultiplierValue +
                                   currentSpeed * offroadFactor * 2.5f,
                               railcar->engineIdlePitchMinValue, railcar->engineIdlePitchMaxValue);
                // The engine is louder under strain: above speed 0.3, full load on the steepest
                // climb aims at 1 + 0.5 + 0.5 = 2, an empty train on the steepest descent at 0.5.
                // Near standstill the target is 1.
                const float target = std::fabs(currentSpeed) > 0.3f
                                         ? 1 - 0.5f * currentNormalizedSlopeFactor + 0.5f * currentLoadFactor
                                         : 1.0f;
                currentEngineLoopVolume = Lerp01(currentEngineLoopVolume, target, dt * 2);
                railcar->myEngineLoop->volume = currentEngineLoopVolume;
            }
        }
        if (!railcar->IsLocomotive()) {
            ++(railcar->railcarIsLoaded ? fullWagonsCount : emptyWagonsCount);
        }
        lastCurrentSpeed = currentSpeed;
    }
}

void TrainContainer::UpdateGauges(float dt) {
    // Smoothed for the display only; driving uses currentSpeed. It runs before the manager check,
    // so the value stays current without gauges.
    currentSpeedInterpolated = Lerp01(currentSpeedInterpolated, currentSpeed, dt * 6);
    auto* manager = TrainGameManager::Instance();
    if (!manager) {
        return;
    }
    if (manager->speedIndicator) {
        manager->speedIndicator->SetValue(currentSpeedInterpolated * 100);
    }
    if (manager->loadIndicator) {
        manager->loadIndicator->SetValue(currentLoadFactor * 100);
    }
}

// Adds up the railcars' own factors as hundredths: railcars with 80 and 20 together give 1.
float TrainContainer::GetMaxSpeedFactor() const {
    float sum = 0;
    for (const auto& railcar : railcars) {
        if (railcar) {
            sum += railcar->maxSpeedFactor;
        }
    }
    return sum * 0.01f;
}

// Counted from the list on demand, unlike emptyWagonsCount, which is refilled each frame.
// SetEngineUpgrade can therefore use it before the first frame has run.
int TrainContainer::GetEmptyWagonCount() const {
    return static_cast<int>(std::count_if(railcars.begin(), railcars.end(), [](const auto& r) {
        return r && !r->IsLocomotive() && !r->railcarIsLoaded;
    }));
}

int TrainContainer::GetFullWagonCount() const {
    return static_cast<int>(std::count_if(railcars.begin(), railcars.end(), [](const auto& r) {
        return r && !r->IsLocomotive() && r->railcarIsLoaded;
    }));
}

float TrainContainer::CalculateMaxSpeedFactor(float L, int level, int emptyWagons, int fullWagons) const {
    const auto* manager = TrainGameManager::Instance();
    // Without a manager in the scene the formula falls back on the values of a default-built one.
    const TrainGameManager defaults;
    const auto& law = manager ? *manager : defaults;
    const float n = static_cast<float>(level);
    // Load can only lower the first part, which is capped at L: with L = 1 and a level factor of
    // 1.5, a divisor of 2 gives 0.75, while 1.2 would give 1.25 and is held at 1. The level bonus
    // is added outside the cap and may lift the result above L.
    float top = std::min(L, (n / law.k + 1) * L / (law.a * fullWagons + law.b * emptyWagons + law.c)) +
                law.u * n * speedFactorGlobalMultiplier;
    // A level outside the table gets no extra value rather than reading past its end.
    if (level >= 0 && static_cast<size_t>(level) < law.additionalMaxSpeedValuePerUpgrade.size()) {
        top += law.additionalMaxSpeedValuePerUpgrade[static_cast<size_t>(level)];
    }
    return top;
}

// Starts from the saved defaults, so calling it again for the same level does not pile up bonuses.
// Level 3 adds 0.09 to the acceleration and 0.3 to braking, stopping and slow speed. The top speed
// is replaced outright and reflects the wagons as loaded at this moment.
void TrainContainer::SetEngineUpgrade(int level) {
    const float top = CalculateMaxSpeedFactor(GetMaxSpeedFactor(), level, GetEmptyWagonCount(), GetFullWagonCount());
    const float n = static_cast<float>(level);
    accelerationFactor = defaultAccelerationFactor + 0.03f * n;
    brakingFactor = defaultBrakingFactor + 0.1f * n;
    stopFactor = defaultStopFactor + 0.1f * n;
    slowSpeedFactor = defaultSlowSpeedFactor + 0.1f * n;
    maxSpeedFactor = top;
}

// Sounds.

void TrainContainer::SetAudioSfxState(bool on) {
    for (const auto& railcar : railcars) {
        if (!railcar) {
            continue;
        }
        for (auto* source : {railcar->mySfxLoop.Get(), railcar->myEngineLoop.Get()}) {
            if (!source) {
                continue;
            }
            // A loop that is already playing is left alone, so switching on twice does not restart
            // it.
            if (on && !source->IsPlaying()) {
                source->Play();
            } else if (!on) {
                source->Stop();
            }
        }
    }
}

// The event brings no value, so the current setting is read from the manager again.
void TrainContainer::HandleSwitchAudio() {
    const auto* sfx = SfxManager::Instance();
    SetAudioSfxState(sfx ? sfx->sfxEnabled() : true);
}

// One stop sound serves the whole train: the first railcar from the front that has one plays it.
void TrainContainer::PlayStopSfx() {
    for (const auto& railcar : railcars) {
        if (railcar && railcar->myStopSfx) {
            railcar->myStopSfx->Play();
            return;
        }
    }
}

// Queries.

int TrainContainer::GetRailcarCount(RailcarType type) const {
    return static_cast<int>(
        std::count_if(railcars.begin(), railcars.end(), [type](const auto& r) { return r && r->railcarType == type; }));
}

RailcarController* TrainContainer::GetRailcarWithType(RailcarType type, bool full) const {
    for (const auto& railcar : railcars) {
        if (railcar && railcar->railcarType == type && railcar->railcarIsLoaded == full) {
            return railcar.Get();
        }
    }
    return nullptr;
}

// The two modes match differently: an empty railcar only has to accept the cargo, while a full one
// must be carrying exactly that cargo. The first match from the front wins.
RailcarController* TrainContainer::GetRailcarWithCargo(CargoType cargo, bool full) const {
    for (const auto& railcar : railcars) {
        if (!railcar) {
            continue;
        }
        if (!full && !railcar->railcarIsLoaded && railcar->IsCompatibleWithCargo(cargo)) {
            return railcar.Get();
        }
        if (full && railcar->railcarIsLoaded && railcar->currentLoadedCargoType == cargo) {
            return railcar.Get();
        }
    }
    return nullptr;
}

// Counts entries in the railcars' cargo lists, loaded or not, so a railcar that lists the cargo
// twice counts as two.
int TrainContainer::GetRailcarWithCargoCount(CargoType cargo) const {
    int count = 0;
    for (const auto& railcar : railcars) {
        if (railcar) {
            count += static_cast<int>(std::count(railcar->cargoTypes.begin(), railcar->cargoTypes.end(), cargo));
        }
    }
    return count;
}

int TrainContainer::GetFullRailcarWithCargoCount(CargoType cargo) const {
    return static_cast<int>(std::count_if(railcars.begin(), railcars.end(), [cargo](const auto& r) {
        return r && r->railcarIsLoaded && r->currentLoadedCargoType == cargo;
    }));
}

int TrainContainer::GetRailcarWithTypeCount(RailcarType type, bool full) const {
    return static_cast<int>(std::count_if(railcars.begin(), railcars.end(), [type, full](const auto& r) {
        return r && r->railcarType == type && r->railcarIsLoaded == full;
    }));
}

void TrainContainer::MarkFirstRailcarAsLoaded(CargoType cargo) {
    // Takes the foremost empty railcar that accepts the cargo; when there is none, nothing is
    // marked.
    if (auto* railcar = GetRailcarWithCargo(cargo, false)) {
        railcar->MarkAsLoaded(cargo);
    }
}

// Sets targets only; UpdateThrottleAndSpeed eases the working factors towards them over the next
// frames.
void TrainContainer::SetOffroadFactor(float factor, float slowDown) {
    targetOffroadFactor = factor;
    targetSlowDownFactor = slowDown;
}

// Camera points.

void TrainContainer::GetCameraPositionAndRotation(float f, Engine::Vec3& position, Engine::Quat& rotation) const {
    const int n = static_cast<int>(railcars.size());
    if (n == 0) {
        position = transform().Position();
        rotation = transform().Rotation();
        return;
    }
    const float g = std::clamp(f, 0.0f, 1.0f) * static_cast<float>(n - 1);
    const int i = static_cast<int>(std::floor(g));
    // At the very end, or with a single railcar, there is no next one to blend with, so the last
    // railcar is used as it is.
    if (i < n - 1) {
        const float share = std::clamp(g - static_cast<float>(i), 0.0f, 1.0f);
        const auto& a = railcars[static_cast<size_t>(i)]->transform();
        const auto& b = railcars[static_cast<size_t>(i + 1)]->transform();
        position = Engine::Vec3::Lerp(a.Position(), b.Position(), share);
        rotation = Engine::Quat::Slerp(a.Rotation(), b.Rotation(), share);
        return;
    }
    position = railcars.back()->transform().Position();
    rotation = railcars.back()->transform().Rotation();
}

Engine::Vec3 TrainContainer::GetCameraPosition(float f) const {
    Engine::Vec3 position;
    Engine::Quat rotation;
    GetCameraPositionAndRotation(f, position, rotation);
    return position;
}

void TrainContainer::GetCameraPositionAndRotation(int index, Engine::Vec3& position, Engine::Quat& rotation) const {
    if (railcars.empty()) {
        position = transform().Position();
        rotation = transform().Rotation();
        return;
    }
    // Negative numbers are raised to 0 before the unsigned cast, which would otherwise make them
    // huge. With four railcars, -2 picks the first and 9 the last.
    const size_t i = std::min(static_cast<size_t>(std::max(index, 0)), railcars.size() - 1);
    position = railcars[i]->transform().Position();
    rotation = railcars[i]->transform().Rotation();
}

// The argument's type picks the meaning: GetCameraPosition(1) is the second railcar,
// GetCameraPosition(1.0f) the end of the train.
Engine::Vec3 TrainContainer::GetCameraPosition(int index) const {
    Engine::Vec3 position;
    Engine::Quat rotation;
    GetCameraPositionAndRotation(index, position, rotation);
    return position;
}

void TrainContainer::Log(std::string_view step) const {
    // Either debug flag turns the messages on; they go out at error level and carry the object's
    // name to tell vehicles apart.
    if (DEBUG || DEBUG_STOP) {
        Engine::Console::Error("[TrainContainer] {} ({})", step, object().Name());
    }
}
