/*
 * Places one railcar on the route and runs its cargo animations, wheels, lean and sounds. For each
 * anchor Init copies the route template, whose clip carries a point along the track, and
 * PlaceAnchor shifts the clip times until the points stand at the right distances, first from the
 * railcar in front and then from each other. After that the clips move the points at the speed
 * given to SetTrackSpeed, and OnLateFrame lays the body between them. The railcar in front has to
 * be built first, since its rear point is the reference.
 */
#include "game/delivery/railcar_controller.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/delivery/route_objects.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/delivery/vehicle_dressing.hpp"
#include "game/presentation/sfx_manager.hpp"

ENGINE_ENUM(TrainGameManager::RailcarType, notAssigned, gold_express, ghost_train, hand_car, locomotive, flatcar,
            hopper, autorack, tank_car, passenger_car, gondola, cattle_car, container_car, milk_tank_car, refrigerated,
            concretemix, longCargo, animalCage, curtainSider, heavyCargo, truck_kraz, truck_euro, truck_tesla,
            truck_8x8, water_tank_car, _LENGTH);
ENGINE_ENUM(TrainGameManager::CargoType, none, coal, sand, wood, car, fuel, passengers, pipes, gold, container, milk,
            cow, hay, crate, tank, wrecked_cars, cement, food_pallet, pig, frozen, wind_power_plant, water,
            snow_scooter, _LENGTH);
ENGINE_TYPE(RailcarController, Engine::Component,
            FIELDS(DEBUG, isAWheelVehicle, disableFrontWheelsIfIsFirstTrailerAfterLocomotive, rotateRearAxleWheelVehicle,
                   wheelVehicleTowbar, wheelVehicleTowbarBlendshapeObject, parentForNextRailcarTowbarBlendshapeObject,
                   wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_x,
                   wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_y,
                   wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_z, positionYCorrection,
                   railwayMeshTransform, lengthModificatorInMeters, railwayAnchorPoints, updateAnchorPointsRotation,
                   updateRailcarLeanRotation, railcarType, cargoTypes, loadUnloadAnims,
                   loadUnloadAnimObjectAlwaysEnabled, disableCargoUnloadAnimObjectAtAnimEnd, OnLoadingStarted,
                   OnUnloadingStarted, OnLoadingCompleted, OnUnloadingCompleted, wheelsSpeedFactorMultiplier,
                   maxSpeedFactor, hornClips, hornClipsVolume, rotateBodyAtAcceleration, engineIdlePitchBaseValue,
                   engineIdlePitchMultiplierValue, engineIdlePitchMinValue, engineIdlePitchMaxValue, mySfxLoop,
                   myEngineLoop, myStopSfx, hornAudioSource, automaticallyAddAudioSources, sfxLoopClip,
                   engineLoopClip, stopSfxClip),
            METHODS(PlayHorn));

namespace {

constexpr const char* kRouteClip = "Anim";
// PlaceAnchor goes back in coarse steps and then forward in steps a tenth as long, so the fine
// step sets the precision and the coarse one saves time.
constexpr float kBackStep = 0.01f;      ///< Clip seconds.
constexpr float kForwardStep = 0.001f;  ///< Clip seconds.
// Bounds each search, to 100 clip seconds back and 10 forward, so that a distance that cannot be
// reached does not hang the build.
constexpr int kMaxPlacementSteps = 10000;
constexpr int kPlacementWarningStep = 1000;
const Engine::Quat kBodyRest = Engine::Quat::Euler(1.7f, 0, 0);
const Engine::Quat kBodyPushed = Engine::Quat::Euler(-1.7f, 0, 0);

bool SfxOn() {
    const auto* sfx = SfxManager::Instance();
    return sfx ? sfx->sfxEnabled() : true;
}

// Folds the yaw into the range above -180 up to 180: 350 becomes -10 and 190 becomes -170. Without
// this a slight turn to one side would enter the turn angle as nearly a full circle.
float FoldedHeading(const Engine::Quat& local) {
    float heading = std::fmod(local.EulerAngles().y, 360.0f);
    if (heading < 0) {
        heading += 360;
    }
    return heading > 180 ? heading - 360 : heading;
}

// A source that is already set is used as it is. A new one is written back into the reference, so
// the next call finds it and adds no second.
Engine::AudioSource& UseOrAdd(Engine::Ref<Engine::AudioSource>& source, Engine::SceneObject& owner) {
    if (!source) {
        source = Engine::Ref<Engine::AudioSource>(&owner.AddComponent<Engine::AudioSource>());
    }
    return *source;
}

}  // namespace

