// The part of a delivery vehicle that meets a station: it brakes into it, waits for the cargo clips, serves the
// next railcar or drives on, and remembers one station met while it was busy.

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/railcar_controller.hpp"
#include "game/delivery/train_camera.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_level_manager.hpp"
#include "game/delivery/train_result_page.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/delivery/train_upgrades_manager.hpp"
#include "game/presentation/sfx_manager.hpp"

using MoveState = TrainContainer::TrainMoveState;
using LoadState = TrainContainer::TrainLoadState;

namespace {

// Upper bound on the approach loop. If the closest point is never detected, the loop still ends
// after this many frames and the visit goes on as if the railcar had arrived.
constexpr int kMaxApproachFrames = 100001;
constexpr const char* kQueueRoutine = "HandleTriggerInQueue";

// A scene without an SfxManager counts as sound switched on.
bool SfxOn() {
    const auto* sfx = SfxManager::Instance();
    return sfx ? sfx->sfxEnabled() : true;
}

}  // namespace

void TrainContainer::SetTrainStopTriggerInQueue(TrainStopTrigger* stop) {
    trainStopTriggerInQueue_ = Engine::Ref<TrainStopTrigger>(stop);
}

// Null means there is nothing to do at this stop: it is full, the level reports its cargo as
// completed, or no railcar matches. The flag handed to GetRailcarWithCargo is the inverse of
// loadAnimation, so a loading stop asks with false and an unloading stop with true. Without a
// level manager only isFull can rule the stop out early.
RailcarController* TrainContainer::FindRailcarToServe(const TrainStopTrigger& stop) const {
    const auto* level = TrainLevelManager::Instance();
    if (stop.isFull || (level && level->IsCargoCompleted(stop.cargoTypeToInteraction))) {
        return nullptr;
    }
    return GetRailcarWithCargo(stop.cargoTypeToInteraction, !stop.loadAnimation);
}

void TrainContainer::TrainStopTriggerEnter(TrainStopTrigger& stop, bool queued) {
    // The turn-back request is used up by the first queued entry, so a later queued stop does not
    // reverse the vehicle again.
    if (queued && needToReverseOnQueuedStopTrigger) {
        needToReverseOnQueuedStopTrigger = false;
        inReverseGear = true;
    }
    // A stop met during a visit is not entered. The queue holds one stop: with A waiting, B is
    // dropped, and a stop already full is not stored at all.
    if (!queued && trainLoadState != LoadState::driving) {
        if (!trainStopTriggerInQueue_ && !stop.isFull) {
            SetTrainStopTriggerInQueue(&stop);
        }
        return;
    }
    auto* railcar = FindRailcarToServe(stop);
    if (!railcar) {
        // Nothing to serve: a queued visit that turned back must drive forwards again.
        inReverseGear = false;
        SwitchTrainLoadState(LoadState::driving);
        return;
    }
    Log("stop entered");
    if (MAIN_TRAIN) {
        if (auto* manager = TrainGameManager::Instance()) {
            manager->SetLoadingUnloadingMode(true);
            if (!stop.loadAnimation && !manager->GAME_RECORDING_MODE) {
                if (auto* page = TrainResultPage::Instance(); page && page->suitcase) {
                    page->suitcase->Show();
                }
            }
        }
    }
    SwitchTrainLoadState(LoadState::loadingOrUnloadingProcess);
    currentTrainStopTrigger = Engine::Ref<TrainStopTrigger>(&stop);
    stop.RegisterTrainContainer(*this);
    // Removing before adding keeps a single subscription when the same stop is entered again. With
    // two, one clip's end would run CurrentTrainStopAnimEnd twice, adding the cargo and coins
    // twice.
    stop.OnAnimEndActionEvent.Remove(*this, &TrainContainer::CurrentTrainStopAnimEnd);
    stop.OnAnimEndActionEvent.Add(*this, &TrainContainer::CurrentTrainStopAnimEnd);
    SwitchTrainMoveState(MoveState::slow);
    StartApproach(*railcar, stop);
}

