/*
 * Plays an advertising service for billboard placements and plugs itself into Engine::BillboardAds
 * during static initialisation. A placement's serviceState steers the flow: an idle one is
 * requested on its frame, the answer comes back through AnswerAs and turns it to showing or to no
 * fill, and a showing one is checked on its frames for view, impression and tap. The posters map,
 * keyed by the placement's address, holds the creative and whether its impression was counted;
 * Creative and ClickLink read it from the same single service object.
 */
#include "standins/billboards/billboard_ads_stand_in.hpp"

#include <array>
#include <map>

#include "engine/core/console.hpp"
#include "engine/device/device.hpp"
#include "engine/input/input.hpp"
#include "engine/physics3d/collider.hpp"
#include "engine/physics3d/physics.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderer.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/billboard_ads.hpp"

namespace StandIns {

namespace {

using Engine::BillboardPlacement;

constexpr std::array kCreatives = {"PosterFizz", "PosterTrail", "PosterKettle"};
constexpr int kPosterPixels = 512;

/// The service's states of a placement (`BillboardPlacement::serviceState`).
enum PlacementState { kIdle = 0, kRequesting = 1, kShowing = 2, kNoFill = 3 };

struct Poster {
    std::string creative;
    bool impressed = false;
};

class StandInService final : public Engine::IBillboardAdsService {
public:
    void Initialize() override {
        BillboardAdsStandIn::Log().Write("start",
                                         {{"verbose", Engine::BillboardAds::VerboseLogging() ? "true" : "false"}});
    }

    void PlacementEnabled(BillboardPlacement& placement) override {
        if (placement.serviceState != kShowing) {
            HideSurface(placement);  // Nothing is drawn before an ad is in place.
        }
    }

    void PlacementDisabled(BillboardPlacement&) override {}

    void PlacementFrame(BillboardPlacement& placement) override {
        if (placement.serviceState == kIdle) {
            Request(placement);
            return;
        }
        // Requesting and unfilled placements wait here. This class never sets a state back to
        // kIdle, so it does not ask again for either by itself.
        if (placement.serviceState != kShowing) {
            return;
        }
        const bool seen = InView(placement);
        // Reported before TakeTap, which asks the placement whether it is rendered.
        placement.ReportRendered(seen);
        if (seen) {
            CountImpression(placement);
        }
        TakeTap(placement);
    }

    std::map<const BillboardPlacement*, Poster> posters;
    size_t nextCreative = 0;
    int requests = 0;
    // One press is kept for the whole service, not one per placement: there is a single pointer,
    // and placements that see the button go down in the same frame store the same position.
    Engine::Vec2 pressedAt;
    bool pressed = false;
    uint64_t pressFrame = 0;

private:
    static void HideSurface(BillboardPlacement& placement) {
        if (auto* surface = placement.Surface()) {
            surface->SetEnabled(false);
        }
    }

    void Request(BillboardPlacement& placement) {
        // Set before the answer is scheduled, so the following frames do not send a second request
        // while this one is open.
        placement.serviceState = kRequesting;
        BillboardAdsStandIn::Log().Write("request", {{"placement", placement.placementId}});
        // The answer runs after this call has returned, when the placement may be gone; both
        // callbacks therefore go through the Ref and do nothing if it yields null.
        Engine::Ref<BillboardPlacement> target(&placement);
        const int request = requests++;
        // Requests are numbered from 0, so with noFillEvery at 3 the numbers 1, 4 and 7 find no ad
        // (4 % 3 == 1). The test for a value above 0 comes first because a remainder by zero is
        // undefined.
        const bool noFill = BillboardAdsStandIn::noFillEvery > 0 && request % BillboardAdsStandIn::noFillEvery == 1;
        // Silent outranks the short inventory: such a request takes the path below and stays
        // unanswered instead of failing.
        if (BillboardAdsStandIn::answer == Answer::Fail || (noFill && BillboardAdsStandIn::answer != Answer::Silent)) {
            // A failure is delivered through the Normal delay too, so the caller does not get it
            // from inside its own request.
            AnswerAs(Answer::Normal, [this, target] {
                if (auto* live = target.Get()) {
                    // Forgetting an earlier poster makes Creative() return empty for the unfilled
                    // placement.
                    posters.erase(live);
                    live->serviceState = kNoFill;
                    BillboardAdsStandIn::Log().Write("failed", {{"placement", live->placementId}});
                    live->ReportFailed();
                }
            });
            return;
        }
        // The counter moves when the request is made, not when the poster appears, so an
        // unanswered request uses up a turn as well. Index 3 wraps round to PosterFizz (3 % 3 ==
        // 0).
        const std::string creative = kCreatives[nextCreative++ % kCreatives.size()];
        AnswerAs(BillboardAdsStandIn::answer, [this, target, creative] {
            if (auto* live = target.Get()) {
                Show(*live, creative);
            }
        });
    }