Engine::Transform& RailcarController::trans() const {
    return transform();
}

bool RailcarController::IsCompatibleWithCargo(CargoType cargo) const {
    return std::find(cargoTypes.begin(), cargoTypes.end(), cargo) != cargoTypes.end();
}

// cargoTypes and loadUnloadAnims are parallel lists. A cargo that is not listed, or has no entry
// in a shorter animation list, gives null, so callers have to check.
Engine::AnimationPlayer* RailcarController::GetLoadUnloadAnim(CargoType cargo) const {
    const auto it = std::find(cargoTypes.begin(), cargoTypes.end(), cargo);
    const auto index = static_cast<size_t>(it - cargoTypes.begin());
    if (it == cargoTypes.end() || index >= loadUnloadAnims.size()) {
        return nullptr;
    }
    return loadUnloadAnims[index].Get();
}

Engine::AnimationState* RailcarController::AnimationStateAt(size_t index) const {
    if (index >= animations.size() || !animations[index]) {
        return nullptr;
    }
    return animations[index]->State(kRouteClip);
}

// All points get the same speed, which keeps the gaps in clip time that the placement has found.
void RailcarController::SetTrackSpeed(float speed) {
    for (size_t i = 0; i < animations.size(); ++i) {
        if (auto* state = AnimationStateAt(i)) {
            state->speed = speed;
        }
    }
}

// Building.

