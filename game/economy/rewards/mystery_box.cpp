/*
 * Keeps two saved counts, the videos watched towards the current box and the boxes opened, and
 * draws the box from them. The boxes opened pick the size of the current box, and the videos
 * counted decide how many chunks are lit and whether the filling or the collecting content shows.
 * A finished video raises the first count; the prize panel's show and close events reset it and
 * raise the second. The display follows only when RefreshContent runs, so a change made elsewhere
 * stays unseen until then.
 */
#include "game/economy/rewards/mystery_box.hpp"

#include <algorithm>

#include "engine/core/format.hpp"
#include "engine/core/math.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/layout.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/event_manager.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/rewards/mystery_box_panel.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_manager.hpp"

ENGINE_TYPE(MysteryBox, Engine::Component,
            FIELDS(chunksPerVideoCollected, paddingPerVideoCollected, chunksLayoutGroup, chunksEnableParents,
                   chunksEnableImages, collectContentObjects, chunksContentObjects, counterTxt, canShowVideo, infoAnim),
            METHODS(ShowVideo, ShowInfo, OpenMysteryBox, CheckMysteryReward));

using Board = BoardManager::Board;

namespace {
void SetAllActive(const std::vector<Engine::Ref<Engine::SceneObject>>& objects, bool active) {
    for (const auto& object : objects) {
        if (object) {
            object->SetActive(active);
        }
    }
}
}  // namespace

void MysteryBox::OnCreate() {
    SceneSingleton::OnCreate();
    // Must precede the RefreshContent call below, which activates no chunk slot while this is
    // still 0.
    chunksCount_ = static_cast<int>(chunksEnableImages.size());
    MysteryBoxPanel::OnShowEvent.Add(*this, &MysteryBox::PanelShown);
    MysteryBoxPanel::OnCloseEvent.Add(*this, &MysteryBox::PanelClosed);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, [this](Board board) {
            if (board == Board::playMenu) {
                RefreshContent();
            }
        });
    }
    RefreshContent();
}

void MysteryBox::OnDestroy() {
    MysteryBoxPanel::OnShowEvent.RemoveAllOf(*this);
    MysteryBoxPanel::OnCloseEvent.RemoveAllOf(*this);
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
    }
}

int MysteryBox::chunksPerVideoCount() {
    if (chunksPerVideoCollected.empty()) {
        return 0;
    }
    const int last = static_cast<int>(chunksPerVideoCollected.size()) - 1;
    // The clamp keeps the last size for every later box: with eight sizes, 12 boxes opened gives
    // index 7, so 10 videos. It needs a non-empty list, hence the early return.
    clampedVideoCollectedIndex = std::clamp(MysteryVideoCollected.ValueInt(), 0, last);
    if (chunksLayoutGroup && clampedVideoCollectedIndex < static_cast<int>(paddingPerVideoCollected.size())) {
        chunksLayoutGroup->padding.left = paddingPerVideoCollected[clampedVideoCollectedIndex];
        chunksLayoutGroup->padding.right = paddingPerVideoCollected[clampedVideoCollectedIndex];
    }
    return chunksPerVideoCollected[clampedVideoCollectedIndex];
}

void MysteryBox::RefreshContent() {
    // With 2 boxes opened and 3 videos counted, this yields 5: the counter reads 3/5, five slots
    // are active and three are lit.
    const int needed = chunksPerVideoCount();
    const int counted = MysteryVideoIndex.ValueInt();
    if (counterTxt) {
        counterTxt->SetText(Engine::Format(CounterStringFormat, counted, needed));
    }
    for (int i = 0; i < chunksCount_ && i < static_cast<int>(chunksEnableParents.size()); ++i) {
        if (chunksEnableParents[i]) {
            chunksEnableParents[i]->SetActive(i < needed);
        }
    }
    for (int j = 0; j < static_cast<int>(chunksEnableImages.size()); ++j) {
        if (chunksEnableImages[j]) {
            chunksEnableImages[j]->SetEnabled(j < counted);
        }
    }
    // Not an equality test, because videos keep counting after the box is full.
    const bool full = counted >= needed;
    SetAllActive(chunksContentObjects, !full);
    SetAllActive(collectContentObjects, full);
}

void MysteryBox::VideoWatchedWithSuccess() {
    // Spoilt counts at the top of the int range stay there: the box stays full, the next box the largest.
    MysteryVideoIndex.SetInt(Engine::Math::AddSaturated(MysteryVideoIndex.ValueInt(), 1));
    // On other boards the redraw is left to the OnBoardShow handler, which runs it when the play
    // menu appears.
    if (const auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(Board::playMenu)) {
        RefreshContent();
    }
}

void MysteryBox::ShowVideo() {
    if (!canShowVideo) {
        ShowInfo();
        return;
    }
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::mystery_box);
    }
}

void MysteryBox::ShowInfo() {
    if (infoAnim) {
        infoAnim->Enable();
    }
}

void MysteryBox::OpenMysteryBox() {
    if (auto* panel = MysteryBoxPanel::Instance()) {
        panel->ShowPanel();
    }
}

// A prize other than coins is booked here, as the panel appears; coins wait for PanelClosed. The
// opposite tests on the flag keep one opening from being counted twice.
void MysteryBox::PanelShown(bool itsCoinsReward) {
    if (!itsCoinsReward) {
        MysteryVideoIndex.SetInt(0);
        MysteryVideoCollected.SetInt(Engine::Math::AddSaturated(MysteryVideoCollected.ValueInt(), 1));
        EventManager::LogVideoBoxCollected(MysteryVideoCollected.ValueInt());
    }
}

void MysteryBox::PanelClosed(bool itsCoinsReward) {
    // Runs for both kinds of prize, so videos counted while the panel was open do not carry over
    // to the next box.
    MysteryVideoIndex.SetInt(0);
    if (itsCoinsReward) {
        MysteryVideoCollected.SetInt(Engine::Math::AddSaturated(MysteryVideoCollected.ValueInt(), 1));
        EventManager::LogVideoBoxCollected(MysteryVideoCollected.ValueInt());
    }
    // Comes after both counts have changed, so the row already shows the next box's size.
    RefreshContent();
}