void TrainContainer::StartApproach(RailcarController& railcar, TrainStopTrigger& stop) {
    currentRailcarToLoadUnload = Engine::Ref<RailcarController>(&railcar);
    // The earlier routines end first, so two distance watches cannot both write
    // stopTriggerBreakingFactor or both finish the approach.
    StopAllRoutines();
    // The routine outlives this call by many frames, so it gets references it can test again after
    // each wait.
    StartRoutine(CheckDistanceToStopTrigger(Engine::Ref<Engine::Transform>(&railcar.transform()),
                                            Engine::Ref<Engine::Transform>(&stop.transform())));
}

// Compares the distance between railcar and stop once per frame, turns it into a braking factor,
// and ends when the railcar starts moving away again. All ways out lead through FinishApproach,
// which resets what was set on the way.
Engine::Routine TrainContainer::CheckDistanceToStopTrigger(Engine::Ref<Engine::Transform> railcar,
                                                           Engine::Ref<Engine::Transform> stop) {
    float distance = Engine::Vec3::Distance(railcar->Position(), stop->Position());
    stopTriggerBreakingFactor = 0;
    float last = distance;
    for (int frame = 0; frame < kMaxApproachFrames; ++frame) {
        co_await Engine::EndOfFrame{};
        if (!railcar || !stop) {
            FinishApproach(false);
            co_return;
        }
        distance = Engine::Vec3::Distance(railcar->Position(), stop->Position());
        if (distance <= targetDistanceBrakeTrigger) {
            // Zero marks the first frame within braking range, so the input takeover and the stop
            // sound happen once per approach.
            if (stopTriggerBreakingFactor == 0) {
                if (controlledByInput) {
                    autoInputWhenControllerByInput = true;
                    if (auto* manager = TrainGameManager::Instance()) {
                        manager->ShowHideThrottleButton(false);
                    }
                }
                if (SfxOn()) {
                    PlayStopSfx();
                }
            }
            // The factor rises from almost 0 at the edge of the range to 1 at the stop: with a
            // range of 10, a distance of 4 gives 0.6. At exactly 10 the formula gives 0, and the
            // floor of 1e-6 keeps the first-frame test above from matching again.
            stopTriggerBreakingFactor = std::max(1 - distance / targetDistanceBrakeTrigger, 1e-6f);
        }
        // Growth is measured against the previous frame. With a limit of 1, distances 0.30, 0.12,
        // 0.15 stop the train at 0.15, while growth from 6 to 7 is ignored and the approach
        // continues.
        if (distance > last && distance <= maxAcceptableDistance) {
            break;  // The railcar has passed its closest point.
        }
        last = distance;
    }
    FinishApproach(static_cast<bool>(railcar));
}

void TrainContainer::FinishApproach(bool railcarAlive) {
    autoInputWhenControllerByInput = false;
    SwitchTrainLoadState(LoadState::loadingOrUnloadingProcess);
    trainMoveState = MoveState::stop;
    stopTriggerBreakingFactor = 0;
    inReverseGear = false;
    // Both clips start together. The stop's OnAnimEndActionEvent then calls
    // CurrentTrainStopAnimEnd, which carries the visit on.
    if (railcarAlive && currentTrainStopTrigger && currentRailcarToLoadUnload) {
        Log("approach finished");
        currentTrainStopTrigger->PlayAnim();
        currentRailcarToLoadUnload->PlayLoadUnloadAnim(*currentTrainStopTrigger);
        return;
    }
    // The railcar went on the way in (broken off, or the train rebuilt on the fleet board): no clip plays, so no
    // end of one would ever move the visit on and the vehicle would stand at the stop for good. It goes on to the
    // next railcar to serve, or ends the visit.
    GetNextRailcarToLoadUnload();
}

