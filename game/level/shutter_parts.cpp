/*
 * Lets a structure of linked pieces break apart under the vehicle and shows how much of it is
 * left. A touch reaches ShutterPart::Touched, the config decides from the vehicle's speed whether
 * the piece vanishes or falls as a loose body, and linked pieces may be released with it. Timed
 * sweeps then drop whatever no longer has a chain of pieces down to the ground. Every change only
 * marks the completion bar as out of date, and the late frame redraws it. ShutterObjectHelper
 * keeps a simple model in place of the pieces until the vehicle is near, and ShutterProgressPanel
 * shows its children only where a config exists.
 */
#include "game/level/shutter_parts.hpp"

#include <algorithm>
#include <set>
#include <string>

#include "engine/content/content_check.hpp"
#include "engine/core/console.hpp"
#include "engine/core/math.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/localization/label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"
#include "game/level/game_element_helper.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"
#include "game/vehicles/roster/new_car_counter_manager.hpp"

ENGINE_ENUM(ShutterPartsConfig::ShutterCollisionState, disableObject, enableRigid);
namespace {

/// A structure whose pieces would share a stored key, or of which nothing stands on the ground, is a fault of
/// the level: the first would bring pieces back or take them away together, the second fells it all at once.
std::string CheckStructure(const Engine::Component& component) {
    const auto& config = static_cast<const ShutterPartsConfig&>(component);
    std::set<std::string> paths;
    bool grounded = false;
    for (const auto& part : config.sceneShutterParts) {
        if (!part) {
            continue;
        }
        grounded = grounded || part->isGrounded;
        // The path text is also what KeyNumber hashes, so two equal paths would mean one stored
        // key for both pieces.
        if (!paths.insert(part->GetParentsNameString()).second) {
            return "two pieces are named '" + part->object().Name() + "' in the same place";
        }
    }
    // A structure without any pieces passes; the ground rule applies only once there is something
    // to hold up.
    if (!paths.empty() && !grounded) {
        return "none of its pieces rests on the ground";
    }
    return {};
}

}  // namespace

ENGINE_TYPE(ShutterPartsConfig, Engine::Component,
            FIELDS(sceneShutterParts, completionBar, completionText, hardDisableMinSpeed, probabilityCurve),
            METHODS(UpdateCopletionBar, ReportFirstCollisionWithPlayerIfNeed),
            ATTRIBUTES(Engine::ContentCheck(&CheckStructure)));
ENGINE_TYPE(ShutterPart::ConnectedShutterParts, Engine::NoBase, FIELDS(shutterPart, probabilityFactor));
ENGINE_TYPE(ShutterPart, Engine::Component,
            FIELDS(showTriggerEnterParticles, triggerEnterParticles, setParticleColor, particleColor,
                   disableObjectDelay, permanentDisable, isGrounded, connectWithClosePartsAtDistance,
                   connectedShutterParts));
ENGINE_TYPE(ShutterObjectHelper, Engine::Component, FIELDS(simpleObject, shutterObject, switchDistance),
            METHODS(HandleGameplayStart));
ENGINE_TYPE(ShutterProgressPanel, Engine::Component);

