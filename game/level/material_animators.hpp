#pragma once
// Scenery that changes how it looks: random materials, a stadium banner sliding its texture, a scrolling track,
// arena lights flashing during the run, a light that fades up as the vehicle passes, and a material switch for
// authoring.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Collider;
class Light;
class Material;
class Renderer;
class SceneObject;
}  // namespace Engine

/// Draws materials for its renderers when it is created: whole sets, or one material per listed slot.
class RandomMaterial : public Engine::Component {
public:
    struct MaterialList {
        int useAsRandomListForIndex = -1;  ///< 0 or more: a list for that slot.
        std::vector<Engine::Ref<Engine::Material>> sharedMaterials;
    };

    bool changeAlsoChilds = false;
    std::vector<Engine::Ref<Engine::Renderer>> rends;
    std::vector<MaterialList> materials;

    void RandomizeMaterial();

protected:
    void OnCreate() override;

private:
    bool isInited = false;
};

/// Slides its texture between two offsets, pausing at each end.
class StadionBannerSwapUV : public Engine::Component {
public:
    enum class WrapMode { once = 0, loop = 1, pingpong = 2 };

    Engine::Vec2 uv0;
    Engine::Vec2 uv1;
    float animSpeed = 4;
    float pauseDuration = 0;  ///< Seconds.
    WrapMode wrapMode = WrapMode::once;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    void NextPhase();

    Engine::Material* mat = nullptr;  ///< Owned by the renderer.
    double startPhaseTime = 0;
    bool updateAnim = true;
    float animCursor = 0;
};

/// Scrolls the textures of a track.
class TrackScroll : public Engine::Component {
public:
    float scrollspeed = 0.5f;
    Engine::Ref<Engine::Renderer> rend;

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Material* mat = nullptr;
};

/// Lights of an arena (its direct children) that flash one at a time, at random, during the run.
class ArenaFlashes : public Engine::Component {
public:
    float flashInterval = 0.1f;  ///< Game seconds.

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void HandleGameplayStart();
    Engine::Routine Flashes();

    std::vector<Engine::Ref<Engine::SceneObject>> childsObjs;
};

/// A light that fades up when the vehicle drives past, in high quality only.
class ForwardLightScript : public Engine::Component {
public:
    float speed = 0.1f;  ///< Intensity a game second.
    float targetLightIntensity = 0.8f;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnTriggerEnter(Engine::Collider& other) override;

private:
    Engine::Ref<Engine::Light> light;
    float lightFactor = 0;
};

/// Puts the next of its materials on the renderer at each press of the space key.
class MaterialSW3 : public Engine::Component {
public:
    std::vector<Engine::Ref<Engine::Material>> mats;

    void nextMaterial();

protected:
    void OnStart() override;
    void OnFrame() override;

private:
    Engine::Ref<Engine::Renderer> rend;
    size_t nextMat = 0;
};