// Settles one railcar after its clip, then looks for the next. The railcar may have gone during
// the clip; the station's cargo and the coins are still counted, and just the calls on the railcar
// are skipped.
void TrainContainer::CurrentTrainStopAnimEnd() {
    auto* stop = currentTrainStopTrigger.Get();
    auto* railcar = currentRailcarToLoadUnload.Get();
    if (!stop) {
        return;
    }
    if (!stop->loadAnimation) {
        // The delivery is recorded before GetNextRailcarToLoadUnload runs, so the search for
        // another railcar sees the station with this one included.
        stop->AddRailcarCargo();
        if (railcar) {
            railcar->DisableAnimationObjects();
        }
        if (MAIN_TRAIN) {
            if (auto* wallet = TrainCoinsManager::Instance()) {
                wallet->AddCoinsForRailcarUnload(true);
            }
        }
    } else if (const auto* manager = TrainGameManager::Instance();
               manager && manager->interstitialPlacement ==
                              TrainGameManager::TrainGameInterstitialPlacement::interstitialAfterCargoLoad) {
        QSPluginsBinding::TryShowInterstitialAd(true);
    }
    if (railcar) {
        railcar->ActivateAnimationCompletedEvent(stop->loadAnimation);
    }
    if (MAIN_TRAIN) {
        if (auto* manager = TrainGameManager::Instance()) {
            manager->ShowHideThrottleButton(true);
        }
    }
    GetNextRailcarToLoadUnload();
}

void TrainContainer::GetNextRailcarToLoadUnload() {
    auto* stop = currentTrainStopTrigger.Get();
    if (!stop) {
        return;
    }
    if (auto* railcar = FindRailcarToServe(*stop)) {
        // This state is not driving either, so another stop met between two railcars is queued
        // instead of entered.
        SwitchTrainLoadState(LoadState::loadingOrUnloadingDrivingUp);
        SwitchTrainMoveState(MoveState::slow);
        StartApproach(*railcar, *stop);
        if (stop->stopIndicator) {
            stop->ShowStopIndicator();
        }
        return;
    }
    LoadUnloadEnd();
}

void TrainContainer::LoadUnloadEnd() {
    auto* stop = currentTrainStopTrigger.Get();
    if (stop) {
        stop->LoadUnloadEnd();
        stop->OnAnimEndActionEvent.Remove(*this, &TrainContainer::CurrentTrainStopAnimEnd);
    }
    Log("visit ended");
    // With a result page, the main train is not released here after unloading: it stays out of the
    // driving state until ContinueDrivingAfterLoadUnload is called later.
    if (MAIN_TRAIN && stop && !stop->loadAnimation) {
        if (auto* page = TrainResultPage::Instance()) {
            page->ShowBoard(*stop);
        } else {
            ContinueDrivingAfterLoadUnload();
        }
    } else {
        if (MAIN_TRAIN) {
            if (auto* manager = TrainGameManager::Instance()) {
                manager->SetLoadingUnloadingMode(false);
            }
        }
        ContinueDrivingAfterLoadUnload();
    }
    currentTrainStopTrigger = {};
}

void TrainContainer::ContinueDrivingAfterLoadUnload() {
    SwitchTrainLoadState(LoadState::driving);
    SwitchTrainMoveState(MoveState::autoAcceleration);
    if (auto* camera = TrainCamera::Instance()) {
        camera->UseDefaultIntermediaryTransform();
        camera->UseDefaultLookAtTransform();
        camera->UseDefaultFOV();
    }
    if (trainStopTriggerInQueue_) {
        // Stopping the named routine first leaves one queue handler, even if driving is resumed
        // twice in a row.
        StopRoutine(kQueueRoutine);
        StartRoutine(HandleTriggerInQueue(), kQueueRoutine);
    }
    if (MAIN_TRAIN) {
        if (auto* upgrades = TrainUpgradesManager::Instance()) {
            upgrades->SetMainTrainEngineUpgrade();
        }
    }
}

Engine::Routine TrainContainer::HandleTriggerInQueue() {
    // Waiting a frame lets LoadUnloadEnd finish clearing currentTrainStopTrigger before a queued
    // visit sets it anew.
    co_await Engine::NextFrame{};
    while (TrainResultPage::IsShown()) {
        co_await Engine::NextFrame{};
    }
    if (auto* queued = trainStopTriggerInQueue_.Get()) {
        TrainStopTriggerEnter(*queued, true);
    }
    co_await Engine::NextFrame{};
    trainStopTriggerInQueue_ = {};
}
