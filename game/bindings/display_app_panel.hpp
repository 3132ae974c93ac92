#pragma once
// The full-screen panel of the game's own promotion: another of the maker's games as an interstitial (a picture)
// or as a rewarded video (a clip), with a close button that unlocks after a countdown of real seconds and an end
// card. The promoted-app controller fills with it the interstitials and videos that the ads have none for:
//
//     if (DisplayAppPanel::TryShowRewardVideo(onClick, onClose)) { ... }  // onClose pays the reward
//
// The panel is authored in the scene "Main"; the last one created is the one the static calls use.

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/display_app_cross_promo.hpp"

namespace Engine {
class Image;
class RawImage;
class RenderTexture;
class SceneObject;
class Text;
class VideoClip;
class VideoPlayer;
}  // namespace Engine

/// Shows one promoted app at a time, full screen, until the player closes it.
class DisplayAppPanel : public Engine::Component {
public:
    using EntryAction = std::function<void(const DisplayAppCrossPromoInfo*)>;

    std::vector<DisplayAppCrossPromoInfo> customCrossPromo;  ///< Extra table entries of this scene.
    bool muteSound = true;                                    ///< Listener volume 0 while shown.
    Engine::Ref<Engine::SceneObject> cameraObject;
    std::vector<Engine::Ref<Engine::SceneObject>> contents;   ///< Switched on and off together.
    Engine::Ref<Engine::Text> closeButtonTxt;                 ///< Seconds left, then "X".
    bool progressAsLoading = false;  ///< The countdown rings fill up (true) or run empty (false).
    std::vector<Engine::Ref<Engine::Image>> closeButtonProgressObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> closeButtonEndObjects;  ///< Shown once the panel can be closed.
    bool canUseCloseButton = false;
    bool isEndCardShowing = false;
    Engine::Ref<Engine::Image> interstitialImage;
    int interstitialTimeToClose = 2;  ///< Seconds of the interstitial's countdown.
    const DisplayAppCrossPromoInfo* currentInterstitialInfo = nullptr;
    EntryAction OnInterstitialClickAction;
    EntryAction OnInterstitialCloseAction;
    bool canUseInterstitialAsVideo = true;  ///< A picture may stand in for a rewarded video.
    Engine::Ref<Engine::RawImage> videoImage;
    int videoTimeToClose = 15;  ///< Seconds of the rewarded video's countdown.
    const DisplayAppCrossPromoInfo* currentVideoInfo = nullptr;
    EntryAction OnVideoClickAction;
    EntryAction OnVideoCloseAction;

    static DisplayAppPanel* Instance() { return instance_.Get(); }

    /// A panel exists, the own promotion is on and some other app has an interstitial.
    static bool CanShowAnyInterstitial();
    /// As for interstitials, with reward videos, or pictures when they may stand in.
    static bool CanShowAnyVideoReward();
    static bool TryShowInterstitial(EntryAction onClick, EntryAction onClose);
    static bool TryShowRewardVideo(EntryAction onClick, EntryAction onClose);

    bool ShowInterstitial(EntryAction onClick, EntryAction onClose);
    bool ShowRewardVideo(EntryAction onClick, EntryAction onClose);
    /// Plays the entry's end card, looping; false without one or while one plays.
    bool ShowEndCard(const DisplayAppCrossPromoInfo* info);

    /// The close button: nothing during the countdown.
    void ButtonClose();
    /// The picture: opens the shown app's page.
    void ButtonInterstitial();
    /// The video: opens the shown app's page.
    void ButtonRewardVideo();

    /// Something is on screen.
    bool IsShowing() const { return currentInterstitialInfo != nullptr || currentVideoInfo != nullptr; }
    Engine::VideoPlayer* Player() const { return player_.Get(); }
    Engine::RenderTexture* VideoTexture() const { return videoTexture_.get(); }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    bool IsUsable(bool forVideo) const;
    bool DisplayInterstitial(const DisplayAppCrossPromoInfo* info);
    bool DisplayVideo(const DisplayAppCrossPromoInfo* info, bool asInterstitial);
    bool PutPicture(const DisplayAppCrossPromoInfo* info);
    void PlayClip(Engine::VideoClip* clip, bool loop);
    void SetContent(bool visible);
    void AbandonShow();
    void StartCountdown(int seconds);
    void StopCountdown();
    Engine::Routine Countdown(int seconds);
    void EndCountdown();
    void OnLoopPointReached(Engine::VideoPlayer& player);
    void AttachLoopEnd();
    void DetachLoopEnd();
    void ReleaseVideoTexture();

    static inline Engine::Ref<DisplayAppPanel> instance_;
    Engine::Ref<Engine::VideoPlayer> player_;
    std::unique_ptr<Engine::RenderTexture> videoTexture_;
    Engine::RoutineHandle countdown_;
    Engine::SubscriptionId loopEndSubscription_ = 0;
    bool useProgress_ = false;
    int countdownStart_ = 0;
};
