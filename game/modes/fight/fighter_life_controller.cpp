/*
 * Keeps one fighter's life and shows it as the fill of a bar. A start routine sets the life and
 * maximum, then puts up the portrait. Damage enters through `DecLife`, at once or after a delay,
 * and is taken only while a run is on and the bar can be found. When the opponent is hurt, the
 * player is shown coins for it. Life at or below zero ends the run, drops this fighter as a
 * ragdoll and sets the other's win animation going.
 */
#include "game/modes/fight/fighter_life_controller.hpp"

#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/physics3d/body.hpp"
#include "engine/render/texture.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/rect_transform.hpp"
#include "game/economy/rewards/points_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/modes/fight/camera_move_fight_mode.hpp"
#include "game/modes/fight/fighter_controller.hpp"
#include "game/modes/fight/fighter_parameters.hpp"

ENGINE_TYPE(FighterLifeController, Engine::Component, FIELDS(healthBarName, avatarSprite, avatarImageName),
            METHODS(SuccessfullBlock));

namespace {
constexpr float kBlockCoins = 1000;  // Coins of a block, per unit of the player's hit power.

/// The fight's player fighter: the opponent of `fighter`, or `fighter` itself.
FighterController* PlayerOf(FighterController& fighter) {
    if (fighter.IsPlayer()) {
        return &fighter;
    }
    auto* other = fighter.targetOpponent.Get();
    return other && other->IsPlayer() ? other : nullptr;
}

void ShowAvatar(const std::string& name, const Engine::Sprite& sprite) {
    auto* shown = Engine::SceneObject::FindNamed(name);
    auto* image = shown ? shown->GetComponent<Engine::Image>() : nullptr;
    if (!image) {
        return;
    }
    image->sprite = sprite;
    // The region is a fraction of the texture, so the rect takes the portrait's own pixel size: a
    // region 0.5 wide on a 512-pixel texture gives 256.
    if (sprite.texture) {
        if (auto* rect = shown->GetComponent<Engine::RectTransform>()) {
            rect->sizeDelta = {sprite.region.width * static_cast<float>(sprite.texture->Width()),
                               sprite.region.height * static_cast<float>(sprite.texture->Height())};
        }
    }
}
}  // namespace

void FighterLifeController::OnStart() {
    StartRoutine(StartCoro(), "StartCoro");
}

Engine::Routine FighterLifeController::StartCoro() {
    fighter_ = GetComponent<FighterController>();
    FindHealthBar();
    // The player's life is read only once the run is on, because upgrades can still change `HP()`
    // until then. The fighter is tested again since it may have gone during the wait.
    if (fighter_ && fighter_->IsPlayer()) {
        while (!GameManager::inGameplay) {
            co_await Engine::NextFrame{};
        }
        if (fighter_ && fighter_->fighterParameters) {
            currentHealth = fighter_->fighterParameters->HP();
        }
    }
    // Taken after the life is settled, so the bar's fill is measured from a full 1.
    currentMaxHealth = currentHealth;
    // The objects are awaited in turn: the one ending in "2" is not looked for until the first is
    // found. The end of the run also ends the wait.
    for (const std::string& name : {avatarImageName, avatarImageName + "2"}) {
        while (GameManager::inGameplay && !Engine::SceneObject::FindNamed(name)) {
            co_await Engine::NextFrame{};
        }
        if (!GameManager::inGameplay) {
            co_return;
        }
        ShowAvatar(name, avatarSprite);
    }
}

// The bar is looked up by name until found, then kept. While this returns false, `DecLife` takes
// no life.
bool FighterLifeController::FindHealthBar() {
    if (!healthBar_) {
        auto* bar = healthBarName.empty() ? nullptr : Engine::SceneObject::FindNamed(healthBarName);
        healthBar_ = bar ? bar->GetComponent<Engine::Image>() : nullptr;
    }
    return static_cast<bool>(healthBar_);
}

void FighterLifeController::DecLife(float multiplier, float delay) {
    if (!GameManager::inGameplay) {
        return;
    }
    if (delay == 0) {
        DecLife(multiplier);
    } else {
        StartRoutine(DecLifeLater(multiplier, delay), "DecLife");
    }
}

Engine::Routine FighterLifeController::DecLifeLater(float lifeToDec, float delay) {
    // The run may end during the wait; the call below tests for that again, so a late hit then
    // changes nothing.
    co_await Engine::RealSeconds{delay};
    DecLife(lifeToDec);
}

void FighterLifeController::DecLife(float lifeToDec) {
    if (!GameManager::inGameplay || !FindHealthBar()) {
        return;
    }
    auto* fighter = fighter_.Get();
    // Coins appear where the player's last hit landed and follow hit power, not `lifeToDec`: a
    // power of 0.1 shows 90 to 110. If anything needed for the notice is absent, the life is still
    // taken.
    if (fighter && !fighter->IsPlayer()) {
        auto* player = PlayerOf(*fighter);
        auto* node = player ? player->lastHitAnimInfo.actionPosition.Get() : nullptr;
        auto* points = PointsManager::Instance();
        if (node && points && player->fighterParameters) {
            const float coins = Engine::Random::Range(900.0f, 1100.0f) * player->fighterParameters->HitPower();
            points->ShowHitNotification(node->Position(), Engine::Math::RoundToInt(coins), false);
        }
    }
    currentHealth -= lifeToDec;
    healthBar_->SetFillAmount(currentMaxHealth > 0 ? currentHealth / currentMaxHealth : 0);
    if (currentHealth <= 0) {
        KnockOut();
    }
}

// `win` is set before the run is ended, so the result is already in place when `EndGameplay` runs.
// The run ends even when no fighter is found; only the ragdoll, win animation and camera are
// skipped.
void FighterLifeController::KnockOut() {
    auto* fighter = fighter_.Get();
    if (fighter && !fighter->IsPlayer()) {
        GameManager::win = true;
    }
    if (auto* manager = GameManager::Instance()) {
        manager->EndGameplay();
    }
    if (!fighter) {
        return;
    }
    fighter->EnableRagdoll();
    if (auto* other = fighter->targetOpponent.Get()) {
        other->forceWinAnim = true;
    }
    if (auto* camera = CameraMoveFightMode::Instance()) {
        camera->EnableFinalCutscene(fighter->ragdollMainRigid ? &fighter->ragdollMainRigid->transform() : nullptr);
    }
}

// Acts only on the opponent's own controller, and places the notice at the opponent's striking
// limb. The coins have no random spread: a hit power of 0.1 shows 100. Every early return also
// skips the push-back.
void FighterLifeController::SuccessfullBlock() {
    auto* fighter = fighter_ ? fighter_.Get() : GetComponent<FighterController>();
    if (!fighter || fighter->IsPlayer()) {
        return;
    }
    auto* player = PlayerOf(*fighter);
    auto* node = fighter->lastHitAnimInfo.actionPosition.Get();
    auto* points = PointsManager::Instance();
    if (!player || !node || !points || !player->fighterParameters) {
        return;
    }
    points->ShowHitNotification(node->Position(), Engine::Math::RoundToInt(kBlockCoins * player->fighterParameters->HitPower()),
                                false);
    player->BackForceTranslate(0.33f);
}
