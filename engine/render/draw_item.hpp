#pragma once
// One thing to draw: a mesh, a material and a pose. Renderers hand these to the drawing.

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"

namespace Engine {

class Material;
class Mesh;
class Renderer;

struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    Mat4 model;
    Color tint = Color::White();  ///< Multiplies the material's colour; lets sprites of one texture batch.
    int sortingOrder = 0;
    bool castShadows = true;
    bool receiveShadows = true;
    Renderer* renderer = nullptr;
};

}  // namespace Engine
