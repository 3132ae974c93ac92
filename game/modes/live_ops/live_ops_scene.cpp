#include "game/modes/live_ops/live_ops_scene.hpp"

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/presentation/camera_move.hpp"
#include "game/vehicles/car2d/scene_car_2d.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(LiveOpsSceneManager, Engine::Component, FIELDS(variantParent, cameraMaxX, currentCameraMaxX));
ENGINE_TYPE(LiveOpsTarget, Engine::Component, FIELDS(shatterParent), METHODS(HitTarget));
ENGINE_TYPE(LiveOpsSlowMotionTrigger, Engine::Component, METHODS(EnableSlowMotion, DisableSlowMotion));
ENGINE_TYPE(LiveOpsObstacle, Engine::Component);

namespace {

constexpr float kSweepRadius = 10;      ///< Metres of the sphere swept after a hit.
constexpr float kExplosionForce = 3000;
constexpr float kSlowMoFloor = 0.2f;
constexpr float kSlowMoInRate = 80;     ///< Time scale a real second.
constexpr float kSlowMoOutRate = 4;
constexpr float kSlowMoOutRateWon = 1;

bool IsWon() {
    const auto* manager = LiveOpsManager::Instance();
    return manager && manager->win;
}

void SetCamera(CameraMove::State state) {
    if (auto* camera = CameraMove::Instance()) {
        camera->SetState(state);
    }
}

}  // namespace

// Scene layout.

LiveOpsSceneManager* LiveOpsSceneManager::Instance() {
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<LiveOpsSceneManager>();
    }
    return instance_.Get();
}

void LiveOpsSceneManager::OnCreate() {
    instance_ = this;
    if (variantParent) {
        for (size_t i = 0; i < variantParent->ChildCount(); ++i) {
            variants.emplace_back(&variantParent->Child(i));
        }
    }
    if (variants.empty()) {
        return;
    }
    const int count = static_cast<int>(variants.size());
    const int v = ((LiveOpsManager::variantIndex() % count) + count) % count;
    for (int i = 0; i < count; ++i) {
        variants[i]->object().SetActive(i == v);
    }
    currentVariantTrans = variants[v];
    const int mission = LiveOpsManager::missionIndex();
    for (size_t i = 0; i < currentVariantTrans->ChildCount(); ++i) {
        currentVariantTrans->Child(i).object().SetActive(static_cast<int>(i) == mission);
    }
    if (!LiveOpsManager::ItsLiveOpsType(LiveOpsManager::LiveOpsEnumType::Slingshot2D)) {
        return;
    }
    currentCameraMaxX = v < static_cast<int>(cameraMaxX.size()) ? cameraMaxX[v] : 100;
    for (auto* car : Engine::SceneObject::FindAll<SceneCar2D>()) {
        ++oponentCarsOnStartCount;
        ++oponentCarsCount;
        car->OnCarDestroy.Add(*this, &LiveOpsSceneManager::CarDestroyCompleted);
    }
}

void LiveOpsSceneManager::OnDestroy() {
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
}

void LiveOpsSceneManager::CarDestroyCompleted() {
    --oponentCarsCount;
    auto* manager = LiveOpsManager::Instance();
    if (oponentCarsCount <= 0 && manager) {
        manager->LiveOpsSuccess();
    }
    if (manager && manager->pointsTxt) {
        manager->pointsTxt->SetText(std::to_string(oponentCarsOnStartCount - oponentCarsCount) + "/" +
                                    std::to_string(oponentCarsOnStartCount));
    }
}

// The target.

void LiveOpsTarget::OnStart() {
    if (!shatterParent) {
        return;
    }
    for (size_t i = 0; i < shatterParent->ChildCount(); ++i) {
        auto& piece = shatterParent->Child(i).object();
        if (auto* body = piece.GetComponent<Engine::Body>()) {
            pieces.emplace_back(body);
            pieceColliders.emplace_back(body->GetComponent<Engine::MeshCollider>());
        }
    }
}

