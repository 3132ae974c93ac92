/*
 * Turns the playback position of an animation into footstep sounds and swaps the set of sounds by
 * ground. Each frame the controller lets its events compare the clip's position with their listed
 * moments, and a due moment plays a random clip on a free source from a small pool made at
 * creation. Zones hand their ground to the controller instance on entry, and a count shared by all
 * zones decides when the default sounds return. Looping sets are handled apart from single steps:
 * they start when the ground changes and hold back further steps of their own set.
 */
#include "game/presentation/sound/foot_sound_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/animation/animation_player.hpp"
#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/console.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/scene/scene_object.hpp"
#include "game/flow/game_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

namespace FootSoundClip {

ENGINE_ENUM(FootTypeEnum, NONE, CONCRETE, GRASS, MUD, WATER, SAND, WOOD, METAL, SNOW);
ENGINE_TYPE(FootClip, Engine::NoBase, FIELDS(volume, minMaxPitch, loop, clips));
ENGINE_TYPE(CustomFootClip, Engine::NoBase, FIELDS(footTypeSound, clips));
ENGINE_TYPE(FootAnimEvent, Engine::NoBase, FIELDS(clipName, eventTimes));
ENGINE_TYPE(FootSoundController, Engine::Component, FIELDS(animEvents, sourceCount, defaultFootClips, customFootClips),
            METHODS(PlayFootSound, PlayFootSoundLoop, ClearCustomClip));
ENGINE_TYPE(FootSoundCustomTrigger, Engine::Component, FIELDS(footClips));

bool FootClip::IsPlaying() const {
    return usedSource && usedSource->IsPlaying();
}

// The arguments are checked before the source is touched, so a refusal leaves both the source and
// `usedSource` as they were.
bool FootClip::TryPlay(Engine::AudioSource* source) {
    if (!source || clips.empty() || volume <= 0.0001f || !SfxManager::SfxEnabled()) {
        return false;
    }
    source->volume = volume;
    source->pitch = Engine::Random::Range(minMaxPitch.x, minMaxPitch.y);
    source->loop = loop;
    source->clip = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    source->Play();
    usedSource = source;
    return true;
}

bool CustomFootClip::IsAnyLooping() const {
    return std::any_of(clips.begin(), clips.end(), [](const FootClip& clip) { return clip.loop; });
}

void FootAnimEvent::AddEventTime(float time) {
    if (std::find(eventTimes.begin(), eventTimes.end(), time) != eventTimes.end()) {
        return;
    }
    // Inserting at the upper bound keeps the list ascending, which `Update` needs because it looks
    // at one index at a time: adding 0.4 to {0.2, 0.6} gives {0.2, 0.4, 0.6}.
    eventTimes.insert(std::upper_bound(eventTimes.begin(), eventTimes.end(), time), time);
}

void FootAnimEvent::ClearEventTimes() {
    eventTimes.clear();
}

// Must run whenever the number of moments changes, since `Update` indexes `eventFired` and
// `eventTimes` with the same index.
bool FootAnimEvent::Init() {
    eventFired.assign(eventTimes.size(), 0);
    eventIndex = 0;
    currentAnimTime = -1;
    return !eventTimes.empty();
}

void FootAnimEvent::ResetFiredStatus() {
    std::fill(eventFired.begin(), eventFired.end(), 0);
    eventIndex = 0;
    currentAnimTime = -1;
}

bool FootAnimEvent::Update(Engine::AnimationPlayer& animation) {
    Engine::AnimationState* clip = animation.IsPlaying(clipName) ? animation.State(clipName) : nullptr;
    if (!clip) {
        ResetFiredStatus();
        return false;
    }
    if (eventFired.size() != eventTimes.size()) {
        Init();  // Moments added or cleared since the last pass.
    }
    const float length = clip->Length();
    // The remainder folds a time that runs on over several loops back into the clip: 2.3 seconds
    // in a clip of 1 second is position 0.3. A clip without length reads as 0, as a remainder by
    // zero is not a number.
    const float position = length > 0 ? std::fmod(clip->Time(), length) : 0.0f;
    // A position behind the last one means the clip has wrapped or was rewound, so the moments may
    // fire again.
    if (position < currentAnimTime) {
        ResetFiredStatus();
    }
    currentAnimTime = position;
    if (eventTimes.empty()) {
        return false;
    }
    const auto index = static_cast<size_t>(eventIndex);
    if (eventFired[index] || position < eventTimes[index]) {
        return false;
    }
    eventFired[index] = 1;
    eventIndex = (eventIndex + 1) % static_cast<int>(eventTimes.size());
    lastPlayedSoundTime = static_cast<float>(Engine::Time::GameTime());
    // The moment is already marked as fired here, so a clip blended in too weakly loses this step
    // instead of sounding it late once its weight rises.
    return clip->weight >= 0.49f;
}

void FootSoundController::OnCreate() {
    ClaimInstance();
    anim = GetComponent<Engine::AnimationPlayer>();
    sources.clear();
    for (int i = 0; i < sourceCount; ++i) {
        auto& source = object().AddComponent<Engine::AudioSource>();
        source.volume = 1;
        source.playOnAwake = false;
        source.loop = false;
        sources.emplace_back(&source);
    }
    defaultFootClipsLoop = Loops(defaultFootClips);
    anyActiveEvent_ = false;
    for (FootAnimEvent& event : animEvents) {
        // `Init` stands on the left of `||` so that it runs for every event; on the right it would
        // be skipped after the first event with moments.
        anyActiveEvent_ = event.Init() || anyActiveEvent_;
    }
}

void FootSoundController::OnFrame() {
    if (!anyActiveEvent_ || !anim) {
        return;
    }
    updateCalls = 0;
    for (FootAnimEvent& event : animEvents) {
        if (event.Update(*anim)) {
            ++updateCalls;
            PlayFootSound();
        }
    }
    if (updateCalls > 1) {
        Engine::Console::Error("[ZUNTA] updateCalls: {}", updateCalls);
    }
}

std::vector<int> FootSoundController::Loops(const std::vector<FootClip>& clips) {
    std::vector<int> loops;
    for (size_t i = 0; i < clips.size(); ++i) {
        if (clips[i].loop) {
            loops.push_back(static_cast<int>(i));
        }
    }
    return loops;
}

// Returns null when all sources are busy. `TryPlay` then refuses, so a step is dropped rather than
// cutting off a sound that is still playing.
Engine::AudioSource* FootSoundController::FreeSource() const {
    for (const auto& source : sources) {
        if (source && !source->IsPlaying()) {
            return source.Get();
        }
    }
    return nullptr;
}

bool FootSoundController::AnyLoopPlaying(const std::vector<FootClip>& clips) {
    return std::any_of(clips.begin(), clips.end(), [](const FootClip& clip) { return clip.loop && clip.IsPlaying(); });
}

// A playing loop of the set already stands for its steps, so no single step is laid over it.
bool FootSoundController::TryStep(std::vector<FootClip>& clips) {
    if (clips.empty() || AnyLoopPlaying(clips)) {
        return false;
    }
    FootClip& clip = clips[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(clips.size())))];
    return clip.TryPlay(FreeSource());
}

