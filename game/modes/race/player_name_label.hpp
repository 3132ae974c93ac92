#pragma once
// A racer's name card over its vehicle in the car-type race (nickname, flag, place), and the race level's title.

#include <vector>

#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/modes/race/player_params.hpp"

namespace Engine {
class Camera;
class Canvas;
class Image;
class Text;
class Transform;
}  // namespace Engine
class AnimatedObject;
class CarType;

namespace Vantorel::Localization {
class ILanguage;
}  // namespace Vantorel::Localization

class PlayerNameLabel : public Engine::Component {
public:
    bool itsOpponent = false;
    Engine::Ref<Engine::Transform> content;
    Engine::Vec3 contentShift;
    std::vector<Engine::Ref<Engine::Text>> labels;
    std::vector<Engine::Ref<Engine::Text>> positionLabels;
    std::vector<Engine::Ref<Engine::Image>> flags;
    std::vector<Engine::Ref<AnimatedObject>> anims;

    const PlayerParamsClass& PlayerParams() const { return playerParams_; }
    int PositionIndex() const { return positionIndex_; }

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    /// The player's card reads "you" in the player's language, again after every change of language.
    void TakePlayersNick(const Vantorel::Localization::ILanguage* language = nullptr);
    void ShowPosition(int place);
    void Follow(CarType* car);
    void PlaceContent();
    void PlayerCarChanged(CarType* car, bool perfect, int count);
    void OpponentCarChanged(CarType* car, bool perfect, int count);
    void LevelStarted(CarType* player, CarType* opponent, const std::vector<Engine::Ref<CarType>>& cars);
    void LevelEnded(CarType* player, CarType* opponent, bool victory, int level);

    Engine::Ref<Engine::Canvas> canvas_;
    Engine::Ref<Engine::Camera> camera_;
    PlayerParamsClass playerParams_;
    Engine::Ref<CarType> car_;
    int positionIndex_ = -1;
    bool hideWhenDone_ = false;
};

/// "LEVEL: n" for the race level, n from 1.
class MatchRacerLevelTitle : public Engine::Component {
protected:
    void OnCreate() override;
};
