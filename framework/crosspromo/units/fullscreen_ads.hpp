#pragma once
// The full-screen promotions: a promoted game's video on an HTML host page, shown over the game by the phone's web
// view. One ad object serves one display; once hidden it refuses to show again and a new one is taken from the
// service. The rewarded ad also carries whether the player earned the reward.

#include <memory>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/task.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/ad_data.hpp"

namespace Vantorel::CrossPromo {

/// What tells the two full-screen units apart: their unit, their view class and their words.
struct FullscreenUnitKind {
    AdUnit unit;
    const char* viewClass;
    const char* showMethod;  ///< The view's show call.
    // The unit's own words.
    const char* createdLog;        ///< {0} the content's number, {1} of how many.
    const char* showLog;           ///< {0} the ad id, {1} the page, {2} the contents.
    const char* clickError;        ///< {0} the error.
    const char* controllerNotSet;  ///< An event came while no controller hears them.
    const char* goneClicked;       ///< An event for an ad that is no longer registered.
    const char* goneHidden;
    const char* goneExecuted;
    const char* unknownEvent;  ///< {0} the event, {1} the ad id, {2} the data.
};

/// The interstitial and the rewarded ad alike.
class FullscreenAd : public Engine::Object, public IAd {
public:
    FullscreenAd(const FullscreenUnitKind& kind, std::string identifier, std::string localHostAssetUrl,
                 std::string localContentAssetUrl, DisplayedAdInfo info);

    Engine::Event<>& Shown() override { return shown_; }
    Engine::Event<>& Hidden() override { return hidden_; }
    Engine::Event<>& ShowFailed() override { return showFailed_; }
    Engine::Event<>& Clicked() override { return clicked_; }

    /// Asks the view to show the page; the outcome comes with the view's "shown".
    void Show() override;
    /// Carries out a tap; returns at once, `Clicked` follows when the click is done.
    void Click() override;
    /// Marks the ad used up; nothing is sent to the view.
    void Destroy() override { isDestroyed = true; }
    /// Sends the impression, once per ad.
    void Impress() override;

    const std::string& Identifier() const { return identifier; }
    const std::string& LocalHostAssetUrl() const { return localHostAssetUrl; }
    const std::string& LocalContentAssetUrl() const { return localContentAssetUrl; }
    const DisplayedAdInfo& CurrentlyDisplayedAdInfo() const { return currentlyDisplayedAdInfo; }
    bool IsDestroyed() const { return isDestroyed; }
    bool ImpressionTracked() const { return impressionTracked; }

    /// The page's substitutions: the local video's file address, and the page's own pause call blanked out.
    std::string ContentsText() const;
    /// The view's "shown": success sends the impression and raises `Shown`, failure raises `ShowFailed`.
    void OnAdExecuted(bool success);
    /// The view has closed: one frame later, on the main thread, the ad raises its hide events and is used up.
    void HideAfterClose(bool grantReward);

protected:
    /// The end of the hide, a frame after the view closed.
    virtual void FinishHide(bool grantReward) = 0;

    const FullscreenUnitKind& kind_;
    std::string identifier;
    std::string localHostAssetUrl;
    std::string localContentAssetUrl;
    DisplayedAdInfo currentlyDisplayedAdInfo;
    bool isDestroyed = false;
    bool impressionTracked = false;
    Engine::Event<> shown_;
    Engine::Event<> hidden_;
    Engine::Event<> showFailed_;
    Engine::Event<> clicked_;

private:
    static Engine::Routine HideNextFrame(Engine::Ref<FullscreenAd> ad, bool grantReward);
    static Engine::Task<void> RunClick(Engine::Ref<FullscreenAd> ad, AdUnit unit, DisplayedAdInfo info,
                                       const char* clickError);
};

/// A full-screen promotion between two runs.
class Interstitial : public FullscreenAd {
public:
    static const FullscreenUnitKind kKind;

    Interstitial(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
                 DisplayedAdInfo info)
        : FullscreenAd(kKind, std::move(identifier), std::move(localHostAssetUrl), std::move(localContentAssetUrl),
                       std::move(info)) {}

    /// Acknowledges the end of the display: one frame later `Hidden`, and the ad is used up.
    void Hide() override { HideAfterClose(false); }

protected:
    void FinishHide(bool grantReward) override;
};

/// A full-screen promotion that pays a reward when the player watched it through.
class Rewarded : public FullscreenAd {
public:
    static const FullscreenUnitKind kKind;

    Rewarded(std::string identifier, std::string localHostAssetUrl, std::string localContentAssetUrl,
             DisplayedAdInfo info)
        : FullscreenAd(kKind, std::move(identifier), std::move(localHostAssetUrl), std::move(localContentAssetUrl),
                       std::move(info)) {}

    /// (the reward decision) Raised before `Hidden`, a frame after the view closed.
    Engine::Event<bool>& HiddenWithResult() { return hiddenWithResult_; }
    /// Whether the closed ad earned its reward; set before either hide event.
    bool GrantReward() const { return grantReward_; }

    /// The view's close, with the reward decision.
    void HideWithResult(bool grantReward) { HideAfterClose(grantReward); }

protected:
    void FinishHide(bool grantReward) override;

private:
    /// A hide that its user asks for earns nothing.
    void Hide() override { HideWithResult(false); }

    Engine::Event<bool> hiddenWithResult_;
    bool grantReward_ = false;
};

}  // namespace Vantorel::CrossPromo
