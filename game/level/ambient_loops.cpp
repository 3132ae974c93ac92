/*
 * Repeats background animations from the start of a run, with random pauses. Trains, planes and
 * the lanes' parent subscribe to the game manager's start event in `OnStart`, unsubscribe in
 * `OnDestroy`, and start their routines if their object is active when the event comes. Trains and
 * planes loop in a routine of their own. Lanes cycle through events instead: `LanesAnim` tells a
 * `LaneAnim` to play, the lane raises `OnAnimEnd` when its time is up, and `LanesAnim` schedules
 * the next play.
 */
#include "game/level/ambient_loops.hpp"

#include "engine/animation/animation_player.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/render/renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/affect_on_kinematic_rigids.hpp"

ENGINE_TYPE(TrainAnim, Engine::Component, FIELDS(), METHODS(StartAnim));
ENGINE_TYPE(PlaneAnim, Engine::Component, FIELDS(), METHODS(StartAnim));
ENGINE_TYPE(LaneAnim, Engine::Component, FIELDS(waveID), METHODS(PlayAnim, EnableRigid));
ENGINE_TYPE(LanesAnim, Engine::Component, FIELDS());

namespace {

constexpr const char* kClip = "Anim";
constexpr float kSlowSpeed = 0.66f;
constexpr float kLaneMass = 500;

// Seconds of the player's default clip, without regard to the speed set on its state; 0 without a
// player or clip, so that the loops then wait only their random part.
float DefaultClipLength(const Engine::AnimationPlayer* player) {
    return player && player->clip ? player->clip->Length() : 0;
}

template <class Owner>
void ListenToRunStart(Owner& owner, void (Owner::*handler)()) {
    // Without a manager at this moment nothing is subscribed, and a run does not start the
    // animation.
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(owner, handler);
    }
}

template <class Owner>
void StopListening(Owner& owner, void (Owner::*handler)()) {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(owner, handler);
    }
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// TrainAnim

void TrainAnim::OnStart() {
    anim = GetComponent<Engine::AnimationPlayer>();
    ListenToRunStart(*this, &TrainAnim::HandleGameplayStart);
}

void TrainAnim::OnDestroy() { StopListening(*this, &TrainAnim::HandleGameplayStart); }

void TrainAnim::HandleGameplayStart() {
    if (object().ActiveInHierarchy()) {
        StartRoutine(Loop());
    }
}

Engine::Routine TrainAnim::Loop() {
    while (true) {
        // The wait comes first, so no train sets off right at the start: a 10 s clip begins 13 to
        // 20 s into the run.
        co_await Engine::GameSeconds{Engine::Random::Range(3.0f, 10.0f) + DefaultClipLength(anim.Get())};
        StartAnim();
    }
}

void TrainAnim::StartAnim() {
    auto* player = anim.Get();
    if (!player) {
        return;
    }
    if (auto* state = player->State(kClip)) {
        state->speed = Engine::Random::Range(0.5f, 1.0f);
    }
    player->Play();
}

// ---------------------------------------------------------------------------------------------------------------
// PlaneAnim

void PlaneAnim::OnStart() {
    ListenToRunStart(*this, &PlaneAnim::HandleGameplayStart);
    anim = GetComponent<Engine::AnimationPlayer>();
    if (auto* player = anim.Get()) {
        if (auto* state = player->State(kClip)) {
            state->speed = kSlowSpeed;
        }
    }
    rend = object().FindInChildren<Engine::Renderer>(true);
    if (auto* r = rend.Get()) {
        r->SetEnabled(false);
    }
}

void PlaneAnim::OnDestroy() { StopListening(*this, &PlaneAnim::HandleGameplayStart); }

void PlaneAnim::HandleGameplayStart() {
    // The count is looked at only here, when the run starts: counts such as 0, 3 and 6 get the
    // loop.
    if (object().ActiveInHierarchy() && GameManager::AttemptsCounter() % 3 == 0) {
        StartRoutine(Loop());
    }
}

Engine::Routine PlaneAnim::Loop() {
    while (true) {
        co_await Engine::GameSeconds{Engine::Random::Range(0.0f, 2.0f) + DefaultClipLength(anim.Get())};
        StartAnim();
    }
}

void PlaneAnim::StartAnim() {
    if (auto* r = rend.Get()) {
        r->SetEnabled(true);
    }
    transform().SetLocalRotation(Engine::Quat::AngleAxis(Engine::Random::Range(0.0f, 275.0f), Engine::Vec3::Up()));
    StartRoutine(HideLater());
    if (auto* player = anim.Get()) {
        player->Play();
    }
}

