#pragma once
// TODO(unbuilt): the pre-run board; only its tap-to-play so far: the option buttons, the power bar and the
// locked options are not in yet.

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "engine/scene/scene_object.hpp"

class GuiRectAnim;

/// The moment before a run: a tap anywhere starts it.
class PreGameplayBoard : public Engine::Component {
public:
    Engine::Ref<GuiRectAnim> tapToPlayAnim;  ///< The full-screen tap-to-play button and its hint.
    bool isShown = false;
    static inline Engine::Event<int> OnButtonDownEvent;  ///< The chosen option button.

    static PreGameplayBoard* Instance() { return Engine::SceneObject::FindFirst<PreGameplayBoard>(); }
    /// Brings the tap-to-play in.
    void StartPreGameplay();
    /// Hides the board and starts the run.
    void StartGameplay();
    /// Whether option `index` may be chosen on the current level.
    bool IsButtonUnlocked(int index) const;
    /// Opens option `index`; with `force` at once, without a video.
    void UnlockButton(int index, bool force);
    /// A locked option's video was watched, or failed; the locked options are not in yet.
    void UnlockedButtonCompleted() {}
    void UnlockedButtonFailedOrCanceled() {}
};
