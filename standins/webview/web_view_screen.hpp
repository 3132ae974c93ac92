#pragma once
// The scene side of one shown web view: the page's picture, a tappable box over each of its links, players for
// its videos, the close button and scrolling. Private to the web views' stand-in.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/component.hpp"
#include "engine/ui/event_system.hpp"
#include "standins/webview/html_view.hpp"

namespace Engine {
class RawImage;
class RenderTexture;
class Texture2D;
class VideoPlayer;
}  // namespace Engine

namespace StandIns {

/// A box over a link of the page: a tap on it is the link's. It darkens a little while a finger holds it.
class PageLink : public Engine::Component,
                 public Engine::IPointerClickHandler,
                 public Engine::IPointerDownHandler,
                 public Engine::IPointerUpHandler,
                 public Engine::IPointerExitHandler {
public:
    static constexpr float HeldShade = 0.18f;  ///< Opacity of the black over a held link.
    std::function<void()> tapped;

    void OnPointerClick(Engine::PointerEventData& data) override;
    void OnPointerDown(Engine::PointerEventData& data) override;
    void OnPointerUp(Engine::PointerEventData& data) override;
    void OnPointerExit(Engine::PointerEventData& data) override;

private:
    void Shade(float opacity);
};

/// The shown page. The view's state machine lives in the stand-in; this only draws and hears the finger.
class WebViewScreen : public Engine::Component,
                      public Engine::IBeginDragHandler,
                      public Engine::IDragHandler,
                      public Engine::IEndDragHandler {
public:
    /// What a tap on the page reached.
    std::function<void(const PageTarget&)> targetTapped;
    /// Every video of the page reached its end (a looping one: its first lap).
    std::function<void()> videosEnded;
    /// The games in view changed after a scroll (and once at the start).
    std::function<void(std::vector<std::string>)> gamesSeen;
    /// The view's own close button, which lies outside the page.
    Engine::Ref<Engine::SceneObject> closeButton;
    std::function<void()> closeTapped;

    WebViewScreen();
    ~WebViewScreen() override;

    /// Lays the page out and builds its boxes; false when it is no page.
    bool Open(const std::string& page, const std::filesystem::path& folder, int cssWidth, int cssHeight, float scale);
    const HtmlView& Page() const { return *page_; }
    /// CSS pixels scrolled down.
    float Scroll() const { return scroll_; }

    void OnBeginDrag(Engine::PointerEventData& data) override;
    void OnDrag(Engine::PointerEventData& data) override;
    void OnEndDrag(Engine::PointerEventData& data) override;

protected:
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// The view lies over the app as the phone's own: while the game has switched its UI input off (it does
    /// during an ad), the view still takes the finger on its links and its close button.
    void TakeOwnTaps();
    /// What a finger at `screen` would tap: a link of the page, the close button, or nothing.
    Engine::SceneObject* TappableAt(Engine::Vec2 screen) const;

    void Redraw();
    void PictureArrived();
    void ShowArrivedPictures();
    void PlaceBoxes();
    /// Puts each video's picture over its box, where the page is scrolled to.
    void PlaceVideos();
    void VideoEnded(Engine::VideoPlayer& player);

    std::unique_ptr<HtmlView> page_;
    std::unique_ptr<Engine::Texture2D> picture_;
    std::vector<std::unique_ptr<Engine::RenderTexture>> videoTextures_;
    std::vector<Engine::Ref<Engine::SceneObject>> links_;
    std::vector<Engine::Ref<Engine::SceneObject>> videos_;
    std::vector<size_t> videoIndices_;          ///< Of each player's video among the page's.
    Engine::Ref<Engine::SceneObject> pressed_;  ///< What a finger went down on while the game took no taps.
    float scale_ = 1;
    float scroll_ = 0;
    int videosRunning_ = 0;
    bool pictureArrived_ = false;  ///< Since the page was last drawn.
};

}  // namespace StandIns
