#pragma once
// Placements for a second in-game ad service, beside the billboards: 3D objects and screen panels that would show
// its creatives of fixed shapes. No such service is connected in this game, so every placement puts itself away
// when it is created; what works is what the billboards share: the tap switch (taps on the menus and during
// runs), the tap blocker, and a promoted game shown on a placement's billboard face, opened on a tap.

#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/bindings/display_app_cross_promo.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class BoxCollider;
class Camera;
class Material;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace Engine
class AnimatedObject;
class BoardAnim;
class GadsmeCrossPromoObject;
class GadsmePointerBlockHelper;
class GuiRectAnim;

/// A creative shape: width by height.
struct GoogleImmersiveAdsPlacementAspectRatio {
    int width = 0;
    int height = 0;

    GoogleImmersiveAdsPlacementAspectRatio() = default;
    GoogleImmersiveAdsPlacementAspectRatio(int w, int h) : width(w), height(h) {}
    float AspectRatio() const { return static_cast<float>(width) / static_cast<float>(height); }
};

/// A collider's centre and size for one creative shape.
struct GoogleImmersiveAdsPlacementCollider {
    Engine::Ref<Engine::BoxCollider> coll;
    bool useCenter = false;
    Engine::Vec3 center{0, 0, 0};
    bool useSize = true;
    Engine::Vec3 size{1, 1, 1};

    void SetCollider() const;
};

/// A transform's local place and scale for one creative shape.
struct GoogleImmersiveAdsPlacementTransform {
    Engine::Ref<Engine::Transform> trans;
    bool useLocPos = false;
    Engine::Vec3 locPos{0, 0, 0};
    bool useLocScale = true;
    Engine::Vec3 locScale{1, 1, 1};

    void SetTrans() const;
};

/// What a placement shows for one creative shape.
struct PlacementContent {
    bool useAsDefault = false;  ///< Used when no content matches the creative's shape.
    GoogleImmersiveAdsPlacementAspectRatio placementAspectRatio;
    std::vector<Engine::Ref<Engine::SceneObject>> content;
    std::vector<GoogleImmersiveAdsPlacementCollider> colliders;
    std::vector<GoogleImmersiveAdsPlacementTransform> transforms;
    int currentState = -1;  ///< -1 never set, 0 off, 1 on.

    float PlacementAspectRatio() const { return placementAspectRatio.AspectRatio(); }
    /// Switches the content on when `aspectRatio` is its shape (or, with `checkDefault`, when it is the default).
    bool SetState(float aspectRatio, bool checkDefault);

private:
    void Switch(bool on);
};

/// The scene's switch of the immersive placements and the promoted games they may show.
class GoogleImmersiveAdsBinding : public SceneSingleton<GoogleImmersiveAdsBinding> {
public:
    enum class PlacementEnumType : int32_t { None = -1, PlayMenu = 0, ResultPage = 1, GamePlayObject3D = 999 };

    static constexpr const char* GIA_ENABLE_KEY = "GOOGLE_IMMERSIVE_ADS_ENABLED";
    static constexpr const char* GIA_ENABLE_DEBUG_KEY = "GOOGLE_IMMERSIVE_ADS_DEBUG_ENABLED";
    static constexpr const char* GIA_ATTEMPTS_TO_NEW_AD = "GOOGLE_IMMERSIVE_ADS_ATTEMPTS_TO_NEW_AD";
    static constexpr const char* GIA_NEW_AD_AFTER_CLICK = "GOOGLE_IMMERSIVE_ADS_NEW_AD_AFTER_CLICK";
    static constexpr const char* GOOGLE_IMMERSIVE_CROSSPORMO_ORDER_KEY = "GOOGLE_IMMERSIVE_CROSSPROMO_ORDER";
    static constexpr const char* kCampaign = "google_immersive_billboard";

    static inline Engine::Event<bool> OnInitializeSuccessEvent;  ///< The service started; never raised here.
    static inline Engine::Event<bool> OnSetInteractionsEvent;    ///< Taps on placements switched on or off.
    static inline Engine::Event<PlacementEnumType> OnForceNewRequestEvent;
    static inline bool IsInitialized = false;
    static inline std::vector<DisplayAppEnumType> remoteCrossPromoOrder;
    static inline std::vector<DisplayAppEnumType> crossPromoPool;
    static inline bool LoadNewAdAfterClick = false;
    static inline int CurrentAspectRatioIndex = 0;

