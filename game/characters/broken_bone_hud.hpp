#pragma once
// The gameplay screen's panel of broken bones.

#include <vector>

#include "engine/core/color.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "engine/scene/component.hpp"
#include "game/characters/injury_script.hpp"

namespace Engine {
class Image;
class Text;
}  // namespace Engine

/// A small body on the gameplay screen: each bone that breaks flashes and stays red, a percentage counts the
/// damage and a bonus line shows what the hits are worth.
class BrokenBoneHud : public Engine::Component {
public:
    /// One bone picture.
    struct BoneHud {
        Engine::Ref<Engine::Image> image;
        BoneTypes boneType = BoneTypes::None;
    };

    static inline std::vector<BoneTypes> damagedBones;  ///< In the order they broke, each once.

    std::vector<BoneHud> bones;
    Engine::Ref<Engine::Text> damageValueText;
    Engine::Ref<Engine::Text> bonusValueText;  ///< Its parent object is the bonus line.
    int brokenBoneBonusValue = 0;
    Engine::Color brokenBoneColor{1, 0, 0, 1};

    /// Repaints the whole panel from the broken bones and the run's points.
    void Refreshe();

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BoneInjured(BoneTypes bone);
    void BindingInitialized();
    void ShowIfSkeleton();
    void FollowReviewState();
    void ShowDamage();
    Engine::Routine BlinkigCoro(Engine::Ref<Engine::Image> image, BoneTypes bone);
};
