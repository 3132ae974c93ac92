/*
 * Plays an ad SDK behind the engine's bridge: the static calls registered at the bottom reach one
 * MediationStandIn, which reports back through the listener it was given. A load waits, then marks
 * its format as available; a show uses that up, raises the card and reports it opened; Finish
 * takes the card down and reports it closed. The behaviour, the availability flags and the card
 * all live in that one instance, and a test steers the outcomes through the behaviour. setListener
 * has to come before the calls whose answers matter, since answers without a listener are dropped.
 */
#include "standins/ads/mediation_stand_in.hpp"

#include "engine/core/time.hpp"
#include "engine/device/device.hpp"
#include "standins/ads/stand_in_screens.hpp"

namespace StandIns {

namespace {
Engine::Variant Revenue(double revenue) {
    return Engine::Variant(revenue);
}
// The revenue is printed with six decimals: 0.002 becomes "revenue=0.002000".
std::string Info(const std::string& format, double revenue) {
    return "adUnit=" + format + ", adNetwork=StandInNetwork, revenue=" + std::to_string(revenue);
}
}  // namespace

MediationStandIn& MediationStandIn::Get() {
    static MediationStandIn standIn;
    return standIn;
}

EventLog& MediationStandIn::Log() {
    // Kept outside the instance, so overwriting the instance in Reset does not empty it; Reset
    // clears it separately.
    static EventLog log("mediation");
    return log;
}

void MediationStandIn::Reset() {
    auto& self = Get();
    // The listener is the one thing carried over, so a game that has already called setListener
    // goes on getting answers.
    auto listener = self.listener_;
    // Overwrites the instance in place: its address stays the same for the timers that captured
    // it. The card is down and the show numbers start at 1 again.
    self = MediationStandIn();
    self.listener_ = listener;
    Log().Clear();
    // The screens are scene objects outside the instance, so the assignment above does not take
    // them down.
    TestAdCardScreen::Hide();
    BannerStripScreen::Hide();
}

double TestAdCard::SecondsLeft() const {
    // Clamped at 0: with the end at 105, a clock of 103.5 gives 1.5 and a clock of 106 gives 0,
    // not -1. A card that is down also gives 0.
    return up_ ? std::max(0.0, endsAt_ - Engine::Time::RealTime()) : 0.0;
}

void TestAdCard::Close() {
    if (up_) {
        // The countdown alone decides whether the close is early: 1.5 seconds left costs a
        // rewarded card its reward, 0 left does not.
        MediationStandIn::Get().Finish(showId_, SecondsLeft() > 0);
    }
}

// Only reports the click; the card stays up and its countdown runs on.
void TestAdCard::Click() {
    if (!up_) {
        return;
    }
    auto& standIn = MediationStandIn::Get();
    const double revenue = standIn.behaviour.revenue;
    if (!standIn.listener_) {
        return;
    }
    if (rewarded_) {
        standIn.listener_->Invoke("onRewardedVideoAdClicked", {std::string("coins"), int64_t{1}, Revenue(revenue),
                                                               Info("rewarded_video", revenue)});
    } else {
        standIn.listener_->Invoke("onInterstitialAdClicked", {Revenue(revenue), Info("interstitial", revenue)});
    }
}

void MediationStandIn::Call(const std::string& method, std::vector<Engine::Variant> arguments) {
    // Without a listener the event is lost, not queued for a later one.
    if (!listener_) {
        return;
    }
    listener_->Invoke(method, std::move(arguments));
}

void MediationStandIn::Load(bool rewarded) {
    // A reference to the flag of the wanted format, so interstitial and rewarded loads run
    // independently of each other.
    bool& loading = rewarded ? rewardedLoading_ : interstitialLoading_;
    // One load per format at a time, and none while an ad of that format is waiting. A rewarded
    // request that finds an ad waiting announces it again at once.
    if (loading || (rewarded ? rewardedAvailable : interstitialLoaded)) {
        if (rewarded && rewardedAvailable) {
            Call("onRewardedVideoAdAvailable", {Revenue(behaviour.revenue), Info("rewarded_video", behaviour.revenue)});
        }
        return;
    }
    loading = true;
    Log().Write(rewarded ? "loadRewardedVideo" : "loadInterstitial");
    // Without a network there is no fill.
    const Answer answer = Engine::Device::IsReachable() ? behaviour.load : Answer::Fail;
    // A failure takes as long as a normal fill, 0.5 seconds by default; only a late answer waits
    // lateSeconds.
    const double delay = answer == Answer::Late ? Settings::lateSeconds : behaviour.fillSeconds;
    // The loading flag stays set, as for a request still under way, so further loads of this
    // format stop at the check above until Reset.
    if (answer == Answer::Silent) {
        return;
    }
    // The answer was fixed when the load began, so changing behaviour.load now affects the next
    // load only, while the revenue is read when the answer comes. The loading flag is cleared
    // before the listener hears anything, so that it can ask for another load from inside a
    // failure callback.
    AnswerAfter(delay, [this, rewarded, answer] {
        (rewarded ? rewardedLoading_ : interstitialLoading_) = false;
        const double revenue = behaviour.revenue;
        if (answer == Answer::Fail) {
            // A rewarded load that finds no fill reports nothing, as the real SDK does.
            if (!rewarded) {
                Call("onInterstitialAdLoadFailed", {int64_t{509}, std::string("No ads to show")});
            }
            return;
        }
        if (rewarded) {
            // Set before the call, so a listener that checks availability or shows the ad from
            // inside the callback finds it there.
            rewardedAvailable = true;
            Call("onRewardedVideoAdAvailable", {Revenue(revenue), Info("rewarded_video", revenue)});
        } else {
            interstitialLoaded = true;
            Call("onInterstitialAdReady", {Revenue(revenue), Info("interstitial", revenue)});
        }
    });
}

void MediationStandIn::ShowFullscreen(bool rewarded, const std::string& placement) {
    Log().Write(rewarded ? "showRewardedVideo" : "showInterstitial", {{"placement", placement}});
    const bool loaded = rewarded ? rewardedAvailable : interstitialLoaded;
    const double revenue = behaviour.revenue;
    const std::string format = rewarded ? "rewarded_video" : "interstitial";
    // A show fails when nothing is loaded, when a card is already up, or when the test asks for
    // it. The available flag is cleared only further down, so a refused show does not use up the
    // loaded ad.
    if (!loaded || card_.up_ || behaviour.show == MediationBehaviour::Show::Fail) {
        const std::string failed = rewarded ? "onRewardedVideoAdShowFailed" : "onInterstitialAdShowFailed";
        // The text and the revenue are captured by value, because the locals are gone once this
        // method returns.
        AnswerAfter(0, [this, failed, revenue, format] {
            Call(failed, {int64_t{520}, std::string("Show failed"), Revenue(revenue), Info(format, revenue)});
        });
        return;
    }
    (rewarded ? rewardedAvailable : interstitialLoaded) = false;
    // The card is filled in before any callback and before its screen is built: the screen reads
    // the kind from it and hides itself when the card is not up.
    card_.up_ = true;
    card_.rewarded_ = rewarded;
    card_.placement_ = placement;
    card_.endsAt_ = Engine::Time::RealTime() + behaviour.adSeconds;
    // Each show gets its own number, which its timer carries. If the player closes show 3 and show
    // 4 is up when the timer of show 3 fires, Finish sees 3 against 4 and leaves the card alone.
    card_.showId_ = nextShow_++;
    const uint64_t id = card_.showId_;
    if (rewarded) {
        Call("onRewardedVideoAdOpened", {Revenue(revenue), Info(format, revenue)});
    } else {
        // An interstitial reports two events here, opened and then succeeded; a rewarded ad
        // reports only that it opened.
        Call("onInterstitialAdOpened", {Revenue(revenue), Info(format, revenue)});
        Call("onInterstitialAdShowSucceeded", {Revenue(revenue), Info(format, revenue)});
    }
    Impression(placement, format);
    TestAdCardScreen::Show();
    // An early close wins over the automatic one and comes halfway, at 2.5 seconds of 5. With
    // neither set, no timer is started and the card waits for its Close.
    if (behaviour.show == MediationBehaviour::Show::EarlyClose) {
        AnswerAfter(behaviour.adSeconds / 2, [this, id] { Finish(id, true); });
    } else if (behaviour.closeAutomatically) {
        AnswerAfter(behaviour.adSeconds, [this, id] { Finish(id, false); });
    }
}

void MediationStandIn::Finish(uint64_t showId, bool early) {
    // The button and a timer can both end the same show; whichever comes second finds the card
    // down or another number on it, so a show is closed once.
    if (!card_.up_ || card_.showId_ != showId) {
        return;
    }
    // The card goes down, and its screen with it, before the listener is told. A listener that
    // shows the next ad from inside "closed" would otherwise be refused, or have its new screen
    // hidden.
    card_.up_ = false;
    TestAdCardScreen::Hide();
    const double revenue = behaviour.revenue;
    if (card_.rewarded_) {
        // An early close skips the reward event; the closed event follows in both cases.
        if (!early) {
            Call("onRewardedVideoAdRewarded",
                 {std::string("coins"), int64_t{1}, Revenue(revenue), Info("rewarded_video", revenue)});
        }
        Call("onRewardedVideoAdClosed", {Revenue(revenue), Info("rewarded_video", revenue)});
    } else {
        Call("onInterstitialAdClosed", {Revenue(revenue), Info("interstitial", revenue)});
    }
    Log().Write("closed", {{"early", early ? "true" : "false"}});
}

void MediationStandIn::Impression(const std::string& placement, const std::string& format) {
    // The listener gets these by position: placement, revenue, network, format and a last label. A
    // full-screen ad sends them right after its opening events, a banner on each display call.
    Call("onImpressionDataReady",
         {placement, Revenue(behaviour.revenue), std::string("StandInNetwork"), format, std::string("stand-in")});
}

struct MediationCalls {
    static MediationStandIn& S() { return MediationStandIn::Get(); }
};

namespace {
using S = MediationCalls;
// Stands behind calls that are accepted without any effect.
void Nothing() {}

// The variable exists so that the registration runs during static initialisation; its value is not
// read.
[[maybe_unused]] const bool registered = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(MediationStandIn::AgentClass)
        .Static("setListener",
                [](Engine::Variant listener) {
                    auto& standIn = S::S();
                    standIn.listener_ = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
                })
        .Static("validateIntegration", &Nothing)
        .Static("launchTestSuite", &Nothing)
        .Static("setManualLoadRewardedVideo", [](bool) {})
        .Static("setAdaptersDebug", [](bool) {})
        .Static("setMetaData",
                [](std::string key, std::string value) {
                    // A repeated key replaces the earlier value, while the log keeps both calls.
                    S::S().metaData[key] = value;
                    MediationStandIn::Log().Write("setMetaData", {{"key", key}, {"value", value}});
                })
        .Static("setSegment", [](std::string segment) { S::S().segment = segment; })
        .Static("shouldTrackNetworkState", [](bool) {})
        .Static("setConsent",
                [](bool granted) {
                    // Until this call consent is empty, which keeps "not told yet" apart from a
                    // refusal.
                    S::S().consent = granted;
                    MediationStandIn::Log().Write("setConsent", {{"granted", granted ? "true" : "false"}});
                })
        .Static("setUserId", [](std::string id) { S::S().userId = id; })
        .Static("init",
                [](std::string appKey) {
                    auto& standIn = S::S();
                    // initCalled is set at once, initialized only when the answer chosen by
                    // behaviour.start arrives, so a test can tell a pending start from a finished
                    // one.
                    standIn.initCalled = true;
                    MediationStandIn::Log().Write("init", {{"appKey", appKey}});
                    AnswerAs(standIn.behaviour.start, [] {
                        S::S().initialized = true;
                        S::S().Call("onSdkInitializationCompleted", {});
                    });
                })
        .Static("loadInterstitial", [] { S::S().Load(false); })
        .Static("isInterstitialReady", [] { return S::S().interstitialLoaded; })
        .Static("showInterstitial", [](std::string placement) { S::S().ShowFullscreen(false, placement); })
        .Static("isInterstitialPlacementCapped", [](std::string) { return S::S().behaviour.capped; })
        .Static("loadRewardedVideo", [] { S::S().Load(true); })
        .Static("isRewardedVideoAvailable", [] { return S::S().rewardedAvailable; })
        .Static("showRewardedVideo", [](std::string placement) { S::S().ShowFullscreen(true, placement); })
        .Static("isRewardedVideoPlacementCapped", [](std::string) { return S::S().behaviour.capped; })
        .Static("loadBanner",
                [](std::string, std::string, std::string placement) {
                    auto& standIn = S::S();
                    MediationStandIn::Log().Write("loadBanner", {{"placement", placement}});
                    // Banner loads keep no loading flag, so each call gets an answer of its own
                    // unless the behaviour is silent.
                    const Answer answer = standIn.behaviour.load;
                    if (answer == Answer::Silent) {
                        return;
                    }
                    // The outcome is captured here and no longer follows the behaviour, unlike the
                    // revenue, which is read when the answer comes.
                    AnswerAfter(
                        answer == Answer::Late ? Settings::lateSeconds : standIn.behaviour.fillSeconds, [answer] {
                            auto& self = S::S();
                            if (answer == Answer::Fail) {
                                self.Call("onBannerAdLoadFailed", {int64_t{606}, std::string("No banner to show")});
                                return;
                            }
                            self.bannerLoaded = true;
                            self.Call("onBannerAdLoaded", {Engine::Variant(self.behaviour.revenue),
                                                           Info("banner", self.behaviour.revenue)});
                        });
                })
        .Static("displayBanner",
                [] {
                    S::S().bannerDisplayed = true;
                    MediationStandIn::Log().Write("displayBanner");
                    BannerStripScreen::Show();
                    S::S().Impression("default_banner", "banner");
                })
        .Static("hideBanner",
                [] {
                    // bannerLoaded stays as it was: hiding takes the strip off the screen but does
                    // not give up the banner, as destroyBanner does.
                    S::S().bannerDisplayed = false;
                    BannerStripScreen::Hide();
                })
        .Static("destroyBanner", [] {
            S::S().bannerDisplayed = false;
            S::S().bannerLoaded = false;
            BannerStripScreen::Hide();
        }));

/// The mediation's ad-quality companion and the audience network's settings: accepted, nothing more.
[[maybe_unused]] const bool quality =
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition("com.ironsource.adqualitysdk.sdk.IronSourceAdQuality")
            .Static("getInstance",
                    [] {
                        // Every call makes a new instance; nothing is stored in it, so callers
                        // need not share one.
                        return std::make_shared<Engine::BridgeInstance>(
                            "com.ironsource.adqualitysdk.sdk.IronSourceAdQuality");
                    })
            .Method<Engine::BridgeInstance>("initialize",
                                            [](Engine::BridgeInstance&, Engine::Variant, std::string, Engine::Variant) {
                                                MediationStandIn::Log().Write("adQualityInitialize");
                                            })
            .Method<Engine::BridgeInstance>("changeUserId", [](Engine::BridgeInstance&, std::string) {})) &&
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition("com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder")
            .Constructor([] {
                return std::make_shared<Engine::BridgeInstance>(
                    "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig$Builder");
            })
            .Method<Engine::BridgeInstance>(
                "setUserId", [](Engine::BridgeInstance& self, std::string id) { self.SetField("userId", id); })
            .Method<Engine::BridgeInstance>("build",
                                            [](Engine::BridgeInstance& self) {
                                                auto config = std::make_shared<Engine::BridgeInstance>(
                                                    "com.ironsource.adqualitysdk.sdk.ISAdQualityConfig");
                                                // The user id is copied only if the builder was
                                                // given one; otherwise the config has no such field,
                                                // rather than an empty one.
                                                if (const auto* id = self.FindField("userId")) {
                                                    config->SetField("userId", *id);
                                                }
                                                return config;
                                            })) &&
    Engine::Bridge::Register(
        Engine::BridgeClassDefinition("java.lang.reflect.Array")
            .Static("newInstance",
                    [](std::string type, int64_t) { return std::make_shared<Engine::BridgeInstance>(type + "[]"); })) &&
    Engine::Bridge::Register(Engine::BridgeClassDefinition("com.facebook.ads.AdSettings")
                                 .Static("setDataProcessingOptions", [](Engine::Variant, int64_t, int64_t) {}));
}  // namespace

}  // namespace StandIns
