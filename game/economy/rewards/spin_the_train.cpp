/*
 * Runs a wheel of six railcar prizes that can be won once a day. ShowBoard stops game time, draws
 * new prizes and enables the component, after which OnFrame turns the wheel and keeps currentIndex
 * at the sector under the pointer. StopButtonDown disables the component, which holds that index
 * still, and starts Win, which animates the prize, adds the railcar and stores the date. The
 * button that leads to the board depends on two stored values, a permission flag and the date of
 * the last spin. Since the time scale is 0 while the board is open, movement and waits here use
 * unscaled time.
 */
#include "game/economy/rewards/spin_the_train.hpp"

#include <cmath>

#include "engine/core/console.hpp"
#include "engine/core/date_time.hpp"
#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/store.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/stored_names.hpp"
#include "game/delivery/train_game_manager.hpp"
#include "game/delivery/train_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(SpinTheTrain, Engine::Component,
            FIELDS(spinTheTrainBoardAnim, rotateTrans, speed, priceImages, priceImagesHi, freezePriceImagesRotation,
                   currentPriceImage, priceTrans, priceTransStartScale, priceRays, winText, exitButtonObject,
                   stopButtonIconOn, stopButtonIconOff, congratulationsRectAnim, stopButtonRectAnim,
                   returnTomorrowRectAnim, notification, buttonParent),
            METHODS(ShowBoard, StopButtonDown, ExitButtonDown, ComeBackTomorrowButtonDown, HideBoard));

namespace {

constexpr int kAllowAtLevel = 2;
constexpr int kMaxRefills = 11;
constexpr float kWinScale = 1.75f;

// Reading and writing the date both take the key from here, so they address the same store entry.
std::string LastUsedKey() {
    return EncryptionUtility::EncryptString("lastUsedDate");
}

}  // namespace

// Sectors are 60 degrees wide and shifted by one: 0 gives 60 / 60 = 1, 299 gives 359 / 60 = 5, and
// 300 wraps to 0. For angles from -60 up the result is 0 to 5, with -30 and 330 both giving 0.
int SpinTheTrain::GetPriceIndex(float angle) {
    return static_cast<int>(std::floor(std::fmod(std::fabs(angle + 60), 360.0f) / 60));
}

std::string SpinTheTrain::TodayText() {
    return Engine::Format("{0}", Engine::DateTime::Today());
}

bool SpinTheTrain::AllowToShowButton() const {
    return Engine::Store::GetInt(kAllowKey, 0) == 1;
}

// Allowing shows the button at once, whatever the date. Disallowing only stores the flag, and the
// button changes at the next RefreshButton.
void SpinTheTrain::SetAllowToShowButton(bool allow) {
    Engine::Store::SetInt(kAllowKey, allow ? 1 : 0);
    if (allow) {
        Delivery::SetActive(buttonParent.Get(), true);
    }
}

// Compares text, not order in time: any stored value other than today's exact text counts as not
// used. A change to the format in TodayText would therefore make a spin already stored today
// unrecognised.
bool SpinTheTrain::WasUsedToday() const {
    return Engine::Store::GetString(LastUsedKey(), "") == TodayText();
}

void SpinTheTrain::SetUsedToday() {
    Engine::Store::SetString(LastUsedKey(), TodayText());
}

void SpinTheTrain::OnStart() {
    // The permission is stored, so it lasts into other levels once level index 2 has been started.
    // RefreshButton has to come after it, because it hides the button again if today's spin is
    // used.
    if (TrainGameManager::currentLevelIndex() == kAllowAtLevel) {
        SetAllowToShowButton(true);
    }
    SetEnabled(false);
    RefreshButton();
}

void SpinTheTrain::RefreshButton() {
    if (WasUsedToday()) {
        Delivery::SetActive(notification.Get(), false);
        Delivery::SetActive(buttonParent.Get(), false);
        return;
    }
    Delivery::SetActive(notification.Get(), true);
    Delivery::SetActive(buttonParent.Get(), AllowToShowButton());
}

void SpinTheTrain::OnPause(bool paused) {
    // The date may have changed while the game was paused, so the button is worked out again on
    // resume. Without the permission nothing is touched, as RefreshButton would otherwise switch
    // the notification on.
    if (!paused && AllowToShowButton()) {
        RefreshButton();
    }
}

