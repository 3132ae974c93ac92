/*
 * Fills the image on the same object with a texture drawn from an SVG resource when the component
 * is created. Load keeps the textures in a map keyed by path and width, so equal requests share
 * one texture and another width gets its own. The map owns them for the rest of the process;
 * sprites hold plain pointers.
 */
#include "game/screens/ui_picture.hpp"

#include <map>
#include <memory>
#include <utility>

#include "engine/content/resources.hpp"
#include "engine/core/console.hpp"
#include "engine/core/type.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/loop.hpp"
#include "engine/ui/graphic.hpp"

ENGINE_TYPE(UiPicture, Engine::Component, FIELDS(picture, pixelWidth, border, pixelsPerUnit));

Engine::Texture2D* UiPicture::Load(const std::string& picture, int pixelWidth) {
    static std::map<std::pair<std::string, int>, std::unique_ptr<Engine::Texture2D>> drawn;
    const auto key = std::make_pair(picture, pixelWidth);
    if (const auto found = drawn.find(key); found != drawn.end()) {
        return found->second.get();
    }
    std::unique_ptr<Engine::Texture2D> texture;
    if (const auto file = Engine::Resources::Locate(picture + ".svg")) {
        // Only drawing reads the pixels; a frame without it needs the size alone.
        texture = Engine::Frame::Drawing() ? Engine::Texture2D::Load(*file, pixelWidth)
                                           : Engine::Texture2D::LoadUndecoded(*file, pixelWidth);
    } else {
        Engine::Console::Error("No picture '{}'", picture);
    }
    // A picture that was not found is stored as null too, so it is searched for and reported once
    // for a given width, not on each request.
    return (drawn[key] = std::move(texture)).get();
}

void UiPicture::OnCreate() {
    auto* image = GetComponent<Engine::Image>();
    if (image == nullptr || picture.empty()) {
        return;
    }
    Engine::Texture2D* texture = Load(picture, pixelWidth);
    if (texture == nullptr) {
        return;
    }
    image->sprite = Engine::Sprite{texture, {0, 0, 1, 1}, border, pixelsPerUnit};
    // A type other than Simple is left as it was set, even when there is a border.
    if (border != Engine::Vec4{} && image->type == Engine::Image::Type::Simple) {
        image->type = Engine::Image::Type::Sliced;
    }
    image->SetVerticesDirty();
}