void LiveOpsTarget::OnTriggerEnter(Engine::Collider& other) {
    if (auto* vehicle = other.FindInParents<RearWheelDrive>(); vehicle && vehicle->rigid) {
        HitTarget(*vehicle->rigid);
    } else if (auto* affect = other.FindInParents<AffectOnKinematicRigids>(); affect && affect->rigid) {
        HitTarget(*affect->rigid);
    }
}

void LiveOpsTarget::HitTarget(Engine::Body& hitter) {
    if (auto* own = GetComponent<Engine::Collider>()) {
        own->SetEnabled(false);
    }
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i]) {
            pieces[i]->SetKinematic(false);
        }
        if (i < pieceColliders.size() && pieceColliders[i]) {
            pieceColliders[i]->SetTrigger(false);
        }
    }
    if (auto* manager = LiveOpsManager::Instance()) {
        manager->LiveOpsSuccess();
    }
    const Engine::Vec3 origin = hitter.Position();
    const Engine::Vec3 velocity = hitter.Velocity();
    const Engine::Vec3 direction = velocity.Length() > 0.00001f ? velocity.Normalized() : Engine::Vec3{};
    for (const auto& hit : Engine::Physics::SphereCastAll(origin, kSweepRadius, direction)) {
        auto* body = hit.body();
        if (body && body != &hitter) {
            body->AddExplosionForce(kExplosionForce, origin, kSweepRadius);
        }
    }
}

// Slow motion near the target.

void LiveOpsSlowMotionTrigger::OnStart() {
    slowMoEnabled = false;
    if (auto* manager = LiveOpsManager::Instance()) {
        manager->LevelWin.Add(*this, &LiveOpsSlowMotionTrigger::DisableSlowMotion);
    }
}

void LiveOpsSlowMotionTrigger::OnTriggerEnter(Engine::Collider& other) {
    if (other.FindInParents<RearWheelDrive>()) {
        EnableSlowMotion();
    }
}

void LiveOpsSlowMotionTrigger::OnTriggerExit(Engine::Collider& other) {
    if (!IsWon() && other.FindInParents<RearWheelDrive>()) {
        DisableSlowMotion();
    }
}

void LiveOpsSlowMotionTrigger::EnableSlowMotion() {
    if (slowMoEnabled || IsWon()) {
        return;
    }
    slowMoEnabled = true;
    SetCamera(CameraMove::State::closeToTarget);
    StopRoutine("EnableSloMoCor");
    StopRoutine("DisableSloMoCor");
    StartRoutine(EnableSloMoCor(), "EnableSloMoCor");
}

void LiveOpsSlowMotionTrigger::DisableSlowMotion() {
    if (!slowMoEnabled) {
        return;
    }
    slowMoEnabled = false;
    SetCamera(CameraMove::State::landing);
    StopRoutine("EnableSloMoCor");
    StopRoutine("DisableSloMoCor");
    StartRoutine(DisableSloMoCor(), "DisableSloMoCor");
}

Engine::Routine LiveOpsSlowMotionTrigger::EnableSloMoCor() {
    float scale = Engine::Time::Scale();
    for (;;) {
        co_await Engine::NextFrame();
        scale = std::clamp(scale - Engine::Time::UnscaledDelta() * kSlowMoInRate, kSlowMoFloor, 1.0f);
        Engine::Time::SetScale(scale);
        if (scale <= kSlowMoFloor) {
            Engine::Time::SetScale(kSlowMoFloor);
            co_return;
        }
    }
}

Engine::Routine LiveOpsSlowMotionTrigger::DisableSloMoCor() {
    // Slow motion ends at the ordinary pace of 1, not at the bonus level's own.
    float scale = Engine::Time::Scale();
    const float rate = IsWon() ? kSlowMoOutRateWon : kSlowMoOutRate;
    for (;;) {
        if (scale >= 1) {
            Engine::Time::SetScale(1);
            co_return;
        }
        scale = std::clamp(scale + Engine::Time::UnscaledDelta() * rate, kSlowMoFloor, 1.0f);
        Engine::Time::SetScale(scale);
        co_await Engine::NextFrame();
    }
}
