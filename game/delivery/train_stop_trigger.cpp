/*
 * Counts the railcars a station has received and runs the timing of each visit around its
 * machinery clip. A visit is built to go through RegisterTrainContainer, PlayAnim, the end signal
 * raised from OnFrame and then LoadUnloadEnd; the station is not ready between the first and the
 * last. The delivered count lives in memory and, for unloading stations, in the store, and it has
 * to be read after the capacity is settled because it is judged against it. A separate sensor
 * object watches railcars roll past and asks the vehicle to back up to a queued stop.
 */
#include "game/delivery/train_stop_trigger.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/content/content_check.hpp"
#include "engine/core/store.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/delivery/delivery_displays.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_camera.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_game_tutorial.hpp"
#include "game/flow/level_select_controller.hpp"
#include "game/level/mesh_fader.hpp"

namespace {

/// A stop that takes no railcar is never served, and two stops of one name share one stored count.
std::string CheckStop(const Engine::Component& component) {
    // The checks return a message for the content author, and an empty string means the stop
    // passes.
    const auto& stop = static_cast<const TrainStopTrigger&>(component);
    if (stop.railcarsCapacity <= 0) {
        return "railcarsCapacity is " + std::to_string(stop.railcarsCapacity) + ": a stop takes one railcar at least";
    }
    const Engine::SceneObject* parent = stop.object().Parent();
    if (!parent) {
        return {};
    }
    // Only direct children of the same parent are compared, and only those that carry a stop
    // themselves, so a decoration may share a stop's name.
    for (size_t i = 0; i < parent->ChildCount(); ++i) {
        const auto& other = parent->Child(i);
        if (&other != &stop.object() && other.Name() == stop.object().Name() && other.GetComponent<TrainStopTrigger>()) {
            return "two stops are named '" + other.Name() + "': they would share their stored count";
        }
    }
    return {};
}

}  // namespace

ENGINE_TYPE(TrainStopTrigger, Engine::Component,
            FIELDS(railcarsCapacity, waitingForEnableOnScene, showGet250TutorialOnAnimationsEnd,
                   disableWhenWaitingForEnableOnScene, cargoTypeToInteraction, animToPlay, animToPlaySpeed,
                   loadUnloadRailcarAnimPlaySpeed, loadAnimation, myCameraForcedTransform, OnAnimStartEvent,
                   OnAnimEndEvent, OnCompleted, OnCompletedAfterUnloadCompleted, completedIndicator,
                   OnFirstRailcarDelivered, onFirstRailcarDeliveredShowSecondHopperTutorial, rotateWagonCargoAnimAt180,
                   forceWagonCargoAnimLocalRotation, forcedWagonCargoAnimLocalRotation_x,
                   forcedWagonCargoAnimLocalRotation_y, forcedWagonCargoAnimLocalRotation_z, stopIndicator,
                   earlierAnimEndFactor),
            METHODS(EnableOnScene, AddRailcarCargo), ATTRIBUTES(Engine::ContentCheck(&CheckStop)));
ENGINE_TYPE(DetectStopTriggerFix, Engine::Component, FIELDS(tst));

namespace {

constexpr float kStopCameraFov = 75;

// Null when the player has no clip set, so callers test the result before touching speed or time.
Engine::AnimationState* DefaultState(Engine::AnimationPlayer& player) {
    return player.clip ? player.State(player.clip->Name()) : nullptr;
}

}  // namespace

