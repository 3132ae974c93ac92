/*
 * Moves a train between two points by a factor from outside, lets wagons that pass a trigger fall,
 * and lowers the multiplier as they do. UpdateAnim places the train and sets the falling and
 * barrierAnim flags; OnFrame reads those flags and moves the fallen wagons and barrier pieces by
 * their velocities. OnStart leaves the component disabled, and UpdateAnim enables it. Collect
 * fills the parallel lists once, and both OnStart and UpdateAnim call it first.
 */
#include "game/screens/end_screen_train_anim.hpp"

#include <algorithm>
#include <string>

#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/text.hpp"
#include "game/economy/rewards/multiplier_indicator.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/screen_sounds.hpp"

ENGINE_TYPE(EndScreenTrainAnim, Engine::Component,
            FIELDS(animPosition0, animPosition1, fallTrigger, trainParent, multiplierTxt, barrierParent, barrierTrigger,
                   redSemafor, animatedObjectsToStop),
            METHODS(Stop, StopSound));

namespace {

constexpr int kStartIndex = 4;         ///< The slot of the full train.
constexpr float kApproachRate = 3.0f;  ///< Share of the gap to the target motion a game second.

// Takes direct children only. A null parent gives an empty list, so the loops over it do nothing.
std::vector<Engine::Ref<Engine::Transform>> ChildrenOf(const Engine::Ref<Engine::Transform>& parent) {
    std::vector<Engine::Ref<Engine::Transform>> out;
    if (parent) {
        for (size_t i = 0; i < parent->object().ChildCount(); ++i) {
            out.emplace_back(&parent->object().Child(i).transform());
        }
    }
    return out;
}

Engine::Vec3 Towards(Engine::Vec3 from, Engine::Vec3 to, float t) {
    return from + (to - from) * t;
}

}  // namespace

void EndScreenTrainAnim::OnStart() {
    Collect();
    SetEnabled(false);
}

void EndScreenTrainAnim::Collect() {
    if (collected_) {
        return;
    }
    collected_ = true;
    trainPieces = ChildrenOf(trainParent);
    const size_t wagons = trainPieces.size();
    trainPiecesTranslateVector.clear();
    trainPiecesRotateVector.clear();
    for (size_t i = 0; i < wagons; ++i) {
        // Target velocities, varied by a tenth so that the wagons do not fall alike: 81 to 99
        // units down and 36 to 44 degrees a second.
        trainPiecesTranslateVector.push_back({0, -90 * Engine::Random::Range(0.9f, 1.1f), 0});
        trainPiecesRotateVector.push_back({0, 0, -40 * Engine::Random::Range(0.9f, 1.1f)});
    }
    // Current velocities start at zero and OnFrame eases them to the targets, so a wagon gathers
    // speed. These lists are read with the index of trainPieces and must keep its length.
    trainPiecesTranslateCurrentVector.assign(wagons, {});
    trainPiecesRotateCurrentVector.assign(wagons, {});
    falling.assign(wagons, false);
    barrierPieces = ChildrenOf(barrierParent);
    barrierPiecesTranslateCurrentVector.clear();
    barrierPiecesRotateCurrentVector.clear();
    for (size_t i = 0; i < barrierPieces.size(); ++i) {
        const float sign = Engine::Random::Range(0, 2) == 0 ? 1.0f : -1.0f;
        // Barrier pieces get their full speed here, 192 to 288 units a second along x and 90 to
        // 198 up or down, and keep it: OnFrame applies no easing to them.
        barrierPiecesTranslateCurrentVector.push_back(
            {240 * Engine::Random::Range(0.8f, 1.2f), sign * 180 * Engine::Random::Range(0.5f, 1.1f), 0});
        barrierPiecesRotateCurrentVector.push_back({0, 0, 180 * Engine::Random::Range(-1.0f, 1.0f)});
    }
    if (!multiplierIndicator) {
        multiplierIndicator = FindInParents<MultiplierIndicator>(true);
    }
    currentMultiplierIndex = kStartIndex;
    if (multiplierIndicator) {
        multiplierIndicator->SetCurrentPowerIndex(kStartIndex);
    }
    if (multiplierTxt) {
        multiplierTxt->SetText("x6");
    }
    // Moves the first wagon to the last place among its siblings. trainPieces is already filled,
    // so its indices still follow the earlier child order, which the multiplier steps in OnFrame
    // count by.
    if (!trainPieces.empty() && trainPieces[0]) {
        trainPieces[0]->object().SetSiblingIndex(
            trainPieces[0]->object().Parent() ? trainPieces[0]->object().Parent()->ChildCount() - 1 : 0);
    }
    allowLoopSound = true;
}

