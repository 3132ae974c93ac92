#pragma once
// The cross-promotion service's client of the cross-promotion server. Once the player's answer about the
// advertising identifier is known, it reads the identifier when it may, asks the server for the queues of the
// units once per process, turns each unit's queue into entries and hands them to that unit's controller; it also
// starts the more-games query. A consent that stays unknown sends nothing.

#include <memory>
#include <optional>
#include <string>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/waterfall/crosspromo_waterfall_source_config_node.hpp"
#include "framework/crosspromo/waterfall/more_games_waterfall_source.hpp"
#include "framework/crosspromo/waterfall/waterfall_protocol.hpp"
#include "framework/services/consent/consent_contracts.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

class CrossPromoWaterfallSource : public Engine::Object, public IWaterfallsSource, public IMoreGamesWaterfallSource {
public:
    static constexpr const char* LogPreamble = "[CPWaterfallSource]";
    static constexpr const char* DefaultUtm = "velmora_crosspromo";
    /// What is sent while the advertising identifier may not or cannot be read.
    static constexpr const char* ZeroIdentifier = "00000000-0000-0000-0000-000000000000";

    // The creatives' formats on the wire.
    static constexpr const char* EmbeddedVideoFormat = "hdEmbeddedFormat";
    static constexpr const char* HdBannerFormat = "hdBannerFormat";
    static constexpr const char* SdBannerFormat = "sdBannerFormat";
    static constexpr const char* BigInteractiveIconsFormat = "bigInteractiveIconsFormat";
    static constexpr const char* SmallInteractiveIconsFormat = "smallInteractiveIconsFormat";
    static constexpr const char* HtmlInterstitialFormat = "htmlInterstitialFormat";
    static constexpr const char* HtmlInterstitialFormatLandscape = "htmlInterstitialFormatLandscape";
    static constexpr const char* VideoInterstitialFormat = "videoInterstitialFormat";
    static constexpr const char* VideoInterstitialFormatLandscape = "videoInterstitialFormatLandscape";
    static constexpr const char* HtmlRewardedFormat = "htmlRewardedFormat";
    static constexpr const char* HtmlRewardedFormatLandscape = "htmlRewardedFormatLandscape";
    static constexpr const char* VideoRewardedFormat = "videoRewardedFormat";
    static constexpr const char* VideoRewardedFormatLandscape = "videoRewardedFormatLandscape";

    CrossPromoWaterfallSource();
    ~CrossPromoWaterfallSource() override;

    bool IsInitialized() const override { return isInitialized; }
    /// Starts the source: it waits for the consent answer, then queries. Started again without `Deinitialize`, it
    /// only takes the new controller lookup: one consent subscription, one query.
    void Initialize(GetAdController getAdUnitController) override;
    /// Forgets the controllers and the configuration and stops listening to consent; an answer that arrives later
    /// is dropped.
    void Deinitialize() override;
    /// Another platform's; answers at once with an empty signature and sends nothing.
    Engine::Task<std::shared_ptr<IAdSignature>> GetSkAdNetworkSignatureAsync(std::string promotedAppId, AdUnit adUnit,
                                                                             uint16_t fidelityType) override;
    void AttachMoreGamesController(IMoreGamesController* controller) override;

    /// The queue query as it would be sent now.
    CrossPromoWaterfallQuery GetQuery() const;
    /// The queue answer last parsed.
    const std::optional<CrossPromoWaterfallResponse>& LastResponse() const { return lastResponse; }
    const std::string& Idfa() const { return idfa; }
    const std::string& AppId() const { return appId; }
    MoreGamesWaterfallSource* MoreGames() const { return moreGamesWaterfallSource.get(); }

    /// The entry of one queue item, or nothing (with the reason logged) when it cannot be shown. Throws for an
    /// item whose tracking lists are broken.
    std::optional<WaterfallEntry> ConvertToWaterfallEntry(const QueueItem* item, AdUnit unit);

    /// Forgets the answer kept for the process, so that the next query asks the server again; for tests that share
    /// one process.
    static void ForgetAnswerForTesting() { cachedWaterfallsResponse.reset(); }

private:
    /// The first queue answer that parsed, kept for the rest of the process: every later query processes it again.
    static inline std::optional<std::string> cachedWaterfallsResponse;

    void OnConsentChanged(Consent::ConsentType type);
    /// The first advertising-identifier consent; Unknown when there is none.
    Consent::ConsentStatus CurrentConsent() const;
    void ProcessConsentStatus(Consent::ConsentStatus status);
    void QueryServiceForAds();
    void ProcessQueueResponse(const std::string& text);
    void ProcessResponse(const CrossPromoQueue& queue, AdUnit unit);

    // Each checks, after its wait, that the source still lives and was not started anew (`session`).
    static Engine::Task<void> GetIdfaAndRequestAds(std::shared_ptr<Engine::LifeToken> life,
                                                   CrossPromoWaterfallSource* self, int session);
    static Engine::Task<void> QueryForAdUnitsQueue(std::shared_ptr<Engine::LifeToken> life,
                                                   CrossPromoWaterfallSource* self, int session,
                                                   CrossPromoWaterfallQuery query, std::string serverUrl);

    GetAdController getAdController;
    std::shared_ptr<CrossPromoWaterfallSourceConfigNode> configNode;
    std::string idfa = ZeroIdentifier;
    std::optional<std::string> idfv;
    std::string appId;
    Consent::ConsentStatus lastConsentStatus = Consent::ConsentStatus::Unknown;
    bool isFirstConsentCallback = true;
    std::unique_ptr<MoreGamesWaterfallSource> moreGamesWaterfallSource;
    std::optional<CrossPromoWaterfallResponse> lastResponse;
    bool isInitialized = false;
    bool started = false;
    int session = 0;  ///< Counts the starts.
    Engine::SubscriptionId consentSubscription = 0;
};

}  // namespace Vantorel::CrossPromo::WaterfallSource
