/*
 * Shows HTML pages over the game and tells a listener across the bridge what becomes of them. Each
 * kind of view has one lasting View record, and a non-empty adId in it means that a page is up.
 * Bridge calls lead to Show, which reads the page, fills in its texts, builds a canvas and posts
 * the "shown" event for later. Taps, scrolls and video ends come back from WebViewScreen through
 * callbacks that look the record up by kind. Whatever ends a page copies what it needs from the
 * record, calls Remove, which clears it, and then sends the event.
 */
#include "standins/webview/web_view_stand_in.hpp"

#include <cmath>
#include <fstream>
#include <sstream>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/scheduler.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/sdk/bridge.hpp"
#include "engine/sdk/web_views.hpp"
#include "engine/ui/canvas.hpp"
#include "engine/ui/event_system.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "standins/ads/stand_in_screens.hpp"
#include "standins/webview/page_json.hpp"
#include "standins/webview/web_view_screen.hpp"

namespace StandIns {

namespace {

using Engine::Ref;
using Engine::SceneObject;

/// One of the four views: its listener and what it shows now.
struct View {
    WebViewKind kind;
    const char* className;
    const char* objectName;
    // Outlives the pages: Remove leaves it alone, while SetListener replaces it and Reset drops
    // it.
    std::shared_ptr<Engine::BridgeProxy> listener;
    Ref<SceneObject> canvas;
    Ref<WebViewScreen> screen;
    std::string adId;  ///< Of the page shown; empty when none.
    // Set once the page's videos have all ended; Close reads it.
    bool rewardEarned = false;
    bool hasVideo = false;
    double shownAt = 0;                  ///< Real seconds.
    std::vector<std::string> seenGames;  ///< Games in view before "shown" went out.
    // While false, games seen are held in seenGames, so that no impression goes out ahead of
    // "shown".
    bool shownSent = false;
};

View& ViewOf(WebViewKind kind) {
    static View views[] = {
        {WebViewKind::Interstitial, Engine::WebViews::kInterstitialClass, WebViewStandIn::InterstitialName},
        {WebViewKind::Rewarded, Engine::WebViews::kRewardedClass, WebViewStandIn::RewardedName},
        {WebViewKind::Banner, Engine::WebViews::kBannerClass, WebViewStandIn::BannerName},
        {WebViewKind::MoreGames, Engine::WebViews::kMoreGamesClass, WebViewStandIn::MoreGamesName},
    };
    // The enum's value is the index, so the rows above have to keep the order of WebViewKind.
    return views[static_cast<int>(kind)];
}

constexpr WebViewKind kKinds[] = {WebViewKind::Interstitial, WebViewKind::Rewarded, WebViewKind::Banner,
                                  WebViewKind::MoreGames};

/// Sends an event to the view's listener, as the phone's view does; the proxy hands it to the main thread.
void Send(View& view, const std::string& adId, const char* eventId, std::string data) {
    Engine::Console::Info("The web view {} sends \"{}\" for {}: {}", view.objectName, eventId, adId, data);
    // An event without a listener is logged and dropped, not kept for one that comes later.
    if (!view.listener) {
        Engine::Console::Warning("The web view {} has no listener for its \"{}\" event.", view.objectName, eventId);
        return;
    }
    view.listener->Invoke(
        Engine::WebViews::kListenerMethod,
        {Engine::Variant(adId), Engine::Variant(std::string(eventId)), Engine::Variant(std::move(data))});
}

// Two games give {"type":"impression","platformIds":["a.b","c.d"]}. JsonQuote escapes the ids, so
// a quote in one cannot break the list.
std::string ImpressionData(const std::vector<std::string>& games) {
    std::string list;
    for (const auto& game : games) {
        list += (list.empty() ? "" : ",") + JsonQuote(game);
    }
    return R"({"type":"impression","platformIds":[)" + list + "]}";
}

void SetListener(WebViewKind kind, const Engine::Variant& listener) {
    ViewOf(kind).listener = Engine::Bridge::Share<Engine::BridgeProxy>(listener);
}

std::filesystem::path PagePath(const std::string& pagePath) {
    // The address carries the whole path, so PageFile gets no folder to start from. Any other text
    // is taken as a path as it stands.
    if (pagePath.starts_with("file://")) {
        return HtmlView::PageFile({}, pagePath);
    }
    return pagePath;
}

std::string ReadPage(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    // A file that cannot be opened and an empty one both give an empty text, which Show treats as
    // a page it cannot show.
    if (!stream) {
        return {};
    }
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

/// Takes the view's page off the screen, without any event.
void Remove(View& view) {
    // Does no harm when nothing is shown, so Show and Reset can call it freely.
    if (SceneObject* canvas = view.canvas.Get()) {
        canvas->SetActive(false);  // Gone from the hit test at once; the object goes at the frame's end.
        Engine::Destroy(*canvas);
    }
    view.canvas = nullptr;
    view.screen = nullptr;
    // From here on the view counts as empty. Callers that still have an event to send copy the id
    // first.
    view.adId.clear();
    view.rewardEarned = false;
    view.hasVideo = false;
    view.seenGames.clear();
    view.shownSent = false;
}

// Adds a child placed by its anchors. Anchors {0, 0} and {1, 1} with zero size fill the parent;
// equal anchors make `size` the box's own size.
Engine::RectTransform& Box(SceneObject& parent, const std::string& name, Engine::Vec2 anchorMin, Engine::Vec2 anchorMax,
                           Engine::Vec2 position, Engine::Vec2 size) {
    auto& object = SceneObject::Create(name, &parent);
    auto& rect = object.AddComponent<Engine::RectTransform>();
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.anchoredPosition = position;
    rect.sizeDelta = size;
    return rect;
}

SceneObject& MakeCanvas(const std::string& name, int sortingOrder) {
    auto& root = SceneObject::Create(name);
    root.AddComponent<Engine::RectTransform>();
    root.AddComponent<Engine::Canvas>().sortingOrder = sortingOrder;
    root.AddComponent<Engine::CanvasScaler>();
    // Without an event system no pointer event would reach the page, so one is added when the
    // scene has none. It sits on this canvas and goes away with it.
    if (!Engine::EventSystem::Current()) {
        root.AddComponent<Engine::EventSystem>();
        root.AddComponent<Engine::StandaloneInputModule>();
    }
    // Lets the page stay up when the game loads another scene.
    root.KeepAcrossLoads();
    return root;
}

/// A picture of the game's own UI, or null when the content has none (the button then stays a plain box).
Engine::Texture* Picture(const char* name) {
    return Engine::Resources::Locate(std::string(name) + ".svg") ? Engine::SpriteRenderer::LoadPicture(name, 128)
                                                                 : nullptr;
}

static_assert(std::string_view(WebViewStandIn::CloseName) == TestAdCardScreen::CloseName,
              "every full-screen ad of the desktop closes by one name");

// Returns the object with the disc, not the mark in it: that is the one WebViewScreen compares
// with while it takes taps itself.
SceneObject& AddCloseButton(SceneObject& canvas, WebViewKind kind) {
    auto& safe = Box(canvas, "SafeArea", {0, 0}, {1, 1}, {}, {});
    safe.object().AddComponent<Engine::SafeArea>();
    // Anchored to the top right corner of the safe area and moved in from it by 90 units each way.
    auto& rect = Box(safe.object(), WebViewStandIn::CloseName, {1, 1}, {1, 1}, {-90, -90}, {120, 120});
    auto& disc = rect.object().AddComponent<Engine::Image>();
    disc.sprite.texture = Picture("UI/Pictures/disc");
    disc.color = {0.08f, 0.09f, 0.12f, 0.72f};
    auto& button = rect.object().AddComponent<StandInButton>();
    // Captures the kind alone, so a tap closes whatever that view shows at the time.
    button.onClick.Handlers().Add([kind] { WebViewStandIn::Close(kind); });
    auto& mark = Box(rect.object(), "Mark", {0.5f, 0.5f}, {0.5f, 0.5f}, {}, {64, 64});
    if (Engine::Texture* cross = Picture("UI/Pictures/close")) {
        auto& icon = mark.object().AddComponent<Engine::Image>();
        icon.sprite.texture = cross;
        // The mark lets the tap through to the disc below, which carries the button.
        icon.raycastTarget = false;
        return rect.object();
    }
    // Without the picture a bold letter serves as the mark.
    auto& label = mark.object().AddComponent<Engine::Text>();
    label.text = "X";
    label.fontSize = 64;
    label.fontStyle = Engine::FontStyle::Bold;
    label.color = Engine::Color::White();
    label.alignment = Engine::TextAnchor::MiddleCenter;
    label.raycastTarget = false;
    return rect.object();
}

void Tapped(WebViewKind kind, const PageTarget& target) {
    View& view = ViewOf(kind);
    // A tap can come in after the page was taken down; there is no id to report it under.
    if (view.adId.empty()) {
        return;
    }
    switch (target.kind) {
        case PageTarget::Kind::Close:
            // A banner does not close from within its page; it goes by HideBanner, UnloadBanner or
            // Reset, or when Show puts another in its place.
            if (kind != WebViewKind::Banner) {
                WebViewStandIn::Close(kind);
            }
            return;
        case PageTarget::Kind::Game:
            // Both kinds of tap send the click event and differ in their data: a game gives a JSON
            // object with its id, a link the bare address.
            Send(view, view.adId, Engine::WebViews::kClick,
                 R"({"type":"click","platformId":)" + JsonQuote(target.address) + "}");
            return;
        case PageTarget::Kind::Link:
            Send(view, view.adId, Engine::WebViews::kClick, target.address);
            return;
    }
}

/// Builds the view's canvas and lays the page out on it; false when the page cannot be shown.
bool Build(View& view, const std::string& page, const std::filesystem::path& folder) {
    const WebViewKind kind = view.kind;
    const bool banner = kind == WebViewKind::Banner;
    auto& canvas = MakeCanvas(std::string(view.objectName) + "Canvas",
                              banner ? WebViewStandIn::BannerSortingOrder : WebViewStandIn::FullscreenSortingOrder);
    // At least one pixel, since both sizes enter the ratios below and the width is divided by.
    const float screenWidth = static_cast<float>(std::max(1, Engine::Screen::Width()));
    const float screenHeight = static_cast<float>(std::max(1, Engine::Screen::Height()));
    SceneObject* root = nullptr;
    int cssHeight = 0;
    if (banner) {
        auto& safe = Box(canvas, "SafeArea", {0, 0}, {1, 1}, {}, {});
        safe.object().AddComponent<Engine::SafeArea>();
        auto& strip = Box(safe.object(), view.objectName, {0, 0}, {1, 0}, {0, 0}, {0, WebViewStandIn::BannerHeight});
        // The pivot at the bottom edge makes the strip rise from the foot of the safe area.
        strip.pivot = {0.5f, 0};
        root = &strip.object();
        const float factor = canvas.GetComponent<Engine::CanvasScaler>()->FactorFor({screenWidth, screenHeight});
        // Height in canvas units times the factor is screen pixels, and CssWidth over the screen's
        // width turns those into CSS pixels. Were CssWidth 360, a strip of 100 units at factor 1.5
        // on a screen 1080 wide would be 360 * 150 / 1080 = 50 high.
        cssHeight = static_cast<int>(
            std::lround(WebViewStandIn::CssWidth * WebViewStandIn::BannerHeight * factor / screenWidth));
    } else {
        auto& whole = Box(canvas, view.objectName, {0, 0}, {1, 1}, {}, {});
        root = &whole.object();
        // Keeps the screen's proportions: were CssWidth 360, a screen of 1080 × 1920 would give a
        // page height of 640.
        cssHeight = static_cast<int>(std::lround(WebViewStandIn::CssWidth * screenHeight / screenWidth));
    }
    // Drawn at the screen's own resolution, up to twice the layout's, so that text stays sharp.
    const float scale = std::clamp(screenWidth / WebViewStandIn::CssWidth, 1.0f, 2.0f);
    auto& screen = root->AddComponent<WebViewScreen>();
    // The callbacks are set before Open, which reports the first games in view and starts the
    // videos. They capture the kind and find the record again when called.
    screen.targetTapped = [kind](const PageTarget& target) { Tapped(kind, target); };
    screen.videosEnded = [kind] { ViewOf(kind).rewardEarned = true; };
    screen.gamesSeen = [kind](std::vector<std::string> games) {
        View& shown = ViewOf(kind);
        // Only the list of games reports impressions, and a scroll that shows no game sends
        // nothing.
        if (kind != WebViewKind::MoreGames || games.empty()) {
            return;
        }
        // Open runs before the posted "shown" event, so its games are kept here until that has
        // gone out. A later report before then replaces them.
        if (!shown.shownSent) {
            shown.seenGames = std::move(games);
            return;
        }
        Send(shown, shown.adId, Engine::WebViews::kImpression, ImpressionData(games));
    };
    // Recorded before Open, so that when it fails Remove finds the canvas and takes it down.
    view.canvas = &canvas;
    view.screen = &screen;
    if (!screen.Open(page, folder, WebViewStandIn::CssWidth, std::max(1, cssHeight), scale)) {
        return false;
    }
    view.hasVideo = !screen.Page().Videos().empty();
    if (!banner) {
        // Given to the screen as well, because the button lies outside the page's own object and
        // has to be known to its hit test.
        screen.closeButton = &AddCloseButton(canvas, kind);
        screen.closeTapped = [kind] { WebViewStandIn::Close(kind); };
    }
    if (kind == WebViewKind::MoreGames) {
        // The phone gives its back key to the view on top, before the app: the list of games closes on it as any
        // page over the whole screen does, and the board under it does not hear that press.
        Engine::Input::Applied().Add(screen, [] {
            // The order matters: the key press is taken only while the list is up, and at other
            // times it is left for the game.
            if (WebViewStandIn::IsShown(WebViewKind::MoreGames) &&
                Engine::Input::TakeKeyDown(Engine::KeyCode::Escape)) {
                WebViewStandIn::Close(WebViewKind::MoreGames);
            }
        });
    }
    return true;
}

// The initializer makes the class known to the bridge; the value is not read. The three
// registrations that follow work the same way, each tied to its own kind.
[[maybe_unused]] const bool interstitial = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(Engine::WebViews::kInterstitialClass)
        .Static("SetAdEventListener",
                [](Engine::Variant listener) { SetListener(WebViewKind::Interstitial, listener); })
        .Static("ShowInterstitial", [](std::string adId, std::string path, std::string contents) {
            WebViewStandIn::Show(WebViewKind::Interstitial, std::move(adId), std::move(path), std::move(contents));
        }));

[[maybe_unused]] const bool rewarded = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(Engine::WebViews::kRewardedClass)
        .Static("SetAdEventListener", [](Engine::Variant listener) { SetListener(WebViewKind::Rewarded, listener); })
        .Static("ShowRewarded", [](std::string adId, std::string path, std::string contents) {
            WebViewStandIn::Show(WebViewKind::Rewarded, std::move(adId), std::move(path), std::move(contents));
        }));

// Initialize has an empty handler, as a banner needs nothing set up before Show.
[[maybe_unused]] const bool banner = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(Engine::WebViews::kBannerClass)
        .Static("Initialize", [] {})
        .Static("SetAdEventListener", [](Engine::Variant listener) { SetListener(WebViewKind::Banner, listener); })
        .Static("ShowBanner",
                [](std::string adId, std::string path, std::string contents) {
                    WebViewStandIn::Show(WebViewKind::Banner, std::move(adId), std::move(path), std::move(contents));
                })
        .Static("HideBanner", [] { WebViewStandIn::HideBanner(); })
        .Static("UnloadBanner", [] { WebViewStandIn::UnloadBanner(); }));