namespace {

// Null while there is no roster, no current car or no body on it; callers have to handle that.
Engine::Body* VehicleBody() {
    auto* roster = NewCarCounterManager::Instance();
    RearWheelDrive* vehicle = roster ? roster->CarScript() : nullptr;
    return vehicle ? vehicle->rigid.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// The config

ShutterPartsConfig* ShutterPartsConfig::Instance() {
    // Init runs here only when the search finds the config. One that registered itself in OnCreate
    // is set up by StartSequence instead, and the initialised flag keeps the second call from
    // resetting anything.
    if (!instance_) {
        instance_ = Engine::SceneObject::FindFirst<ShutterPartsConfig>(true);
        if (instance_) {
            instance_->Init();
        }
    }
    return instance_.Get();
}

void ShutterPartsConfig::OnCreate() {
    if (!instance_) {
        instance_ = this;
    }
}

void ShutterPartsConfig::OnDestroy() {
    // Only the registered config clears the pointer, so destroying another one does not unregister
    // it.
    if (instance_ == this) {
        instance_ = nullptr;
    }
}

void ShutterPartsConfig::Init() {
    if (initialised) {
        return;
    }
    initialised = true;
    Engine::Console::Error("sceneShutterParts.Length = " + std::to_string(sceneShutterParts.size()));
    allowDisable = true;
    waitForFirstCollision = true;
    if (firstCollisionTime > 0) {
        firstCollisionTime = 0;
    }
}

void ShutterPartsConfig::OnStart() {
    StartRoutine(StartSequence());
}

Engine::Routine ShutterPartsConfig::StartSequence() {
    Init();
    UpdateCopletionBar();
    co_await Engine::GameSeconds{kStartSweepDelay};
    DetectUnsupportedParts(false);
}

// This is a decision, not a plain query: in the fast mode each call scales the vehicle's x and z
// velocity by kFastModeSlowDown, so two calls slow it twice. One call at or below
// hardDisableMinSpeed, from a sweep as much as from a touch, ends the fast mode. Without a vehicle
// the answer is enableRigid and the mode is left as it was.
ShutterPartsConfig::ShutterCollisionState ShutterPartsConfig::CurrentState() {
    Engine::Body* body = VehicleBody();
    if (body == nullptr) {
        return ShutterCollisionState::enableRigid;
    }
    const Engine::Vec3 velocity = body->Velocity();
    if (allowDisable && velocity.Length() > hardDisableMinSpeed) {
        const Engine::Vec3 slowed{velocity.x * kFastModeSlowDown, velocity.y, velocity.z * kFastModeSlowDown};
        body->SetVelocity(slowed);
        Engine::Console::Error("======velocity.magnitude = " + std::to_string(velocity.Length()) +
                               "; new vel = " + std::to_string(slowed.Length()));
        return ShutterCollisionState::disableObject;
    }
    allowDisable = false;  // The fast mode never comes back in this scene.
    return ShutterCollisionState::enableRigid;
}

bool ShutterPartsConfig::HardDisable() {
    return CurrentState() == ShutterCollisionState::disableObject;
}

// Only the first hit after Init gets past the flag, so the pair of follow-up sweeps is started
// once however many pieces are struck.
void ShutterPartsConfig::ReportFirstCollisionWithPlayerIfNeed() {
    if (!waitForFirstCollision) {
        return;
    }
    waitForFirstCollision = false;
    if (firstCollisionTime <= 0) {
        firstCollisionTime = static_cast<float>(Engine::Time::GameTime());
    }
    Engine::Console::Error("______ ReportFirstCollisionWithPlayerIfNeed, firstCollisionTime = " +
                           std::to_string(firstCollisionTime));
    StartRoutine(SweepSequence());
}

Engine::Routine ShutterPartsConfig::SweepSequence() {
    co_await Engine::GameSeconds{kFirstSweepDelay};
    DetectUnsupportedParts(false);
    // Counted from the first sweep, not from the collision.
    co_await Engine::GameSeconds{kSecondSweepDelay};
    DetectUnsupportedParts(false);
}

void ShutterPartsConfig::DetectUnsupportedParts(bool allowActivationConnectedParts) {
    Engine::Console::Error("_ _ _ _ _ _ _ _ _DetectUnsupportedPartsCor");
    // All old answers are dropped before any piece is tested, because testing one piece also
    // stores answers for its neighbours. A single combined loop would wipe those again.
    for (const auto& part : sceneShutterParts) {
        if (part) {
            part->isSupported = false;
            part->lastSupportedTestFrameCount = -1;  // This sweep tests afresh.
        }
    }
    for (const auto& part : sceneShutterParts) {
        // A piece released here cannot change the answers for the rest: it had no way to the
        // ground, so no other piece was held up through it. Pieces that are already loose also
        // report false, and may be hidden if the fast mode still holds.
        if (part && !part->IsSupported()) {
            part->ActivateShutterPart(false, allowActivationConnectedParts);
        }
    }
}

// Empty references count in the total but not as standing. With 40 entries and 30 standing the
// result is 0.75, which fills the bar to 0.75 and shows 25 %.
float ShutterPartsConfig::GetCompletionFactor() const {
    if (sceneShutterParts.empty()) {
        return 0;
    }
    const auto standing = std::count_if(sceneShutterParts.begin(), sceneShutterParts.end(),
                                        [](const Engine::Ref<ShutterPart>& part) { return part && !part->IsActivated(); });
    return static_cast<float>(standing) / static_cast<float>(sceneShutterParts.size());
}

void ShutterPartsConfig::UpdateCopletionBar() {
    // Only sets a mark, so a collapse of many pieces in one frame costs a single recount in
    // OnLateFrame.
    barDirty_ = true;
}

void ShutterPartsConfig::OnLateFrame() {
    const int64_t frame = Engine::Time::FrameCount();
    if (!barDirty_ || frame == lastUpdateCopletionBarFrameCount) {
        return;
    }
    // The bar lives on the run's board, which is hidden on the menus: it is looked for again now and then.
    if (!completionBar && lastUpdateCopletionBarFrameCount >= 0 &&
        frame - lastUpdateCopletionBarFrameCount < kBarSearchFrames) {
        return;
    }
    ShowCompletion();
}

void ShutterPartsConfig::ShowCompletion() {
    // Noted before the search, so that a failed one also starts the wait of kBarSearchFrames. The
    // dirty mark stays set until a bar is found.
    lastUpdateCopletionBarFrameCount = Engine::Time::FrameCount();
    if (!completionBar) {
        if (auto* bar = Engine::SceneObject::FindNamed("CompletionBar")) {
            completionBar = bar->GetComponent<Engine::Image>();
        }
    }
    if (!completionBar) {
        return;  // Still to show.
    }
    barDirty_ = false;
    if (!completionText) {
        completionText = completionBar->object().FindInChildren<Vantorel::UI::Label>(true);
    }
    const float intact = GetCompletionFactor();
    completionBar->SetFillAmount(intact);
    if (completionText) {
        completionText->SetTextDirectly(std::to_string(Engine::Math::RoundToInt((1 - intact) * 100)) + " %");
    }
}

// ---------------------------------------------------------------------------------------------------------------
// A piece

std::string ShutterPart::GetParentsNameString() const {
    return DestroyedObjects::PathText(object());
}

int32_t ShutterPart::KeyNumber() const {
    // The key follows from the piece's path text, so a change to that text also changes the key
    // and the piece no longer finds its stored destruction.
    return DestroyedObjects::TextHash(GetParentsNameString());
}

void ShutterPart::OnCreate() {
    trans = &transform();
    coll = GetComponent<Engine::Collider>();
    // A piece destroyed earlier is hidden at once. Its rigid stays unset, which does no harm
    // because IsActivated already answers through IsHidden.
    if (permanentDisable && DestroyedObjects::IsDestroyed(KeyNumber())) {
        object().SetActive(false);
        return;
    }
    rigid = GetComponent<Engine::Body>();
}

void ShutterPart::OnStart() {
    if (coll) {
        // Standing pieces are triggers: they report the vehicle without stopping it, and turn
        // solid only when touched or released.
        coll->SetTrigger(true);
    }
}

bool ShutterPart::IsHidden() const {
    // Looks at the piece's own flag, not its parents'. Pieces under a parent that
    // ShutterObjectHelper still keeps inactive therefore count as standing.
    return !object().ActiveSelf();
}

bool ShutterPart::IsDynamic() const {
    return rigid && !rigid->Kinematic();
}

bool ShutterPart::IsActivated() const {
    return IsHidden() || IsDynamic();
}

// A standing piece is a trigger and reports here; once released it is solid and reports through
// OnCollisionEnter. Both lead to Touched.
void ShutterPart::OnTriggerEnter(Engine::Collider& other) {
    Touched(other.object());
}

void ShutterPart::OnCollisionEnter(const Engine::Collision& collision) {
    if (collision.collider != nullptr) {
        Touched(collision.collider->object());
    }
}

void ShutterPart::Touched(Engine::SceneObject& other) {
    ShutterPartsConfig* config = ShutterPartsConfig::Instance();
    if (config == nullptr) {
        return;
    }
    // A loose piece is handled again only in the fast mode, where it can still be hidden. For a
    // standing piece the short-circuit skips HardDisable, which would otherwise slow the vehicle.
    if (IsDynamic() && !config->HardDisable()) {
        return;
    }
    Engine::Console::Error("______ CollisionDetected, otherTrans.name = " + other.Name());
    // Only the vehicle's layer or an object carrying AffectOnKinematicRigids sets a piece off, so
    // pieces that merely touch each other or the ground do not.
    if (other.GetComponent<AffectOnKinematicRigids>() == nullptr && other.Layer() != RearWheelDrive::CarLayerValue()) {
        Engine::Console::Error("______ CollisionDetected B");
        return;
    }
    Engine::Console::Error("______ CollisionDetected A");
    if (coll) {
        coll->SetTrigger(false);
    }
    config->ReportFirstCollisionWithPlayerIfNeed();
    if (showTriggerEnterParticles) {
        if (auto* particles = ParticleController::Instance()) {
            if (setParticleColor) {
                particles->ShowParticle(transform().Position(), triggerEnterParticles, particleColor);
            } else {
                particles->ShowParticle(transform().Position(), triggerEnterParticles);
            }
        }
    }
    ActivateShutterPart(false, true);
}

// Without forceRigid the vehicle's speed decides between hiding and falling; with it a standing
// piece always falls. Hidden pieces are left alone.
void ShutterPart::ActivateShutterPart(bool forceRigid, bool allowActivationConnectedParts) {
    ShutterPartsConfig* config = ShutterPartsConfig::Instance();
    if (IsHidden() || config == nullptr) {
        return;
    }
    // Left to right with short-circuit: every CurrentState call is a decision that may slow the vehicle.
    if (IsDynamic() && (config->CurrentState() == ShutterPartsConfig::ShutterCollisionState::enableRigid || forceRigid)) {
        return;
    }
    isSupported = false;
    // Testing forceRigid first spares a forced release this second decision. A loose piece in the
    // fast mode is asked twice, and if the first slowdown brought the vehicle to the limit, the
    // second answer leaves it loose.
    if (forceRigid || config->CurrentState() == ShutterPartsConfig::ShutterCollisionState::enableRigid) {
        if (rigid) {
            rigid->SetKinematic(false);
        }
        if (coll) {
            coll->SetTrigger(false);
        }
    } else {
        object().SetActive(false);
    }
    // Stored for fallen and hidden pieces alike, so either kind is gone when the piece is next
    // created.
    if (permanentDisable) {
        DestroyedObjects::Store(KeyNumber(), kDestroyedValue);
    }
    if (allowActivationConnectedParts) {
        for (const auto& connection : connectedShutterParts) {
            // A factor of 0 never fells the neighbour, and 0.25 does so about one time in four.
            const bool falls = Engine::Random::Range(0.0f, 1.0f) < connection.probabilityFactor;
            if (falls && connection.shutterPart) {
                // Passing false ends the chain after one link, so pieces linked to each other
                // cannot call back and forth. What loses its footing further away waits for a
                // sweep.
                connection.shutterPart->ActivateShutterPart(true, false);
            }
        }
    }
    config->UpdateCopletionBar();
}

// Tells whether a chain of standing pieces leads from this one to a grounded piece. The answer is
// kept for the current frame; a piece that has fallen or vanished is never supported.
bool ShutterPart::IsSupported() {
    if (IsActivated()) {
        return false;
    }
    const int64_t frame = Engine::Time::FrameCount();
    if (lastSupportedTestFrameCount == frame) {
        return isSupported;
    }
    // A search to the ground over the pieces at or below: a piece met again in the same search is not taken as
    // unsupported, and only finished answers are kept for the rest of the frame.
    std::vector<ShutterPart*> visited;
    const bool found = SearchGround(frame, visited);
    for (ShutterPart* piece : visited) {
        // After a success the other visited pieces get no answer, since their search may have been
        // cut short. Take A and B at equal height, linked to each other, with A also linked to
        // grounded C: from A, B finds only the visited A and returns false, yet B does stand
        // through A. After a failure nothing visited reaches the ground, so all can be marked.
        if (!found) {
            piece->lastSupportedTestFrameCount = frame;  // None of them reaches the ground.
            piece->isSupported = false;
        }
    }
    lastSupportedTestFrameCount = frame;
    isSupported = found;
    return found;
}

// Depth-first search that stores true along the path that succeeded. A false result may only mean
// that the piece was already visited, so it is not stored here but left to IsSupported.
bool ShutterPart::SearchGround(int64_t frame, std::vector<ShutterPart*>& visited) {
    if (IsActivated() || std::find(visited.begin(), visited.end(), this) != visited.end()) {
        return false;
    }
    if (lastSupportedTestFrameCount == frame) {
        return isSupported;  // Settled earlier in this frame.
    }
    visited.push_back(this);
    if (isGrounded) {
        lastSupportedTestFrameCount = frame;
        isSupported = true;
        return true;
    }
    const float height = transform().Position().y;
    for (const auto& connection : connectedShutterParts) {
        ShutterPart* neighbour = connection.shutterPart.Get();
        // Support comes from the same height or below: at height 2, neighbours at 2 and 1.5 are
        // followed and one at 2.1 is not. Equal heights can lead back to the start, which is why
        // visited is needed.
        if (neighbour == nullptr || neighbour->transform().Position().y > height) {
            continue;
        }
        if (neighbour->SearchGround(frame, visited)) {
            lastSupportedTestFrameCount = frame;
            isSupported = true;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------------------------------------------------------
// The stand-in

void ShutterObjectHelper::OnCreate() {
    trans = &transform();
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &ShutterObjectHelper::HandleGameplayStart);
    }
    if (simpleObject) {
        simpleObject->SetActive(true);
    }
    if (shutterObject) {
        shutterObject->SetActive(false);
    }
    // Switched off until gameplay starts, so the distance is not checked before then.
    SetEnabled(false);
}

void ShutterObjectHelper::HandleGameplayStart() {
    SetEnabled(true);
}

void ShutterObjectHelper::OnFrame() {
    Engine::Body* body = VehicleBody();
    // The swap goes one way and happens once, strictly inside switchDistance. Afterwards the
    // component turns itself off and unsubscribes, or the next gameplay start would switch it on
    // again.
    if (body == nullptr || Engine::Vec3::Distance(transform().Position(), body->Position()) >= switchDistance) {
        return;
    }
    if (simpleObject) {
        simpleObject->SetActive(false);
    }
    if (shutterObject) {
        shutterObject->SetActive(true);
    }
    SetEnabled(false);
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &ShutterObjectHelper::HandleGameplayStart);
    }
}

void ShutterObjectHelper::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &ShutterObjectHelper::HandleGameplayStart);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// The progress panel

void ShutterProgressPanel::OnEnable() {
    ShowForScene();
}

void ShutterProgressPanel::OnStart() {
    ShowForScene();  // The level may have come after the screen's first showing.
}

void ShutterProgressPanel::ShowForScene() {
    // Searches directly instead of calling Instance(), which would also register and initialise
    // the config.
    const bool hasWall = Engine::SceneObject::FindFirst<ShutterPartsConfig>(true) != nullptr;
    auto& panel = object();
    for (size_t i = 0; i < panel.ChildCount(); ++i) {
        // The children are switched rather than the panel itself, because this component sits on
        // the panel and would miss OnEnable if its own object were inactive.
        panel.Child(i).SetActive(hasWall);
    }
}

