#pragma once
// The bubble canvas: the bubble of the player's rider and a few for other characters, and the emoji pictures by
// name. It keeps each shown bubble over its character's head.

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/ui/graphic.hpp"
#include "game/flow/scene_singleton.hpp"
#include "game/presentation/bubbles/bubble.hpp"

namespace Engine {
class Camera;
class RectTransform;
class Transform;
}  // namespace Engine

/// Owns the bubbles of a scene.
class BubblesManager : public SceneSingleton<BubblesManager> {
public:
    /// Off in the games without bubbles; set whenever a manager is created, and kept across scenes until then.
    static inline bool bubblesEnabled = true;

    Engine::Ref<Engine::Camera> uiCamera;  ///< The camera that sees the heads.
    Engine::Ref<Engine::RectTransform> canvas;
    Engine::Ref<Bubble> playerBubble;
    std::vector<Engine::Ref<Bubble>> otherBubbles;
    std::vector<Engine::Sprite> emoji;  ///< Named for their pictures.
    std::map<std::string, Engine::Sprite> emojiDic;
    bool playerShowed = false;  ///< The player bubble has been used in this scene.

    void ShowBubble(bool change, bool isPlayer, IBubblePlacer* placer, const BubbleRequest& request);
    void HideBubble(bool isPlayer);
    void ChangePlayerAnchors(IBubblePlacer* placer);
    /// Null for a name without a picture.
    const Engine::Sprite* GetSprite(const std::string& name) const;
    std::vector<Engine::Sprite> GetSprites(const std::vector<std::string>& names) const;
    Engine::Vec2 GetCanvasPos(const Engine::Transform& head) const;
    static Engine::Vec2 WorldToCanvasPosition(const Engine::RectTransform& canvas, const Engine::Camera& camera,
                                              Engine::Vec3 position);
    static Engine::Vec2 WorldToCanvas(const Engine::RectTransform& canvas, const Engine::Camera& camera,
                                      Engine::Vec3 position);

protected:
    void OnCreate() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void CarSelected();
    void PlaceAtOnce(Bubble& bubble) const;
    void Follow(Bubble& bubble, bool smoothed) const;
    bool InView(const Engine::Transform& head) const;
    Bubble* FreeOtherBubble() const;
};
