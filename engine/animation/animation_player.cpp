/*
 * Plays clips on an object by running one state per clip, each with its own time, weight and fade.
 * Play, CrossFade and Blend choose which states are enabled and where their weights are heading.
 * In the Animation phase AdvanceAll goes through the enabled players: Advance moves fades and
 * times, fires the clip events passed and starts queued clips, then Apply writes the resulting
 * pose. Event handlers run in the middle of this and may change players or states, which is why
 * the loops look again at what they hold after a call.
 */
#include "engine/animation/animation_player.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/errors.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/loop.hpp"
#include "engine/scene/scene_object.hpp"

ENGINE_ENUM(Engine::QueueMode, AfterOthers, Now);
// Just the setup is registered; the states are built from it by OnCreate and AddClip.
ENGINE_TYPE(Engine::AnimationPlayer, Engine::Component, FIELDS(clip, clips, playAutomatically));

namespace Engine {
namespace {

/// The players that are enabled, in the order they were enabled.
std::vector<AnimationPlayer*>& Players() {
    static std::vector<AnimationPlayer*> players;
    return players;
}

// Default defers from the state to its clip, and from a clip that also says Default to Once, so
// the callers never meet Default.
WrapMode Mode(const AnimationState& s) {
    WrapMode mode = s.wrapMode == WrapMode::Default ? s.Clip().wrapMode : s.wrapMode;
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

float ClipTime(float time, float length, WrapMode mode) {
    return AnimationClip::WrapTime(time, length, mode);
}

ENGINE_ON_LOAD(LoadStage::CodeLoaded) {
    Frame::AddSystem(FramePhase::Animation, "animation", [] { AnimationPlayer::AdvanceAll(Time::Delta()); });
}

}  // namespace

void AnimationState::SetTime(float seconds) {
    // A NaN or infinity would stick, since Advance adds to the time already there. Setting the
    // time fires no events; the next Advance counts from the new value.
    if (std::isfinite(seconds)) {
        time_ = seconds;
    }
}

// The running time is not wrapped, so a looping clip of 2 seconds at time 5 gives 2.5.
float AnimationState::NormalizedTime() const {
    const float length = Length();
    return length > 0 ? time_ / length : 0;
}

void AnimationState::SetNormalizedTime(float value) {
    if (std::isfinite(value)) {
        time_ = value * Length();
    }
}

AnimationPlayer::AnimationPlayer() = default;
// States, queue and registered_ are not copied: the copy builds its own states, and a copied
// registered_ would make OnEnable leave it out of the player list.
AnimationPlayer::AnimationPlayer(const AnimationPlayer& other)
    : Component(other), clip(other.clip), clips(other.clips), playAutomatically(other.playAutomatically) {}
AnimationPlayer::~AnimationPlayer() {
    // The list holds plain pointers, so a player must be gone from it before its memory is.
    std::erase(Players(), this);
}

void AnimationPlayer::OnCreate() {
    if (AnimationClip* c = clip.Get()) {
        AddClip(*c);
    }
    for (const auto& c : clips) {
        // clip goes in first and names already taken are skipped, because AddClip would replace
        // the earlier state.
        if (c && !State(c->Name())) {
            AddClip(*c);
        }
    }
}

void AnimationPlayer::OnEnable() {
    if (!registered_) {
        Players().push_back(this);
        registered_ = true;
    }
    if (playAutomatically && clip) {
        // OnDisable leaves the states as they are, so a clip that was still running goes on from
        // its old time; a finished one starts over.
        Play();
    }
}

void AnimationPlayer::OnDisable() {
    std::erase(Players(), this);
    registered_ = false;
}

void AnimationPlayer::AddClip(AnimationClip& added, std::string name) {
    if (name.empty()) {
        name = added.Name();
    }
    // The old state of this name is destroyed, so pointers to it obtained from State are no longer
    // valid.
    RemoveClip(name);
    auto state = std::make_unique<AnimationState>();
    state->name_ = std::move(name);
    state->clip_ = &added;
    states_.push_back(std::move(state));
}

void AnimationPlayer::RemoveClip(std::string_view name) {
    std::erase_if(states_, [&](const auto& s) { return s->name_ == name; });
}

// A state whose clip_ is null counts as missing, which lets the callers use Clip() on the result.
AnimationState* AnimationPlayer::State(std::string_view name) {
    for (auto& s : states_) {
        if (s->name_ == name && s->clip_) {
            return s.get();
        }
    }
    return nullptr;
}

void AnimationPlayer::Start(AnimationState& s) {
    if (!s.enabled) {
        // A stopped state starts from its beginning: the start, or the end when it runs backwards.
        s.time_ = s.speed < 0 ? s.Length() : 0;
        s.enabled = true;
        // Advance leaves out the starting point of a step, so events exactly at the start would be
        // missed. An open range from infinity includes them: going forward, those at time 0 fire
        // here.
        FireEvents(s, s.speed < 0 ? INFINITY : -INFINITY, s.time_);
    }
}

bool AnimationPlayer::Play() {
    AnimationClip* c = clip.Get();
    if (!c) {
        return false;
    }
    if (!State(c->Name())) {
        AddClip(*c);
    }
    return Play(c->Name());
}

bool AnimationPlayer::Play(std::string_view name) {
    AnimationState* target = State(name);
    if (!target) {
        return false;  // A missing clip is a no-op.
    }
    // The others stop at once, without a fade. The queue is left alone.
    for (auto& s : states_) {
        if (s.get() != target) {
            s->enabled = false;
            s->fadeSpeed_ = 0;
        }
    }
    target->weight = 1;
    target->fadeSpeed_ = 0;
    target->stopAfterFade_ = false;
    // A target already running is not restarted; it keeps its time and takes full weight.
    Start(*target);
    // Writes the pose now instead of waiting for the next Animation phase.
    Apply();
    return true;
}

bool AnimationPlayer::CrossFade(std::string_view name, float seconds) {
    AnimationState* target = State(name);
    if (!target) {
        return false;
    }
    // Zero, negative and NaN times all end up here, so the division below has a positive divisor.
    if (!(seconds > 0)) {
        return Play(name);
    }
    for (auto& s : states_) {
        AnimationState& state = *s;
        if (&state == target) {
            if (!state.enabled) {
                // A stopped state may still hold the weight of its last run. One that is running
                // fades on from the weight it has.
                state.weight = 0;
            }
            Start(state);
            state.fadeTarget_ = 1;
            state.fadeSpeed_ = 1 / seconds;
            state.stopAfterFade_ = false;
        } else if (state.enabled) {
            state.fadeTarget_ = 0;
            // Speed is weight per second: a fade of 0.5 seconds gives 2, and a state at weight 0.5
            // is out after 0.25 seconds.
            state.fadeSpeed_ = 1 / seconds;
            state.stopAfterFade_ = true;
        }
    }
    return true;
}

// Other states are untouched. A target weight of 0 does not stop the state: its time runs on and
// IsPlaying stays true, but it has no part in the pose.
bool AnimationPlayer::Blend(std::string_view name, float targetWeight, float seconds) {
    AnimationState* target = State(name);
    if (!target) {
        return false;
    }
    if (!target->enabled) {
        target->weight = 0;
    }
    Start(*target);
    target->stopAfterFade_ = false;
    if (seconds > 0) {
        target->fadeTarget_ = targetWeight;
        target->fadeSpeed_ = 1 / seconds;
    } else {
        target->weight = targetWeight;
        target->fadeSpeed_ = 0;
    }
    return true;
}

bool AnimationPlayer::PlayQueued(std::string_view name, QueueMode mode) {
    return CrossFadeQueued(name, 0, mode);  // No fade time plays it at once.
}

bool AnimationPlayer::CrossFadeQueued(std::string_view name, float seconds, QueueMode mode) {
    if (!State(name)) {
        return false;
    }
    // With nothing playing there is nothing to wait for, so both modes start the clip right away.
    if (mode == QueueMode::Now || !IsPlaying()) {
        return CrossFade(name, seconds);
    }
    // Waits until no state is enabled. Looping and HoldLast states do not end by themselves, so
    // they hold the queue until stopped or faded out.
    queue_.push_back({std::string(name), seconds});
    return true;
}

void AnimationPlayer::Stop() {
    for (auto& s : states_) {
        s->enabled = false;
        s->fadeSpeed_ = 0;
    }
    queue_.clear();
}

// The queue is kept, unlike in Stop() without a name: if nothing else plays, the next Advance
// starts the first waiting clip.
void AnimationPlayer::Stop(std::string_view name) {
    if (AnimationState* s = State(name)) {
        s->enabled = false;
        s->fadeSpeed_ = 0;
    }
}

void AnimationPlayer::Rewind() {
    for (auto& s : states_) {
        // Moves the time alone: no pose is written and no event fires here.
        s->time_ = s->speed < 0 ? s->Length() : 0;
    }
}

void AnimationPlayer::Rewind(std::string_view name) {
    if (AnimationState* s = State(name)) {
        s->time_ = s->speed < 0 ? s->Length() : 0;
    }
}

bool AnimationPlayer::IsPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return s->enabled; });
}