void SpinTheTrain::InitializePrices() {
    initialized = true;
    const auto* manager = TrainGameManager::Instance();
    std::vector<int> candidates;
    if (manager) {
        for (size_t i = 0; i < manager->RAILCARS_USED_IN_THIS_GAME.size(); ++i) {
            const auto& info = manager->RAILCARS_USED_IN_THIS_GAME[i];
            // Prizes come from railcars that are listed in the buttons, not premium and already
            // unlocked.
            if (!info.hideInButtons && info.isPremiumRailcar == 0 && manager->IsRailcarUnlocked(static_cast<int>(i))) {
                candidates.push_back(static_cast<int>(i));
            }
        }
    }
    std::vector<int> pool = candidates;
    // Adds whole copies of the candidates until six sectors can be filled. Four candidates become
    // eight entries, so no railcar appears more than twice; six or more need no copy and give no
    // repeats. One candidate needs five refills, so the limit only ends the loop when there are no
    // candidates at all.
    for (int refill = 0; refill < kMaxRefills && pool.size() < static_cast<size_t>(kSectors); ++refill) {
        pool.insert(pool.end(), candidates.begin(), candidates.end());
    }
    if (pool.size() < static_cast<size_t>(kSectors)) {
        Engine::Console::Error("[Lumo] wd EXP !!!");
    }
    // Sectors that get no prize keep -1, which OnFrame and Win check before indexing the
    // catalogue.
    priceRailcarType.assign(kSectors, -1);
    for (int sector = 0; sector < kSectors && !pool.empty(); ++sector) {
        const int pick = Engine::Random::Range(0, static_cast<int>(pool.size()));
        const int index = pool[static_cast<size_t>(pick)];
        // Drawing without putting back is what limits repeats to the copies in the pool.
        pool.erase(pool.begin() + pick);
        priceRailcarType[static_cast<size_t>(sector)] = index;
        if (static_cast<size_t>(sector) < priceImages.size()) {
            // The manager needs no null check here: without it the pool is empty and the loop body
            // does not run.
            Delivery::ShowPicture(priceImages[static_cast<size_t>(sector)].Get(),
                                  manager->RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(index)].GetSprite());
        }
    }
}

void SpinTheTrain::ShowBoard() {
    Delivery::SetTimeScale(0);
    InitializePrices();
    Delivery::SetActive(priceRays.Get(), false);
    if (congratulationsRectAnim) {
        congratulationsRectAnim->HideImmediately();
    }
    if (priceTrans) {
        priceTrans->SetLocalScale(priceTransStartScale);
    }
    Delivery::SetText(winText.Get(), "");
    if (spinTheTrainBoardAnim) {
        spinTheTrainBoardAnim->Show();
    }
    // No sector has index -1, so the first frame sees a change and loads the picture of the newly
    // drawn prize.
    currentPriceRailcarIndex = -1;
    SetEnabled(true);
    const bool used = WasUsedToday();
    Delivery::SetActive(exitButtonObject.Get(), !used);
    Delivery::SetActive(stopButtonIconOff.Get(), !used);
    Delivery::SetActive(stopButtonIconOn.Get(), false);
    // With today's spin used, the wheel still turns, but the stop button gives way to the panel
    // about returning tomorrow.
    if (used) {
        if (stopButtonRectAnim) {
            stopButtonRectAnim->HideImmediately();
        }
        if (returnTomorrowRectAnim) {
            returnTomorrowRectAnim->Show();
        }
    } else {
        if (stopButtonRectAnim) {
            stopButtonRectAnim->Show();
        }
        if (returnTomorrowRectAnim) {
            returnTomorrowRectAnim->HideImmediately();
        }
    }
}

void SpinTheTrain::OnFrame() {
    if (!rotateTrans) {
        return;
    }
    // At the default 180 degrees a second, a sector stays under the pointer for a third of a
    // second.
    rotateTrans->Rotate({0, 0, -speed * Engine::Time::UnscaledDelta()});
    currentIndex = GetPriceIndex(rotateTrans->LocalEulerAngles().z);
    if (freezePriceImagesRotation) {
        for (const auto& image : priceImages) {
            if (image) {
                // Set after the wheel has turned, since the pictures would otherwise follow its
                // rotation.
                image->transform().SetRotation(qi);
            }
        }
    }
    for (size_t i = 0; i < priceImagesHi.size(); ++i) {
        if (priceImagesHi[i]) {
            priceImagesHi[i]->SetEnabled(static_cast<int>(i) == currentIndex);
        }
    }
    // The large picture is replaced only when the pointer enters another sector, not on each
    // frame.
    if (currentIndex != currentPriceRailcarIndex) {
        currentPriceRailcarIndex = currentIndex;
        const auto* manager = TrainGameManager::Instance();
        const int prize = static_cast<size_t>(currentIndex) < priceRailcarType.size()
                              ? priceRailcarType[static_cast<size_t>(currentIndex)]
                              : -1;
        if (manager && prize >= 0) {
            Delivery::ShowPicture(currentPriceImage.Get(),
                                  manager->RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(prize)].GetSprite());
        }
    }
}