void EndScreenTrainAnim::UpdateAnim(float animFactor) {
    Collect();
    SetEnabled(true);
    const float f = std::clamp(animFactor, 0.0f, 1.0f);
    transform().SetLocalPosition(animPosition0 + (animPosition1 - animPosition0) * f);
    for (size_t i = 0; i < trainPieces.size(); ++i) {
        if (falling[i] || !trainPieces[i]) {
            continue;
        }
        const float x = trainPieces[i]->Position().x;
        // Compares world positions. The flag is not cleared again, so a wagon goes on falling even
        // if a smaller factor pulls the train back.
        if (fallTrigger && x > fallTrigger->Position().x) {
            falling[i] = true;
            // The wagon at the end of the list ends the sound, half a second after it starts to
            // fall.
            if (i + 1 == trainPieces.size()) {
                allowLoopSound = false;
                CallLater("StopSound", 0.5f, [this] { StopSound(); });
            }
        }
        // barrierAnim doubles as a latch: the first wagon past the trigger sounds the horn, and
        // later ones find it set.
        if (!barrierAnim && barrierTrigger && x > barrierTrigger->Position().x) {
            barrierAnim = true;
            ScreenSounds::Play(ScreenSounds::Clip::carHitHorn);
        }
    }
}

void EndScreenTrainAnim::OnFrame() {
    const float dt = Engine::Time::Delta();
    const int n = static_cast<int>(trainPieces.size());
    for (int i = 0; i < n; ++i) {
        if (!falling[i] || !trainPieces[i]) {
            continue;
        }
        // A falling wagon i brings the index down to n - 2 - i, but not below 0, one step a frame.
        // With six wagons and index 4, wagon 0 costs nothing (4 < 4 is false), wagon 1 gives 3 and
        // wagon 4 gives 0. Once there, a wagon that keeps falling lowers it no further.
        if (n - 2 - i < currentMultiplierIndex) {
            currentMultiplierIndex = std::max(0, currentMultiplierIndex - 1);
            if (multiplierIndicator) {
                multiplierIndicator->SetCurrentPowerIndex(currentMultiplierIndex);
                if (multiplierTxt) {
                    multiplierTxt->SetText("x" + std::to_string(multiplierIndicator->GetCurrentMultiplier()));
                }
            }
        }
        // At 0.02 seconds a frame t is 0.06, so a target of -90 gives -5.4 units a second after
        // the first frame. The clamp keeps a frame longer than a third of a second from
        // overshooting the target.
        const float t = std::clamp(kApproachRate * dt, 0.0f, 1.0f);
        trainPiecesTranslateCurrentVector[i] =
            Towards(trainPiecesTranslateCurrentVector[i], trainPiecesTranslateVector[i], t);
        trainPiecesRotateCurrentVector[i] = Towards(trainPiecesRotateCurrentVector[i], trainPiecesRotateVector[i], t);
        Engine::Transform& wagon = *trainPieces[i];
        wagon.SetPosition(wagon.Position() + trainPiecesTranslateCurrentVector[i] * dt);
        wagon.SetLocalEulerAngles(wagon.LocalEulerAngles() + trainPiecesRotateCurrentVector[i] * dt);
    }
    if (barrierAnim) {
        for (size_t i = 0; i < barrierPieces.size(); ++i) {
            if (!barrierPieces[i]) {
                continue;
            }
            Engine::Transform& piece = *barrierPieces[i];
            piece.SetPosition(piece.Position() + barrierPiecesTranslateCurrentVector[i] * dt);
            piece.SetLocalEulerAngles(piece.LocalEulerAngles() + barrierPiecesRotateCurrentVector[i] * dt);
        }
    }
}

// Leaves this component enabled, so wagons already falling go on.
void EndScreenTrainAnim::Stop() {
    if (redSemafor) {
        redSemafor->SetActive(true);
    }
    for (const auto& anim : animatedObjectsToStop) {
        if (anim) {
            anim->SetEnabled(false);
        }
    }
}

void EndScreenTrainAnim::StopSound() {
    ScreenSounds::Stop(ScreenSounds::Clip::blender);
}
