/*
 * Turns a laid-out page into scene objects: one drawn picture, a clear box over each target in
 * view and a player for each video that has a file. Open comes first, since drawing, scrolling and
 * placing all read the page it loads. A scroll or an arrived picture changes scroll_ or the page's
 * boxes, and the picture, links and videos are then placed again from those. Taps come through
 * PageLink's pointer events, or through a hit test in OnFrame while the event system is not
 * listening.
 */
#include "standins/webview/web_view_screen.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/type.hpp"
#include "engine/input/input.hpp"
#include "engine/render/screen.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/video/video_player.hpp"

namespace StandIns {

ENGINE_TYPE(PageLink, Engine::Component);
ENGINE_TYPE(WebViewScreen, Engine::Component);

namespace {

/// Places `rect` over a box of the page, given in CSS pixels of the viewport from its top left.
void Cover(Engine::RectTransform& rect, const Engine::Rect& box, float viewWidth, float viewHeight) {
    // Anchors are fractions of the parent measured from the bottom, while the page counts from the
    // top, hence the flip. In a 320 × 480 viewport a box at (32, 48) of 64 × 96 spans x 0.1 to 0.3
    // and y 0.7 to 0.9. With position and size zero, the anchors alone set the place.
    rect.anchorMin = {box.x / viewWidth, 1.0f - (box.y + box.height) / viewHeight};
    rect.anchorMax = {(box.x + box.width) / viewWidth, 1.0f - box.y / viewHeight};
    rect.anchoredPosition = {};
    rect.sizeDelta = {};
}

}  // namespace

void PageLink::OnPointerClick(Engine::PointerEventData& /*data*/) {
    if (tapped) {
        tapped();
    }
}

void PageLink::OnPointerDown(Engine::PointerEventData& /*data*/) {
    Shade(HeldShade);
}

void PageLink::OnPointerUp(Engine::PointerEventData& /*data*/) {
    Shade(0);
}

// A finger that slides off lifts the shade at once, without waiting to be raised.
void PageLink::OnPointerExit(Engine::PointerEventData& /*data*/) {
    Shade(0);
}

void PageLink::Shade(float opacity) {
    if (auto* image = GetComponent<Engine::Image>()) {
        image->color = {0, 0, 0, opacity};
    }
}

// Constructor and destructor are defined here because the header only declares the texture
// classes, and the unique_ptr members need them complete to delete them.
WebViewScreen::WebViewScreen() = default;

WebViewScreen::~WebViewScreen() = default;

// Set the callbacks beforehand: the first gamesSeen call comes from in here. On false, neither the
// picture nor any box has been made.
bool WebViewScreen::Open(const std::string& page, const std::filesystem::path& folder, int cssWidth, int cssHeight,
                         float scale) {
    page_ = std::make_unique<HtmlView>();
    scale_ = scale;
    if (!page_->Load(page, folder, cssWidth, cssHeight)) {
        return false;
    }
    picture_ = std::make_unique<Engine::Texture2D>();
    auto& image = object().AddComponent<Engine::RawImage>();
    image.texture = picture_.get();  // Also what keeps the game's UI under the page from taps.
    page_->SetPictureArrived([this] { PictureArrived(); });
    Redraw();
    PlaceBoxes();
    for (const PageVideo& video : page_->Videos()) {
        // A video without a local file gets no player; its box stays as the page drew it.
        const auto file = HtmlView::PageFile(folder, video.source);
        if (file.empty()) {
            continue;
        }
        auto& holder = Engine::SceneObject::Create(video.name.empty() ? "PageVideo" : video.name, &object());
        holder.AddComponent<Engine::RectTransform>();
        // Texture pixels are CSS pixels times the scale, rounded: 301 at 1.5 gives 452. The floor
        // of 2 keeps a box without size from asking for an empty texture.
        const int width = std::max(2, static_cast<int>(std::lround(video.box.width * scale)));
        const int height = std::max(2, static_cast<int>(std::lround(video.box.height * scale)));
        // The image and the player keep plain pointers to this texture. It is held by unique_ptr
        // so that its address stays the same when the vector grows.
        videoTextures_.push_back(std::make_unique<Engine::RenderTexture>(width, height));
        auto& shown = holder.AddComponent<Engine::RawImage>();
        shown.texture = videoTextures_.back().get();
        shown.raycastTarget = false;  // Taps go to the page's links under it.
        auto& player = holder.AddComponent<Engine::VideoPlayer>();
        player.playOnAwake = false;
        player.isLooping = video.loop;
        player.aspectRatio = Engine::VideoAspectRatio::FitInside;
        player.targetTexture = videoTextures_.back().get();
        player.SetMute(video.muted);
        // Counted and subscribed before Play, so an end reported right away finds both in place.
        ++videosRunning_;
        player.loopPointReached.Add(*this, &WebViewScreen::VideoEnded);
        player.SetUrl(file.string());
        player.Play();
        videos_.push_back(&holder);
        // The place among the page's videos, which differs from the place in videos_ once one was
        // passed over: if the first has no file, videos_[0] goes with index 1.
        videoIndices_.push_back(static_cast<size_t>(&video - page_->Videos().data()));
    }
    PlaceVideos();
    if (gamesSeen) {
        gamesSeen(page_->GamesInView(scroll_));
    }
    return true;
}

void WebViewScreen::Redraw() {
    page_->Draw(*picture_, scale_, scroll_);
}

void WebViewScreen::PictureArrived() {
    // Pictures come in bunches (a list of games, each with its icon): the page is drawn again once a frame.
    pictureArrived_ = true;
}

void WebViewScreen::ShowArrivedPictures() {
    // Lowered before the work, so a picture reported during it asks for another pass.
    pictureArrived_ = false;
    // The page was laid out again around the pictures: its links and videos may have moved, and a shorter page
    // may not scroll as far.
    const float most = static_cast<float>(page_->ContentHeight() - page_->CssHeight());
    // With a page now 1500 high in a viewport of 600, the furthest scroll is 900, and a scroll of
    // 1200 comes back to it.
    scroll_ = std::clamp(scroll_, 0.0f, std::max(0.0f, most));
    Redraw();
    PlaceBoxes();
    PlaceVideos();
}

// Throws all link boxes away and builds them anew for the current scroll, so references to the old
// ones do not outlast a call.
void WebViewScreen::PlaceBoxes() {
    for (auto& link : links_) {
        if (Engine::SceneObject* box = link.Get()) {
            // Destroy alone would leave the old box open to hits until the frame's end, beside its
            // replacement.
            box->SetActive(false);
            Engine::Destroy(*box);
        }
    }
    links_.clear();
    const float width = static_cast<float>(page_->CssWidth());
    const float height = static_cast<float>(page_->CssHeight());
    int unnamed = 0;
    for (const PageTarget& target : page_->Targets()) {
        Engine::Rect box = target.box;
        box.y -= scroll_;
        if (box.y + box.height <= 0 || box.y >= height) {
            continue;  // Scrolled away.
        }
        // Numbers count the nameless links in view and start over at each rebuild, so "PageLink1"
        // may be another link after a scroll.
        const std::string name = !target.name.empty()                     ? target.name
                                 : target.kind == PageTarget::Kind::Close ? "PageClose"
                                 : target.kind == PageTarget::Kind::Game  ? "Game_" + target.address
                                                                          : "PageLink" + std::to_string(++unnamed);
        auto& holder = Engine::SceneObject::Create(name, &object());
        Cover(holder.AddComponent<Engine::RectTransform>(), box, width, height);
        holder.AddComponent<Engine::Image>().color = {0, 0, 0, 0};  // Unseen, but it takes the tap.
        auto& link = holder.AddComponent<PageLink>();
        // The target is copied, since a new layout may replace the page's list while this box
        // still stands.
        link.tapped = [this, target] {
            if (targetTapped) {
                targetTapped(target);
            }
        };
        links_.push_back(&holder);
    }
    // The videos stay over the boxes of the page they belong to.
    for (auto& video : videos_) {
        if (Engine::SceneObject* holder = video.Get()) {
            // The link boxes were just added after the videos; moving each video to the end puts
            // it back over them.
            holder->SetSiblingIndex(object().ChildCount());
        }
    }
}

void WebViewScreen::OnBeginDrag(Engine::PointerEventData& /*data*/) {}

// The finger's pixels become CSS pixels by the ratio of screen to page width: on a screen 1080
// wide with a page of 360, a move of 30 up scrolls 10 down. Picture and videos follow at once; the
// link boxes wait for OnEndDrag.
void WebViewScreen::OnDrag(Engine::PointerEventData& data) {
    const float pixelsPerCss = static_cast<float>(Engine::Screen::Width()) / static_cast<float>(page_->CssWidth());
    const float most = static_cast<float>(page_->ContentHeight() - page_->CssHeight());
    const float scroll = std::clamp(scroll_ + data.delta.y / pixelsPerCss, 0.0f, std::max(0.0f, most));
    // At either end the clamp gives the same value back, and nothing needs drawing.
    if (scroll == scroll_) {
        return;
    }
    scroll_ = scroll;
    Redraw();
    PlaceVideos();
}

void WebViewScreen::PlaceVideos() {
    const auto& videos = page_->Videos();
    for (size_t i = 0; i < videos_.size(); ++i) {
        Engine::SceneObject* holder = videos_[i].Get();
        // The holder may be gone, and a new layout may list fewer videos than there were players
        // made.
        if (holder && videoIndices_[i] < videos.size()) {
            Engine::Rect box = videos[videoIndices_[i]].box;
            box.y -= scroll_;
            Cover(*holder->GetComponent<Engine::RectTransform>(), box, static_cast<float>(page_->CssWidth()),
                  static_cast<float>(page_->CssHeight()));
        }
    }
}

void WebViewScreen::OnEndDrag(Engine::PointerEventData& /*data*/) {
    PlaceBoxes();
    if (gamesSeen) {
        gamesSeen(page_->GamesInView(scroll_));
    }
}

void WebViewScreen::VideoEnded(Engine::VideoPlayer& player) {
    // A looping video has been seen through at its first lap.
    player.loopPointReached.Remove(*this, &WebViewScreen::VideoEnded);
    // Counts the players started in Open, so a video without a file does not hold the end back,
    // and a page without players does not report one.
    if (--videosRunning_ == 0 && videosEnded) {
        videosEnded();
    }
}

void WebViewScreen::OnFrame() {
    TakeOwnTaps();
    if (pictureArrived_ && page_) {
        ShowArrivedPictures();
    }
}

void WebViewScreen::TakeOwnTaps() {
    const Engine::EventSystem* events = Engine::EventSystem::Current();
    // The event system is delivering taps to the boxes itself, so acting here as well would tap
    // twice. A press begun earlier is forgotten.
    if (events && events->Listening()) {
        pressed_ = nullptr;
        return;
    }
    for (int i = 0; i < Engine::Input::TouchCount(); ++i) {
        const Engine::Touch touch = Engine::Input::GetTouch(i);
        if (touch.fingerId != 0) {
            continue;
        }
        if (touch.phase == Engine::TouchPhase::Began) {
            pressed_ = TappableAt(touch.position);
        } else if (touch.phase == Engine::TouchPhase::Ended) {
            Engine::SceneObject* pressed = pressed_.Get();
            pressed_ = nullptr;
            // A tap counts when the finger lifts over the object it went down on; sliding off
            // cancels it.
            if (!pressed || pressed != TappableAt(touch.position)) {
                continue;
            }
            if (pressed == closeButton.Get()) {
                if (closeTapped) {
                    closeTapped();
                }
            } else if (auto* link = pressed->GetComponent<PageLink>(); link && link->tapped) {
                link->tapped();
            }
            return;  // The page may be gone.
        }
    }
}

// Only the front hit matters, so whatever lies over a link shields it. From there the parents are
// tried, because the hit may be on a part inside the close button.
Engine::SceneObject* WebViewScreen::TappableAt(Engine::Vec2 screen) const {
    const auto hits = Engine::EventSystem::RaycastAll(screen);
    for (Engine::SceneObject* at = hits.empty() ? nullptr : hits.front(); at; at = at->Parent()) {
        if (at == closeButton.Get() || at->GetComponent<PageLink>()) {
            return at;
        }
        if (at == &object()) {
            return nullptr;  // The page itself, away from its links.
        }
    }
    return nullptr;
}

// Players are stopped here because they draw into textures this screen owns.
void WebViewScreen::OnDestroy() {
    for (auto& video : videos_) {
        if (Engine::SceneObject* holder = video.Get()) {
            if (auto* player = holder->GetComponent<Engine::VideoPlayer>()) {
                player->Stop();
            }
        }
    }
}

}  // namespace StandIns
