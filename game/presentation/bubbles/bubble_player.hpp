#pragma once
// The characters that bubbles hang over. The rider idles with a loop of emojis on the menu, gets excited before
// and during the jump, reacts to hits and shows a win or a lose reaction at the end; other characters
// (spectators, opponents) show their own loops from the start or when the run starts.

#include <string>
#include <vector>

#include "engine/core/object.hpp"
#include "engine/scene/component.hpp"
#include "game/presentation/bubbles/bubble.hpp"

namespace Engine {
class SceneObject;
class Transform;
}  // namespace Engine

/// The heads of a character, answered the same way by every placer.
struct BubbleHeads {
    static Engine::Transform* First(const std::vector<Engine::Ref<Engine::Transform>>& heads);
};

/// Sits on the player's rider.
class BubblePlayer : public Engine::Component, public IBubblePlacer {
public:
    std::vector<Engine::Ref<Engine::Transform>> heads;
    int idleMin = 2;
    int idleMax = 4;
    std::vector<std::string> idleEmoji;
    std::vector<std::string> preJumpEmoji;
    std::vector<std::string> jumpEmoji;
    std::vector<std::string> hitEmoji;
    std::vector<std::string> loseEmoji;
    std::vector<std::string> winEmoji;
    bool isJumpEmoji = false;
    bool win = false;
    bool end = false;
    float hitInterval = 0;  ///< Seconds since the level loaded before which no hit reaction shows.

    Engine::Transform* GetHead() const override { return BubbleHeads::First(heads); }
    bool IsHead() const override { return !heads.empty() && heads.front(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void Show(bool change, const std::vector<std::string>& names, int min, int max, float durationMin,
              float durationMax, bool increasing, bool loop);
    void GameInited();
    void GameplayStart();
    void StartJump();
    void BoneHit();
    void SceneWin(Engine::SceneObject* target);
    void EndGame();
    void Finish(const std::vector<std::string>& names);
};

/// Sits on another character: a spectator or an opponent.
class BubbleEnemy : public Engine::Component, public IBubblePlacer {
public:
    std::vector<Engine::Ref<Engine::Transform>> heads;
    int emojiNumberMin = 2;
    int emojiNumberMax = 4;
    std::vector<std::string> emoji;
    std::vector<std::string> emojiStartGameplay;
    bool showOnTap = false;  ///< Show when the run starts.
    bool showOnStart = false;
    bool bubbleShowed = false;

    Engine::Transform* GetHead() const override { return BubbleHeads::First(heads); }
    bool IsHead() const override { return !heads.empty() && heads.front(); }

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void GameplayStart();
    void Request(bool change, const std::vector<std::string>& names);
};
