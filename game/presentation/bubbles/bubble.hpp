#pragma once
// A comic speech bubble on the canvas that pops up over a character's head and shows a few emoji pictures one
// after another, once or in a loop.

#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class RectTransform;
class Transform;
}  // namespace Engine

class AnimatedObject;

/// A character that bubbles can hang over: where its head is.
class IBubblePlacer {
public:
    virtual ~IBubblePlacer() = default;
    /// The first head that is active in the scene, else the first head; null without one.
    virtual Engine::Transform* GetHead() const = 0;
    /// A head is configured.
    virtual bool IsHead() const = 0;
};

/// What a bubble is asked to show.
struct BubbleRequest {
    std::vector<std::string> emojiNames;
    int min = 1;
    int max = 1;
    float durationMin = 1;  ///< Game seconds each emoji stays.
    float durationMax = 1;
    bool increasingInterval = false;  ///< Close between emojis for 1.7, 2.89, 4.913 … seconds.
    bool loop = false;
};

/// One bubble widget; the manager places it over its placer's head.
class Bubble : public Engine::Component {
public:
    Engine::Ref<Engine::RectTransform> rectAnchor;
    Engine::Ref<AnimatedObject> bubbleAnim;  ///< Shows and hides the bubble.
    Engine::Ref<AnimatedObject> emojiAnim;   ///< Shows and hides the emoji.
    Engine::Ref<Engine::Image> emojiIcon;
    bool isCoro = false;    ///< A sequence is running.
    bool isShowed = false;  ///< The bubble is up.
    float intervalDuration = 1;
    Engine::Vec2 vel;  ///< Smoothing velocity.

    IBubblePlacer* Placer() const;
    void SetPlacer(IBubblePlacer* placer);

    void Show(const BubbleRequest& request);
    void Change(const BubbleRequest& request);
    void Hide();
    /// Only while shown; smoothed over 0.1 s unless `instant`.
    void SetPosition(Engine::Vec2 position, bool instant);

    /// Shuffled names, as many as a random count at least min(n, min) and below min(n, max).
    static std::vector<std::string> GetRandSubset(std::vector<std::string> names, int min, int max);
    /// The same without repeated names, the first of each kept.
    static std::vector<std::string> GetEmoji(std::vector<std::string> names, int min, int max);

private:
    Engine::Routine Sequence(BubbleRequest request);
    Engine::Routine ChangeSequence(BubbleRequest request);
    void ShowEmoji(const std::string& name);
    static void Play(AnimatedObject* anim, bool forward);

    Engine::Ref<Engine::Component> placer_;  ///< A component that is an IBubblePlacer.
    Engine::RoutineHandle sequence_;
};
