#pragma once
// The standings of the path race: the controller ranks the racers every frame and keeps the opponents' race times
// across the reload of a revive; three widgets show the places (the player's place on the gameplay screen, a row of
// the result page, a label over a racer in the world).

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class Image;
class SceneObject;
class SpriteRenderer;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class BaseAnimController;
class GameplayAnimController;
namespace Vantorel::Localization {
class LocalizedMeshLabel;
}
class OpponentGameplayAnimController;

class OpponentIndicatorController : public Engine::Component {
public:
    bool endGameWhenOpponentWin = false;
    Engine::Ref<GameplayAnimController> playerGameplay;
    std::vector<Engine::Ref<OpponentGameplayAnimController>> opponentGameplays;
    std::vector<float> opponentProgress;

    static inline int OpponentGameplaysCount = -1;
    /// The racers, the player first, kept sorted by place. Holds the last race's racers after its scene ends,
    /// until the controller is destroyed.
    static inline std::vector<Engine::Ref<BaseAnimController>> PlyersOrderList;
    static inline Engine::Ref<OpponentIndicatorController> instance;

    /// Ranks the racers and gives each its place.
    void SetPlayerPositions();

    static void SaveTimeForRevive(float reviveBackTime);
    /// The saved race time of that opponent; 0 when none.
    static float GetReviveTime(const std::string& name);
    static void ResetTimeForRevive();

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnLateFrame() override;
    void OnDestroy() override;

private:
    void GameplayStart();
    void GameplayStop();

    static inline std::map<std::string, float> reviveTimes;
};

/// The player's place on the gameplay screen, with its ordinal suffix.
class ChangePlayerPlaceAnim : public Engine::Component {
public:
    bool setAtStart = false;
    Engine::Ref<AnimatedObject> anim;
    std::vector<Engine::Ref<Engine::Text>> positionTexts;
    std::vector<Engine::Ref<Engine::Text>> ordinalTexts;
    std::vector<Engine::Ref<Engine::Text>> maxPositionCount;
    std::vector<Engine::Ref<Engine::SceneObject>> positionObjects;  ///< Object i stands for place i + 1.
    Engine::Ref<GameplayAnimController> gameAnim;

    void OnPositionChange(int oldPosition, int newPosition);
    static std::string GetOrdinalValue(int place);

protected:
    void OnStart() override;
    void OnDestroy() override;
};

/// One row of the standings on the result page.
class PlaceListIndicator : public Engine::Component {
public:
    Engine::Ref<Engine::Text> placeIndexTitle;
    Engine::Ref<Engine::Text> nameTitle;
    Engine::Ref<Engine::Text> distanceTitle;
    Engine::Ref<Engine::Image> icon;
    std::vector<Engine::Ref<Engine::SceneObject>> firstPlaceObjects;
    std::vector<Engine::Ref<Engine::SceneObject>> playerBackgrounds;
    std::vector<Engine::Ref<Engine::SceneObject>> opponentBackgrounds;
    std::vector<Engine::Ref<AnimatedObject>> firstPlaceAnims;
    std::vector<Engine::Ref<AnimatedObject>> playerAnims;
    std::vector<Engine::Ref<AnimatedObject>> playerFirstPlaceAnims;
    bool itsPlayer = false;
    bool itsFirstPlace = false;

    void Init(BaseAnimController* racer);
};

/// A label with place, flag and nick floating over a racer.
class PlaceListIndicatorGame : public Engine::Component {
public:
    float startScaleDist = 6;
    float endScaleDist = 12;
    Engine::Vec2 minMaxScaleFactor{0.2f, 1};  ///< Scale far, scale near.
    Engine::Ref<Engine::Transform> scaleChild;
    Engine::Vec3 scaleChildScale = Engine::Vec3::One();
    Engine::Ref<Engine::Transform> cameraTrans;
    bool disableWhenPlayerIsClose = true;
    Engine::Ref<Engine::Transform> playerTrans;
    Engine::Ref<Engine::Transform> labelCheckTrans;
    float distanceToDisable = 2.5f;
    Engine::Ref<Vantorel::Localization::LocalizedMeshLabel> placeIndexTitle;
    Engine::Ref<Vantorel::Localization::LocalizedMeshLabel> nameTitle;
    Engine::Ref<Engine::SpriteRenderer> icon;

    void Init(BaseAnimController* racer);
    void DisableObject();

protected:
    void OnLateFrame() override;

private:
    Engine::Ref<BaseAnimController> racer_;
    int shownPlace_ = -1;
};
