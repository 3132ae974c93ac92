/*
 * Turns the attribution values into JSON text through the shared serializer, and registers the
 * struct's seven string fields with the engine's type system.
 */
#include "framework/crosspromo/targets/sk_ad_network_params.hpp"

#include "engine/core/type.hpp"
#include "framework/core/json.hpp"

namespace Vantorel::CrossPromo {

std::string SkAdNetworkParams::ToJson(bool prettyPrint) const {
    return Json::SerializeToString(*this, prettyPrint);
}

}  // namespace Vantorel::CrossPromo

ENGINE_TYPE(Vantorel::CrossPromo::SkAdNetworkParams, Engine::NoBase,
            FIELDS(targetAppId, sourceAppId, timestamp, campaignId, nonce, signature, productPageId));
