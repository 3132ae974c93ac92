#pragma once
// What a perfect switch of the car-type race pays and shows: coins for streaks of perfect switches and for the
// finish, counted up over the player's vehicle, and the perfect count with its praise label.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/math.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"

namespace Engine {
class ParticleSystem;
class SceneObject;
class Text;
class TextMesh;
class Transform;
}  // namespace Engine
class AnimatedObject;
class CarType;

class CoinsPerfect : public Engine::Component {
public:
    Engine::Ref<Engine::Transform> coinsContent;
    Engine::Vec3 coinsContentShift;
    int coinsForVictory = 500;  ///< Paid at the end of every race, won or lost.
    int coinsForVictoryPerLevel = 150;
    std::vector<int> coinsPerPerfect;  ///< By streak length; entry 0 is never used.
    std::vector<Engine::Ref<Engine::TextMesh>> texts;
    std::vector<Engine::Ref<AnimatedObject>> anims;
    std::vector<Engine::Ref<Engine::ParticleSystem>> particles;

    int IndependentPerfectCount() const { return independentPerfectCount_; }
    /// Coins of the perfect switch that makes a streak of `streak`.
    int CoinsForStreak(int streak) const;

protected:
    void OnStart() override;
    void OnFrame() override;
    void OnDestroy() override;

private:
    void CarTypeChanged(CarType* car, bool perfect, int count);
    void LevelEnded(CarType* player, CarType* opponent, bool victory, int level);
    void ShowCoins(CarType* car, int coins);
    void PlaceContent();
    Engine::Routine Counter(int coins);
    void ShowCount(int value);

    Engine::Ref<CarType> car_;
    Engine::Vec3 coinsContentPos_;
    int independentPerfectCount_ = 0;
    Engine::RoutineHandle counter_;
};

class PerfectLabel : public Engine::Component {
public:
    /// The praise shown last, shared by every label.
    static inline int lastTypeIndex = -1;

    std::vector<Engine::Ref<AnimatedObject>> anims;
    std::vector<Engine::Ref<Engine::SceneObject>> labelTypes;
    std::vector<Engine::Ref<Engine::Text>> indicatorValues;
    std::vector<Engine::Color> indicatorValueColors;  ///< By perfect count.
    std::vector<Engine::Ref<Engine::SceneObject>> indicatorObjects;

    void ShowCount(int count);

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void CarTypeChanged(CarType* car, bool perfect, int count);
    int NextLabelIndex() const;

    std::vector<Engine::Ref<AnimatedObject>> indicatorValuesAnims_;
};
