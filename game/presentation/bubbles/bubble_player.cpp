/*
 * Turns game events into bubble requests for the rider and for other characters. The rider moves
 * from an idle loop through the run and jump loops to single hit reactions and a closing win or
 * lose loop, while other characters loop one list from the start or from the start of the run.
 * Requests go through BubblesManager, which owns the bubbles. Their `change` flag decides whether
 * a running sequence is replaced or left alone.
 */
#include "game/presentation/bubbles/bubble_player.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "game/characters/ragdoll_controller.hpp"
#include "game/flow/game_manager.hpp"
#include "game/level/scene_target.hpp"
#include "game/presentation/bubbles/bubbles_manager.hpp"
#include "game/vehicles/rear_wheel_drive.hpp"

ENGINE_TYPE(BubblePlayer, Engine::Component,
            FIELDS(heads, idleMin, idleMax, idleEmoji, preJumpEmoji, jumpEmoji, hitEmoji, loseEmoji, winEmoji));
ENGINE_TYPE(BubbleEnemy, Engine::Component,
            FIELDS(heads, emojiNumberMin, emojiNumberMax, emoji, emojiStartGameplay, showOnTap, showOnStart));

namespace {

constexpr float kHitReactionGap = 1;  ///< Seconds between two hit reactions at least.

// The braces fill BubbleRequest by position, so the order here must match the order of its fields.
BubbleRequest MakeRequest(const std::vector<std::string>& names, int min, int max, float durationMin, float durationMax,
                          bool increasing, bool loop) {
    return {names, min, max, durationMin, durationMax, increasing, loop};
}

float SinceLoad() {
    return static_cast<float>(Engine::Time::SinceLoad());
}

}  // namespace

// Empty entries are skipped in the search, but the fall-back takes the first entry as it is and
// can be null even if a later one is set.
Engine::Transform* BubbleHeads::First(const std::vector<Engine::Ref<Engine::Transform>>& heads) {
    for (const auto& head : heads) {
        if (head && head->object().ActiveInHierarchy()) {
            return head.Get();
        }
    }
    return heads.empty() ? nullptr : heads.front().Get();
}

void BubblePlayer::OnCreate() {
    RagdollController::OnStartJumpEvent.Add(*this, &BubblePlayer::StartJump);
    InjuryScript::OnBoneHit.Add(*this, &BubblePlayer::BoneHit);
    SceneTarget::sceneWinEventStaticEvent.Add(*this, &BubblePlayer::SceneWin);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Add(*this, &BubblePlayer::EndGame);
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameInited.Add(*this, &BubblePlayer::GameInited);
        manager->OnGameplayStart.Add(*this, &BubblePlayer::GameplayStart);
    }
}

void BubblePlayer::OnDestroy() {
    // These events are static and outlive the rider, so each handler added in OnCreate is taken
    // off here.
    RagdollController::OnStartJumpEvent.Remove(*this, &BubblePlayer::StartJump);
    InjuryScript::OnBoneHit.Remove(*this, &BubblePlayer::BoneHit);
    SceneTarget::sceneWinEventStaticEvent.Remove(*this, &BubblePlayer::SceneWin);
    RearWheelDrive::AdditionalEvents::OnDoEndGameEvent.Remove(*this, &BubblePlayer::EndGame);
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameInited.Remove(*this, &BubblePlayer::GameInited);
        manager->OnGameplayStart.Remove(*this, &BubblePlayer::GameplayStart);
    }
}

void BubblePlayer::OnStart() {
    BubblesManager* manager = BubblesManager::Instance();
    // A rider that appears after the bubble was first used takes it over, and the emojis go on
    // without a restart.
    if (manager && manager->playerShowed) {
        manager->ChangePlayerAnchors(this);
    }
}

void BubblePlayer::Show(bool change, const std::vector<std::string>& names, int min, int max, float durationMin,
                        float durationMax, bool increasing, bool loop) {
    if (BubblesManager* manager = BubblesManager::Instance()) {
        manager->ShowBubble(change, true, this,
                            MakeRequest(names, min, max, durationMin, durationMax, increasing, loop));
    }
}

