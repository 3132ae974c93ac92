/*
 * Shows one promoted app at a time over the whole screen and holds it there until the close button
 * unlocks. A show picks an entry, stores the caller's two actions, puts a picture or clip on
 * screen, starts the countdown and only then switches the contents on. The end of the clip or of
 * the countdown, whichever comes first, brings up the looping end card if the entry has one. The
 * current-entry pointers mark the panel as taken, and SetContent(false) is the one place that
 * clears them along with the actions, player and texture. Closing and failed shows both end there.
 */
#include "game/bindings/display_app_panel.hpp"

#include <string>
#include <utility>

#include "engine/audio/audio_source.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "engine/video/video_clip.hpp"
#include "engine/video/video_player.hpp"
#include "game/bindings/display_app_controller.hpp"

ENGINE_TYPE(DisplayAppPanel, Engine::Component,
            FIELDS(customCrossPromo, muteSound, cameraObject, contents, closeButtonTxt, progressAsLoading,
                   closeButtonProgressObjects, closeButtonEndObjects, interstitialImage, interstitialTimeToClose,
                   canUseInterstitialAsVideo, videoImage, videoTimeToClose),
            METHODS(ButtonClose, ButtonInterstitial, ButtonRewardVideo));

namespace {

constexpr int kMinSecondsForProgress = 3;  ///< A countdown of 2 s or less shows only its label.

// Needs a non-empty list, since with size 0 there is no element to index; the callers test for
// that first.
const DisplayAppCrossPromoInfo* PickOne(const std::vector<const DisplayAppCrossPromoInfo*>& infos) {
    return infos[Engine::Random::Range(0, static_cast<int>(infos.size()))];
}

}  // namespace

// ---------------------------------------------------------------------------------------------------------------
// Static calls

bool DisplayAppPanel::CanShowAnyInterstitial() {
    // A true result is no promise that a show succeeds: ShowInterstitial also refuses when the
    // panel is already taken, when its scene references are missing, or when the picked entry has
    // neither picture nor end card.
    return instance_ && DisplayAppController::IsCrossPromoNoFillEnabled() &&
           !DisplayAppCrossPromoConfig::AllAvailableInterstitialInfos().empty();
}

bool DisplayAppPanel::CanShowAnyVideoReward() {
    if (!instance_ || !DisplayAppController::IsCrossPromoNoFillEnabled()) {
        return false;
    }
    // Mirrors the choice in ShowRewardVideo: clips count first, and pictures count only while
    // canUseInterstitialAsVideo is set.
    return !DisplayAppCrossPromoConfig::AllAvailableRewardVideoInfos().empty() ||
           (instance_->canUseInterstitialAsVideo &&
            !DisplayAppCrossPromoConfig::AllAvailableInterstitialInfos().empty());
}

bool DisplayAppPanel::TryShowInterstitial(EntryAction onClick, EntryAction onClose) {
    if (!instance_ || !DisplayAppController::IsCrossPromoNoFillEnabled()) {
        return false;
    }
    return instance_->ShowInterstitial(std::move(onClick), std::move(onClose));
}

// Returns false without calling or keeping either action, so a caller can go straight on to its
// own fallback.
bool DisplayAppPanel::TryShowRewardVideo(EntryAction onClick, EntryAction onClose) {
    if (!instance_ || !DisplayAppController::IsCrossPromoNoFillEnabled()) {
        return false;
    }
    return instance_->ShowRewardVideo(std::move(onClick), std::move(onClose));
}

// ---------------------------------------------------------------------------------------------------------------
// Life

void DisplayAppPanel::OnCreate() {
    instance_ = this;
    auto& player = object().AddComponent<Engine::VideoPlayer>();
    // Nothing may play until PlayClip has assigned a clip and a target texture.
    player.playOnAwake = false;
    player.audioOutputMode = Engine::VideoAudioOutputMode::Direct;
    player.aspectRatio = Engine::VideoAspectRatio::Stretch;
    player.isLooping = false;
    player_ = &player;
    // Hides whatever the scene was authored with and puts the whole state at rest, so the first
    // show starts from the same point as every later one.
    SetContent(false);
    DisplayAppCrossPromoConfig::AddAdditionalCrossPromoInfos(customCrossPromo);
}

void DisplayAppPanel::OnDestroy() {
    StopCountdown();
    // A panel created later may already have taken over the static reference; only the panel that
    // still holds it may clear it.
    if (instance_.Get() == this) {
        instance_ = nullptr;
    }
    if (player_) {
        player_->Stop();
    }
    // Unsubscribe before the texture goes, and free the texture last, after the player that draws
    // into it has been stopped.
    DetachLoopEnd();
    ReleaseVideoTexture();
}

