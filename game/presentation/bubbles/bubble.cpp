/*
 * Runs one bubble as a timed routine that opens it, swaps its emoji pictures and closes it again.
 * Show starts that routine when none is running, Change stops the running one and comes back to
 * Show after a pause, and Hide stops both routines at once. isCoro tells whether a sequence holds
 * the bubble, and isShowed stays set through the closing wait, so the manager does not give a
 * closing bubble to another character. SetPosition ignores calls while isShowed is false.
 */
#include "game/presentation/bubbles/bubble.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/presentation/bubbles/bubbles_manager.hpp"
#include "game/screens/animated_object.hpp"

ENGINE_TYPE(Bubble, Engine::Component, FIELDS(rectAnchor, bubbleAnim, emojiAnim, emojiIcon, intervalDuration));

namespace {

constexpr float kOpenWait = 0.1f;        ///< Game seconds after the bubble opens.
constexpr float kBetweenEmojis = 0.25f;  ///< Game seconds.
constexpr float kPassPause = 1;          ///< Game seconds closed after a full pass of a loop.
constexpr float kIntervalGrowth = 1.7f;
constexpr float kCloseWait = 0.5f;   ///< Game seconds before a closed bubble counts as hidden.
constexpr float kChangeWait = 0.6f;  ///< Game seconds between the old bubble closing and the new one.
constexpr float kSmoothTime = 0.1f;  ///< Seconds of the bubble's chase of the head.

}  // namespace

IBubblePlacer* Bubble::Placer() const {
    return placer_ ? dynamic_cast<IBubblePlacer*>(placer_.Get()) : nullptr;
}

// The placer is kept as a component reference, so a placer that is null or is not a component
// clears the link. Placer casts back the other way.
void Bubble::SetPlacer(IBubblePlacer* placer) {
    auto* component = dynamic_cast<Engine::Component*>(placer);
    placer_ = component ? Engine::Ref<Engine::Component>(*component) : Engine::Ref<Engine::Component>();
}

// Shuffles by sorting on random keys, then takes the first names. With five names, min 2 and max 4
// the count is 2 or 3; with min and max both 2 it is 2 without a draw.
std::vector<std::string> Bubble::GetRandSubset(std::vector<std::string> names, int min, int max) {
    std::vector<std::pair<float, std::string>> keyed;
    keyed.reserve(names.size());
    for (auto& name : names) {
        keyed.emplace_back(Engine::Random::Value(), std::move(name));
    }
    std::sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    const int n = static_cast<int>(keyed.size());
    const int low = std::max(0, std::min(n, min));
    const int high = std::max(0, std::min(n, max));
    const int count = low >= high ? low : Engine::Random::Range(low, high);
    std::vector<std::string> chosen;
    for (int i = 0; i < count; ++i) {
        chosen.push_back(std::move(keyed[static_cast<size_t>(i)].second));
    }
    return chosen;
}

// Repeats are dropped after the count is drawn, so the result can be shorter than min: two picks
// that are both the same name give one emoji.
std::vector<std::string> Bubble::GetEmoji(std::vector<std::string> names, int min, int max) {
    std::vector<std::string> chosen;
    for (std::string& name : GetRandSubset(std::move(names), min, max)) {
        if (std::find(chosen.begin(), chosen.end(), name) == chosen.end()) {
            chosen.push_back(std::move(name));
        }
    }
    return chosen;
}

void Bubble::Play(AnimatedObject* anim, bool forward) {
    // Enable takes the opposite of `forward`: showing passes false and hiding passes true.
    if (anim) {
        anim->Enable(!forward);
    }
}

void Bubble::Show(const BubbleRequest& request) {
    if (!isCoro && object().ActiveInHierarchy()) {
        sequence_ = StartRoutine(Sequence(request), "Sequence");
    }
    // Also runs when a sequence already holds the bubble. The request is then dropped, but a
    // growing interval starts over at 1.7 seconds.
    intervalDuration = 1;
}

