/*
 * Shows what a delivery earned and pays it out once, either as it is or multiplied. The suitcase
 * gathers coins until ShowBoard stops the clock, prints the sums and starts the timed opening. A
 * button then leads to Collect, directly or by way of an ad, and Collect pays the wallet, closes
 * the page and sends the train on. The flags open_ and paid_ decide whether a tap or a reward
 * still counts. Delays and the suitcase's flight run on real time, because the game clock stands
 * at 0 meanwhile.
 */
#include "game/delivery/train_result_page.hpp"

#include <algorithm>

#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "framework/services/tavisk/tavisk.hpp"
#include "game/bindings/crosspromo_controller.hpp"
#include "game/bindings/more_games_cross_promo.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/delivery/delivery_ui.hpp"
#include "game/delivery/train_coins_manager.hpp"
#include "game/delivery/train_container.hpp"
#include "game/delivery/train_stop_trigger.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/screens/button_widgets.hpp"
#include "game/screens/gui_image_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

using MultiProject::MultiProjectTypeEnum;
using CargoType = TrainGameManager::CargoType;

ENGINE_TYPE(TrainResultPageSuitcase, Engine::Component,
            FIELDS(targetSuitcaseTrans, cashStates, guiImageAnim, moveTowardSpeed, scaleLerpSpeed));
ENGINE_TYPE(TrainResultPage, Engine::Component,
            FIELDS(resultPageBoardTrans, resultPageBoardAnim, getButtonObjectAnim, getButtonObjectInReviewAnim,
                   multiplierButtonObjectAnim, multiplierButtonObject, continueButtonObjectAnim, cargoImage,
                   cargoGuysParent, cargoGuysImage, cargoProgressText, progressFill, descriptionText,
                   getButtonValueText, multiplierButtonValueText, suitcase, multiplier),
            METHODS(ButtonGet, ButtonMultiplier, RVSuccess, RVCancelOrFail));

namespace {

constexpr float kSnapDistance = 5;
constexpr double kReviewOpenDelay = 0.33;  ///< Real seconds.
constexpr double kOpenDelay = 1.5;
constexpr double kGetButtonDelay = 2;
constexpr double kContinueDelay = 0.5;

void ShowPanel(GuiRectAnim* panel) {
    if (panel) {
        panel->Show();
    }
}

void HidePanel(GuiRectAnim* panel) {
    if (panel) {
        panel->Hide();
    }
}

void HidePanelNow(GuiRectAnim* panel) {
    if (panel) {
        panel->HideImmediately();
    }
}

TrainContainer* MainTrain() {
    auto* manager = TrainGameManager::Instance();
    return manager ? manager->mainTrain.Get() : nullptr;
}

// A null size leaves the rectangle's own size alone.
void SetRect(Engine::SceneObject& object, Engine::Vec2 position, const Engine::Vec2* size = nullptr) {
    if (auto* rect = object.GetComponent<Engine::RectTransform>()) {
        rect->anchoredPosition = position;
        if (size) {
            rect->sizeDelta = *size;
        }
    }
}

}  // namespace

// The suitcase.

void TrainResultPageSuitcase::Init() {
    // The starting pose is read once, before a flight has moved the suitcase. Read again later, it
    // could be the pose of the slot where the last flight ended.
    if (!started_) {
        started_ = true;
        pos0 = transform().Position();
        sca0 = transform().LocalScale();
    }
}

void TrainResultPageSuitcase::Show() {
    Init();
    // The slot's own suitcase stays hidden while this one is over the level, and appears where the
    // flight ends.
    Delivery::SetActive(targetSuitcaseTrans.Get(), false);
    transform().SetPosition(pos0);
    transform().SetLocalScale(sca0);
    // Starts a new count, so Show has to come before the AddCoins calls of a delivery.
    currentCoins = 0;
    for (const auto& cash : cashStates) {
        if (cash) {
            cash->HideImmediately();
        }
    }
    if (guiImageAnim) {
        guiImageAnim->ShowImmediately();
    }
    // OnFrame is what moves the suitcase, so it rests at its start until StartAnim enables it.
    SetEnabled(false);
}

void TrainResultPageSuitcase::AddCoins(int value) {
    currentCoins = TrainCoinsManager::SaturatingAdd(currentCoins, value);
    // One more cash picture appears per call, whatever the value. Once they are all shown, further
    // calls just raise the sum.
    for (const auto& cash : cashStates) {
        if (cash && !cash->show) {
            cash->Show();
            break;
        }
    }
}

void TrainResultPageSuitcase::StartAnim() {
    SetEnabled(true);
    // The suitcase flies with its cash pictures all shown, however many AddCoins had reached.
    for (const auto& cash : cashStates) {
        if (cash) {
            cash->Show();
        }
    }
}