void FootSoundController::PlayFootSound() {
    if (!GameManager::inGameplay) {
        return;
    }
    // The default set is the fallback whenever the ground's own set gives no sound, for example
    // because its chosen entry has no clips.
    if (!usedCustomFootClips.empty() && !AnyLoopPlaying(usedCustomFootClips) && TryStep(usedCustomFootClips)) {
        return;
    }
    TryStep(defaultFootClips);
}

// The loops of the ground left behind stop first, so that the chosen loop of the new ground goes on.
void FootSoundController::PlayFootSoundLoop() {
    // The set and its index list must be picked by the same condition, because the indices have
    // meaning only within their own set. A ground without loops falls back to the default loops.
    std::vector<FootClip>& set = usedCustomFootClipsLoop.empty() ? defaultFootClips : usedCustomFootClips;
    const std::vector<int>& loops = usedCustomFootClipsLoop.empty() ? defaultFootClipsLoop : usedCustomFootClipsLoop;
    // Stopping the loops also returns their sources to the pool before `FreeSource` looks for one.
    for (const auto& source : sources) {
        if (source && source->loop && source->IsPlaying()) {
            source->Stop();
        }
    }
    if (loops.empty()) {
        return;
    }
    const int chosen = loops[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(loops.size())))];
    set[static_cast<size_t>(chosen)].TryPlay(FreeSource());
}

