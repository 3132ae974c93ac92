#pragma once
// The popup that opens a full mystery box.

#include <string_view>
#include <vector>

#include "engine/core/event.hpp"
#include "game/flow/scene_singleton.hpp"

namespace Engine {
class Image;
class SceneObject;
class Text;
}  // namespace Engine
class GuiRectAnim;
class GuiImageAnim;

/// Opens a full box: the first box opened while a vehicle waits for its countdown gives that vehicle at once; every
/// other box pays coins worth three to four and a half times the dearest next upgrade.
class MysteryBoxPanel : public SceneSingleton<MysteryBoxPanel> {
public:
    static constexpr std::string_view UnlockedSkinsCountData = "MysteryUnlockedSkinsCount";
    static inline bool IsShowed = false;  ///< The popup is up.
    /// (itsCoinsReward) when the popup opens and when it closes.
    static inline Engine::Event<bool> OnShowEvent;
    static inline Engine::Event<bool> OnCloseEvent;

    Engine::Ref<Engine::SceneObject> inputBlocker;
    std::vector<Engine::Ref<GuiRectAnim>> popupRectAnims;
    std::vector<Engine::Ref<GuiImageAnim>> popupImageAnims;
    std::vector<Engine::Ref<Engine::SceneObject>> rewardsContent;  ///< The vehicle reward.
    std::vector<Engine::Ref<Engine::SceneObject>> coinsContent;    ///< The coin reward.
    Engine::Ref<Engine::Image> rewardImage;
    Engine::Ref<Engine::Text> rewardCoinsText;
    std::vector<Engine::Ref<Engine::SceneObject>> chunksObjects;
    Engine::Ref<Engine::Text> chunkIndexText;

    /// Vehicles unlocked by boxes (stored).
    static int UnlockedSkinsCount();
    static void SetUnlockedSkinsCount(int count);
    int CoinsRewardValue() const { return coinsRewardValue; }

    void ShowPanel();
    void ClaimRewardAndClose();

protected:
    void OnDestroy() override;

private:
    void InitOnce();
    void WaitForGame();
    void WaitForRoster();
    void FillPanel();
    void ChooseReward();

    int coinsRewardValue = 0;
    bool inited = false;
};
