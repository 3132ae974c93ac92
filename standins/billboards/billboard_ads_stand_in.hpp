#pragma once
// The desktop stand-in of the in-game billboard advertising service. Once started it fills each enabled placement
// with one of our own poster ads on a later frame (or fails it, or never answers, as a test asks), draws the
// poster on the placement's surface, tells when the poster comes into the camera's view, counts one paid
// impression per poster seen, and opens the advertiser's page on a tap that starts and ends on the placement
// while taps are handled.

#include <string>

#include "standins/common/stand_in.hpp"

namespace Engine {
class BillboardPlacement;
}

namespace StandIns {

struct BillboardAdsStandIn {
    /// The posters, SVGs of the content, handed out in turn.
    static constexpr const char* CreativeFolder = "StandIns/Billboards/";
    static constexpr double kNetRevenue = 0.0015;  ///< US dollars an impression.
    static constexpr const char* kCurrency = "USD";
    static constexpr float kTapSlopPixels = 24;  ///< A press that moves further is a drag, not a tap.

    /// How ad requests are answered: Fail reports no fill, Silent leaves the placement empty for good.
    static inline Answer answer = Answer::Normal;
    /// The service's inventory runs short: the second of every this many requests finds no ad. 0 fills them all.
    static inline int noFillEvery = 3;

    /// "start", "request", "loaded", "failed", "impression" and "click" lines, with the placement's id.
    static EventLog& Log();
    /// The advertiser page a tap on the placement opens.
    static std::string ClickLink(const Engine::BillboardPlacement& placement);
    /// The poster a placement shows; empty while it shows none.
    static std::string Creative(const Engine::BillboardPlacement& placement);
};

}  // namespace StandIns
