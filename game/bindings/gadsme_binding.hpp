#pragma once
// The billboards of a level scene: surfaces in the world on which the billboard advertising service shows its ads,
// and on which the maker's other games are shown when no ad is there. The binding, one a scene, starts the
// service's SDK, reads the remote switches once the ad binding is ready, decides when billboards take taps (on
// the menus when the service is on; during a run only when "GADSME_FORCE_CLICABLE_ON_GAMEPLAY" says so), and deals
// the promoted games out to the billboards, a different one each until all were shown, across scene loads.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Camera;
}
class GadsmePointerBlockHelper;

/// Starts the billboard ads of the scene and opens the promoted game that a billboard shows when it is tapped.
class GadsmeBinding : public SceneSingleton<GadsmeBinding> {
public:
    static inline std::string GadsmeLayerName = "Billboard";  ///< Layer of the billboards and their taps.
    static constexpr const char* GADSME_ENABLE_KEY = "GADSME_ENABLED";
    static constexpr const char* GADSME_USE_ONLY_CP_KEY = "GADSME_USE_ONLY_CP";
    static constexpr const char* GADSME_USE_ALL_CROSSPROMO = "GADSME_USE_ALL_CROSSPROMO";
    static constexpr const char* GADSME_FORCE_CLICABLE_ON_GAMEPLAY = "GADSME_FORCE_CLICABLE_ON_GAMEPLAY";
    static constexpr const char* GADSME_CROSSPORMO_ORDER_KEY = "GADSME_CROSSPROMO_ORDER";
    static constexpr const char* kCampaign = "gadsme_billboard";

    /// A binding finished its start-up: the service is on, billboards show only promoted games, taps in runs.
    static inline Engine::Event<bool, bool, bool> IsInitializedEvent;
    /// The remote order, read once a process.
    static inline std::vector<DisplayAppEnumType> remoteCrossPromoOrder;
    /// Promoted games not yet dealt in this cycle; lives across scene loads.
    static inline std::vector<DisplayAppEnumType> crossPromoPool;

    bool IsInitialized = false;
    bool EDITOR_GADSME_ENABLED = true;
    bool EDITOR_GADSME_USE_ONLY_CP = false;
    bool EDITOR_GADSME_USE_ALL_CROSSPROMO = false;
    bool forceClicableOnGameplay = false;        ///< Default of "GADSME_FORCE_CLICABLE_ON_GAMEPLAY".
    bool useOnlyCP = false;                      ///< Default of "GADSME_USE_ONLY_CP".
    bool useAllAvailableCP = false;              ///< Default of "GADSME_USE_ALL_CROSSPROMO".
    Engine::Ref<Engine::Camera> gadsmeCamera;    ///< The scene's main camera when unset.
    Engine::Ref<Engine::Camera> gadsmeCameraUI;  ///< A UI camera that can take over.
    Engine::Ref<GadsmePointerBlockHelper> pointerBlock;
    bool touchBlockedState = false;  ///< The current press began on the interface or in front of a billboard.
    int interactionsState = -1;      ///< -1 not decided, 0 billboards ignore taps, 1 they take them.
    std::vector<DisplayAppEnumType> crossPromoOrder;  ///< Candidates; rebuilt at start-up.

    bool IsGadsmeEnabled() const { return isGadsmeEnabled_; }
    bool UseOnlyCP() const { return useOnlyCP_; }
    bool ForceClicable() const { return forceClicable_; }

    static int GadsmeLayer();
    static uint32_t GadsmeLayerMask();
    Engine::Camera* GadsmeCamera() const { return gadsmeCamera.Get(); }

    /// The next promoted game for a billboard, or null when there is none to show.
    const DisplayAppCrossPromoInfo* GetCrossPromoInfo();

    void SetInteractions(bool state, bool fromGameplay);
    /// The tap blocker's verdict on the current press.
    void SetCustomBlock(bool isBlocked);
    void SetClicableStateInSDK(bool state);
    /// A billboard's promoted game was tapped.
    void CrossPromoClicked(DisplayAppEnumType displayApp);
    void SetGadsmeCamera(Engine::Camera* camera);
    /// Hands the billboards to the UI camera, when there is one.
    void SwitchCameraToUI();

    /// The ad binding is ready: read the switches and deal the promoted games. Runs once a binding.
    void QSPluginsBindingInitialized();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine StartSdk();
    void InitCrossPromoButtons();
    void FilterCrossPromoOrder();

    bool isGadsmeEnabled_ = false;
    bool useOnlyCP_ = false;
    bool forceClicable_ = false;
};