void Bubble::ShowEmoji(const std::string& name) {
    if (!emojiIcon) {
        return;
    }
    BubblesManager* manager = BubblesManager::Instance();
    const Engine::Sprite* sprite = manager ? manager->GetSprite(name) : nullptr;
    // A name without a picture shows an empty bubble for its turn.
    emojiIcon->SetEnabled(sprite != nullptr);
    if (sprite) {
        emojiIcon->sprite = *sprite;
    }
}

Engine::Routine Bubble::Sequence(BubbleRequest request) {
    std::vector<std::string> names = GetEmoji(request.emojiNames, request.min, request.max);
    isCoro = true;
    isShowed = true;
    Play(bubbleAnim.Get(), true);
    size_t shown = 0;
    co_await Engine::GameSeconds{kOpenWait};
    while (!names.empty()) {
        // A copy, because the erase below destroys the front element while the name is still
        // needed for the loop.
        const std::string name = names.front();
        ShowEmoji(name);
        // A loop moves the name to the back, so {a, b} becomes {b, a} and the list keeps its size.
        // Without a loop the list shrinks until the routine ends.
        if (request.loop) {
            names.push_back(name);
        }
        names.erase(names.begin());
        Play(emojiAnim.Get(), true);
        co_await Engine::GameSeconds{Engine::Random::Range(request.durationMin, request.durationMax)};
        Play(emojiAnim.Get(), false);
        if (request.loop) {
            ++shown;
            if (request.increasingInterval) {
                Play(bubbleAnim.Get(), false);
                intervalDuration *= kIntervalGrowth;
                co_await Engine::GameSeconds{intervalDuration};
                // This kind of loop keeps its first draw of names; the other kind draws a new set
                // after each full pass.
                Play(bubbleAnim.Get(), true);
            } else if (shown >= names.size()) {
                Play(bubbleAnim.Get(), false);
                co_await Engine::GameSeconds{kPassPause};
                names = GetEmoji(request.emojiNames, request.min, request.max);
                Play(bubbleAnim.Get(), true);
                shown = 0;
            }
        }
        if (!names.empty()) {
            co_await Engine::GameSeconds{kBetweenEmojis};
        }
    }
    Play(bubbleAnim.Get(), false);
    isCoro = false;
    co_await Engine::GameSeconds{kCloseWait};
    isShowed = false;
}

void Bubble::Change(const BubbleRequest& request) {
    sequence_.Stop();
    StopRoutine("Sequence");
    // A stopped sequence does not reach its own reset, and with isCoro still set the Show at the
    // end of ChangeSequence would refuse the request.
    isCoro = false;
    intervalDuration = 1;
    if (object().ActiveInHierarchy()) {
        // A newer change replaces one still waiting, so the last request is the one that appears.
        StopRoutine("Change");
        StartRoutine(ChangeSequence(request), "Change");
    }
}

Engine::Routine Bubble::ChangeSequence(BubbleRequest request) {
    co_await Engine::NextFrame{};
    Play(emojiAnim.Get(), false);
    Play(bubbleAnim.Get(), false);
    isShowed = false;
    co_await Engine::GameSeconds{kChangeWait};
    Show(request);
}

void Bubble::Hide() {
    isCoro = false;
    isShowed = false;
    intervalDuration = 1;
    Play(emojiAnim.Get(), false);
    Play(bubbleAnim.Get(), false);
    // A change still in its pause would otherwise open the bubble again after it was hidden.
    StopRoutine("Change");
    sequence_.Stop();
    StopRoutine("Sequence");
}

void Bubble::SetPosition(Engine::Vec2 position, bool instant) {
    if (!isShowed || !rectAnchor) {
        return;
    }
    if (instant) {
        rectAnchor->anchoredPosition = position;
        return;
    }
    const Engine::Vec2 current = rectAnchor->anchoredPosition;
    const float dt = Engine::Time::Delta();
    // Each axis carries its own velocity in `vel` from call to call, so this expects one call per
    // frame.
    rectAnchor->anchoredPosition = {Engine::Math::SmoothDamp(current.x, position.x, vel.x, kSmoothTime, dt),
                                    Engine::Math::SmoothDamp(current.y, position.y, vel.y, kSmoothTime, dt)};
}