void RailcarController::Init(TrainContainer& container, int index, bool useRay) {
    // Measured first, because the gap to the railcar in front is worked out from it below, and the
    // next railcar reads it too.
    railcarLengthInMeters = CalculateMeshLength() + lengthModificatorInMeters;
    rotateWheelAnim = Engine::Ref<Engine::AnimationPlayer>(GetComponent<Engine::AnimationPlayer>());
    useRaycast = useRay;
    DisableAnimationObjects();
    tc = Engine::Ref<TrainContainer>(&container);
    if (container.addSpacingBetweenRailcars) {
        additionalSpaceToPrevRailcar = Engine::Random::Range(container.minSpaceLength, container.maxSpaceLength);
    }
    // The distance between the anchors as they are set up; the second point is later placed this
    // far from the first.
    if (railwayAnchorPoints.size() >= 2 && railwayAnchorPoints[0] && railwayAnchorPoints[1]) {
        initialDistanceBetweenAnchorPoints =
            Engine::Vec3::Distance(railwayAnchorPoints[0]->Position(), railwayAnchorPoints[1]->Position());
    }
    animationPoints.clear();
    animations.clear();
    for (size_t i = 0; i < railwayAnchorPoints.size(); ++i) {
        const auto& source = container.railcarAnimationTemplate;
        // Without a template both lists stay empty, and the per-frame update then does nothing.
        if (!source) {
            break;
        }
        auto& copy = Engine::SceneObject::Copy(*source, source->Parent());
        copy.transform().SetPosition(source->transform().Position());
        copy.SetActive(true);
        auto* player = copy.GetComponent<Engine::AnimationPlayer>();
        // Both lists grow before the player is checked, so their indices match railwayAnchorPoints
        // even where a copy has no usable clip.
        animationPoints.emplace_back(&copy.transform());
        animations.emplace_back(player);
        if (!player || !player->Play(kRouteClip)) {
            continue;
        }
        auto* state = player->State(kRouteClip);
        state->SetNormalizedTime(container.currentInitAnimationNormalizedTime);
        // The clip is held still until SetTrackSpeed is called. Sample puts the point in place at
        // once, because its position is read further down in this same call.
        state->speed = 0;
        player->Sample();
    }
    isFirstRailcar = index == 0;
    if (index > 0 && prevRailcar) {
        const auto& prev = *prevRailcar;
        // How far the rear anchor of the railcar in front lies from its centre, in scaled units. A
        // missing anchor counts as lying at the centre.
        const float prevRear = prev.railwayAnchorPoints.size() > 1 && prev.railwayAnchorPoints[1]
                                   ? std::fabs(prev.railwayAnchorPoints[1]->LocalPosition().z *
                                               prev.transform().LocalScale().z)
                                   : 0.0f;
        const float ownFront = !railwayAnchorPoints.empty() && railwayAnchorPoints[0]
                                   ? railwayAnchorPoints[0]->LocalPosition().z * transform().LocalScale().z
                                   : 0.0f;
        // The gap between the two points is the spacing plus both overhangs. With spacing 0.5, a
        // front railcar of length 10 with its rear anchor 4 from the centre (overhang 1) and an
        // own length of 12 with the front anchor at 4.5 (overhang 1.5), it is 3.
        animationPoints_PrevToCurrent_optimalDistance = additionalSpaceToPrevRailcar +
                                                        (prev.railcarLengthInMeters / 2 - prevRear) +
                                                        std::fabs(railcarLengthInMeters / 2 - ownFront);
        UpdateAnimation0_PointStartPosition();
        // The first trailer behind the locomotive goes without front wheels and towbar. The flag
        // also tells the pose update to leave the hidden front anchor alone.
        if (isAWheelVehicle && prev.IsLocomotive() && disableFrontWheelsIfIsFirstTrailerAfterLocomotive) {
            disableFirstAnchorObject = true;
            if (!railwayAnchorPoints.empty() && railwayAnchorPoints[0]) {
                railwayAnchorPoints[0]->object().SetActive(false);
            }
            if (wheelVehicleTowbar) {
                wheelVehicleTowbar->object().SetActive(false);
            }
            if (auto* adjuster = GetComponent<WheelPositionAdjuster>()) {
                adjuster->SetEnabled(true);
            }
        }
    }
    // Has to follow the placement of point 0, whose clip time it starts from. For the first
    // railcar point 0 simply stays at the container's start time.
    UpdateAnimation1_PointStartPosition();
    if (isAWheelVehicle && !railwayAnchorPoints.empty() && railwayAnchorPoints[0]) {
        // On a wheeled vehicle the children of the front anchor are turned to steer, not the
        // anchor itself.
        frontWheelsParents.clear();
        for (size_t i = 0; i < railwayAnchorPoints[0]->ChildCount(); ++i) {
            frontWheelsParents.emplace_back(&railwayAnchorPoints[0]->Child(i));
        }
    }
    // Sets the pose now, so the railcar does not have to wait for its first late frame to stand in
    // place.
    UpdateRailcarPositionAndRotation();
    if (automaticallyAddAudioSources) {
        InitAudioSources();
    }
    // The towbar mesh moves under the joint of the railcar in front, so it follows that railcar
    // from now on. Its place under the old parent no longer applies, so the position is zeroed and
    // the rotation comes from the three authored angles. Without a towbar and a joint on both
    // sides nothing is moved.
    if (prevRailcar && prevRailcar->parentForNextRailcarTowbarBlendshapeObject && wheelVehicleTowbar &&
        wheelVehicleTowbarBlendshapeObject) {
        prevRailcarTowbarJoint = prevRailcar->parentForNextRailcarTowbarBlendshapeObject;
        wheelVehicleTowbarBlendshapeObject->SetParent(prevRailcarTowbarJoint.Get(), false);
        wheelVehicleTowbarBlendshapeObject->SetLocalPosition(Engine::Vec3::Zero());
        wheelVehicleTowbarBlendshapeObject->SetLocalEulerAngles({wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_x,
                                                                 wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_y,
                                                                 wheelVehicleTowbarBlendshapeObjectLocalRotationAfterParent_z});
    }
    if (DEBUG) {
        Engine::Console::Error("[Railcar] {} length {} at {}", object().Name(), railcarLengthInMeters, index);
    }
}