bool AnimationPlayer::IsPlaying(std::string_view name) const {
    return std::any_of(states_.begin(), states_.end(), [&](const auto& s) { return s->name_ == name && s->enabled; });
}

void AnimationPlayer::Sample() {
    Apply();
}

void AnimationPlayer::FireEvents(AnimationState& s, float from, float to) {
    // Events between two clip times of one pass: (from, to] forward, [to, from) backward.
    const auto& events = s.Clip().events;
    // A HoldLast state past its end has both times clamped to the length, so it leaves here and
    // does not repeat its last event every frame.
    if (events.empty() || from == to) {
        return;
    }
    const bool forward = to > from;
    for (const ClipEvent& e : events) {
        const bool passed = forward ? (e.time > from && e.time <= to) : (e.time < from && e.time >= to);
        if (!passed) {
            continue;
        }
        Guard(
            [&] {
                SceneObject& o = object();
                // Every component with a method of this name gets the call, not just the first.
                // The count is read again each round because a handler may change it.
                for (size_t i = 0; i < o.ComponentCount(); ++i) {
                    Component& c = o.ComponentAt(i);
                    const TypeInfo* type = TypeRegistry::Find(std::type_index(typeid(c)));
                    const MethodInfo* method = type ? type->FindMethod(e.function) : nullptr;
                    if (!method) {
                        continue;
                    }
                    // The method may be declared by a base type, so the pointer is converted to
                    // its owner first.
                    void* self = type->Upcast(&c, method->Owner());
                    if (method->ParameterCount() == 0) {
                        method->Invoke(self, {});
                    } else {
                        // useNumber alone picks the argument: the number as a double, or else the
                        // text, which may be empty.
                        const Variant argument =
                            e.useNumber ? Variant(double(e.number)) : Variant(std::string(e.argument));
                        method->Invoke(self, std::span<const Variant>(&argument, 1));
                    }
                }
            },
            [&] { return Describe() + " event " + e.function; });
    }
}