// Leaves currentCoins alone: Open hides the suitcase this way in review mode, and Collect still
// has to pay the sum.
void TrainResultPageSuitcase::Hide() {
    HidePicture();
    SetEnabled(false);
}

void TrainResultPageSuitcase::HidePicture() {
    if (guiImageAnim) {
        guiImageAnim->HideImmediately();
    }
    for (const auto& cash : cashStates) {
        if (cash) {
            cash->HideImmediately();
        }
    }
}

void TrainResultPageSuitcase::OnFrame() {
    if (!targetSuitcaseTrans) {
        SetEnabled(false);
        return;
    }
    // The page holds the clock at 0, so a scaled step would be 0 and the suitcase would never
    // arrive.
    const float dt = Engine::Time::UnscaledDelta();
    auto& target = targetSuitcaseTrans->transform();
    auto& own = transform();
    own.SetPosition(Engine::Vec3::MoveTowards(own.Position(), target.Position(), moveTowardSpeed * dt));
    // Despite its name, scaleLerpSpeed is a steady rate: at 2 per second, a frame of 0.02 s brings
    // the scale closer by at most 0.04. It runs apart from the position, so either may finish
    // first.
    own.SetLocalScale(Engine::Vec3::MoveTowards(own.LocalScale(), target.LocalScale(), scaleLerpSpeed * dt));
    // Position alone decides the arrival. From 4 units away the suitcase jumps into the slot, and
    // whatever is left of the scale change is made up at once.
    if (Engine::Vec3::Distance(own.Position(), target.Position()) < kSnapDistance) {
        own.SetPosition(target.Position());
        own.SetLocalScale(target.LocalScale());
        SetEnabled(false);
        // The flying pictures give way to the slot's own suitcase in the same frame, so there is
        // no moment with two of them or none.
        HidePicture();
        targetSuitcaseTrans->SetActive(true);
    }
}

// The page.

bool TrainResultPage::IsShown() {
    const auto* page = Instance();
    return page && page->open_;
}

void TrainResultPage::OnCreate() {
    SceneSingleton::OnCreate();
    if (resultPageBoardTrans) {
        resultPageBoardTrans->transform().SetLocalPosition(Engine::Vec3::Zero());
    }
}

void TrainResultPage::OnFrame() {
    // Whatever an ad or a board does to the clock meanwhile, the page holds it: the station's coins and the
    // level's end wait for the player's choice.
    if (open_ && Engine::Time::Scale() != 0) {
        Delivery::SetTimeScale(0);
    }
}

void TrainResultPage::ShowBoard(TrainStopTrigger& stopTrigger) {
    // The switch is read once the facade is up; until then the page keeps its ads and asks at the next opening.
    if (checkNoAds && Vantorel::Tavisk::InitializationComplete()) {
        checkNoAds = false;
        if (const auto* tavisk = Vantorel::Tavisk::Instance(); tavisk && tavisk->NoAds()) {
            noAds = true;
            // Must run before UpdatePanel below, which prints the multiplied sum and picks its
            // text by noAds.
            InitNoAdsMode();
        }
    }
    if (multiplierButtonObject) {
        // The smaller button is for review mode with ads, where Open puts a get button on the page
        // as well.
        const float scale = !noAds && QSPluginsBinding::isInReview ? 0.75f : 1.0f;
        multiplierButtonObject->transform().SetLocalScale({scale, scale, scale});
    }
    ShowPanel(multiplierButtonObjectAnim.Get());
    HidePanel(getButtonObjectAnim.Get());
    HidePanelNow(continueButtonObjectAnim.Get());
    HidePanelNow(getButtonObjectInReviewAnim.Get());
    // Prints the suitcase's sum as it is now. Coins added after this would be paid by Collect but
    // not shown, so the delivery's coins have to be in before the page opens.
    UpdatePanel(static_cast<int>(stopTrigger.cargoTypeToInteraction), stopTrigger.railcarsDelivered(),
                stopTrigger.railcarsCapacity);
    open_ = true;
    // A new opening may be paid again; this is where the mark set by Collect is cleared.
    paid_ = false;
    Delivery::SetTimeScale(0);
    if (auto* game = GameManager::Instance()) {
        game->PrepareRateMeOrInterstitial();
    }
    // A routine left from an earlier opening could otherwise bring up its buttons in the middle of
    // this one.
    StopAllRoutines();
    StartRoutine(Open());
}

