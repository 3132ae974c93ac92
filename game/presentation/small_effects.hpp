#pragma once
// Self-contained touches of the scenery: drifting clouds, objects that go away after a while, objects sized to
// the screen's shape, and a speed read-out for anything that moves.

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Material;
class Renderer;
class Text;
class Transform;
}  // namespace Engine

/// Scrolls a cloud layer's texture (or only its normal map) with game time.
class ScrollUV_Clouds : public Engine::Component {
public:
    int materialIndex = 0;
    float horizontalScrollSpeed = 0.25f;  ///< Texture offset units a game second.
    float verticalScrollSpeed = 0.25f;
    bool scrollOnlyNormalTexture = false;
    bool scroll = true;

    /// For authored triggers: stops or resumes the drift.
    void DoActivateTrigger() { scroll = !scroll; }
    /// Takes its renderer's material; at its start, or earlier for a fader that fades that material.
    void Init();
    Engine::Material* mat() const { return material_; }

protected:
    void OnStart() override;
    void OnPhysicsStep() override;

private:
    Engine::Ref<Engine::Renderer> renderer_;
    Engine::Material* material_ = nullptr;  ///< Owned by the renderer, which lives as long as this component.
    bool initialised_ = false;
};

/// Destroys its object a while after the scene starts; 0 keeps it.
class SelfDestruct : public Engine::Component {
public:
    float selfdestruct_in = 4;  ///< Game seconds.

protected:
    void OnStart() override;
};

/// Scales its object with the screen's width ÷ height, within bounds.
class AspectObject : public Engine::Component {
public:
    float currentAspect = 0;
    Engine::Vec3 scaleMultiplier = Engine::Vec3::One();
    float minScale = 0;
    float maxScale = 1;
    float scale = 0;

protected:
    void OnFrame() override;

private:
    int lastWidth_ = 0;  ///< The screen last measured, pixels.
    int lastHeight_ = 0;
};

/// Shows how fast an object moves, in km/h.
class TransformSpeed : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Engine::Text> speedText;
    float smoothingFactor = 0.1f;  ///< Share of the gap the shown speed closes each frame, 0..1.
    float speed = 0;               ///< m/s over the last frame.
    float smoothedSpeed = 0;       ///< m/s.

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Vec3 lastPosition_;
};
