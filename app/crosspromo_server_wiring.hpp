#pragma once
// The program's cross-promotion server: started on a free loopback port before the first scene, with the game's
// cross-promotion pointed at it (its server address and the page that hosts banner creatives). The game and the
// playthrough tool both start one. The game's store identifier is its own, so the server promotes the others.

#include <fmt/core.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.hpp"
#include "framework/core/application_metadata_service.hpp"
#include "framework/core/config.hpp"
#include "framework/core/core.hpp"
#include "framework/core/json.hpp"
#include "standins/crosspromo_server/crosspromo_server.hpp"

namespace App {

/// The store identifier of a game of this code base.
inline std::string StoreIdentifier(const std::string& variant) {
    return "com.vantorel." + variant;
}

/// Null, with the reason on standard error, when the server could not start; the game then plays without it.
inline std::unique_ptr<StandIns::CrossPromo::Server> StartCrossPromoServer(const std::filesystem::path& content,
                                                                           const std::string& variant,
                                                                           const char* program) {
    using StandIns::CrossPromo::Server;
    Vantorel::Metadata::ApplicationMetadataService::SetApplicationIdentifier(StoreIdentifier(variant));
    auto server = std::make_unique<Server>(content / "common" / "CrossPromo" / "server",
                                           std::vector{Engine::AudioClip::BuiltRoot() / "common" / "videos"});
    if (!server->Start()) {
        fmt::print(stderr, "{}: the cross-promotion server did not start: {}\n", program, server->Error());
        return nullptr;
    }
    Server::SetCurrent(server.get());
    const std::string patch = fmt::format(
        R"({{"CrossPromoWaterfallSourceConfigNode":{{"useProductionServer":false,"customServerUrl":"{}",)"
        R"("bannerHtmlContainer":"{}"}}}})",
        Vantorel::Json::Escape(server->Url()), Vantorel::Json::Escape(server->BannerContainerUrl()));
    // The configuration is read when the framework starts, after the first scene: patched then, before any
    // service reads it.
    Core::WillInitialize().Add([patch] {
        if (const auto config = Core::Config()) {
            config->Update(*Vantorel::Json::GetPropertyTreeFromJson(patch));
        }
    });
    return server;
}

}  // namespace App