// Without a mesh the length is 0, and only lengthModificatorInMeters counts in Init.
float RailcarController::CalculateMeshLength() {
    auto* body = railwayMeshTransform.Get();
    if (!body) {
        return 0;
    }
    if (auto* renderer = body->object().GetComponent<Engine::MeshRenderer>()) {
        // World bounds lie along the world axes, so on a turned railcar the box would mix width
        // and length. Unturned, forward is the z axis and the dot product picks the depth of the
        // box: a size of (3, 4, 12) gives 12. The rotation is put back afterwards.
        const Engine::Quat kept = transform().Rotation();
        transform().SetRotation(Engine::Quat::Identity());
        const Engine::Bounds bounds = renderer->WorldBounds();
        const float length = Engine::Vec3::Dot(bounds.extents * 2.0f, transform().Forward());
        transform().SetRotation(kept);
        return length;
    }
    if (auto* skinned = body->object().GetComponent<Engine::SkinnedMeshRenderer>()) {
        // As its blend shapes bend it now: the bounds the renderer keeps follow its weights only once it is drawn,
        // and a car is built before any frame is.
        const Engine::Bounds bounds = skinned->Baked().GetBounds();
        // The baked mesh is measured in its own space, so the scale is applied here: a half depth
        // of 5 at scale 1.2 gives 12.
        return bounds.extents.z * 2 * body->LossyScale().z;
    }
    return 0;
}

// Moves the clip and applies the pose at once, so that the caller can measure the point straight
// away. The time is handed back as given, which lets PlaceAnchor keep its own running time.
float RailcarController::SampleAt(Engine::AnimationPlayer& player, float time) {
    if (auto* state = player.State(kRouteClip)) {
        state->SetTime(time);
        player.Sample();
    }
    return time;
}

// Looks for the clip time at which the anchor's point is `distance` away from `other`, measured in
// a straight line and not along the track. If the point covers 10 units a clip second and 3 are
// wanted, it starts level with `other`, goes back 0.1 a step until it is at least 3 away, then
// forward 0.01 a step until it is 3 or just under.
void RailcarController::PlaceAnchor(size_t anchor, const Engine::Transform& other, float startTime, float distance) {
    if (anchor >= animations.size() || !animations[anchor] || !animationPoints[anchor]) {
        return;
    }
    auto& player = *animations[anchor];
    const auto& point = *animationPoints[anchor];
    float time = SampleAt(player, startTime);
    for (int step = 0; step < kMaxPlacementSteps; ++step) {
        if (Engine::Vec3::Distance(point.Position(), other.Position()) >= distance) {
            break;
        }
        // Testing for equality reports a long search once, not at every further step.
        if (step == kPlacementWarningStep) {
            Engine::Console::Error("[Railcar] {}: anchor {} placement still going back", object().Name(), anchor);
        }
        time = SampleAt(player, time - kBackStep);
    }
    // Takes back what the coarse step went too far; if that landed exactly on the distance, no
    // step is taken.
    for (int step = 0; step < kMaxPlacementSteps; ++step) {
        if (Engine::Vec3::Distance(point.Position(), other.Position()) <= distance) {
            break;
        }
        if (step == kPlacementWarningStep) {
            Engine::Console::Error("[Railcar] {}: anchor {} placement still going forward", object().Name(), anchor);
        }
        time = SampleAt(player, time + kForwardStep);
    }
}

void RailcarController::UpdateAnimation0_PointStartPosition() {
    if (!prevRailcar || prevRailcar->animationPoints.size() < 2 || !prevRailcar->animationPoints[1]) {
        return;
    }
    // Starting at the clip time of the rear point in front means the search begins with almost no
    // gap and opens it backwards along the route.
    const auto* prevState = prevRailcar->AnimationStateAt(1);
    PlaceAnchor(0, *prevRailcar->animationPoints[1], prevState ? prevState->Time() : 0.0f,
                animationPoints_PrevToCurrent_optimalDistance);
}

void RailcarController::UpdateAnimation1_PointStartPosition() {
    if (animationPoints.size() < 2 || !animationPoints[0]) {
        return;
    }
    // Reads the time point 0 has now, so point 0 must already be at its final place.
    const auto* state = AnimationStateAt(0);
    PlaceAnchor(1, *animationPoints[0], state ? state->Time() : 0.0f, initialDistanceBetweenAnchorPoints);
}

// Every frame.

void RailcarController::OnLateFrame() {
    if (animationPoints.size() < 2) {
        return;
    }
    // Only the railcar at the head of a train looks ahead. The ray is cast before the pose is
    // updated, so it starts from the pose of the previous update.
    if (isFirstRailcar && useRaycast) {
        UpdateRaycastForward();
    }
    UpdateRailcarPositionAndRotation();
}

