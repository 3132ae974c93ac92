// Between two tests of a binary that links the desktop stand-ins: their settings (data folder, late delay, log
// sizes) as a fresh process has them, and how each plug-in answers, what it counts and records as the whole run
// began (a binary's environment may have chosen failures for all its tests). The mediation's own state (its SDK
// started, a card up) is left: the framework of the next test finds it as a game started again finds it.

#include <optional>
#include <string>

#include "standins/ads/mediation_stand_in.hpp"
#include "standins/billboards/billboard_ads_stand_in.hpp"
#include "standins/common/stand_in.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"
#include "tests/support/process_reset.hpp"

namespace {

using namespace StandIns;

/// How the plug-ins answer, as a test or an environment sets them.
struct Answers {
    std::optional<ConsentDialog::Choice> consentChoice = ConsentDialog::choice;
    Answer consent = ConsentDialog::answer;
    bool consentGarbled = ConsentDialog::garbled;
    bool limitAdTracking = AdvertisingIdStandIn::limitAdTracking;
    Answer advertisingId = AdvertisingIdStandIn::answer;
    Answer remoteInitialize = RemoteConfigStandIn::initialize;
    Answer remoteFetch = RemoteConfigStandIn::fetch;
    std::string conversionData = Recorders::conversionData;
    Answer attribution = Recorders::attributionAnswer;
    Answer social = Recorders::socialAnswer;
    MediationBehaviour mediation = MediationStandIn::Behaviour();
    Answer billboards = BillboardAdsStandIn::answer;
    int billboardNoFillEvery = BillboardAdsStandIn::noFillEvery;

    void Restore() const {
        ConsentDialog::choice = consentChoice;
        ConsentDialog::answer = consent;
        ConsentDialog::garbled = consentGarbled;
        ConsentDialog::timesShown = 0;
        AdvertisingIdStandIn::limitAdTracking = limitAdTracking;
        AdvertisingIdStandIn::answer = advertisingId;
        AdvertisingIdStandIn::fetches = 0;
        RemoteConfigStandIn::initialize = remoteInitialize;
        RemoteConfigStandIn::fetch = remoteFetch;
        RemoteConfigStandIn::fetches = 0;
        Recorders::Reset();
        Recorders::conversionData = conversionData;
        Recorders::attributionAnswer = attribution;
        Recorders::socialAnswer = social;
        MediationStandIn::Behaviour() = mediation;
        BillboardAdsStandIn::answer = billboards;
        BillboardAdsStandIn::noFillEvery = billboardNoFillEvery;
    }
};

std::optional<Answers>& Begun() {
    static std::optional<Answers> answers;
    return answers;
}

[[maybe_unused]] const bool taken = Engine::Testing::BeforeTheFirstTest([] { Begun().emplace(); });

[[maybe_unused]] const bool registered = Engine::Testing::AfterEachTest(Engine::Testing::ResetLayer::Helper, [] {
    StandIns::Settings::Reset();
    if (Begun()) {
        Begun()->Restore();
    }
});

}  // namespace