void TrainStopTrigger::OnStart() {
    // Capacity overrides come before the first read of the count, since SoundCount and the full
    // test both compare with railcarsCapacity. When both overrides are on, the forced target wins
    // because it is applied second. Loading stations have no order to shorten and are left alone.
    if (!loadAnimation) {
        if (const auto* manager = TrainGameManager::Instance()) {
            if (manager->GAME_QUICK_PLAY_THROUGH_MODE) {
                railcarsCapacity = 1;
            }
            if (manager->FORCE_TARGET_RAILCARS > 0) {
                railcarsCapacity = manager->FORCE_TARGET_RAILCARS;
            }
        }
    }
    const int delivered = railcarsDelivered();
    if (completedIndicator) {
        completedIndicator->SetValues(delivered, railcarsCapacity);
    }
    checkAnimEnd = false;
    // A sleeping station keeps isReady_ false as well, so IsReady refuses visits until
    // EnableOnScene changes both flags.
    if (waitingForEnableOnScene) {
        sleeping_ = true;
        if (disableWhenWaitingForEnableOnScene) {
            disableWhenWaitingForEnableOnScene->SetActive(false);
        }
    } else {
        isReady_ = true;
    }
    if (const auto* manager = TrainGameManager::Instance(); manager && manager->detectStopTriggerFix) {
        // The sensor is copied as a child of this station and reset to its origin and unit scale,
        // so it sits on the stop wherever the template stands.
        auto& sensor = Engine::SceneObject::Copy(*manager->detectStopTriggerFix, &object());
        sensor.transform().SetLocalPosition(Engine::Vec3::Zero());
        sensor.transform().SetLocalScale(Engine::Vec3::One());
        sensor.SetActive(true);
        if (auto* fix = sensor.GetComponent<DetectStopTriggerFix>()) {
            fix->tst = Engine::Ref<TrainStopTrigger>(this);
        }
    }
}

// The delivered count, stored per station, level and pass.

std::string TrainStopTrigger::GetMyPrefsID() const {
    // A loading station stores nothing, and the empty key stands for that. Callers test
    // loadAnimation before they read or write with it.
    if (loadAnimation) {
        return {};
    }
    // The object's name is part of the key, so renaming a station in the scene makes it start
    // again from 0. A stop named Mill on level 2, pass 0, with cargo number 1 stores under
    // Mill_2_0_1.
    return object().Name() + "_" + std::to_string(TrainGameManager::currentLevelIndex()) + "_" +
           std::to_string(TrainGameManager::currentLoopLevelIndex()) + "_" +
           std::to_string(static_cast<int>(cargoTypeToInteraction));
}

// This key carries no station name, so stations with the same cargo on one level and pass all find
// the same old count.
std::string TrainStopTrigger::GetMyPrefsIDLegacy() const {
    if (loadAnimation) {
        return {};
    }
    return std::to_string(TrainGameManager::currentLevelIndex()) + "_" +
           std::to_string(TrainGameManager::currentLoopLevelIndex()) + "_" +
           std::to_string(static_cast<int>(cargoTypeToInteraction));
}

void TrainStopTrigger::MigrateLegacyPrefs() {
    if (!checkLegacyPrefs || loadAnimation) {
        return;
    }
    const std::string legacy = GetMyPrefsIDLegacy();
    if (!Engine::Store::HasKey(legacy)) {
        return;
    }
    // The old count replaces whatever the named key held, after the same range test as a normal
    // read.
    railcarsDelivered_ = SoundCount(Engine::Store::GetInt(legacy, 0));
    Engine::Store::SetInt(GetMyPrefsID(), railcarsDelivered_);
    // Deletion waits a second of game time, which lets other stations that share the old key take
    // the count before it goes. The flag below stops this station from copying it again meanwhile.
    StartRoutine(DeletePrefsWithDelay(legacy));
    checkLegacyPrefs = false;
}

Engine::Routine TrainStopTrigger::DeletePrefsWithDelay(std::string key) {
    co_await Engine::GameSeconds(1);
    Engine::Store::DeleteKey(key);
}

// With an order of 3, a stored 3 is kept while 4 and -1 both read as 0. Both the old key and the
// named one are read through here.
int TrainStopTrigger::SoundCount(int stored) const {
    // A station counts up to its order and no further: once full it takes no railcar. A count below zero or past
    // the order was never written by a visit (a spoilt store), and read as it stands it would fill the order, or
    // leave it needing more railcars than it asks for, without a railcar delivered: the level is played again.
    return stored < 0 || stored > railcarsCapacity ? 0 : stored;
}