    Engine::Ref<Engine::Camera> camera;
    std::string iosAdUnitID;
    std::string androidAdUnitID;
    Engine::Ref<GadsmePointerBlockHelper> pointerBlock;
    bool touchBlockedState = false;
    int interactionsState = -1;  ///< -1 not decided, 0 placements ignore taps, 1 they take them.
    std::vector<GoogleImmersiveAdsPlacementAspectRatio> placementAspectRatios{{6, 5}};
    std::vector<DisplayAppEnumType> crossPromoOrder;

    bool IsGoogleImmersiveAdsEnabled() const { return isGoogleImmersiveAdsEnabled_; }
    bool IsDebugEnabled() const { return isDebugEnabled_; }

    void SetInteractions(bool state, bool fromGameplay);
    void SetClicableStateInSDK(bool state);
    void CrossPromoClicked(DisplayAppEnumType displayApp);
    /// The next promoted game for a placement's billboard face, or null.
    const DisplayAppCrossPromoInfo* GetCrossPromoInfo();

    static void ForceNewRequestForPlacement(PlacementEnumType placementType);
    static std::string AdUnitID();
    static int MaxAspectRatios();
    static const GoogleImmersiveAdsPlacementAspectRatio* CurrentAspectRatio();
    static float CurrentAspectRatioValue();
    static void IncreaseAspectRatioIndex() {}

protected:
    void OnCreate() override;

private:
    bool isGoogleImmersiveAdsEnabled_ = false;
    bool isDebugEnabled_ = false;
};

/// An immersive placement on a 3D object.
class GoogleImmersiveAdsObject : public Engine::Component {
public:
    using PlacementEnumType = GoogleImmersiveAdsBinding::PlacementEnumType;

    PlacementEnumType placementType = PlacementEnumType::None;
    Engine::Ref<Engine::SceneObject> content;
    Engine::Ref<GadsmeCrossPromoObject> crossPromoObject;
    bool useAdRequest = true;
    bool dontDestroyAdRequestAd = true;
    PlacementEnumType additionalRequestPlacement = PlacementEnumType::None;
    Engine::Ref<Engine::Material> adMaterial;
    bool useCustomAdUnitID = false;
    std::string customIosAdUnitID;
    std::string customAndroidAdUnitID;
    std::vector<PlacementContent> placementsContent;
    std::vector<Engine::Ref<AnimatedObject>> animShow;
    bool isGoogleImmersiveAdsEnabled = false;
    bool isCaching = false;
    bool isShowing = false;
    bool itWasForceCaching = false;

    std::string AdUnitID() const;
    /// Cross-promotion may show: the service is not on for this placement, or it shows no ad.
    bool CanShowCrossPromo() const { return !isGoogleImmersiveAdsEnabled || !isShowing; }

    void CrossPromoClicked();
    void DisablePlacementCollider();
    void OnAdLoaded() {}
    void OnAdFailedToLoad() {}
    void OnAdImpression() {}
    void OnAdClicked() {}

protected:
    void OnCreate() override;
};

/// An immersive placement inside a screen.
class GoogleImmersiveAdsPlacementUI : public Engine::Component {
public:
    using PlacementEnumType = GoogleImmersiveAdsBinding::PlacementEnumType;

    PlacementEnumType placementType = PlacementEnumType::None;
    Engine::Ref<Engine::SceneObject> content;
    bool useAdRequest = true;
    bool dontDestroyAdRequestAd = true;
    PlacementEnumType additionalRequestPlacement = PlacementEnumType::None;
    bool useCustomAdUnitID = false;
    std::string customIosAdUnitID;
    std::string customAndroidAdUnitID;
    std::vector<PlacementContent> placementsContent;
    std::vector<Engine::Ref<AnimatedObject>> animShow;
    bool isGoogleImmersiveAdsEnabled = false;
    bool isCaching = false;
    bool isShowing = false;
    bool itWasForceCaching = false;
    bool cacheOnInitialize = false;
    float scaleRequestMultiplier = 0.65f;
    Engine::Ref<BoardAnim> board;                   ///< The screen the placement belongs to.
    std::vector<Engine::Ref<GuiRectAnim>> guiShow;  ///< Panels shown with the ad.

    std::string AdUnitID() const;
    void OnAdLoaded() {}
    void OnAdFailedToLoad() {}
    void OnAdImpression() {}
    void OnAdClicked() {}

protected:
    void OnCreate() override;
};

/// The frame around a screen placement.
class GoogleImmersiveAdsPlacementBackground : public Engine::Component {
public:
    float border = 19;
    float lastCheckTime = 0;
    float checkInterval = 0.5f;  ///< Seconds.

    Engine::RectTransform* rectTrans();
    Engine::RectTransform* parentRectTrans();
    void UpdateRectTrans();

private:
    Engine::Ref<Engine::RectTransform> _rt;
    Engine::Ref<Engine::RectTransform> _prt;
};
