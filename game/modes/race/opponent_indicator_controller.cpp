/*
 * Ranks the racers and shows their places on screen. The controller gathers the player and the
 * opponents into one list, passes opponent progress to the distance display, and sorts the list in
 * the late step to hand out places from 1. A changed place reaches the player's display through
 * the racer's event, while the world label compares it with the number it last showed. Result rows
 * are filled once per Init call. The controller also keeps opponent times by name in shared
 * storage, so that they can be read back for a revive.
 */
#include "game/modes/opponent_indicator_controller.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/type.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/sprite_renderer.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localized_mesh_label.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/gameplay_anim_controller.hpp"
#include "game/modes/race/opponent_names.hpp"
#include "game/modes/race/opponent_racers.hpp"
#include "game/presentation/hud/distance_manager.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/result_screen_texts.hpp"
#include "game/screens/ui_picture.hpp"

ENGINE_TYPE(OpponentIndicatorController, Engine::Component, FIELDS(endGameWhenOpponentWin));
// positionObjects is ordered by place: the first entry belongs to place 1.
ENGINE_TYPE(ChangePlayerPlaceAnim, Engine::Component,
            FIELDS(setAtStart, anim, positionTexts, ordinalTexts, maxPositionCount, positionObjects));
ENGINE_TYPE(PlaceListIndicator, Engine::Component,
            FIELDS(placeIndexTitle, nameTitle, distanceTitle, icon, firstPlaceObjects, playerBackgrounds,
                   opponentBackgrounds, firstPlaceAnims, playerAnims, playerFirstPlaceAnims));
// In minMaxScaleFactor, y applies up to startScaleDist and x from endScaleDist on. A
// startScaleDist of 0 or less turns the scaling off.
ENGINE_TYPE(PlaceListIndicatorGame, Engine::Component,
            FIELDS(startScaleDist, endScaleDist, minMaxScaleFactor, scaleChild, cameraTrans, disableWhenPlayerIsClose,
                   playerTrans, labelCheckTrans, distanceToDisable, placeIndexTitle, nameTitle, icon));

namespace {

// Marks an opponent that had crashed. Ordinary saved times can dip a little below 0 after the step
// back, so the mark lies far beneath them.
constexpr float kOutTime = -999;
constexpr int kFlagPixels = 96;

// An empty flag gives no picture, which the result row takes as the sign to switch its icon off.
Engine::Texture2D* FlagPicture(const std::string& flag) {
    return flag.empty() ? nullptr : UiPicture::Load(flag, kFlagPixels);
}

std::string Grouped(float value) {
    return Engine::Format("{0:N0}", static_cast<double>(value));
}

}  // namespace

// The controller.

void OpponentIndicatorController::OnCreate() {
    instance = this;
    // The list is shared storage, so entries from an earlier controller have to go before this
    // level's racers are added.
    PlyersOrderList.clear();
    playerGameplay = GameplayAnimController::Instance();
    std::vector<OpponentGameplayAnimController*> found;
    object().FindAllInChildren(found, true);
    opponentGameplays.clear();
    for (auto* opponent : found) {
        opponentGameplays.emplace_back(opponent);
    }
    // Runs parallel to opponentGameplays and must keep the same size, since OnFrame writes both
    // with one index.
    opponentProgress.assign(opponentGameplays.size(), 0.0f);
    OpponentGameplaysCount = static_cast<int>(opponentGameplays.size());
    if (auto* names = OpponentNames::Instance()) {
        // The parameters are prepared here because each opponent fetches its own in OnStart.
        names->GenerateOpponentParamsAndCache(OpponentGameplaysCount);
    }
    if (playerGameplay) {
        PlyersOrderList.emplace_back(playerGameplay.Get());
    }
    for (auto& opponent : opponentGameplays) {
        PlyersOrderList.emplace_back(opponent.Get());
    }
    if (auto* distance = DistanceManager::Instance()) {
        distance->SetOpponents(OpponentGameplaysCount);
    }
}

