#pragma once
// The box on the play menu that fills up with watched videos.

#include <string_view>
#include <vector>

#include "game/flow/player_prefs_value.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class HorizontalLayoutGroup;
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class AnimatedObject;

/// Every rewarded video the player watches to its end lights one chunk of the box; a full box can be opened for a
/// prize. Each opened box needs more videos than the last, from 3 up to 10.
class MysteryBox : public SceneSingleton<MysteryBox> {
public:
    static constexpr std::string_view CounterStringFormat = "{0}/{1}";

    PlayerPrefsValue MysteryVideoIndex{"MysteryVideoIndex", 0};          ///< Videos counted towards this box.
    PlayerPrefsValue MysteryVideoCollected{"MysteryVideoCollected", 0};  ///< Boxes opened.
    std::vector<int> chunksPerVideoCollected = {3, 4, 5, 6, 7, 8, 9, 10};  ///< By boxes opened.
    std::vector<int> paddingPerVideoCollected = {48, 42, 36, 30, 18, 12, 6, 0};  ///< Keeps the row centred.
    int clampedVideoCollectedIndex = 0;
    Engine::Ref<Engine::HorizontalLayoutGroup> chunksLayoutGroup;
    std::vector<Engine::Ref<Engine::SceneObject>> chunksEnableParents;  ///< One per chunk slot.
    std::vector<Engine::Ref<Engine::Image>> chunksEnableImages;         ///< Lit when counted.
    std::vector<Engine::Ref<Engine::SceneObject>> collectContentObjects;  ///< Shown when the box is full.
    std::vector<Engine::Ref<Engine::SceneObject>> chunksContentObjects;   ///< Shown while it fills.
    Engine::Ref<Engine::Text> counterTxt;
    bool canShowVideo = false;  ///< The box offers its own video button.
    Engine::Ref<AnimatedObject> infoAnim;

    /// One more video counts; called after every video watched to its end.
    void VideoWatchedWithSuccess();
    void ShowVideo();
    void ShowInfo();
    void OpenMysteryBox();
    void CheckMysteryReward() { RefreshContent(); }
    void RefreshContent();
    /// The videos the current box needs; also centres the chunk row.
    int chunksPerVideoCount();
    int chunksCount() const { return chunksCount_; }
    void SetChunksCount(int count) { chunksCount_ = count; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void PanelShown(bool itsCoinsReward);
    void PanelClosed(bool itsCoinsReward);

    int chunksCount_ = 0;
};