Engine::Routine PlaneAnim::HideLater() {
    // An 8 s clip hides the plane 8 s after its start; the loop's next flight follows 8 to 10 s
    // after that same start.
    co_await Engine::GameSeconds{DefaultClipLength(anim.Get())};
    if (auto* r = rend.Get()) {
        r->SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// LaneAnim

void LaneAnim::OnCreate() { SetUp(); }

void LaneAnim::SetUp() {
    // `PlayAnim` calls this too, so that a play does not depend on `OnCreate` having run; the flag
    // makes later calls do nothing.
    if (initialized) {
        return;
    }
    initialized = true;
    rigid = GetComponent<Engine::Body>();
    anim = GetComponent<Engine::AnimationPlayer>();
    if (auto* body = rigid.Get()) {
        body->SetMass(kLaneMass);
    }
    if (auto* player = anim.Get()) {
        if (auto* state = player->State(kClip)) {
            animLength = state->Length();
            state->speed = kSlowSpeed;
        }
    }
    // Spreads the waves over the clip in twelfths: with a 24 s clip, wave 3 first starts 6 s in.
    firstAnimTime = animLength * static_cast<float>(waveID) / 12.0f;
}

void LaneAnim::PlayAnim() {
    SetUp();
    if (auto* player = anim.Get()) {
        player->Play();
        if (firstPlay) {
            if (auto* state = player->State(kClip)) {
                state->SetTime(firstAnimTime);
            }
        }
    }
    firstPlay = false;
    StartRoutine(WaitForEnd());
}

Engine::Routine LaneAnim::WaitForEnd() {
    // Without a clip state `animLength` is 0 and the end is reported after 0.1 s, so the cycle
    // still goes on.
    co_await Engine::GameSeconds{animLength + 0.1f};
    OnAnimEnd.Raise(*this);
}

void LaneAnim::OnTriggerEnter(Engine::Collider& other) {
    if (other.GetComponent<AffectOnKinematicRigids>()) {
        EnableRigid();
    }
}

void LaneAnim::EnableRigid() {
    if (auto* body = rigid.Get()) {
        // From here on physics moves the body; the play cycle is not stopped.
        body->SetKinematic(false);
    }
}

// ---------------------------------------------------------------------------------------------------------------
// LanesAnim

void LanesAnim::OnStart() {
    ListenToRunStart(*this, &LanesAnim::HandleGameplayStart);
    lanes.clear();
    for (size_t i = 0; i < object().ChildCount(); ++i) {
        auto* lane = object().Child(i).GetComponent<LaneAnim>();
        // A child without a `LaneAnim` leaves an empty entry, which is why the loops over `lanes`
        // check for null.
        lanes.emplace_back(lane);
        if (lane) {
            lane->OnAnimEnd.Add(*this, &LanesAnim::HandleAnimEnd);
        }
    }
}

void LanesAnim::OnDestroy() {
    StopListening(*this, &LanesAnim::HandleGameplayStart);
    for (auto& entry : lanes) {
        if (auto* lane = entry.Get()) {
            lane->OnAnimEnd.Remove(*this, &LanesAnim::HandleAnimEnd);
        }
    }
}

void LanesAnim::HandleGameplayStart() {
    if (!object().ActiveInHierarchy()) {
        return;
    }
    for (auto& entry : lanes) {
        if (auto* lane = entry.Get()) {
            // The lane's own wait is drawn before its wave's share.
            const float wait = Engine::Random::Range(1.0f, 3.0f);
            // Wave 0 adds nothing; wave 2 adds 1 to 4 s, so that lane starts 2 to 7 s into the
            // run.
            const float wave = Engine::Random::Range(0.5f, 2.0f) * static_cast<float>(lane->waveID);
            StartRoutine(PlayAfter(entry, wait + wave));
        }
    }
}

void LanesAnim::HandleAnimEnd(LaneAnim& lane) { StartRoutine(PlayAfter(lane, Engine::Random::Range(1.0f, 3.0f))); }

// The reference is taken by value because the routine outlives its caller, and the lane may be
// gone when the wait ends.
Engine::Routine LanesAnim::PlayAfter(Engine::Ref<LaneAnim> lane, float seconds) {
    co_await Engine::GameSeconds{seconds};
    if (auto* target = lane.Get()) {
        target->PlayAnim();
    }
}