// More than a getter: the first call may move an old count to the new key and start its deletion.
// Later calls return the cached number, since -1 alone means not read yet.
int TrainStopTrigger::railcarsDelivered() {
    MigrateLegacyPrefs();
    if (railcarsDelivered_ >= 0) {
        return railcarsDelivered_;
    }
    railcarsDelivered_ = loadAnimation ? 0 : SoundCount(Engine::Store::GetInt(GetMyPrefsID(), 0));
    if (!loadAnimation && railcarsDelivered_ >= railcarsCapacity) {
        // Marked full directly instead of through CheckCompleted, so a finished order read back
        // from the store does not raise OnCompleted again.
        isFull = true;
    }
    return railcarsDelivered_;
}

void TrainStopTrigger::SetRailcarsDelivered(int count) {
    // Migration has to come before the assignment; run afterwards, it would overwrite the new
    // count with the old one.
    MigrateLegacyPrefs();
    railcarsDelivered_ = count;
    if (!loadAnimation) {
        Engine::Store::SetInt(GetMyPrefsID(), count);
    }
    CheckCompleted();
    if (completedIndicator) {
        completedIndicator->SetValues(count, railcarsCapacity);
    }
}

void TrainStopTrigger::CheckCompleted() {
    // isFull is set before the event and tested here, so OnCompleted goes out once however often
    // the count is set afterwards.
    if (!loadAnimation && railcarsDelivered_ >= railcarsCapacity && !isFull) {
        isFull = true;
        OnCompleted.Invoke();
    }
}

bool TrainStopTrigger::IsReady() const {
    return isReady_ && !sleeping_ && !isFull;
}

// A visit.

void TrainStopTrigger::RegisterTrainContainer(TrainContainer& container) {
    // The station stays closed to other visits until LoadUnloadEnd opens it again.
    isReady_ = false;
    currentTrainContainer = Engine::Ref<TrainContainer>(&container);
    if (myCameraForcedTransform) {
        if (auto* camera = TrainCamera::Instance()) {
            camera->forcedStaticIntermediaryTransform = myCameraForcedTransform;
            camera->forcedLookAtTransform = Engine::Ref<Engine::Transform>(&transform());
            camera->forcedFOV = kStopCameraFov;
        }
    }
    checkAnimEnd = false;
    ShowStopIndicator();
}

void TrainStopTrigger::ShowStopIndicator() {
    if (stopIndicator) {
        stopIndicator->ShowFade();
    }
}

void TrainStopTrigger::PlayAnim() {
    if (animToPlay) {
        if (animToPlay->IsPlaying()) {
            animToPlay->Stop();
        }
    }
    if (stopIndicator) {
        stopIndicator->HideFade();
    }
    if (animToPlay) {
        if (auto* state = DefaultState(*animToPlay)) {
            state->speed = animToPlaySpeed;
        }
        animToPlay->Play();
    }
    // Both flags are armed before the start event goes out. A station without a clip still
    // finishes its visit: the next OnFrame finds nothing playing and sends the end signal.
    allowEndSignal = true;
    signalled_ = false;
    OnAnimStartEvent.Invoke();
    checkAnimEnd = true;
}

void TrainStopTrigger::OnFrame() {
    if (!checkAnimEnd) {
        return;
    }
    auto* state = animToPlay ? DefaultState(*animToPlay) : nullptr;
    const bool playing = animToPlay && animToPlay->IsPlaying();
    // With a 4-second clip and a factor of 0.75 the signal goes out at 3 seconds, and the rest
    // then runs at twice the normal speed. PlayAnim sets the normal speed again for the next
    // visit.
    if (playing && earlierAnimEndFactor > 0 && state && !signalled_ &&
        state->Time() >= state->Length() * earlierAnimEndFactor) {
        AnimEndSignalSendToTrainContainer();
        state->speed = animToPlaySpeed * 2;
    }
    if (!playing) {
        // Cleared before the signal, so a listener that calls PlayAnim from it keeps its new watch
        // running.
        checkAnimEnd = false;
        // A clip that ends between two frames before one of them saw the early threshold still signals.
        if (!signalled_) {
            AnimEndSignalSendToTrainContainer();
        }
    }
}