// In review mode the board comes after 0.33 s. Otherwise the flight and the board start at 1.5 s
// and the get button follows at 3.5 s, which leaves the multiplier button alone for two seconds.
// With noAds no get button is shown.
Engine::Routine TrainResultPage::Open() {
    if (QSPluginsBinding::isInReview) {
        co_await Engine::RealSeconds(kReviewOpenDelay);
        if (multiplierButtonObject) {
            if (auto* wobble = multiplierButtonObject->GetComponent<RotateButton>()) {
                wobble->SetEnabled(false);
            }
        }
        if (suitcase && suitcase->targetSuitcaseTrans) {
            // Straight into its slot, without the flight: the suitcase filled over the level goes with its cash as
            // it does where a flight ends, or it stays where the flight starts, a second suitcase over the page.
            suitcase->Hide();
            suitcase->targetSuitcaseTrans->SetActive(true);
        }
        ShowPanel(resultPageBoardAnim.Get());
        if (!noAds) {
            ShowPanel(getButtonObjectInReviewAnim.Get());
        }
        co_return;
    }
    co_await Engine::RealSeconds(kOpenDelay);
    if (suitcase) {
        suitcase->StartAnim();
    }
    ShowPanel(resultPageBoardAnim.Get());
    if (auto* manager = TrainGameManager::Instance(); manager && manager->crosspromoController) {
        manager->crosspromoController->Show();
    }
    co_await Engine::RealSeconds(kGetButtonDelay);
    if (!noAds) {
        ShowPanel(getButtonObjectAnim.Get());
    }
}

void TrainResultPage::UpdatePanel(int cargoType, int delivered, int capacity) {
    const bool passengers = cargoType == static_cast<int>(CargoType::passengers);
    const char* key = noAds ? (passengers ? "train_result_passengers_noAds" : "train_result_noAds")
                            : (passengers ? "train_result_passengers_default" : "train_result_default");
    // The lambda keeps just the pointer, which stays valid after this call because key points at a
    // string literal.
    Delivery::SetTranslated(descriptionText.Get(), [key] { return Delivery::Localized(key); });
    const auto* manager = TrainGameManager::Instance();
    const auto cargo = static_cast<CargoType>(cargoType);
    if (manager) {
        Delivery::ShowPicture(cargoImage.Get(), manager->GetCargoSprite(cargo));
    }
    // The children stand in the order of the cargo types, and the one whose index equals the type
    // is shown. Without children, the single image takes the worker's picture from the cargo info.
    if (cargoGuysParent && cargoGuysParent->ChildCount() > 0) {
        for (size_t i = 0; i < cargoGuysParent->ChildCount(); ++i) {
            cargoGuysParent->Child(i).SetActive(static_cast<int>(i) == cargoType);
        }
    } else if (const auto* info = manager ? manager->GetCargoInfo(cargo) : nullptr) {
        Delivery::ShowPicture(cargoGuysImage.Get(), info->workerSprite);
    }
    Delivery::SetText(cargoProgressText.Get(), std::to_string(delivered) + "/" + std::to_string(capacity));
    if (progressFill) {
        // 3 of 4 fills 0.75. A capacity of 0 shows a full bar and avoids the division.
        progressFill->SetFillAmount(capacity > 0 ? static_cast<float>(delivered) / static_cast<float>(capacity) : 1.0f);
    }
    const int coins = suitcase ? suitcase->currentCoins : 0;
    for (const auto& text : getButtonValueText) {
        Delivery::SetText(text.Get(), "$" + std::to_string(coins));
    }
    Delivery::SetText(multiplierButtonValueText.Get(),
                      "$" + std::to_string(static_cast<int64_t>(coins) * multiplier));
}

void TrainResultPage::ButtonGet() {
    if (!open_ || paid_) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    const auto* manager = TrainGameManager::Instance();
    // Without a manager the placement counts as the one on skip.
    const bool onSkip = !manager || manager->interstitialPlacement ==
                                        TrainGameManager::TrainGameInterstitialPlacement::interstitialOnSkipRV;
    // When the ad is shown nothing is paid yet: the page stays open with paid_ unset, and the
    // continue and multiplier buttons come up half a second later. When none is shown, the plain
    // sum is paid at once.
    if (onSkip && QSPluginsBinding::TryShowInterstitialAd(true)) {
        HidePanel(getButtonObjectAnim.Get());
        HidePanel(continueButtonObjectAnim.Get());
        HidePanel(multiplierButtonObjectAnim.Get());
        StartRoutine(ContinueAfterInterstitial());
        return;
    }
    Collect(1);
}

Engine::Routine TrainResultPage::ContinueAfterInterstitial() {
    co_await Engine::RealSeconds(kContinueDelay);
    ShowContinueButtonAfterInterstitial();
}

void TrainResultPage::ShowContinueButtonAfterInterstitial() {
    HidePanel(getButtonObjectAnim.Get());
    ShowPanel(continueButtonObjectAnim.Get());
    ShowPanel(multiplierButtonObjectAnim.Get());
}