void FootSoundController::SetCustomClips(const CustomFootClip& set) {
    // Entering another zone of the same ground returns here, so its running loop isn't restarted.
    if (set.footTypeSound == usedCustomFootType) {
        return;
    }
    usedCustomFootType = set.footTypeSound;
    usedCustomFootClips = set.clips;
    if (set.footTypeSound != FootTypeEnum::NONE) {
        const auto own = std::find_if(customFootClips.begin(), customFootClips.end(), [&](const CustomFootClip& entry) {
            return entry.footTypeSound == set.footTypeSound;
        });
        // The controller's own entry for this ground takes precedence; the clips that came with
        // the zone serve only when it has none.
        if (own != customFootClips.end()) {
            usedCustomFootClips = own->clips;
        }
    }
    // The indices refer to the set just copied, so they have to be rebuilt after it and before the
    // loop starts.
    usedCustomFootClipsLoop = Loops(usedCustomFootClips);
    PlayFootSoundLoop();
}

void FootSoundController::ClearCustomClip() {
    // Going back to NONE lets the same ground be set again later; otherwise `SetCustomClips` would
    // take it for the one in use.
    usedCustomFootType = FootTypeEnum::NONE;
    usedCustomFootClips.clear();
    usedCustomFootClipsLoop.clear();
    PlayFootSoundLoop();
}

void FootSoundController::EDITOR_AddEventTime(const std::string& clipName, float time) {
    const auto event = std::find_if(animEvents.begin(), animEvents.end(),
                                    [&](const FootAnimEvent& entry) { return entry.clipName == clipName; });
    if (event != animEvents.end()) {
        event->AddEventTime(time);
        return;
    }
    FootAnimEvent added;
    added.clipName = clipName;
    added.AddEventTime(time);
    animEvents.push_back(std::move(added));
}

void FootSoundController::EDITOR_ClearEventTimes(const std::string& clipName) {
    for (FootAnimEvent& event : animEvents) {
        if (event.clipName == clipName) {
            event.ClearEventTimes();
        }
    }
}

void FootSoundCustomTrigger::OnStart() {
    // The count is static and outlives the scene's objects, so starting zones bring it back to
    // zero.
    triggerCount = 0;
    if (auto* collider = GetComponent<Engine::Collider>()) {
        collider->SetTrigger(true);
    }
}

bool FootSoundCustomTrigger::Counts(const Engine::Collider& other) {
    return other.object().Layer() == RearWheelDrive::CarLayerValue() || other.FindInParents<RearWheelDrive>();
}

void FootSoundCustomTrigger::OnTriggerEnter(Engine::Collider& other) {
    // The state lets a vehicle made of several colliders enter once: the first that counts sets it
    // to 1 and the others are ignored while it stays there.
    if (state == 1 || !Counts(other)) {
        return;
    }
    state = 1;
    ++triggerCount;
    if (FootSoundController::IsInstanceNotNull()) {
        FootSoundController::Instance()->SetCustomClips(footClips);
    }
}

void FootSoundCustomTrigger::OnTriggerExit(Engine::Collider& other) {
    if (state == 0 || !Counts(other)) {
        return;
    }
    state = 0;
    const int before = triggerCount;
    --triggerCount;
    // With overlapping zones, the default sounds wait for the last exit. Driving from A into B
    // raises the count to 2; leaving A lowers it to 1 and keeps B's sounds, and leaving B lowers
    // it from 1 to 0 and clears them.
    if (before == 1 && triggerCount == 0 && FootSoundController::IsInstanceNotNull()) {
        FootSoundController::Instance()->ClearCustomClip();
    }
}

}  // namespace FootSoundClip