[[maybe_unused]] const bool moreGames = Engine::Bridge::Register(
    Engine::BridgeClassDefinition(Engine::WebViews::kMoreGamesClass)
        .Static("SetAdEventListener", [](Engine::Variant listener) { SetListener(WebViewKind::MoreGames, listener); })
        .Static("ShowMoreGames", [](std::string adId, std::string path, std::string contents) {
            WebViewStandIn::Show(WebViewKind::MoreGames, std::move(adId), std::move(path), std::move(contents));
        }));

}  // namespace

// Does its work at once but reports later: the canvas stands when this returns, while the "shown"
// event waits in the scheduler. An earlier page of the same kind is ended first.
void WebViewStandIn::Show(WebViewKind kind, std::string adId, std::string pagePath, std::string contentsJson) {
    View& view = ViewOf(kind);
    if (!view.adId.empty()) {
        // A page over a page: a banner reports that it was replaced, a full-screen view that the old one closed.
        const std::string old = view.adId;
        // Read before Remove, which sets it back to false.
        const bool earned = view.rewardEarned;
        Remove(view);
        if (kind == WebViewKind::Banner) {
            // Showing the same banner again is no replacement, so it sends no event.
            if (old != adId) {
                Send(view, old, Engine::WebViews::kOverride, "");
            }
        } else {
            Send(view, old, Engine::WebViews::kHidden, kind == WebViewKind::Rewarded && earned ? "true" : "false");
        }
    }
    const std::filesystem::path file = PagePath(pagePath);
    std::string page = ReadPage(file);
    bool shown = false;
    if (!page.empty()) {
        // The texts go in before the layout, so links, pictures and ids may themselves come from
        // the substitutions.
        page = HtmlView::Substitute(std::move(page), contentsJson);
        // Set before Build, whose callbacks treat an empty id as no page. The time taken next is
        // where the wait for a reward starts.
        view.adId = adId;
        view.shownAt = Engine::Time::RealTime();
        shown = Build(view, page, file.parent_path());
        if (!shown) {
            // Takes down the canvas that Build had already made.
            Remove(view);
        }
    }
    if (!shown) {
        Engine::Console::Warning("The web view {} cannot show the page {}.", view.objectName, pagePath);
    }
    // The page is on screen once this frame is drawn; the listener, which may be set right after this call,
    // hears of it then.
    Engine::Scheduler::Post([kind, adId, shown] {
        View& later = ViewOf(kind);
        // A failure is reported under the id that was asked for, whatever the view shows by now.
        if (!shown) {
            Send(later, adId, Engine::WebViews::kShown, "false");
            return;
        }
        // After Show and then Close in one frame the id is empty and nothing is sent. Two Shows of
        // one id post two tasks; the first sends the event and the second stops at shownSent.
        if (later.adId != adId || later.shownSent) {
            return;  // Closed or replaced meanwhile.
        }
        // Raised before sending, so from here on the games of a scroll go straight out.
        later.shownSent = true;
        Send(later, adId, Engine::WebViews::kShown, "true");
        if (!later.seenGames.empty()) {
            // The exchange empties the held list as it is sent, so the games of the first view are
            // reported once.
            Send(later, adId, Engine::WebViews::kImpression, ImpressionData(std::exchange(later.seenGames, {})));
        }
    });
}

