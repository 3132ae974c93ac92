#pragma once
// The ad mediation on the desktop: full-screen test ads and a banner strip, served from nowhere. A full-screen ad
// is a card labelled as a test ad with a countdown (real time, so it runs at time scale 0) and a close button; a
// rewarded ad grants its reward before it reports "closed", and every show ends with "closed" or a failure.

#include <memory>
#include <string>

#include "engine/sdk/bridge.hpp"
#include "standins/common/stand_in.hpp"

namespace StandIns {

/// What a test can make the mediation do.
struct MediationBehaviour {
    Answer start = Answer::Normal;  ///< The SDK's start.
    Answer load = Answer::Normal;   ///< Fail: no fill.
    enum class Show { Complete, Fail, EarlyClose } show = Show::Complete;
    double fillSeconds = 0.5;  ///< Real seconds a load takes.
    double adSeconds = 5;      ///< The card's countdown, real seconds.
    /// Close at the end of the countdown, with no tap, for tests that do not drive the card. False in the shipped
    /// game: the player closes the card with its button.
    bool closeAutomatically = false;
    double revenue = 0.002;  ///< Per impression, US dollars.
    bool capped = false;     ///< Every placement is capped.
};

/// The full-screen card that is up, if any.
class TestAdCard {
public:
    bool IsUp() const { return up_; }
    bool IsRewarded() const { return rewarded_; }
    const std::string& Placement() const { return placement_; }
    /// Seconds left on the countdown; the close button works once it is 0.
    double SecondsLeft() const;
    /// The close button: before the countdown ends a rewarded card closes without its reward.
    void Close();
    void Click();

private:
    friend class MediationStandIn;
    bool up_ = false;
    bool rewarded_ = false;
    std::string placement_;
    double endsAt_ = 0;
    uint64_t showId_ = 0;
};

class MediationStandIn {
public:
    static constexpr const char* AgentClass = "com.vantorel.levelplay.LevelPlayAgent";

    static MediationStandIn& Get();
    static MediationBehaviour& Behaviour() { return Get().behaviour; }
    static TestAdCard& Card() { return Get().card_; }
    static EventLog& Log();
    /// Forgets everything, as a fresh install would.
    static void Reset();

    MediationBehaviour behaviour;

    // What the adapter told it.
    bool initialized = false;
    bool initCalled = false;
    std::optional<bool> consent;
    std::map<std::string, std::string> metaData;
    std::string userId;
    std::string segment;
    bool interstitialLoaded = false;
    bool rewardedAvailable = false;
    bool bannerLoaded = false;
    bool bannerDisplayed = false;

    // The agent's calls, as its bridge class forwards them.
    void Call(const std::string& method, std::vector<Engine::Variant> arguments);
    void Load(bool rewarded);
    void ShowFullscreen(bool rewarded, const std::string& placement);
    void Finish(uint64_t showId, bool early);
    void Impression(const std::string& placement, const std::string& format);
    std::shared_ptr<Engine::BridgeProxy> listener_;

private:
    friend class TestAdCard;
    TestAdCard card_;
    uint64_t nextShow_ = 1;
    bool interstitialLoading_ = false;
    bool rewardedLoading_ = false;
};

}  // namespace StandIns