void OpponentIndicatorController::OnStart() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &OpponentIndicatorController::GameplayStart);
        manager->OnGameplayStop.Add(*this, &OpponentIndicatorController::GameplayStop);
    } else {
        // A scene without a game manager has no start event to wait for, so ranking begins at
        // once.
        GameplayStart();
    }
}

void OpponentIndicatorController::OnDestroy() {
    if (auto* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &OpponentIndicatorController::GameplayStart);
        manager->OnGameplayStop.Remove(*this, &OpponentIndicatorController::GameplayStop);
    }
    // The racers die with this scene: a later level without a race must not hand them to its standings.
    PlyersOrderList.clear();
    // Clears the pointer only if it still refers to this object. A newer controller may have
    // registered itself in the meantime and must stay reachable.
    if (instance.Get() == this) {
        instance = nullptr;
    }
}

void OpponentIndicatorController::GameplayStart() {
    // With no opponents there is nobody to rank, so the per-frame work stays off.
    SetEnabled(!opponentGameplays.empty());
}

void OpponentIndicatorController::GameplayStop() {
    SetEnabled(false);
}

void OpponentIndicatorController::OnFrame() {
    for (size_t i = 0; i < opponentGameplays.size(); ++i) {
        auto* opponent = opponentGameplays[i].Get();
        if (!opponent) {
            // An opponent that no longer exists keeps its last progress value, which leaves the
            // other indices unchanged.
            continue;
        }
        opponentProgress[i] = opponent->IsEnabled() ? opponent->CurrentNormalizedTime()
                                                    : opponent->DelayedCurrentNormalizedTime();
    }
    if (auto* distance = DistanceManager::Instance()) {
        distance->SetOpponentsDistance(opponentProgress);
    }
    // A finished opponent ends nothing, whether or not endGameWhenOpponentWin is set.
}

void OpponentIndicatorController::OnLateFrame() {
    // Ranking waits for the late step so that the racers are compared after their own frame
    // updates.
    SetPlayerPositions();
}

void OpponentIndicatorController::SetPlayerPositions() {
    // Dead references have to be removed before sorting, because the comparison dereferences both
    // sides without a check.
    std::erase_if(PlyersOrderList, [](const Engine::Ref<BaseAnimController>& racer) { return !racer; });
    if (PlyersOrderList.empty()) {
        return;
    }
    // Sorts by descending key, so finishers come first, then running racers by progress, then
    // crashed ones: 9939, 0.8, 0.4 and -0.6 take places 1 to 4. On equal keys the racer with the
    // longer race time goes first.
    std::sort(PlyersOrderList.begin(), PlyersOrderList.end(), [](const auto& a, const auto& b) {
        const float ka = a->CurrentNormalizedTimeOrRaceTimeForPositioning();
        const float kb = b->CurrentNormalizedTimeOrRaceTimeForPositioning();
        if (ka != kb) {
            return ka > kb;
        }
        return a->CurrentRaceTime() > b->CurrentRaceTime();
    });
    for (size_t i = 0; i < PlyersOrderList.size(); ++i) {
        PlyersOrderList[i]->SetCurrentPlaceIndex(static_cast<int>(i) + 1);
    }
}

void OpponentIndicatorController::SaveTimeForRevive(float reviveBackTime) {
    auto* controller = instance.Get();
    if (!controller) {
        return;
    }
    reviveTimes.clear();
    for (auto& opponent : controller->opponentGameplays) {
        if (!opponent) {
            continue;
        }
        // Times are keyed by object name, so opponents need distinct names to keep separate
        // entries. An opponent at 12.5 with a step back of 3 is stored as 9.5.
        reviveTimes[opponent->object().Name()] =
            opponent->IsDestroyed() ? kOutTime : opponent->CurrentTime() - reviveBackTime;
    }
}