void BubblePlayer::GameInited() {
    if (BubblesManager::bubblesEnabled && !idleEmoji.empty()) {
        // Not a change, so it starts nothing over a running sequence. With the default 2 and 4 and
        // enough names, each pass shows two or three emojis.
        Show(false, idleEmoji, idleMin, idleMax, 0.5f, 1.5f, false, true);
    }
}

void BubblePlayer::GameplayStart() {
    if (BubblesManager::bubblesEnabled && !preJumpEmoji.empty()) {
        Show(true, preJumpEmoji, 2, 2, 1, 1.5f, true, true);
    }
}

void BubblePlayer::StartJump() {
    if (!BubblesManager::bubblesEnabled) {
        return;
    }
    // With pre-jump emojis configured this is no change, so a pre-jump loop still running keeps
    // the bubble and only its interval starts over. Without them the jump emojis replace whatever
    // is showing.
    Show(preJumpEmoji.empty(), jumpEmoji, 2, 4, 1, 1.5f, true, true);
    isJumpEmoji = true;
}

void BubblePlayer::BoneHit() {
    if (SinceLoad() <= hitInterval) {
        return;
    }
    // The first hit after take-off replaces the jump loop. Later hits are not changes and appear
    // only when no sequence is running.
    Show(isJumpEmoji, hitEmoji, 1, 1, 0.5f, 1.5f, false, false);
    isJumpEmoji = false;
    // A hit at 12.4 seconds sets this to 13.4, so one at 13.0 is ignored. The time moves on even
    // if the bubble was busy and showed nothing.
    hitInterval = SinceLoad() + kHitReactionGap;
}

void BubblePlayer::Finish(const std::vector<std::string>& names) {
    end = true;
    if (names.empty()) {
        if (BubblesManager* manager = BubblesManager::Instance()) {
            manager->HideBubble(true);
        }
        return;
    }
    // Equal bounds take the random count away: each pass shows the whole list in a new order,
    // without repeats.
    const int all = static_cast<int>(names.size());
    Show(true, names, all, all, 1, 1.5f, false, true);
}

void BubblePlayer::SceneWin(Engine::SceneObject* /*target*/) {
    // Set before the reaction so that an EndGame that follows does not put the lose emojis over
    // the win.
    win = true;
    Finish(winEmoji);
}

void BubblePlayer::EndGame() {
    if (!win) {
        Finish(loseEmoji);
    }
}

void BubbleEnemy::OnCreate() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Add(*this, &BubbleEnemy::GameplayStart);
    }
}

void BubbleEnemy::OnDestroy() {
    if (GameManager* manager = GameManager::Instance()) {
        manager->OnGameplayStart.Remove(*this, &BubbleEnemy::GameplayStart);
    }
}

void BubbleEnemy::Request(bool change, const std::vector<std::string>& names) {
    BubblesManager* manager = BubblesManager::Instance();
    if (!manager) {
        return;
    }
    const int n = static_cast<int>(names.size());
    // The bounds are cut to the list's length: with three names the default 2 and 4 become 2 and
    // 3, which gives two emojis.
    manager->ShowBubble(
        change, false, this,
        MakeRequest(names, std::min(n, emojiNumberMin), std::min(n, emojiNumberMax), 1, 1.5f, false, true));
}

void BubbleEnemy::OnStart() {
    // The flag keeps the opening loop to one request per character.
    if (showOnStart && !bubbleShowed) {
        bubbleShowed = true;
        Request(false, emoji);
    }
}

void BubbleEnemy::GameplayStart() {
    if (showOnTap) {
        // As a change this reuses the character's own bubble if it has one up, and otherwise takes
        // a free one. Without special emojis for the run it shows the usual list.
        Request(true, emojiStartGameplay.empty() ? emoji : emojiStartGameplay);
    }
}
