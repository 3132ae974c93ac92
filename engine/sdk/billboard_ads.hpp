#pragma once
// The in-game billboard advertising SDK as the game sees it: surfaces in the world (placements) that the service
// fills with ads, one start-up call, the camera through which the placements are seen, one switch for taps on
// them, and the service's paid impressions. The service behind it is plugged in by the platform layer; with none
// plugged in, placements stay empty and report nothing.
//
//     Engine::BillboardAds::Initialize();
//     Engine::BillboardAds::SetMainCamera(Engine::Camera::Main());
//     placement.ContentLoaded.Add(*this, &Board::ShowProps);
//
// Every event arrives on the main thread.

#include <string>

#include "engine/core/event.hpp"
#include "engine/scene/component.hpp"

namespace Engine {

class Camera;
class Collider;
class Renderer;

/// One surface of the world that the service fills with an ad: drawn on `surface`, tapped on `collider`.
class BillboardPlacement : public Component {
public:
    std::string placementId;  ///< The service's name of this surface; its impressions carry it.
    Ref<Renderer> surface;    ///< Where the ad is drawn; the first renderer on the object or below it when unset.
    Ref<Collider> collider;   ///< The tap target; the first collider on the object or below it when unset.
    bool clickable = true;    ///< Taps on this placement open the ad.

    Event<> ContentFailed;      ///< No ad could be had for it.
    Event<> ContentLoaded;      ///< An ad is in place.
    Event<bool> RenderChanged;  ///< The ad came into the camera's view (true) or left it.

    Renderer* Surface();
    Collider* TapTarget();

    // For the service's side.
    bool IsLoaded() const { return loaded_; }
    bool IsRendered() const { return rendered_; }
    void ReportFailed();
    void ReportLoaded();
    void ReportRendered(bool rendered);
    /// The service's own state of this placement (a request in flight, the ad shown); kept across enabling.
    int serviceState = 0;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnFrame() override;

private:
    bool loaded_ = false;
    bool rendered_ = false;
};

/// What the platform layer plugs in: the service that requests, draws and counts the ads.
class IBillboardAdsService {
public:
    virtual ~IBillboardAdsService() = default;
    virtual void Initialize() = 0;
    virtual void PlacementEnabled(BillboardPlacement& placement) = 0;
    virtual void PlacementDisabled(BillboardPlacement& placement) = 0;
    /// Once a frame for every enabled placement.
    virtual void PlacementFrame(BillboardPlacement& placement) = 0;
};

class BillboardAds {
public:
    /// Plugs the service in; null unplugs it.
    static void SetService(IBillboardAdsService* service);
    static IBillboardAdsService* Service();

    /// Once per process; later calls do nothing.
    static void Initialize();
    static bool IsInitialized();
    /// A start-up option: the service's own console chatter. On until switched off before `Initialize`.
    static void SetVerboseLogging(bool verbose);
    static bool VerboseLogging();

    /// The camera through which the placements are seen and tapped; `Camera::Main` when none was set.
    static void SetMainCamera(Camera* camera);
    static Camera* MainCamera();
    /// Whether taps on placements are handled at all.
    static void SetTapHandling(bool enabled);
    static bool TapHandling();

    /// One paid impression: net revenue, placement id, currency.
    static Event<double, std::string, std::string>& Impression();

    /// Back to a process that never started the SDK, for tests.
    static void ResetForTests();
};

}  // namespace Engine
