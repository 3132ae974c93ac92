#pragma once
// A page of HTML and CSS laid out and drawn in software: boxes, borders with rounded corners, backgrounds, pictures
// (PNG, JPEG, SVG) from files beside the page or from http and https addresses, text in the engine's fonts and
// lists. Scripts do not run. What the page offers to a finger is read off its markup:
//   <a href="...">            a link: its address
//   data-href="..."           any element: a link with that address
//   data-platform-id="..."    a game of a list: its bundle id (seen on screen counts as its impression)
//   data-close                any element: closes the view
// <video src="..."> boxes are left for the caller to fill with the video's pictures.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.hpp"

namespace Engine {
class Texture2D;
}

namespace StandIns {

/// Something on the page that answers a tap. Boxes are in CSS pixels from the page's top left.
struct PageTarget {
    enum class Kind { Link, Game, Close };
    Kind kind = Kind::Link;
    std::string address;  ///< The link's address, or the game's bundle id.
    std::string name;     ///< The element's id, when it has one.
    Engine::Rect box;
};

/// A <video> element of the page.
struct PageVideo {
    std::string source;  ///< As written in the page.
    std::string name;
    bool loop = false;
    bool muted = false;
    Engine::Rect box;
};

class HtmlView {
public:
    /// The largest picture a page may fetch from the network, in bytes.
    static constexpr uint64_t kMaxNetworkPictureBytes = 4u << 20;
    /// Pictures a page fetches from the network at most; references past these stay empty.
    static constexpr int kMaxNetworkPictures = 64;
    static constexpr int kNetworkPictureTimeoutMs = 15000;  ///< The whole exchange of one picture.

    HtmlView();
    ~HtmlView();
    HtmlView(const HtmlView&) = delete;
    HtmlView& operator=(const HtmlView&) = delete;

    /// Lays `html` out for a viewport of `cssWidth` × `cssHeight` CSS pixels; pictures and style sheets are read
    /// from `folder`. False when the text is no page at all. Pictures at http and https addresses are fetched in
    /// the background and take their place when they arrive: the page is laid out again (its targets and videos
    /// may move) and `PictureArrived` is called, on the main thread. A picture that does not arrive, is too large
    /// or does not decode leaves its box empty.
    bool Load(std::string_view html, const std::filesystem::path& folder, int cssWidth, int cssHeight);
    /// Called on the main thread after a picture from the network took its place in the page.
    void SetPictureArrived(std::function<void()> arrived);
    /// Network pictures asked for and not yet arrived or given up.
    int PicturesUnderWay() const;

    int CssWidth() const;
    int CssHeight() const;
    /// The height of the whole page, at least the viewport's.
    int ContentHeight() const;

    /// Draws the viewport, scrolled down by `scroll` CSS pixels, at `scale` pixels a CSS pixel into `into`
    /// (resized to fit).
    void Draw(Engine::Texture2D& into, float scale, float scroll) const;

    /// In document order.
    const std::vector<PageTarget>& Targets() const;
    const std::vector<PageVideo>& Videos() const;
    /// The innermost target under a point of the page, null when there is none.
    const PageTarget* TargetAt(Engine::Vec2 cssPoint) const;
    /// Bundle ids of the games whose boxes show in the viewport scrolled by `scroll`, in document order.
    std::vector<std::string> GamesInView(float scroll) const;

    /// A file the page refers to: a "file://" address, or a path relative to the page's folder that stays inside
    /// it. Empty for anything else (the network, or a path that climbs out).
    static std::filesystem::path PageFile(const std::filesystem::path& folder, std::string_view reference);
    /// Whether a reference is a picture the page fetches from the network: an http or https address.
    static bool IsNetworkPicture(std::string_view reference);

    /// The page's text with every key of `substitutions` (a JSON object of strings) replaced by its value.
    /// Text that is no such object leaves the page as it is.
    static std::string Substitute(std::string page, std::string_view substitutions);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace StandIns