void TrainResultPage::ButtonMultiplier() {
    if (!open_ || paid_) {
        return;
    }
    Delivery::Play(SfxManager::ClipType::buttonDown);
    // The choices go away before the video starts, so there is no second tap beneath it.
    // RVCancelOrFail brings the get and multiplier buttons back.
    HidePanel(getButtonObjectInReviewAnim.Get());
    HidePanel(getButtonObjectAnim.Get());
    HidePanel(multiplierButtonObjectAnim.Get());
    HidePanel(continueButtonObjectAnim.Get());
    // Without ads the reward needs no video, so the multiplied sum is paid right away.
    if (noAds) {
        RVSuccess();
        return;
    }
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::result_page);
    }
}

void TrainResultPage::RVSuccess() {
    Collect(multiplier);
}

void TrainResultPage::Collect(int factor) {
    // Paid once per opening: a second tap while the page slides out, or a late video reward, pays nothing.
    if (!open_ || paid_) {
        return;
    }
    paid_ = true;
    // Widened to 64 bits before the multiplication and capped at INT32_MAX before the wallet:
    // 1,500,000,000 coins at a factor of 2 are paid as 2,147,483,647. A missing suitcase pays 0.
    const int64_t amount = static_cast<int64_t>(suitcase ? suitcase->currentCoins : 0) * factor;
    if (auto* wallet = TrainCoinsManager::Instance()) {
        wallet->AddCoins(static_cast<int>(std::min<int64_t>(amount, INT32_MAX)), true);
    }
    if (suitcase) {
        // Cleared only after the amount was taken, so the same coins are not left for the next
        // page.
        suitcase->currentCoins = 0;
    }
    HideBoard();
    if (suitcase) {
        suitcase->Hide();
    }
    if (auto* train = MainTrain()) {
        // The train drives on after HideBoard, which has set the clock to 1 and ended the loading
        // mode.
        train->ContinueDrivingAfterLoadUnload();
        train->SetAudioSfxState(Delivery::SfxOn());
    }
}

void TrainResultPage::RVCancelOrFail() {
    ShowPanel(multiplierButtonObjectAnim.Get());
    // Review mode has its own get button, the same one Open shows there.
    ShowPanel(QSPluginsBinding::isInReview ? getButtonObjectInReviewAnim.Get() : getButtonObjectAnim.Get());
    HidePanel(continueButtonObjectAnim.Get());
    // A failure reported after the page has closed must not stop the clock of the running level.
    if (open_) {
        Delivery::SetTimeScale(0);
    }
}

void TrainResultPage::HideBoard() {
    // Has to be cleared along with the clock's release, or OnFrame would set the scale back to 0
    // at the next frame.
    open_ = false;
    Delivery::SetTimeScale(1);
    HidePanel(resultPageBoardAnim.Get());
    HidePanel(getButtonObjectAnim.Get());
    HidePanel(getButtonObjectInReviewAnim.Get());
    auto* manager = TrainGameManager::Instance();
    if (manager) {
        // Ends the mode in which TrainManager::ShowBoard refuses to open the manage board.
        manager->SetLoadingUnloadingMode(false);
        if (manager->crosspromoController) {
            manager->crosspromoController->Hide();
        }
    }
    // The flags count closings: the first one passes the mark from first to second, the second one
    // clears it and shows the other games, and later ones find both unset and do nothing.
    if (firstTimeAtThisLevelAndSession) {
        firstTimeAtThisLevelAndSession = false;
        secondTimeAtThisLevelAndSession = true;
    } else if (secondTimeAtThisLevelAndSession) {
        secondTimeAtThisLevelAndSession = false;
        if (manager && manager->moreGamesController) {
            manager->moreGamesController->Show();
        }
    }
}

// Lays the page out for a single button that pays double without a video. ShowBoard calls it at
// most once, since it clears checkNoAds first.
void TrainResultPage::InitNoAdsMode() {
    auto* button = multiplierButtonObject.Get();
    if (button) {
        const bool train = MultiProject::IsCurrent(MultiProjectTypeEnum::Amberlo);
        const Engine::Vec2 size = train ? Engine::Vec2{930, 140} : Engine::Vec2{920, 140};
        SetRect(*button, train ? Engine::Vec2{44, -133} : Engine::Vec2{0, -415}, &size);
        // The lines below reach child 5, so a button with fewer than six children keeps its inner
        // layout and changes just its own place and size.
        if (button->ChildCount() >= 6) {
            button->Child(0).SetActive(false);
            button->Child(1).SetActive(false);
            SetRect(button->Child(2), {-220, 0});
            button->Child(2).transform().SetLocalScale({2, 2, 2});
            SetRect(button->Child(4), {350, 3});
            const Engine::Vec2 labelSize{230, 140};
            SetRect(button->Child(5), {110, 0}, &labelSize);
        }
    }
    // Set outside the button test, so the factor holds even where no button object is assigned.
    multiplier = 2;
}