float OpponentIndicatorController::GetReviveTime(const std::string& name) {
    const auto it = reviveTimes.find(name);
    // An unknown name gives 0, the same as an opponent standing at its start time.
    return it == reviveTimes.end() ? 0.0f : it->second;
}

void OpponentIndicatorController::ResetTimeForRevive() {
    reviveTimes.clear();
}

// The player's place.

void ChangePlayerPlaceAnim::OnStart() {
    gameAnim = GameplayAnimController::Instance();
    if (!gameAnim) {
        return;
    }
    gameAnim->OnPositionChangeEvent.Add(*this, &ChangePlayerPlaceAnim::OnPositionChange);
    if (setAtStart) {
        // Fills the display at once, since the event is raised only when a place changes. The 0
        // stands for no earlier place.
        OnPositionChange(0, gameAnim->CurrentPlaceIndex());
    }
}

void ChangePlayerPlaceAnim::OnDestroy() {
    if (gameAnim) {
        gameAnim->OnPositionChangeEvent.Remove(*this, &ChangePlayerPlaceAnim::OnPositionChange);
    }
}

void ChangePlayerPlaceAnim::OnPositionChange(int /*oldPosition*/, int newPosition) {
    if (!positionTexts.empty()) {
        for (auto& text : positionTexts) {
            if (text) {
                // Large numbers get group separators, so 1234 is shown as 1,234.
                text->SetText(Grouped(static_cast<float>(newPosition)));
            }
        }
        for (auto& text : ordinalTexts) {
            if (text) {
                text->SetText(GetOrdinalValue(newPosition));
            }
        }
    }
    for (size_t i = 0; i < positionObjects.size(); ++i) {
        if (positionObjects[i]) {
            positionObjects[i]->SetActive(newPosition == static_cast<int>(i) + 1);
        }
    }
    if (!maxPositionCount.empty() && gameAnim) {
        for (auto& text : maxPositionCount) {
            if (text) {
                // The total is read again on every change, because racers add themselves to it
                // while they start.
                text->SetText(Grouped(static_cast<float>(gameAnim->AllPlaceIndex())));
            }
        }
    }
    if (anim) {
        anim->Enable();
    }
}

std::string ChangePlayerPlaceAnim::GetOrdinalValue(int place) {
    switch (place) {
        case 0: return "";
        case 1: return "st";
        case 2: return "nd";
        case 3: return "rd";
        default: return "th";
    }
}

// A result row.

void PlaceListIndicator::Init(BaseAnimController* racer) {
    if (!racer) {
        return;
    }
    const int place = racer->CurrentPlaceIndex();
    if (placeIndexTitle) {
        placeIndexTitle->SetText(std::to_string(place));
    }
    if (icon) {
        icon->sprite.texture = FlagPicture(racer->PlayerParams().flag);
        // Without a texture the icon is switched off rather than drawn as an empty picture.
        icon->SetEnabled(icon->sprite.texture != nullptr);
    }
    // Through its label where the row has one, so that a right-to-left nick is shaped and ordered like the page.
    ResultTexts::SetPlain(nameTitle.Get(), racer->PlayerParams().nick);
    if (distanceTitle) {
        // A crashed racer has no distance to show. The others show the route distance in metres,
        // which is the full length for a finisher.
        distanceTitle->SetText(racer->IsDestroyed() ? std::string("NA")
                                                    : Engine::Format("{0}m", Grouped(racer->CurrentDistance())));
    }
    itsPlayer = !racer->itsOpponent();
    itsFirstPlace = place == 1;
    // All three lists go back to their start, including those that will not play below. A row that
    // is filled again for another racer then keeps nothing from the previous one.
    for (auto* list : {&playerAnims, &playerFirstPlaceAnims, &firstPlaceAnims}) {
        for (auto& tween : *list) {
            if (tween) {
                tween->SetStartPosition();
            }
        }
    }
    const auto show = [](std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool shown) {
        for (auto& shownObject : objects) {
            if (shownObject) {
                shownObject->SetActive(shown);
            }
        }
    };
    show(playerBackgrounds, itsPlayer);
    show(opponentBackgrounds, !itsPlayer);
    show(firstPlaceObjects, itsFirstPlace);
    const auto play = [](std::vector<Engine::Ref<AnimatedObject>>& tweens) {
        for (auto& tween : tweens) {
            if (tween) {
                tween->Enable();
            }
        }
    };
    if (itsFirstPlace) {
        play(firstPlaceAnims);
    }
    if (itsPlayer) {
        play(playerAnims);
        // The combined set needs both conditions and plays in addition to the two single sets, not
        // instead of them.
        if (itsFirstPlace) {
            play(playerFirstPlaceAnims);
        }
    }
}