void TrainStopTrigger::AnimEndSignalSendToTrainContainer() {
    // One signal for each PlayAnim: the early threshold and the end of the clip may both lead
    // here, and the second is dropped.
    if (!allowEndSignal) {
        return;
    }
    signalled_ = true;
    allowEndSignal = false;
    OnAnimEndEvent.Invoke();
    OnAnimEndActionEvent.Raise();
    // The count is read after both events, so a railcar counted by one of their listeners is
    // already included.
    if (railcarsDelivered() == 1) {
        if (onFirstRailcarDeliveredShowSecondHopperTutorial) {
            if (auto* tutorial = TrainGameTutorial::Instance()) {
                tutorial->HopperSecondTutorial(2);
            }
        }
        OnFirstRailcarDelivered.Invoke();
    }
}

void TrainStopTrigger::AddRailcarCargo() {
    // Going through the setter keeps the store, the completion test and the indicator in step with
    // the count.
    SetRailcarsDelivered(railcarsDelivered() + 1);
}

void TrainStopTrigger::EnableOnScene() {
    sleeping_ = false;
    isReady_ = true;
    if (disableWhenWaitingForEnableOnScene) {
        disableWhenWaitingForEnableOnScene->SetActive(true);
    }
}

void TrainStopTrigger::LoadUnloadEnd() {
    // A full station becomes ready here too, yet IsReady still turns vehicles away because of
    // isFull.
    isReady_ = true;
    if (showGet250TutorialOnAnimationsEnd) {
        if (auto* tutorial = TrainGameTutorial::Instance()) {
            tutorial->TryShowGet250Tutorial();
        }
    }
    // This event marks the end of the visit that finds the order filled, whereas OnCompleted goes
    // out as soon as the last railcar is counted.
    if (!loadAnimation && railcarsDelivered() >= railcarsCapacity) {
        OnCompletedAfterUnloadCompleted.Invoke();
    }
}

// The passing sensor.

void DetectStopTriggerFix::OnCreate() {
    if (!tst) {
        tst = Engine::Ref<TrainStopTrigger>(FindInParents<TrainStopTrigger>());
    }
}

void DetectStopTriggerFix::OnTriggerExit(Engine::Collider& other) {
    // The collider may sit on a child of the railcar, hence the search upwards.
    auto* railcar = other.object().FindInParents<RailcarController>();
    auto* stop = tst.Get();
    if (!railcar || !stop) {
        return;
    }
    const auto* manager = TrainGameManager::Instance();
    const auto* main = manager ? manager->mainTrain.Get() : nullptr;
    // The horn depends on the whole main train: it sounds when the locomotive leaves the sensor
    // and at least one railcar carries this station's cargo.
    if (railcar->IsLocomotive() && main && main->GetRailcarWithCargoCount(stop->cargoTypeToInteraction) > 0) {
        railcar->PlayHorn();
    }
    auto* vehicle = railcar->tc.Get();
    // A loading station wants an empty railcar and an unloading one a loaded railcar, and either
    // way it must suit the cargo.
    const bool wanted = railcar->IsCompatibleWithCargo(stop->cargoTypeToInteraction) &&
                        (stop->loadAnimation ? !railcar->railcarIsLoaded : railcar->railcarIsLoaded);
    // A vehicle already in reverse is left alone, since it also leaves the sensor on its way back.
    if (wanted && vehicle && vehicle->trainStopTriggerInQueue() == stop && !vehicle->inReverseGear) {
        vehicle->needToReverseOnQueuedStopTrigger = true;
    }
}