void RailcarController::UpdateRailcarPositionAndRotation() {
    if (animationPoints.size() < 2 || !animationPoints[0] || !animationPoints[1]) {
        return;
    }
    const auto& copy0 = *animationPoints[0];
    const auto& copy1 = *animationPoints[1];
    Engine::Vec3 middle = (copy0.Position() + copy1.Position()) * 0.5f;
    const Engine::Vec3 along = (copy0.Position() - copy1.Position()).Normalized();
    middle.y += positionYCorrection;
    auto& own = transform();
    // When both points coincide there is no direction to look along, so the railcar keeps its
    // rotation and is only moved.
    if (along != Engine::Vec3::Zero()) {
        own.SetPose(middle, Engine::Quat::LookRotation(along));
    } else {
        own.SetPosition(middle);
    }
    const Engine::Quat halfway = Engine::Quat::Slerp(copy0.Rotation(), copy1.Rotation(), 0.5f);
    // With lean, heading and pitch come from the line between the points and only the roll from
    // the rotation halfway between them. Without lean the halfway rotation replaces the one set
    // above altogether.
    if (updateRailcarLeanRotation) {
        const Engine::Vec3 now = own.EulerAngles();
        own.SetEulerAngles({now.x, now.y, halfway.EulerAngles().z});
    } else {
        own.SetRotation(halfway);
    }
    // The anchors are given world rotations, so this comes after the body has been turned; the
    // other way round, the body's turn would carry them away from the direction of the track.
    const bool hasAnchors = railwayAnchorPoints.size() >= 2 && railwayAnchorPoints[0] && railwayAnchorPoints[1];
    if (!hasAnchors) {
        return;
    }
    auto& anchor0 = *railwayAnchorPoints[0];
    auto& anchor1 = *railwayAnchorPoints[1];
    const bool main = tc && tc->MAIN_TRAIN;
    const float dt = Engine::Time::Delta();
    // Trailers of this kind are finished here and do not write the train's turn angle.
    if (isAWheelVehicle && disableFrontWheelsIfIsFirstTrailerAfterLocomotive) {
        if (!disableFirstAnchorObject) {
            anchor0.SetRotation(copy0.Rotation());
        }
        if (rotateRearAxleWheelVehicle) {
            anchor1.SetRotation(copy1.Rotation());
        } else {
            const Engine::Vec3 e = copy1.EulerAngles();
            // The fixed rear axle takes pitch and roll from the track but keeps its own heading,
            // so it does not steer.
            anchor1.SetEulerAngles({e.x, anchor1.EulerAngles().y, e.z});
        }
        if (wheelVehicleTowbar) {
            wheelVehicleTowbar->SetLocalRotation(anchor0.LocalRotation());
        }
        return;
    }
    if (isAWheelVehicle) {
        for (const auto& wheel : frontWheelsParents) {
            if (wheel) {
                wheel->SetRotation(copy0.Rotation());
            }
        }
        if (main && !frontWheelsParents.empty() && frontWheelsParents[0]) {
            const float heading = FoldedHeading(frontWheelsParents[0]->LocalRotation());
            // The turn angle creeps towards the size of the steering angle, left and right alike.
            // At 0.02 s a frame it covers 0.01 of the gap: from 0 with the wheels at 30 degrees it
            // goes to 0.3.
            tc->currentTurnAngle = Engine::Math::Lerp(tc->currentTurnAngle, std::fabs(heading), dt * 0.5f);
        }
        const Engine::Vec3 e = copy1.EulerAngles();
        anchor1.SetEulerAngles({e.x, anchor1.EulerAngles().y, e.z});
        return;
    }
    if (updateAnchorPointsRotation) {
        anchor0.SetRotation(copy0.Rotation());
        anchor1.SetRotation(copy1.Rotation());
        // Among rail vehicles only the locomotive of the main train sets the turn angle, so the
        // railcars behind it do not pull the value about.
        if (main && IsLocomotive()) {
            const float heading = FoldedHeading(anchor0.LocalRotation());
            tc->currentTurnAngle = Engine::Math::Lerp(tc->currentTurnAngle, std::fabs(heading), dt * 0.5f);
        }
    }
}