void SpinTheTrain::StopButtonDown() {
    Delivery::Play(SfxManager::ClipType::gear5);
    if (stopButtonRectAnim) {
        stopButtonRectAnim->Hide();
    }
    Delivery::SetActive(stopButtonIconOn.Get(), true);
    Delivery::SetActive(stopButtonIconOff.Get(), false);
    Delivery::SetActive(exitButtonObject.Get(), false);
    // Must precede Win, which reads currentIndex only after its animation and would otherwise pay
    // a later sector.
    SetEnabled(false);
    StartRoutine(Win());
}

Engine::Routine SpinTheTrain::Win() {
    Delivery::SetActive(priceRays.Get(), true);
    if (priceTrans) {
        const Engine::Vec3 target = Engine::Vec3::One() * kWinScale;
        // Each step covers a share of the remaining distance, about 5% at 60 frames a second, so
        // the loop ends within 0.02 and the exact scale is set afterwards. The clamp stops a frame
        // longer than a third of a second from overshooting.
        while (Engine::Vec3::Distance(priceTrans->LocalScale(), target) > 0.02f) {
            const float t = std::clamp(3 * Engine::Time::UnscaledDelta(), 0.0f, 1.0f);
            priceTrans->SetLocalScale(Engine::Vec3::Lerp(priceTrans->LocalScale(), target, t));
            co_await Engine::NextFrame{};
        }
        priceTrans->SetLocalScale(target);
    }
    if (stopButtonRectAnim) {
        stopButtonRectAnim->Hide();
    }
    co_await Engine::RealSeconds(0.2);
    if (congratulationsRectAnim) {
        congratulationsRectAnim->Show();
    }
    const auto* manager = TrainGameManager::Instance();
    const int prize = currentIndex >= 0 && static_cast<size_t>(currentIndex) < priceRailcarType.size()
                          ? priceRailcarType[static_cast<size_t>(currentIndex)]
                          : -1;
    // This pointer into the manager's list is used again after the wait below, so the list must
    // not be reallocated in between.
    const auto* info = manager && prize >= 0 ? &manager->RAILCARS_USED_IN_THIS_GAME[static_cast<size_t>(prize)] : nullptr;
    if (info && MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Amberlo)) {
        Delivery::SetText(winText.Get(), "You have won a " + info->GetName() + ".");
    }
    co_await Engine::RealSeconds(2.33);
    // The railcar and the date of the spin are written in one frame, so the store keeps both or neither.
    if (info) {
        if (auto* fleet = TrainManager::Instance()) {
            // The fleet takes the railcar's type, whereas priceRailcarType holds positions in the
            // catalogue.
            fleet->AddNewRailcar(info->type);
        }
    }
    SetUsedToday();
    Delivery::SetActive(stopButtonIconOn.Get(), false);
    Delivery::SetActive(stopButtonIconOff.Get(), false);
    Delivery::SetActive(exitButtonObject.Get(), false);
    Delivery::SetActive(notification.Get(), false);
}

void SpinTheTrain::ExitButtonDown() {
    Delivery::Play(SfxManager::ClipType::buttonDown);
    HideBoard();
}

void SpinTheTrain::ComeBackTomorrowButtonDown() {
    Delivery::Play(SfxManager::ClipType::buttonDown);
    HideBoard();
    // After a win this hides the button until another day. If the date has changed since the spin,
    // the button stays available.
    Delivery::SetActive(buttonParent.Get(), !WasUsedToday());
}

// Undoes the time scale of 0 set by ShowBoard, so each way of closing the board has to pass
// through here or the game stays stopped.
void SpinTheTrain::HideBoard() {
    SetEnabled(false);
    Delivery::SetTimeScale(1);
    if (spinTheTrainBoardAnim) {
        spinTheTrainBoardAnim->Hide();
    }
}
