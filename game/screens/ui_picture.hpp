#pragma once
// Puts one of the content's SVG pictures into the image on its object: rounded panels and buttons (sliced, so
// their corners keep their radius at any size), icons and badges.

#include <string>

#include "engine/core/math.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Texture2D;
}

/// The picture of a panel, button or icon, drawn from an SVG of the content.
class UiPicture : public Engine::Component {
public:
    std::string picture;      ///< Resource path without ".svg": "UI/Pictures/coin".
    int pixelWidth = 128;     ///< Drawn this many pixels wide.
    Engine::Vec4 border;      ///< Sliced edges (left, bottom, right, top) in drawn pixels; zero: not sliced.
    float pixelsPerUnit = 1;  ///< Drawn pixels a canvas unit, for the sliced edges.

    /// The picture drawn at that width, shared by every image that shows it; null when it cannot be read.
    static Engine::Texture2D* Load(const std::string& picture, int pixelWidth);

protected:
    void OnCreate() override;
};
