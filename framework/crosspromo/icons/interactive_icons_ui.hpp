#pragma once
// Scene components that put interactive icons on screen. The overlay shows a row of icons at once on a document
// and stays until it is hidden or unloaded; a single display on the canvas shows one icon and moves on to
// another game after every tap; a container fades out when none of its displays shows anything; the safe area
// keeps a document's content clear of notches and rounded corners.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.hpp"
#include "engine/core/routine.hpp"
#include "engine/document/visual_element.hpp"
#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"
#include "framework/foundation/stable_priority_queue.hpp"

namespace Engine {
class CanvasGroup;
class RawImage;
class UIDocument;
}  // namespace Engine

namespace Vantorel::CrossPromo {
class CrossPromoService;
namespace InteractiveIcons {
class InteractiveIcon;
}
}  // namespace Vantorel::CrossPromo

namespace Vantorel::CrossPromo::InteractiveIconsUI {

class IconDisplay;
using InteractiveIcons::InteractiveIcon;

class InteractiveIconsUiOverlay : public Engine::Component {
public:
    static constexpr float MmInInch = 25.4f;
    static constexpr const char* IconClassname = "icon";

    int32_t iconCount = 4;
    bool showIconsOnStart = false;
    bool overrideIconSizeInLayout = false;
    float iconSizeInMm = 15;
    /// The layout with the icon elements; the document on the same object when not set.
    Engine::Ref<Engine::UIDocument> iconLayoutDocument;

    /// The last overlay that was created.
    static Engine::Ref<InteractiveIconsUiOverlay> Instance;
    /// Raised each time an overlay is enabled.
    static Engine::Event<>& Init();

    /// Prepares the icons when there are none; else shows them once every picture is there.
    void ShowAll();
    /// Hides the overlay and its icons; they stay prepared.
    void HideAll();
    /// Destroys the prepared icons and hides everything.
    void UnloadAll();
    /// The slot of the first display with that id, else -1.
    int GetDisplayIndexForId(const std::string& id) const;
    /// Makes a tap on the icon's element click the icon.
    void RegisterClickForId(const std::shared_ptr<InteractiveIcon>& icon);

    const std::vector<Engine::Elements::VisualElement*>& Icons() const { return icons; }
    const std::vector<std::shared_ptr<InteractiveIcon>>& Ads() const { return ads; }
    bool Prepared() const { return !ads.empty(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Engine::UIDocument* Document() const;
    /// False, with the icon elements forgotten, once the document has taken its tree down.
    bool TreeAlive();
    void SetAllVisible(bool visible);
    void DestroyAds();
    Engine::Routine PrepareAds();
    Engine::Routine ShowWhenReady();

    std::vector<Engine::Elements::VisualElement*> icons;
    std::weak_ptr<Engine::Elements::VisualElement> tree;  ///< The root the icon elements belong to.
    std::vector<std::shared_ptr<IconDisplay>> displays;
    std::vector<std::shared_ptr<InteractiveIcon>> ads;
    std::map<size_t, Engine::SubscriptionId> clickHandlers;
    CrossPromoService* service = nullptr;
};

class InteractiveIconsUiSingleDisplay : public Engine::Component, public Engine::IPointerClickHandler {
public:
    bool loadAdAtStart = true;
    int32_t priority = 1;
    Engine::Ref<Engine::RawImage> image;
    Engine::Ref<Engine::CanvasGroup> canvasGroup;

    Engine::Event<InteractiveIconsUiSingleDisplay&> Shown;
    Engine::Event<InteractiveIconsUiSingleDisplay&> Hidden;

    bool IsVisible() const { return isVisible_; }
    const std::shared_ptr<InteractiveIcon>& Ad() const { return ad; }

    void OnPointerClick(Engine::PointerEventData& data) override;
    /// Shows the current icon, or fetches one when there is none to show.
    void Show();
    /// Keeps the display hidden until `Show`.
    void Hide();
    void NextAd();
    /// Stops loading, destroys the icon and forgets it.
    void Unload();

    /// Displays that wait for their first icon, by instance id; they are held weakly, so a display that is gone
    /// before its turn is passed over.
    static size_t WaitingForFirstIcon();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    Engine::Routine FirstLoad();
    static Engine::Routine InitDequeue();
    Engine::Routine InitLoadSelf();
    Engine::Routine GetNextAd();
    Engine::Routine ShowLoaded(std::shared_ptr<InteractiveIcon> icon);
    void SetVisible(bool visible);

    static Utility::StablePriorityQueue<uint64_t>& InitQueue();
    static std::map<uint64_t, Engine::Ref<InteractiveIconsUiSingleDisplay>>& Waiting();
    static inline bool alreadyStartedInit = false;

    std::shared_ptr<InteractiveIcon> ad;
    CrossPromoService* service = nullptr;
    bool forceHide = false;
    bool isVisible_ = false;
};

class IconContainer : public Engine::Component {
public:
    Engine::Ref<Engine::CanvasGroup> canvasGroup;
    const std::vector<Engine::Ref<InteractiveIconsUiSingleDisplay>>& Icons() const { return icons; }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnDisplayShown(InteractiveIconsUiSingleDisplay& display);
    void OnDisplayHidden(InteractiveIconsUiSingleDisplay& display);

    std::vector<Engine::Ref<InteractiveIconsUiSingleDisplay>> icons;
};

/// Fills its parent and keeps its content inside the device's safe area, by margins; taps pass through it.
class SafeArea : public Engine::Elements::VisualElement {
public:
    SafeArea();
    std::string_view TypeName() const override { return "SafeArea"; }
    /// The margins for the device's safe area now.
    void ApplySafeArea();
};

}  // namespace Vantorel::CrossPromo::InteractiveIconsUI
