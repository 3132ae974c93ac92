/*
 * Takes icons from the cross-promotion service, calls Show on them, polls their displays until the
 * pictures are ready, and then sets the textures and makes them visible. The overlay does this for
 * a whole set, matching ads, displays and icon elements by index, and attaches the elements anew
 * each time it is enabled. Single displays line up in one static queue for their first icon and
 * later fetch for themselves. Their Shown and Hidden events drive the container's alpha, while the
 * safe area element recomputes its margins whenever its geometry changes.
 */
#include "framework/crosspromo/icons/interactive_icons_ui.hpp"

#include <algorithm>
#include <typeinfo>

#include "engine/core/type.hpp"
#include "engine/document/ui_document.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/graphic.hpp"
#include "framework/core/core.hpp"
#include "framework/core/service_interfaces.hpp"
#include "framework/crosspromo/cross_promo_service.hpp"
#include "framework/crosspromo/icons/icon_display.hpp"
#include "framework/crosspromo/icons/interactive_icon.hpp"
#include "framework/foundation/log.hpp"

namespace Vantorel::CrossPromo::InteractiveIconsUI {

using Engine::Elements::VisualElement;

namespace {

bool IconAvailable() {
    CrossPromoService* service = Service();
    return service && service->IsAdAvailable<InteractiveIcon>();
}

std::shared_ptr<InteractiveIcon> TakeIcon() {
    CrossPromoService* service = Service();
    return service ? service->GetAd<InteractiveIcon>() : nullptr;
}

}  // namespace

// ------------------------------------------------------------------------------------------------------------
// The overlay.

Engine::Ref<InteractiveIconsUiOverlay> InteractiveIconsUiOverlay::Instance;

Engine::Event<>& InteractiveIconsUiOverlay::Init() {
    static Engine::Event<> init;
    return init;
}

void InteractiveIconsUiOverlay::OnCreate() {
    Instance = this;
    service = Service();
}

Engine::UIDocument* InteractiveIconsUiOverlay::Document() const {
    if (auto* document = iconLayoutDocument.Get()) {
        return document;
    }
    return object().GetComponent<Engine::UIDocument>();
}

// Runs again after every disable, and the ads and displays survive that, so this method rebuilds
// whatever hangs on the element tree: the element list, sizes, click handlers and pictures. With
// no root element it returns before Init is raised.
void InteractiveIconsUiOverlay::OnEnable() {
    Engine::UIDocument* document = Document();
    VisualElement* root = document ? document->RootVisualElement() : nullptr;
    if (!root) {
        Log::Warning("[CP] The icon overlay has no document to show its icons on.");
        return;
    }
    const float referenceDpi = document->GetPanelSettings() ? document->GetPanelSettings()->referenceDpi : 160.0f;
    tree = root->Shared();
    icons = root->Query<VisualElement>({}, IconClassname);
    // The layout decides the count: the configured value is overwritten by the number of elements
    // found, and PrepareAds later asks the service for that many icons.
    iconCount = static_cast<int32_t>(icons.size());
    // Sized only when empty, because after a re-enable the slots still hold the displays of the
    // prepared icons.
    if (displays.empty()) {
        displays.resize(icons.size());
    }
    clickHandlers.clear();  // A new tree: the old elements and their handlers are gone.
    if (overrideIconSizeInLayout) {
        // Millimetres to inches to panel pixels: with 160 dpi and 15 mm this gives 160 * 15 /
        // 25.4, about 94.5 pixels a side.
        const float side = referenceDpi * iconSizeInMm / MmInInch;
        for (VisualElement* icon : icons) {
            icon->style.width = Engine::Elements::Length::Px(side);
            icon->style.height = Engine::Elements::Length::Px(side);
        }
    }
    for (SafeArea* area : root->Query<SafeArea>()) {
        area->pickingMode = Engine::Elements::PickingMode::Ignore;
    }
    // Everything stays hidden until ShowWhenReady has found the pictures, so no empty icon frames
    // appear.
    SetAllVisible(false);
    Init().Raise();
    // Icons prepared before a disable are still held, but their handlers belonged to the old
    // elements. They are registered on the new ones here, and ShowWhenReady sets the pictures
    // again.
    if (Prepared()) {
        for (const auto& icon : ads) {
            if (icon) {
                RegisterClickForId(icon);
            }
        }
        StartRoutine(ShowWhenReady());
    }
}

void InteractiveIconsUiOverlay::OnStart() {
    if (showIconsOnStart && !Prepared()) {
        StartRoutine(PrepareAds());
    }
}

void InteractiveIconsUiOverlay::OnDisable() {
    StopAllRoutines();
}

// The icon list holds raw pointers into the tree, so code that is about to touch an element calls
// this first. Once the root has expired, the list and the handler ids are dropped together, and
// loops over icons then run zero times.
bool InteractiveIconsUiOverlay::TreeAlive() {
    if (tree.expired()) {
        icons.clear();
        clickHandlers.clear();
        return false;
    }
    return true;
}

void InteractiveIconsUiOverlay::OnDestroy() {
    DestroyAds();
    // A newer overlay may have taken over Instance already; only the current holder clears it.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void InteractiveIconsUiOverlay::ShowAll() {
    if (!Prepared()) {
        StartRoutine(PrepareAds());
    } else {
        StartRoutine(ShowWhenReady());
    }
}

void InteractiveIconsUiOverlay::HideAll() {
    SetAllVisible(false);
}

void InteractiveIconsUiOverlay::UnloadAll() {
    // Stopped first, so that a PrepareAds still waiting for the service cannot fill the overlay
    // again after the unload.
    StopAllRoutines();
    DestroyAds();
    SetAllVisible(false);
}

void InteractiveIconsUiOverlay::DestroyAds() {
    if (ads.empty()) {
        return;
    }
    for (const auto& icon : ads) {
        if (icon) {
            icon->Destroy();
        }
    }
    ads.clear();
    // The slots are emptied but not removed, so the size still matches the layout for the next
    // PrepareAds.
    std::ranges::fill(displays, nullptr);
    if (!TreeAlive()) {
        return;
    }
    for (VisualElement* element : icons) {
        element->style.backgroundImage.reset();
    }
}

void InteractiveIconsUiOverlay::SetAllVisible(bool visible) {
    if (!TreeAlive()) {
        return;
    }
    if (Engine::UIDocument* document = Document(); document && document->RootVisualElement()) {
        document->RootVisualElement()->style.visible = visible;
    }
    for (VisualElement* element : icons) {
        element->style.visible = visible;
    }
}

int InteractiveIconsUiOverlay::GetDisplayIndexForId(const std::string& id) const {
    for (size_t i = 0; i < displays.size(); ++i) {
        if (displays[i] && displays[i]->Id() == id) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// The icon's display must already be in its slot, since the element is found through the display's
// index. An icon without a slot, or with a slot beyond the last element, gets no handler.
void InteractiveIconsUiOverlay::RegisterClickForId(const std::shared_ptr<InteractiveIcon>& icon) {
    const int index = GetDisplayIndexForId(icon->Id());
    if (!TreeAlive() || index < 0 || index >= static_cast<int>(icons.size())) {
        return;
    }
    VisualElement* element = icons[static_cast<size_t>(index)];
    // Registering the same slot twice replaces the handler; otherwise one tap would click the icon
    // twice.
    if (const auto old = clickHandlers.find(static_cast<size_t>(index)); old != clickHandlers.end()) {
        element->pointerClicked.Remove(old->second);
    }
    // The element may outlive the icon (an unload keeps the tree): the handler holds it weakly.
    std::weak_ptr<InteractiveIcon> weak = icon;
    clickHandlers[static_cast<size_t>(index)] = element->pointerClicked.Add(*this, [weak] {
        if (const auto alive = weak.lock(); alive && !alive->IsUnloaded()) {
            alive->Click();
        }
    });
}

Engine::Routine InteractiveIconsUiOverlay::PrepareAds() {
    // IconAvailable is true only when there is a service, which the use of the service below
    // relies on.
    co_await Engine::Until{[] { return IconAvailable(); }};
    service = Service();
    ads = service->GetAdsInBulk<InteractiveIcon>(iconCount);
    // Grows but never shrinks: with 4 elements and 3 ads there are still 4 slots, and the last
    // stays null and is skipped when the pictures are set.
    displays.resize(std::max(displays.size(), ads.size()));
    for (size_t i = 0; i < ads.size(); ++i) {
        if (const auto& icon = ads[i]) {
            icon->Show();
            // Must come before RegisterClickForId, which looks the icon up in displays.
            displays[i] = icon->SharedDisplay();
            RegisterClickForId(icon);
        }
    }
    co_await ShowWhenReady();
}

Engine::Routine InteractiveIconsUiOverlay::ShowWhenReady() {
    co_await Engine::NextFrame{};
    co_await Engine::Until{[this] {
        // Empty slots count as ready, so a short delivery does not block the icons that did come.
        // One display that never gets ready holds back the whole set.
        return std::ranges::all_of(displays, [](const auto& display) { return !display || display->IsReady(); });
    }};
    bool any = false;
    // Called for its side effect: if the tree has gone during the wait, icons is now empty and the
    // loop below does nothing.
    TreeAlive();
    for (size_t i = 0; i < icons.size() && i < static_cast<size_t>(iconCount) && i < displays.size(); ++i) {
        if (displays[i]) {
            icons[i]->style.backgroundImage = static_cast<Engine::Texture*>(displays[i]->Picture());
            any = true;
        }
    }
    // With no picture set, this hides the overlay instead of showing an empty one.
    SetAllVisible(any);
}

// ------------------------------------------------------------------------------------------------------------
// One icon on the canvas.

Utility::StablePriorityQueue<uint64_t>& InteractiveIconsUiSingleDisplay::InitQueue() {
    static Utility::StablePriorityQueue<uint64_t> queue;
    return queue;
}

std::map<uint64_t, Engine::Ref<InteractiveIconsUiSingleDisplay>>& InteractiveIconsUiSingleDisplay::Waiting() {
    static std::map<uint64_t, Engine::Ref<InteractiveIconsUiSingleDisplay>> waiting;
    return waiting;
}

// Counts queue entries, and a destroyed display leaves its id in the queue until InitDequeue
// reaches it, so the number can be higher than that of the living displays.
size_t InteractiveIconsUiSingleDisplay::WaitingForFirstIcon() {
    return InitQueue().Count();
}

void InteractiveIconsUiSingleDisplay::OnCreate() {
    service = Service();
    // The flag is shared by the whole class. Clearing it with each new display lets displays
    // created after an earlier dequeue start another one.
    alreadyStartedInit = false;
}

void InteractiveIconsUiSingleDisplay::OnStart() {
    StartRoutine(FirstLoad());
}

void InteractiveIconsUiSingleDisplay::OnDestroy() {
    Waiting().erase(InstanceId());  // Its place in the queue is passed over.
    Unload();
}

Engine::Routine InteractiveIconsUiSingleDisplay::FirstLoad() {
    SetVisible(false);
    // Such a display stays hidden until Show or NextAd asks for an icon.
    if (!loadAdAtStart) {
        co_return;
    }
    InitQueue().Enqueue(InstanceId(), static_cast<float>(priority));
    // Entered before the dequeue is started, because InitDequeue drops an id it does not find in
    // this map.
    Waiting()[InstanceId()] = this;
    if (!alreadyStartedInit) {
        // The first load serves every display of the scene, so it runs on the frame host: the display that
        // happened to start it may be gone before the icons come.
        if (auto* host = Core::FrameHost()) {
            alreadyStartedInit = true;
            host->StartRoutine(InitDequeue());
        } else {
            co_await InitDequeue();
        }
    }
}

Engine::Routine InteractiveIconsUiSingleDisplay::InitDequeue() {
    alreadyStartedInit = true;
    co_await Engine::Until{[] { return IconAvailable(); }};
    auto& queue = InitQueue();
    // Empties the queue in one go after a single wait for availability. Each display then loads in
    // a routine of its own, so a slow picture does not hold up the next display, and unloading one
    // stops only its own load.
    while (queue.Count() > 0) {
        const uint64_t id = queue.Dequeue();
        const auto found = Waiting().find(id);
        if (found == Waiting().end()) {
            continue;
        }
        auto display = found->second;
        Waiting().erase(found);
        if (auto* alive = display.Get()) {  // Displays destroyed while they waited are passed over.
            alive->StartRoutine(alive->InitLoadSelf());
        }
    }
}

Engine::Routine InteractiveIconsUiSingleDisplay::InitLoadSelf() {
    co_await Engine::Until{[] { return Service() != nullptr; }};
    service = Service();
    ad = service->GetAd<InteractiveIcon>();
    // The first displays may have used up the icons; one that gets none stays hidden and does not
    // try again by itself.
    if (!ad) {
        co_return;
    }
    co_await ShowLoaded(ad);
}

// The icon is passed by value, so the routine keeps it alive across the wait even when ad is
// replaced or reset meanwhile.
Engine::Routine InteractiveIconsUiSingleDisplay::ShowLoaded(std::shared_ptr<InteractiveIcon> icon) {
    icon->Show();
    // No time limit: a picture that never loads keeps the display hidden.
    co_await Engine::Until{[icon] { return icon->Display() && icon->Display()->IsReady(); }};
    if (auto* raw = image.Get()) {
        raw->texture = icon->Display()->Picture();
        raw->SetVerticesDirty();
    }
    SetVisible(true);
}

Engine::Routine InteractiveIconsUiSingleDisplay::GetNextAd() {
    auto previous = ad;
    ad = TakeIcon();  // Taken while the old one lives, so that it shows another game.
    if (previous) {
        previous->Destroy();
    }
    // Raises Hidden between two icons, so a container whose other displays are all hidden goes
    // dark until the next picture is ready.
    SetVisible(false);
    if (!ad) {
        co_return;
    }
    co_await ShowLoaded(ad);
}

void InteractiveIconsUiSingleDisplay::OnPointerClick(Engine::PointerEventData&) {
    if (ad) {
        ad->Click();
    }
    // Runs without an icon too: a tap on an empty display fetches one.
    StartRoutine(GetNextAd());
}

void InteractiveIconsUiSingleDisplay::Show() {
    // Cleared before anything else, since SetVisible ignores a request to show while it is set.
    forceHide = false;
    if (!ad || !ad->IsVisible()) {
        StartRoutine(GetNextAd());
        return;
    }
    if (auto* raw = image.Get()) {
        raw->texture = ad->Display() ? ad->Display()->Picture() : nullptr;
        raw->SetVerticesDirty();
    }
    SetVisible(true);
}

// A load in progress is not stopped. It still sets its texture, but its final SetVisible(true)
// ends as hidden because of forceHide.
void InteractiveIconsUiSingleDisplay::Hide() {
    forceHide = true;
    SetVisible(false);
}

void InteractiveIconsUiSingleDisplay::NextAd() {
    StartRoutine(GetNextAd());
}

void InteractiveIconsUiSingleDisplay::Unload() {
    // Routines go first, so none of them continues with an icon that is destroyed below.
    StopAllRoutines();
    if (ad) {
        ad->Destroy();
        ad.reset();
    }
}

void InteractiveIconsUiSingleDisplay::SetVisible(bool visible) {
    // Stored before the events are raised, because the container's handler reads IsVisible on
    // every display. The events follow each call, even when the state did not change:
    // SetVisible(true) under forceHide raises Hidden again.
    isVisible_ = visible && !forceHide;
    if (auto* group = canvasGroup.Get()) {
        group->alpha = isVisible_ ? 1.0f : 0.0f;
        group->interactable = isVisible_;
    }
    if (isVisible_) {
        Shown.Raise(*this);
    } else {
        Hidden.Raise(*this);
    }
}

// ------------------------------------------------------------------------------------------------------------
// The container.

void IconContainer::OnCreate() {
    // Collected once, so displays added below this object later do not affect the container.
    std::vector<InteractiveIconsUiSingleDisplay*> found;
    object().FindAllInChildren(found, true);
    for (auto* display : found) {
        icons.emplace_back(display);
    }
}

void IconContainer::OnEnable() {
    for (const auto& ref : icons) {
        if (auto* display = ref.Get()) {
            display->Shown.Add(*this, &IconContainer::OnDisplayShown);
            display->Hidden.Add(*this, &IconContainer::OnDisplayHidden);
        }
    }
}

void IconContainer::OnDisable() {
    for (const auto& ref : icons) {
        if (auto* display = ref.Get()) {
            display->Shown.Remove(*this, &IconContainer::OnDisplayShown);
            display->Hidden.Remove(*this, &IconContainer::OnDisplayHidden);
        }
    }
}

void IconContainer::OnDisplayShown(InteractiveIconsUiSingleDisplay&) {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 1;
        group->interactable = true;
    }
}

void IconContainer::OnDisplayHidden(InteractiveIconsUiSingleDisplay&) {
    // Asks all displays, not just the one that raised the event: if one of three hides while
    // another is visible, the container stays. A display that no longer exists counts as hidden.
    const bool anyVisible = std::ranges::any_of(icons, [](const auto& ref) {
        const auto* display = ref.Get();
        return display && display->IsVisible();
    });
    if (!anyVisible) {
        if (auto* group = canvasGroup.Get()) {
            group->alpha = 0;
            group->interactable = false;
        }
    }
}

// ------------------------------------------------------------------------------------------------------------
// The safe area.

namespace {
// Runs during static initialisation, so that a layout can create this element by its name.
const bool kSafeAreaRegistered =
    Engine::VisualTreeAsset::RegisterType("SafeArea", [] { return std::make_shared<SafeArea>(); });
}

SafeArea::SafeArea() {
    (void)kSafeAreaRegistered;
    style.flexGrow = 1;
    style.flexShrink = 1;
    pickingMode = Engine::Elements::PickingMode::Ignore;
    geometryChanged.Add(*this, [this](Engine::Rect, Engine::Rect) { ApplySafeArea(); });
}

void SafeArea::ApplySafeArea() {
    pickingMode = Engine::Elements::PickingMode::Ignore;
    Engine::UIDocument* panel = Panel();
    if (!panel) {
        return;
    }
    try {
        const Engine::Rect safe = Engine::Screen::SafeArea();
        const float width = static_cast<float>(Engine::Screen::Width());
        // The safe rectangle is measured from the bottom, so the top distance is what remains
        // above it: on a screen 2000 high, y = 60 and height = 1840 leave 2000 - 1900 = 100 at the
        // top and 60 at the bottom.
        const float height = static_cast<float>(Engine::Screen::Height());
        // Distances from each screen edge in pixels, turned into panel units.
        const Engine::Vec2 leftTop = panel->ScreenToPanel({safe.x, height - (safe.y + safe.height)});
        const Engine::Vec2 rightBottom = panel->ScreenToPanel({width - (safe.x + safe.width), safe.y});
        const float top = panel->PanelSize().y - leftTop.y;
        const float bottom = panel->PanelSize().y - rightBottom.y;
        const Engine::Elements::Edges margins{leftTop.x, top, rightBottom.x, bottom};
        // New margins can change the geometry, which calls this method again; writing only a
        // different value lets that come to rest.
        if (style.margin != margins) {
            style.margin = margins;
        }
    } catch (const std::bad_cast&) {
        // A panel that cannot convert screen points keeps the margins it has.
    }
}

}  // namespace Vantorel::CrossPromo::InteractiveIconsUI

// The iconCount listed here holds only until OnEnable replaces it with the number of elements in
// the layout.
ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIconsUI::InteractiveIconsUiOverlay, Engine::Component,
            FIELDS(iconCount, showIconsOnStart, overrideIconSizeInLayout, iconSizeInMm, iconLayoutDocument));
ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIconsUI::InteractiveIconsUiSingleDisplay, Engine::Component,
            FIELDS(loadAdAtStart, priority, image, canvasGroup), METHODS(Show, Hide, NextAd));
ENGINE_TYPE(Vantorel::CrossPromo::InteractiveIconsUI::IconContainer, Engine::Component, FIELDS(canvasGroup));
