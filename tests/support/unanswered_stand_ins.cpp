// The phone's plug-ins for the tests of the game's own parts: every stand-in is there, so that the framework's
// services that need their plug-in start as they do on the phone, but no outside service comes through: consent,
// the advertising id, attribution, the social network, ads and billboards answer with their failure, and a fetch of
// remote values never answers, so the game runs on its own values. A test that wants one answered sets its
// stand-in itself.

#include "tests/support/unanswered_stand_ins.hpp"

#include <gtest/gtest.h>

#include "engine/core/store.hpp"

#include "standins/ads/mediation_stand_in.hpp"
#include "standins/billboards/billboard_ads_stand_in.hpp"
#include "standins/plugins/plugin_stand_ins.hpp"

namespace Engine::Testing {
namespace {

class UnansweredStandIns : public ::testing::Environment {
public:
    void SetUp() override {
        using StandIns::Answer;
        StandIns::ConsentDialog::answer = Answer::Fail;
        StandIns::AdvertisingIdStandIn::answer = Answer::Fail;
        StandIns::RemoteConfigStandIn::initialize = Answer::Fail;
        StandIns::RemoteConfigStandIn::fetch = Answer::Silent;
        StandIns::Recorders::attributionAnswer = Answer::Fail;
        StandIns::Recorders::socialAnswer = Answer::Fail;
        StandIns::MediationStandIn::Behaviour().start = Answer::Fail;
        StandIns::MediationStandIn::Behaviour().load = Answer::Fail;
        StandIns::BillboardAdsStandIn::answer = Answer::Fail;
    }
};

[[maybe_unused]] const auto* const environment = ::testing::AddGlobalTestEnvironment(new UnansweredStandIns);

}  // namespace

void StoreStandInIdentifiers() {
    Store::SetString("StandIn_AppInstanceId", "0123456789abcdef");
    Store::SetString("StandIn_AttributionId", "123456-654321");
    Store::SetString("StandIn_AdvertisingId", "01234567-89ab-cdef-0123-456789abcdef");
}

}  // namespace Engine::Testing