// The world label.

void PlaceListIndicatorGame::Init(BaseAnimController* racer) {
    // The racer is kept because OnLateFrame follows its place. With no racer the texts are left
    // alone, but the transforms below are still prepared.
    racer_ = racer;
    if (!labelCheckTrans) {
        labelCheckTrans = &transform();
    }
    if (racer) {
        shownPlace_ = racer->CurrentPlaceIndex();
        if (placeIndexTitle) {
            placeIndexTitle->SetTextDirectly(std::to_string(shownPlace_));
        }
        if (icon) {
            icon->SetSprite(FlagPicture(racer->PlayerParams().flag));
        }
        if (nameTitle) {
            nameTitle->SetTextDirectly(racer->PlayerParams().nick);
        }
    }
    if (!playerTrans) {
        if (auto* player = GameplayAnimController::Instance()) {
            playerTrans = player->PlayerParent();
        }
    }
    if (transform().ChildCount() > 0) {
        scaleChild = &transform().Child(0);
        // The original scale is remembered so that each frame's factor applies to it. Multiplying
        // the current scale instead would shrink or grow the label further with every frame.
        scaleChildScale = scaleChild->LocalScale();
    }
    if (auto* camera = Engine::Camera::Main()) {
        cameraTrans = &camera->transform();
    }
    SetEnabled(startScaleDist > 0 || (disableWhenPlayerIsClose && playerTrans && labelCheckTrans));
}

void PlaceListIndicatorGame::DisableObject() {
    object().SetActive(false);
}

void PlaceListIndicatorGame::OnLateFrame() {
    // The place is shown as it changes: a label set once at the start would show every racer's first place.
    if (racer_ && placeIndexTitle && racer_->CurrentPlaceIndex() != shownPlace_) {
        shownPlace_ = racer_->CurrentPlaceIndex();
        placeIndexTitle->SetTextDirectly(std::to_string(shownPlace_));
    }
    if (startScaleDist > 0) {
        if (!scaleChild || !cameraTrans) {
            return;
        }
        const float d = (scaleChild->Position() - cameraTrans->Position()).Length();
        const float span = endScaleDist - startScaleDist;
        // With a start of 10, an end of 50 and factors x = 0.5 and y = 1.5, a distance of 30 gives
        // f = 0.5 and a scale of 1. At 10 or nearer it is 1.5, at 50 or further 0.5. Equal
        // distances give f = 1, which selects x.
        const float f = span != 0 ? std::clamp((d - startScaleDist) / span, 0.0f, 1.0f) : 1.0f;
        const float s = minMaxScaleFactor.y + (minMaxScaleFactor.x - minMaxScaleFactor.y) * f;
        scaleChild->SetLocalScale(scaleChildScale * s);
        // A label that scales with distance ends its step here, so the closeness check below
        // applies only to labels without scaling.
        return;
    }
    if (disableWhenPlayerIsClose && labelCheckTrans && playerTrans &&
        (labelCheckTrans->Position() - playerTrans->Position()).Length() <= distanceToDisable) {
        // Nothing in this class shows the label again, so coming close once hides it for good as
        // far as this code goes.
        object().SetActive(false);
    }
}