void AnimationPlayer::Advance(float dt) {
    // Goes by index and reads the size again each round, since an event handler may add or remove
    // clips.
    for (size_t i = 0; i < states_.size(); ++i) {
        AnimationState& s = *states_[i];
        if (!s.enabled || !s.clip_) {
            continue;
        }
        if (s.fadeSpeed_ > 0) {
            const float step = s.fadeSpeed_ * dt;
            // The step is cut off at the target, so the equality test below is met exactly: at 0.9
            // with a step of 0.2 the weight becomes 1, not 1.1.
            s.weight = s.weight < s.fadeTarget_ ? std::min(s.weight + step, s.fadeTarget_)
                                                : std::max(s.weight - step, s.fadeTarget_);
            if (s.weight == s.fadeTarget_) {
                s.fadeSpeed_ = 0;
                if (s.stopAfterFade_) {
                    // A state that has faded out neither moves on nor fires events in this step.
                    s.enabled = false;
                    continue;
                }
            }
        }
        const float length = s.Length();
        const WrapMode mode = Mode(s);
        const float before = s.time_;
        s.time_ += dt * s.speed;
        // Events along the way, pass by pass for looping clips.
        if (length > 0 && (mode == WrapMode::Loop || mode == WrapMode::PingPong)) {
            // These are pass numbers: with length 2, times 1.9 and 2.1 lie in passes 0 and 1.
            const float a = std::floor(before / length), b = std::floor(s.time_ / length);
            if (a == b) {
                // On the way back of a PingPong clip the clip times fall while the running time
                // rises, so FireEvents takes the step as backward. With length 2, 2.5 to 3 becomes
                // 1.5 to 1.
                FireEvents(s, ClipTime(before, length, mode), ClipTime(s.time_, length, mode));
            } else if (mode == WrapMode::Loop) {
                const bool forward = s.time_ > before;
                // Going from 1.9 to 2.1 in a loop of length 2 fires the events after 1.9 up to 2,
                // then those from the start up to 0.1, including any at 0.
                FireEvents(s, ClipTime(before, length, mode), forward ? length : 0);
                FireEvents(s, forward ? -INFINITY : INFINITY, ClipTime(s.time_, length, mode));
            }
        } else {
            FireEvents(s, std::clamp(before, 0.0f, length), std::clamp(s.time_, 0.0f, length));
        }
        // A handler may have removed or replaced the state, so its slot is compared by address
        // before s is read again. A step of zero time or zero speed does not end a clip.
        if (!states_.empty() && i < states_.size() && states_[i].get() == &s && mode == WrapMode::Once &&
            (s.time_ >= length || s.time_ <= 0) && s.speed != 0 && s.time_ != before) {
            // The end of a single pass: the last pose is held, and the state stops.
            s.time_ = std::clamp(s.time_, 0.0f, length);
            // Comes before the state is disabled, because Apply leaves out disabled states and the
            // last pose would not be written.
            Apply();
            s.enabled = false;
        }
    }
    if (!queue_.empty() && !IsPlaying()) {
        // Copied out before the erase, as the name must outlive its queue entry during CrossFade.
        const Queued next = queue_.front();
        queue_.erase(queue_.begin());
        CrossFade(next.name, next.fade);  // No fade time plays it at once.
    }
}