void RailcarController::UpdateRaycastForward() {
    if (!tc || railwayAnchorPoints.empty() || !railwayAnchorPoints[0]) {
        return;
    }
    const auto& own = transform();
    // The ray starts a little beyond the nose: 0.55 of a length of 20 is 11 ahead of the centre, 1
    // past the half length.
    Engine::Vec3 origin = own.Position() + own.Forward() * (railcarLengthInMeters * 0.55f);
    origin.y += kRayHeight;
    const Engine::Quat q = railwayAnchorPoints[0]->LocalRotation();
    // Applying the front anchor's turn twice makes the ray look into the curve: an anchor turned 5
    // degrees sends it 10 degrees to that side, and on a straight it goes directly ahead.
    const Engine::Vec3 direction = (q * q) * own.Forward();
    Engine::RaycastHit hit;
    if (Engine::Physics::Raycast(origin, direction, hit, rayLength)) {
        auto& node = hit.collider->object();
        // Waking a scene trigger does not end the check; the same hit is still tested for a train
        // and for a stop.
        if (auto* sceneTrigger = node.GetComponent<TrainSceneTrigger>()) {
            sceneTrigger->Activate();
        }
        if (auto* parent = node.Parent()) {
            // The search climbs from the parent of the object that was hit. Railcars sharing this
            // container are passed over, so the train does not brake for itself.
            if (auto* other = parent->FindInParents<RailcarController>(); other && other->Enabled() && other->tc.Get() != tc.Get()) {
                tc->SwitchTrainMoveState(TrainContainer::TrainMoveState::braking);
                return;
            }
        }
        // Tested after the other train, so a train in the way wins over a stop.
        if (auto* stop = node.GetComponent<TrainStopTrigger>(); stop && stop->IsReady()) {
            tc->TrainStopTriggerEnter(*stop, false);
            return;
        }
    }
    // Reached when nothing was hit, and also when the hit was neither another train nor a ready
    // stop.
    tc->NoObstacleAhead();
}

// Cargo.

void RailcarController::PlayLoadUnloadAnim(const TrainStopTrigger& stop) {
    // The animation may be missing; the loaded state and the started event are handled all the
    // same.
    auto* anim = GetLoadUnloadAnim(stop.cargoTypeToInteraction);
    if (anim && stop.forceWagonCargoAnimLocalRotation) {
        anim->transform().SetLocalEulerAngles({stop.forcedWagonCargoAnimLocalRotation_x,
                                               stop.forcedWagonCargoAnimLocalRotation_y,
                                               stop.forcedWagonCargoAnimLocalRotation_z});
    }
    // Written before the started event goes out, while currentLoadedCargoType follows after it: a
    // listener sees the new loaded flag but still the previous cargo.
    railcarIsLoaded = stop.loadAnimation;
    ActivateAnimationStartedEvent(stop.loadAnimation);
    const char* clip = stop.loadAnimation ? "Load" : "Unload";
    if (stop.loadAnimation) {
        currentLoadedCargoType = stop.cargoTypeToInteraction;
        if (anim) {
            anim->object().SetActive(true);
        }
    } else {
        currentLoadedCargoType = CargoType::none;
    }
    // The cargo's own animation and the one shared by all cargoes use the same clip names and run
    // side by side.
    for (auto* player : {anim, loadUnloadAnimObjectAlwaysEnabled.Get()}) {
        if (!player) {
            continue;
        }
        if (auto* state = player->State(clip); state && stop.loadUnloadRailcarAnimPlaySpeed != 1) {
            state->speed = stop.loadUnloadRailcarAnimPlaySpeed;
        }
        // Rewinding first makes a repeated load start from the beginning.
        player->Rewind(clip);
        player->Play(clip);
    }
}

void RailcarController::MarkAsLoaded(CargoType cargo) {
    auto* anim = GetLoadUnloadAnim(cargo);
    // Unlike PlayLoadUnloadAnim, this gives up when the cargo has no animation and leaves the
    // loaded state as it was.
    if (!anim) {
        Engine::Console::Error("No cargo animation for cargo {} on the {} railcar {}.", static_cast<int>(cargo),
                               TrainGameManager::RailcarTypeName(railcarType), object().Name());
        return;
    }
    railcarIsLoaded = true;
    currentLoadedCargoType = cargo;
    anim->object().SetActive(true);
    for (auto* player : {anim, loadUnloadAnimObjectAlwaysEnabled.Get()}) {
        if (!player || !player->Play("Load")) {
            continue;
        }
        auto* state = player->State("Load");
        // Jumps to the end of the load clip, applies that pose and switches the state off, so the
        // cargo is there at once with no movement. No started or completed event is sent.
        state->SetNormalizedTime(1);
        state->enabled = true;
        player->Sample();
        state->enabled = false;
    }
}