// Checks the scene references, not the entry. For video the required surface is interstitialImage
// when pictures may stand in, otherwise videoImage. The first case lets a missing videoImage
// through, which is why DisplayVideo and ShowEndCard test it again.
bool DisplayAppPanel::IsUsable(bool forVideo) const {
    if (!cameraObject || contents.empty()) {
        return false;
    }
    if (forVideo) {
        return canUseInterstitialAsVideo ? static_cast<bool>(interstitialImage) : static_cast<bool>(videoImage);
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------------
// Showing

bool DisplayAppPanel::ShowInterstitial(EntryAction onClick, EntryAction onClose) {
    // One show at a time: a second request while an entry is current is refused, so it cannot
    // overwrite the actions of the first.
    if (!IsUsable(true) || IsShowing()) {
        return false;
    }
    const auto& infos = DisplayAppCrossPromoConfig::AllAvailableInterstitialInfos();
    if (infos.empty()) {
        return false;
    }
    const auto* info = PickOne(infos);
    if (!info->IsInterstitialAvailable()) {
        return false;
    }
    OnInterstitialClickAction = std::move(onClick);
    OnInterstitialCloseAction = std::move(onClose);
    // The entry pointer and perhaps the mute are already set when this fails, so returning without
    // AbandonShow would leave IsShowing() true and block every later show.
    if (!DisplayInterstitial(info)) {
        AbandonShow();
        return false;
    }
    return true;
}

bool DisplayAppPanel::DisplayInterstitial(const DisplayAppCrossPromoInfo* info) {
    currentInterstitialInfo = info;
    // Must be cleared before PutPicture, because ShowEndCard refuses to run while the flag is set.
    isEndCardShowing = false;
    if (muteSound) {
        Engine::AudioListener::SetVolume(0);
    }
    if (!PutPicture(info)) {
        return false;
    }
    StartCountdown(interstitialTimeToClose);
    SetContent(true);
    return true;
}

// Puts up the entry's still picture, or its end card clip when the sprite or the image widget is
// missing. False means that neither could be shown.
bool DisplayAppPanel::PutPicture(const DisplayAppCrossPromoInfo* info) {
    if (const auto* sprite = info->GetInterstitialSprite(); sprite != nullptr && interstitialImage) {
        interstitialImage->sprite = *sprite;
        interstitialImage->SetVerticesDirty();
        interstitialImage->SetEnabled(true);
        return true;
    }
    return ShowEndCard(info);
}

// Prefers a real clip and falls back to a picture only when the list of clips is empty. A picked
// clip that turns out to be unavailable ends the attempt; pictures are not tried then.
bool DisplayAppPanel::ShowRewardVideo(EntryAction onClick, EntryAction onClose) {
    if (!IsUsable(true) || IsShowing()) {
        return false;
    }
    const DisplayAppCrossPromoInfo* info = nullptr;
    bool asInterstitial = false;
    if (const auto& videos = DisplayAppCrossPromoConfig::AllAvailableRewardVideoInfos(); !videos.empty()) {
        info = PickOne(videos);
        if (!info->IsRewardVideoAvailable()) {
            return false;
        }
    } else if (const auto& pictures = DisplayAppCrossPromoConfig::AllAvailableInterstitialInfos();
               canUseInterstitialAsVideo && !pictures.empty()) {
        info = PickOne(pictures);
        if (!info->IsInterstitialAvailable()) {
            return false;
        }
        asInterstitial = true;
    } else {
        return false;
    }
    // The video actions are stored even when a picture stands in, so closing that picture still
    // calls the video's close action.
    OnVideoClickAction = std::move(onClick);
    OnVideoCloseAction = std::move(onClose);
    if (!DisplayVideo(info, asInterstitial)) {
        AbandonShow();
        return false;
    }
    return true;
}

bool DisplayAppPanel::DisplayVideo(const DisplayAppCrossPromoInfo* info, bool asInterstitial) {
    currentVideoInfo = info;
    isEndCardShowing = false;
    if (muteSound) {
        Engine::AudioListener::SetVolume(0);
    }
    if (asInterstitial) {
        if (!PutPicture(info)) {
            return false;
        }
    } else {
        Engine::VideoClip* clip = info->GetRewardVideoClip();
        if (clip == nullptr || !videoImage) {
            return false;
        }
        PlayClip(clip, false);
        AttachLoopEnd();
    }
    StartCountdown(videoTimeToClose);
    SetContent(true);
    return true;
}

// Plays a clip into a fresh texture of the clip's own size and shows it on videoImage. Both
// player_ and videoImage must be set, as they are used here without a test.
void DisplayAppPanel::PlayClip(Engine::VideoClip* clip, bool loop) {
    ReleaseVideoTexture();
    videoTexture_ = std::make_unique<Engine::RenderTexture>(clip->Width(), clip->Height());
    player_->targetTexture = videoTexture_.get();
    player_->isLooping = loop;
    player_->SetClip(clip);
    videoImage->texture = videoTexture_.get();
    videoImage->SetVerticesDirty();
    videoImage->SetEnabled(true);
    player_->Play();
}

// Also serves as a silent no-op for a null entry, which lets EndCountdown try both current entries
// without checking them.
bool DisplayAppPanel::ShowEndCard(const DisplayAppCrossPromoInfo* info) {
    if (info == nullptr || isEndCardShowing || !videoImage || !player_) {
        return false;
    }
    Engine::VideoClip* clip = info->GetEndCardClip();
    if (clip == nullptr) {
        return false;
    }
    // Set before playback starts, so that the clip's end and the countdown's end cannot both start
    // the card.
    isEndCardShowing = true;
    if (interstitialImage) {
        interstitialImage->SetEnabled(false);
    }
    PlayClip(clip, true);
    // The card loops, and each pass would otherwise report its end again; the subscription has
    // done its work once the card is up.
    DetachLoopEnd();
    return true;
}

// The clip ended before the countdown did: the card replaces it while the close button stays
// locked.
void DisplayAppPanel::OnLoopPointReached(Engine::VideoPlayer& /*player*/) {
    ShowEndCard(currentVideoInfo);
}

void DisplayAppPanel::AttachLoopEnd() {
    // An id of 0 means not subscribed. The test keeps a second call from adding a second handler
    // whose id would be lost.
    if (loopEndSubscription_ == 0 && player_) {
        loopEndSubscription_ = player_->loopPointReached.Add(
            *this, [this](Engine::VideoPlayer& player) { OnLoopPointReached(player); });
    }
}

void DisplayAppPanel::DetachLoopEnd() {
    if (loopEndSubscription_ != 0 && player_) {
        player_->loopPointReached.Remove(loopEndSubscription_);
    }
    // Reset even when the player is already gone, so that a later attach is not blocked by a stale
    // id.
    loopEndSubscription_ = 0;
}

// Takes the texture away from both the player and the image before freeing it; they hold plain
// pointers that would otherwise dangle. Harmless when there is no texture.
void DisplayAppPanel::ReleaseVideoTexture() {
    if (player_) {
        player_->targetTexture = nullptr;
    }
    if (videoImage) {
        videoImage->texture = nullptr;
    }
    videoTexture_.reset();
}

// ---------------------------------------------------------------------------------------------------------------
// Countdown

void DisplayAppPanel::StartCountdown(int seconds) {
    // Two countdowns at once would both write the label and could unlock the button early, so the
    // old one goes first.
    StopCountdown();
    countdown_ = StartRoutine(Countdown(seconds));
}

void DisplayAppPanel::StopCountdown() {
    if (countdown_.IsRunning()) {
        StopRoutine(countdown_);
    }
    countdown_ = {};
}

// Locks the close button, counts whole seconds down on the label and rings, then hands over to
// EndCountdown. With 0 or fewer seconds it skips the loop and unlocks at once.
Engine::Routine DisplayAppPanel::Countdown(int seconds) {
    canUseCloseButton = false;
    countdownStart_ = seconds;
    // With the default times, the interstitial's 2 s show just the label, while the video's 15 s
    // also run the rings.
    useProgress_ = seconds >= kMinSecondsForProgress;
    for (const auto& progress : closeButtonProgressObjects) {
        if (!progress) {
            continue;
        }
        progress->SetFillAmount(progressAsLoading ? 0.0f : 1.0f);
        progress->fillClockwise = progressAsLoading;
        progress->SetEnabled(useProgress_);
    }
    if (seconds > 0) {
        for (const auto& end : closeButtonEndObjects) {
            if (end) {
                end->SetActive(false);
            }
        }
        // EndCountdown switches the label off only when end objects exist, so only then does it
        // need switching on again here.
        if (closeButtonTxt && !closeButtonEndObjects.empty()) {
            closeButtonTxt->SetEnabled(true);
        }
        int left = seconds;
        while (left > 0) {
            if (useProgress_) {
                // With 15 s in all and 12 left the share is 0.8: emptying rings stand at 0.8 and
                // loading rings at 0.2.
                const float share = static_cast<float>(left) / static_cast<float>(countdownStart_);
                for (const auto& progress : closeButtonProgressObjects) {
                    if (progress) {
                        progress->SetFillAmount(progressAsLoading ? 1.0f - share : share);
                    }
                }
            }
            if (closeButtonTxt) {
                closeButtonTxt->SetText(std::to_string(left));
            }
            // Real time: the game stands still at time scale 0 while the panel is up.
            co_await Engine::RealSeconds(1.0f);
            --left;
        }
    }
    EndCountdown();
}

void DisplayAppPanel::EndCountdown() {
    // Does nothing if the clip's end already brought the card. A show sets just one of the two
    // entries, so at most one of these calls finds something to play; a clip still running is
    // replaced by its card.
    if (!isEndCardShowing && !ShowEndCard(currentVideoInfo)) {
        ShowEndCard(currentInterstitialInfo);
    }
    // The last step of the loop ran with one second left, so the rings still need their final full
    // or empty state.
    if (useProgress_) {
        for (const auto& progress : closeButtonProgressObjects) {
            if (progress) {
                progress->SetFillAmount(progressAsLoading ? 1.0f : 0.0f);
            }
        }
    }
    if (!closeButtonEndObjects.empty()) {
        for (const auto& end : closeButtonEndObjects) {
            if (end) {
                end->SetActive(true);
            }
        }
        if (closeButtonTxt) {
            closeButtonTxt->SetEnabled(false);
        }
    } else if (closeButtonTxt) {
        closeButtonTxt->SetText("X");
    }
    canUseCloseButton = true;
}

// ---------------------------------------------------------------------------------------------------------------
// Buttons

void DisplayAppPanel::ButtonClose() {
    if (!canUseCloseButton) {
        return;
    }
    StopCountdown();
    if (muteSound) {
        Engine::AudioListener::SetVolume(1);
    }
    // The actions run before SetContent(false), which clears both them and the entry passed to
    // them. The panel still counts as showing at this point, so a new show requested from inside a
    // close action is refused.
    if (currentInterstitialInfo != nullptr && OnInterstitialCloseAction) {
        OnInterstitialCloseAction(currentInterstitialInfo);
    }
    if (currentVideoInfo != nullptr && OnVideoCloseAction) {
        OnVideoCloseAction(currentVideoInfo);
    }
    SetContent(false);
}

void DisplayAppPanel::AbandonShow() {
    // An entry whose picture and end card are both gone leaves nothing on screen: the panel must not stay taken,
    // nor the game silent.
    if (muteSound) {
        Engine::AudioListener::SetVolume(1);
    }
    SetContent(false);
}

void DisplayAppPanel::ButtonInterstitial() {
    if (canUseInterstitialAsVideo && currentVideoInfo != nullptr) {
        ButtonRewardVideo();
        return;
    }
    if (currentInterstitialInfo == nullptr) {
        return;
    }
    DisplayAppController::DisplayAppPageForInterstitial(currentInterstitialInfo, "interstitial_no_fill");
    if (OnInterstitialClickAction) {
        OnInterstitialClickAction(currentInterstitialInfo);
    }
}

void DisplayAppPanel::ButtonRewardVideo() {
    // The end card of an interstitial plays on the video image, so its click arrives here and goes
    // back. The two methods do not bounce forever because a show sets only one of the entries.
    if (currentInterstitialInfo != nullptr) {
        ButtonInterstitial();
        return;
    }
    if (currentVideoInfo == nullptr) {
        return;
    }
    DisplayAppController::DisplayAppPageForRewardVideo(currentVideoInfo, "rv_no_fill");
    if (OnVideoClickAction) {
        OnVideoClickAction(currentVideoInfo);
    }
}

// Showing only switches the objects on. Hiding also resets the whole show, and it can be called
// when nothing is up.
void DisplayAppPanel::SetContent(bool visible) {
    if (cameraObject) {
        cameraObject->SetActive(visible);
    }
    for (const auto& content : contents) {
        if (content) {
            content->SetActive(visible);
        }
    }
    if (visible) {
        return;
    }
    StopCountdown();
    isEndCardShowing = false;
    DetachLoopEnd();
    if (player_ && player_->IsPlaying()) {
        player_->Stop();
    }
    if (interstitialImage) {
        interstitialImage->SetEnabled(false);
    }
    if (videoImage) {
        videoImage->SetEnabled(false);
    }
    currentInterstitialInfo = nullptr;
    currentVideoInfo = nullptr;
    OnInterstitialClickAction = nullptr;
    OnInterstitialCloseAction = nullptr;
    OnVideoClickAction = nullptr;
    OnVideoCloseAction = nullptr;
    // Comes after the player was stopped, since the texture is its render target.
    ReleaseVideoTexture();
}