void AnimationPlayer::Apply() {
    // One state at full weight is written straight; several are blended by weight, channel by channel.
    AnimationState* only = nullptr;
    int playing = 0;
    for (auto& s : states_) {
        if (s->enabled && s->clip_ && s->weight > 0) {
            only = s.get();
            ++playing;
        }
    }
    if (playing == 0) {
        return;
    }
    if (playing == 1 && only->weight >= 1) {
        only->Clip().SampleAnimation(object(), ClipTime(only->time_, only->Length(), Mode(*only)));
        return;
    }
    struct Mix {
        const ClipBinding* binding;
        float sum;
        float weight;
    };
    thread_local std::vector<Mix> mixes;
    mixes.clear();
    for (auto& s : states_) {
        if (!s->enabled || !s->clip_ || s->weight <= 0) {
            continue;
        }
        const float t = ClipTime(s->time_, s->Length(), Mode(*s));
        for (const ClipBinding& b : s->Clip().BindingsFor(object())) {
            const float v = b.curve->Evaluate(t);
            auto same = [&](const Mix& m) {
                // Two bindings are the same target when channel, axis and transform agree, or the
                // address for a field, even if they come from different clips.
                return m.binding->channel == b.channel && m.binding->axis == b.axis &&
                       (b.transform ? m.binding->transform == b.transform : m.binding->address == b.address);
            };
            auto it = std::find_if(mixes.begin(), mixes.end(), same);
            if (it == mixes.end()) {
                mixes.push_back({&b, 0, 0});
                it = mixes.end() - 1;
            }
            it->sum += v * s->weight;
            it->weight += s->weight;
        }
    }
    // Below a total weight of 1 the pose keeps part of what it was.
    std::sort(mixes.begin(), mixes.end(), [](const Mix& a, const Mix& b) {
        // The order WriteBindings needs: channels of one transform side by side. Fields have no
        // transform and are ordered by address.
        if (a.binding->transform != b.binding->transform) {
            return a.binding->transform < b.binding->transform;
        }
        if (a.binding->channel != b.binding->channel) {
            return a.binding->channel < b.binding->channel;
        }
        if (a.binding->axis != b.binding->axis) {
            return a.binding->axis < b.binding->axis;
        }
        return a.binding->address < b.binding->address;
    });
    thread_local std::vector<const ClipBinding*> targets;
    thread_local std::vector<float> values;
    thread_local std::vector<float> shares;
    targets.clear();
    values.clear();
    shares.clear();
    for (const Mix& m : mixes) {
        targets.push_back(m.binding);
        const float w = std::min(m.weight, 1.0f);
        // Dividing by the total weight gives an average: 10 and 20 at weight 0.3 each give 9 / 0.6
        // = 15. The total, capped at 1, is the share against the present pose.
        const float blended = m.sum / m.weight;
        if (m.binding->channel == ClipBinding::Channel::Field) {
            // Fields are mixed with their present value here because WriteBindings ignores weights
            // for them: a field at 5 with the 15 above and share 0.6 becomes 11.
            values.push_back(w >= 1 ? blended : m.binding->Read() * (1 - w) + blended * w);
            shares.push_back(1);
        } else {
            values.push_back(blended);
            shares.push_back(w);
        }
    }
    WriteBindings(targets.data(), values.data(), targets.size(), shares.data());
}

void AnimationPlayer::AdvanceAll(float dt) {
    // A snapshot: handlers of clip events may add or remove players. Its storage is kept for the next frame; a
    // call from inside a handler starts from an empty one.
    static std::vector<Ref<AnimationPlayer>> kept;
    std::vector<Ref<AnimationPlayer>> players = std::move(kept);
    players.assign(Players().begin(), Players().end());
    for (const auto& ref : players) {
        AnimationPlayer* player = ref.Get();
        // A player earlier in the list may have destroyed or disabled this one during the same
        // pass. Players enabled during the pass are not in the snapshot and wait for the next.
        if (!player || !player->IsActiveAndEnabled()) {
            continue;
        }
        Guard(
            [&] {
                player->Advance(dt);
                // An event handler may have destroyed the player or stopped its states during
                // Advance.
                if (player->IsAlive() && player->IsPlaying()) {
                    player->Apply();
                }
            },
            [&] { return player->Describe(); });
    }
    players.clear();
    kept = std::move(players);
}

}  // namespace Engine