// Init uses this to begin with the cargo hidden. It does nothing unless the railcar is set to hide
// its cargo objects.
void RailcarController::DisableAnimationObjects(bool /*unused*/) {
    if (!disableCargoUnloadAnimObjectAtAnimEnd) {
        return;
    }
    for (const auto& anim : loadUnloadAnims) {
        if (anim) {
            anim->object().SetActive(false);
        }
    }
}

void RailcarController::ActivateAnimationStartedEvent(bool loading) {
    (loading ? OnLoadingStarted : OnUnloadingStarted).Invoke();
}

void RailcarController::ActivateAnimationCompletedEvent(bool loading) {
    (loading ? OnLoadingCompleted : OnUnloadingCompleted).Invoke();
}

// Wheels, lean and sounds.

void RailcarController::SetWheelsSpeed(float speed) {
    // Off the road the wheels spin faster than the vehicle moves: offroadFactor 0 leaves the speed
    // as it is, 0.5 makes it 6 times and 1 makes it 11 times as high. The result is stored even
    // when there is no wheel animation.
    currentWheelSpeed = wheelsSpeedFactorMultiplier * speed * (offroadFactor * 10 + 1);
    if (rotateWheelAnim) {
        if (auto* state = rotateWheelAnim->State(kRouteClip)) {
            state->speed = currentWheelSpeed;
        }
    }
}

void RailcarController::SetBodyRotate(float speedChange) {
    if (!railwayMeshTransform) {
        return;
    }
    // The lean goes with the change of speed: zero or less means the rest pose, and from 1 /
    // bodyRotateFactor upwards the body is fully tipped, 3.4 degrees from rest.
    targetBodyRot = Engine::Quat::Lerp(kBodyRest, kBodyPushed, std::clamp(bodyRotateFactor * speedChange, 0.0f, 1.0f));
    // The body covers only a share of the way each frame, so a sudden change of speed does not
    // make it jump. The clamp keeps a long frame from passing the target.
    const float t = std::clamp(Engine::Time::Delta() * bodyRotateLerpFactor, 0.0f, 1.0f);
    railwayMeshTransform->SetLocalRotation(Engine::Quat::Lerp(railwayMeshTransform->LocalRotation(), targetBodyRot, t));
}

void RailcarController::PlayHorn() {
    // The sound setting is read at each press, so a change applies from the next horn on.
    if (!SfxOn() || hornClips.empty() || !hornAudioSource) {
        return;
    }
    // The size itself is the upper bound, so this counts on the integer range leaving that bound
    // out.
    const auto& clip = hornClips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(hornClips.size())))];
    hornAudioSource->clip = clip;
    hornAudioSource->volume = hornClipsVolume;
    hornAudioSource->Play();
}

void RailcarController::InitAudioSources() {
    auto& owner = object();
    // The setting decides only whether the loops start now; the sources are prepared either way,
    // ready to be played later.
    const bool on = SfxOn();
    if (sfxLoopClip) {
        auto& source = UseOrAdd(mySfxLoop, owner);
        source.loop = true;
        source.playOnAwake = false;
        source.clip = sfxLoopClip;
        if (on) {
            source.Play();
        }
    }
    if (engineLoopClip) {
        auto& source = UseOrAdd(myEngineLoop, owner);
        source.loop = true;
        source.playOnAwake = false;
        source.clip = engineLoopClip;
        if (on) {
            source.Play();
        }
    }
    // Only prepared here; unlike the two loops it is not started.
    if (stopSfxClip) {
        auto& source = UseOrAdd(myStopSfx, owner);
        source.loop = false;
        source.playOnAwake = false;
        source.clip = stopSfxClip;
    }
    // Other railcars get no horn source added, and PlayHorn stays silent for them unless one was
    // assigned. The clip is chosen at each press.
    if (IsLocomotive()) {
        auto& source = UseOrAdd(hornAudioSource, owner);
        source.loop = false;
        source.playOnAwake = false;
    }
}

void RailcarController::OnDestroy() {
    // The anchor copies live beside the route template, outside the railcar.
    for (const auto& point : animationPoints) {
        // A copy may already be gone, for instance together with the route it stood beside, so
        // each reference is checked first.
        if (point) {
            Engine::Destroy(point->object());
        }
    }
}