void WebViewStandIn::Close(WebViewKind kind) {
    View& view = ViewOf(kind);
    // A second close finds no id and does nothing, so a page closed twice sends one "hidden".
    // Banners have their own ways out below.
    if (kind == WebViewKind::Banner || view.adId.empty()) {
        return;
    }
    // The id and the reward are settled before Remove, which clears what they are read from. The
    // 1e-6 forgives rounding: were RewardSeconds 15, a wait of 14.9999995 would count as full.
    const std::string adId = view.adId;
    // A rewarded page earns its reward by playing its videos out, or, without one, by staying up a while.
    const bool earned =
        view.rewardEarned || (!view.hasVideo && Engine::Time::RealTime() - view.shownAt >= RewardSeconds - 1e-6);
    Remove(view);
    // Only a rewarded view carries its outcome in the event; the others send empty data.
    Send(view, adId, Engine::WebViews::kHidden, kind == WebViewKind::Rewarded ? (earned ? "true" : "false") : "");
}

// Only switches the canvas off. The id stays, so UnloadBanner can still name the banner, and a
// later Show builds a new one in its place.
void WebViewStandIn::HideBanner() {
    View& view = ViewOf(WebViewKind::Banner);
    if (SceneObject* canvas = view.canvas.Get()) {
        canvas->SetActive(false);
        Send(view, view.adId, Engine::WebViews::kHidden, "");
    }
}

// Works on a hidden banner too, since hiding keeps its id.
void WebViewStandIn::UnloadBanner() {
    View& view = ViewOf(WebViewKind::Banner);
    if (view.adId.empty()) {
        return;
    }
    const std::string adId = view.adId;
    Remove(view);
    Send(view, adId, Engine::WebViews::kUnloaded, "");
}

bool WebViewStandIn::IsShown(WebViewKind kind) {
    const View& view = ViewOf(kind);
    const SceneObject* canvas = view.canvas.Get();
    // A hidden banner still has its canvas, so being active is asked for as well.
    return canvas && canvas->ActiveSelf();
}

// Ends every view without an event and forgets the listeners. The ids are cleared too, so a
// successful Show whose event is still waiting finds its page gone.
void WebViewStandIn::Reset() {
    for (const WebViewKind kind : kKinds) {
        View& view = ViewOf(kind);
        Remove(view);
        view.listener.reset();
    }
}

}  // namespace StandIns
