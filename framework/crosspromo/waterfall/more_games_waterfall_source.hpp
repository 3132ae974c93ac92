#pragma once
// Fetches the more-games page's address and, for each game on the page, where a click on it leads and what to
// call when it is shown or tapped, and hands them to the more-games controller, once per process. A controller
// attached before or after the answer gets it whichever comes second.

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/object.hpp"
#include "framework/crosspromo/cross_promo_contracts.hpp"
#include "framework/crosspromo/waterfall/waterfall_protocol.hpp"

namespace Vantorel::CrossPromo::WaterfallSource {

class MoreGamesWaterfallSource : public Engine::Object {
public:
    static constexpr const char* LogPreamble = "[MoreGames Waterfall Source] ";

    /// Builds the more-games query and starts its fetch; the answer is processed on the main thread.
    void QueryForMoreGames(const std::string& appId, const std::string& idfa, const std::optional<std::string>& idfv);
    /// Null included; a controller gets the page at once when an answer was already parsed.
    void AttachController(IMoreGamesController* newController);

    bool ContentFetched() const { return response.has_value(); }
    const std::optional<MoreGamesResponse>& Response() const { return response; }
    const std::map<std::string, DisplayedAdInfo>& AdInfos() const { return adInfos; }
    const std::optional<CrossPromoWaterfallQuery>& LastQuery() const { return lastQuery; }

    /// Parses an answer and delivers it; what the fetch does with a text.
    void OnContentFetched(const std::string& content);

    /// Forgets the answer kept for the process, so that the next query asks the server again; for tests that share
    /// one process.
    static void ForgetAnswerForTesting() { cachedWaterfallsResponse.reset(); }

private:
    /// The first more-games answer that parsed, kept for the rest of the process; apart from the queue answer's.
    static inline std::optional<std::string> cachedWaterfallsResponse;

    /// The target of the platform's store and that store's package name; none, with the error logged, when the game
    /// offers none usable.
    std::optional<std::pair<CrossPromoAndroidTarget, std::string>> GetAndroidStoreTarget(
        const std::string& bundleId, const CrossPromoClickTarget* clickTarget) const;
    static Engine::Task<void> FetchContent(std::shared_ptr<Engine::LifeToken> life, MoreGamesWaterfallSource* self,
                                           CrossPromoWaterfallQuery query, std::string serverUrl,
                                           std::string apiRoute);

    /// Not owned: the service's more-games controller, which outlives the source.
    IMoreGamesController* controller = nullptr;
    std::optional<MoreGamesResponse> response;
    std::map<std::string, DisplayedAdInfo> adInfos;
    std::optional<CrossPromoWaterfallQuery> lastQuery;
};

}  // namespace Vantorel::CrossPromo::WaterfallSource
