#pragma once
// A mesh on the ground (a stop mark, a glow) that fades in and out.

#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Material;
class Renderer;
}  // namespace Engine

class MeshFader : public Engine::Component {
public:
    Engine::Ref<Engine::Renderer> meshRenderer;
    Engine::Ref<Engine::Material> material;  ///< The one faded: the renderer's own copy, or its scroller's.
    float fadeDuration = 1;                  ///< Game seconds.

    /// Shows its object and fades the mesh in.
    void ShowFade();
    /// Fades the mesh out and hides its object; the object must be shown.
    void HideFade();

protected:
    void OnStart() override;

private:
    void TakeMaterial();
    Engine::Routine Fade(bool in);

    bool taken = false;
    bool showRequested = false;  ///< Shown before its first frame: it stays shown.
};
