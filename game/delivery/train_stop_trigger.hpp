#pragma once
// A station on the route. A loading station fills empty railcars that can carry its cargo; an unloading station
// empties railcars loaded with it, counts each one delivered (stored, so a reload keeps the count), pays into the
// result page's suitcase and opens that page after the visit. An unloading station is full once it has received
// `railcarsCapacity` railcars.

#include <string>

#include "engine/core/authored_event.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/delivery/train_game_manager.hpp"

namespace Engine {
class AnimationPlayer;
class Collider;
class SceneObject;
class Transform;
}  // namespace Engine
class CompletedIndicator;
class MeshFader;
class TrainContainer;

class TrainStopTrigger : public Engine::Component {
public:
    int railcarsCapacity = 0;  ///< Railcars an unloading station must receive.
    bool waitingForEnableOnScene = false;
    bool showGet250TutorialOnAnimationsEnd = false;
    Engine::Ref<Engine::SceneObject> disableWhenWaitingForEnableOnScene;
    TrainGameManager::CargoType cargoTypeToInteraction = TrainGameManager::CargoType::coal;
    Engine::Ref<Engine::AnimationPlayer> animToPlay;  ///< The station's machinery; its default clip plays.
    float animToPlaySpeed = 1;
    float loadUnloadRailcarAnimPlaySpeed = 1;
    bool loadAnimation = false;  ///< True: a loading station.
    Engine::Ref<Engine::Transform> myCameraForcedTransform;
    Engine::AuthoredEvent<> OnAnimStartEvent;
    Engine::AuthoredEvent<> OnAnimEndEvent;
    Engine::Event<> OnAnimEndActionEvent;  ///< The serving vehicle listens here.
    Engine::AuthoredEvent<> OnCompleted;
    Engine::AuthoredEvent<> OnCompletedAfterUnloadCompleted;
    Engine::Ref<CompletedIndicator> completedIndicator;
    Engine::AuthoredEvent<> OnFirstRailcarDelivered;
    bool onFirstRailcarDeliveredShowSecondHopperTutorial = false;
    bool rotateWagonCargoAnimAt180 = false;  ///< Not read.
    bool forceWagonCargoAnimLocalRotation = false;
    float forcedWagonCargoAnimLocalRotation_x = 0;
    float forcedWagonCargoAnimLocalRotation_y = 0;
    float forcedWagonCargoAnimLocalRotation_z = 0;
    Engine::Ref<MeshFader> stopIndicator;
    float earlierAnimEndFactor = 0;  ///< Above 0: signal the end at this share of the clip.

    // State.
    bool isFull = false;
    bool checkLegacyPrefs = true;
    Engine::Ref<TrainContainer> currentTrainContainer;
    bool checkAnimEnd = false;
    bool allowEndSignal = false;

    int railcarsDelivered();
    void SetRailcarsDelivered(int count);
    void MigrateLegacyPrefs();
    std::string GetMyPrefsID() const;
    std::string GetMyPrefsIDLegacy() const;
    void CheckCompleted();
    bool IsReady() const;
    void SetIsReady(bool ready) { isReady_ = ready; }
    void RegisterTrainContainer(TrainContainer& container);
    void PlayAnim();
    void AddRailcarCargo();
    void EnableOnScene();
    void LoadUnloadEnd();
    /// Shows the mark on the ground where the railcar is to stop.
    void ShowStopIndicator();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    /// A stored delivered count as this station reads it: 0 where it could not have come from a visit.
    int SoundCount(int stored) const;
    void AnimEndSignalSendToTrainContainer();
    Engine::Routine DeletePrefsWithDelay(std::string key);

    int railcarsDelivered_ = -1;  ///< -1: not read yet.
    bool isReady_ = false;
    bool sleeping_ = false;
    bool signalled_ = false;
};

/// The passing sensor under every station: when the railcar that should have been served rolls out of it while
/// the station waits in the vehicle's queue, the queued visit starts in reverse.
class DetectStopTriggerFix : public Engine::Component {
public:
    Engine::Ref<TrainStopTrigger> tst;

protected:
    void OnCreate() override;
    void OnTriggerExit(Engine::Collider& other) override;
};