    void Show(BillboardPlacement& placement, const std::string& creative) {
        auto* texture =
            Engine::SpriteRenderer::LoadPicture(BillboardAdsStandIn::CreativeFolder + creative, kPosterPixels);
        auto* surface = placement.Surface();
        // A picture that does not load, or a placement without a surface, ends like an unfilled
        // request, with the same log line and report.
        if (!texture || !surface) {
            placement.serviceState = kNoFill;
            BillboardAdsStandIn::Log().Write("failed", {{"placement", placement.placementId}});
            placement.ReportFailed();
            return;
        }
        // A sprite renderer takes the picture as its sprite; other renderers get it as the main
        // texture of their material.
        if (auto* sprite = dynamic_cast<Engine::SpriteRenderer*>(surface)) {
            sprite->SetSprite(texture);
        } else {
            surface->GetMaterial().SetMainTexture(texture);
        }
        surface->SetEnabled(true);
        // A fresh entry clears the impressed flag, so each poster put up can count one impression.
        // Entry and state are in place before ReportLoaded, so code it runs can already ask
        // Creative().
        posters[&placement] = Poster{creative, false};
        placement.serviceState = kShowing;
        BillboardAdsStandIn::Log().Write("loaded", {{"placement", placement.placementId}, {"creative", creative}});
        placement.ReportLoaded();
    }

    static bool InView(BillboardPlacement& placement) {
        auto* surface = placement.Surface();
        auto* camera = Engine::BillboardAds::MainCamera();
        if (!surface || !camera || !surface->IsActiveAndEnabled()) {
            return false;
        }
        // Only the centre of the surface's bounds decides. Viewport coordinates run from 0 to 1
        // across the screen, so a centre at x = 1.05 is out of view even if the poster's left edge
        // still shows; z must lie between the clip planes.
        const Engine::Vec3 at = camera->WorldToViewportPoint(surface->WorldBounds().center);
        return at.z > camera->nearClip && at.z < camera->farClip && at.x >= 0 && at.x <= 1 && at.y >= 0 && at.y <= 1;
    }

    void CountImpression(BillboardPlacement& placement) {
        auto found = posters.find(&placement);
        if (found == posters.end() || found->second.impressed) {
            return;
        }
        // Marked before the event is raised, so the frames that follow while the poster stays in
        // view add nothing.
        found->second.impressed = true;
        BillboardAdsStandIn::Log().Write("impression",
                                         {{"placement", placement.placementId}, {"creative", found->second.creative}});
        Engine::BillboardAds::Impression().Raise(BillboardAdsStandIn::kNetRevenue, placement.placementId,
                                                 BillboardAdsStandIn::kCurrency);
    }

    void TakeTap(BillboardPlacement& placement) {
        if (Engine::Input::GetMouseButtonDown(0)) {
            pressedAt = Engine::Input::MousePosition();
            pressed = true;
        }
        if (!pressed || !Engine::Input::GetMouseButtonUp(0)) {
            return;
        }
        const Engine::Vec2 at = Engine::Input::MousePosition();
        // Measured in a straight line from press to release: 20 across and 10 down is about 22.4
        // pixels and still a tap, while 30 across is a drag.
        if ((at - pressedAt).Length() > BillboardAdsStandIn::kTapSlopPixels) {
            return;
        }
        if (!Engine::BillboardAds::TapHandling() || !placement.clickable || !placement.IsRendered()) {
            return;
        }
        auto* camera = Engine::BillboardAds::MainCamera();
        auto* target = placement.TapTarget();
        if (!camera || !target || !target->Enabled()) {
            return;
        }
        const Engine::Ray ray = camera->ScreenPointToRay(at);
        Engine::RaycastHit hit;
        // The ray starts from the release point and reaches as far as the camera sees. The
        // collider it reports must be the tap target itself, so another one hit in its place stops
        // the click.
        if (!Engine::Physics::Raycast(ray.origin, ray.direction, hit, camera->farClip, Engine::kAllLayers, false) ||
            hit.collider != target) {
            return;
        }
        const std::string link = BillboardAdsStandIn::ClickLink(placement);
        BillboardAdsStandIn::Log().Write("click", {{"placement", placement.placementId}, {"link", link}});
        Engine::Device::OpenLink(link);
    }
};

// A local static is built on first use, so the initialiser below can call this whatever the order
// of static objects.
StandInService& Service() {
    static StandInService service;
    return service;
}

// The variable exists for its initialiser, which registers the service without anyone having to
// call it.
[[maybe_unused]] const bool plugged = [] {
    Engine::BillboardAds::SetService(&Service());
    return true;
}();

}  // namespace

EventLog& BillboardAdsStandIn::Log() {
    static EventLog log("billboards");
    return log;
}

std::string BillboardAdsStandIn::Creative(const Engine::BillboardPlacement& placement) {
    const auto found = Service().posters.find(&placement);
    return found == Service().posters.end() ? std::string() : found->second.creative;
}

// For a placement "a1" showing PosterFizz the query reads placement=a1&creative=PosterFizz; with
// no poster up, the creative part is left empty.
std::string BillboardAdsStandIn::ClickLink(const Engine::BillboardPlacement& placement) {
    return "https://ads.billboards.invalid/click?placement=" + placement.placementId +
           "&creative=" + Creative(placement);
}

}  // namespace StandIns
