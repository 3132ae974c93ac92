#include "game/modes/live_ops/live_ops_result_screen_controller.hpp"

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/type.hpp"
#include "engine/ui/text.hpp"
#include "framework/localization/localize_string.hpp"
#include "framework/localization/set_text_parameter.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/wallet/car_2d_parameters.hpp"
#include "game/economy/wallet/car_parameter_manager.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/multi_project_type_config.hpp"
#include "game/modes/live_ops/live_ops_manager.hpp"
#include "game/presentation/sfx_manager.hpp"
#include "game/screens/gui_rect_anim.hpp"
#include "game/screens/rate_me_controller.hpp"
#include "game/screens/result_screen_texts.hpp"

ENGINE_TYPE(LiveOpsResultScreenController, Engine::Component,
            FIELDS(failGameTitleKeys, getButtonAnim, videoButtonAnim, videoAdRewardAnim, continueButtonAnim, boardAnim,
                   congratulationsText, getButtonTxt, videoRewardTxt, videoMultiplierTxt, nextRewardTxt,
                   earnedVideoRewardTxt, nextRewardObject, missionsCompletedObject, currentVideoMultiplier),
            METHODS(ButtonGet, ButtonVideoAd, ButtonContinue));

namespace {

using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

constexpr float kFirstShowDelay = 1.5f;  ///< Real seconds.
constexpr float kLaterShowDelay = 0.25f;
constexpr float kLostShare = 0.33333f;   ///< Of the reward a lost mission of the slingshot game pays.

void Play(Clip clip) {
    if (auto* sfx = SfxManager::Instance()) {
        sfx->PlaySound(clip);
    }
}

void SetText(const Engine::Ref<Engine::Text>& text, std::string value) {
    if (text) {
        text->SetText(std::move(value));
    }
}

std::string N0(int value) { return Engine::Format("{0:N0}", value); }

bool IsSlingshotGame() { return MultiProject::IsCurrent(MultiProject::MultiProjectTypeEnum::Ombrix); }

float CoinMultiplier() {
    if (LiveOpsManager::ItsLiveOpsType(LiveOpsManager::LiveOpsEnumType::Slingshot2D)) {
        const auto* upgrades = Car2DParameters::Instance();
        return upgrades ? upgrades->GetCurrentCoinMultiplier(-1) : 0;
    }
    const auto* upgrades = CarParameterManager::Instance();
    return upgrades ? upgrades->GetCurrentCoinMultiplier() : 0;
}

}  // namespace

void LiveOpsResultScreenController::OnStart() {
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.Add(*this, &LiveOpsResultScreenController::HandleBoardShow);
        boards->OnBoardHide.Add(*this, &LiveOpsResultScreenController::HandleBoardHide);
        boardsHooked_ = true;
    }
    for (const auto* panel : {&getButtonAnim, &videoButtonAnim, &videoAdRewardAnim, &continueButtonAnim, &boardAnim}) {
        Panels::HideNow(*panel);
    }
    showBoardAnimOnlyOnce = true;
}

void LiveOpsResultScreenController::OnDestroy() {
    if (auto* boards = boardsHooked_ ? BoardManager::Instance() : nullptr) {
        boards->OnBoardShow.Remove(*this, &LiveOpsResultScreenController::HandleBoardShow);
        boards->OnBoardHide.Remove(*this, &LiveOpsResultScreenController::HandleBoardHide);
    }
}

void LiveOpsResultScreenController::HandleBoardShow(Board board) {
    if (board != Board::liveOps_resultPage) {
        return;
    }
    StopRoutine("HandleShowBoardCor");
    StartRoutine(HandleShowBoardCor(), "HandleShowBoardCor");
}

void LiveOpsResultScreenController::HandleBoardHide(Board board) {
    if (board != Board::liveOps_resultPage) {
        return;
    }
    Panels::Slide(videoButtonAnim, false);
    Panels::Slide(getButtonAnim, false);
    Panels::Slide(videoAdRewardAnim, false);
    Panels::Slide(continueButtonAnim, false);
}

Engine::Routine LiveOpsResultScreenController::HandleShowBoardCor() {
    if (showBoardAnimOnlyOnce) {
        co_await Engine::RealSeconds{kFirstShowDelay};
        Panels::Slide(boardAnim, true);
        showBoardAnimOnlyOnce = false;
        ShowResultPage();
        Play(Clip::buttonSlide);
        Panels::Slide(getButtonAnim, true);
        Panels::Slide(continueButtonAnim, false);
        Panels::Slide(videoButtonAnim, true);
        Panels::Slide(videoAdRewardAnim, false);
        co_return;
    }
    co_await Engine::RealSeconds{kLaterShowDelay};
    Panels::Slide(boardAnim, true);
    if (videoAdWasUsed) {
        Panels::Slide(getButtonAnim, false);
        Panels::Slide(continueButtonAnim, true);
        Play(Clip::buttonSlide);
        Panels::Slide(videoButtonAnim, false);
        Panels::Slide(videoAdRewardAnim, true);
    } else {
        Panels::Slide(getButtonAnim, true);
        Play(Clip::buttonSlide);
        Panels::Slide(continueButtonAnim, false);
        Panels::Slide(videoButtonAnim, true);
        Panels::Slide(videoAdRewardAnim, false);
    }
}

void LiveOpsResultScreenController::ShowResultPage() {
    QSPluginsBinding::wasWatchedVideoOnResultPage = false;
    Play(Clip::resultPageShow);
    const auto* manager = LiveOpsManager::Instance();
    const bool won = manager && manager->win;
    totalReward = manager ? manager->currentParameters.rewardValue : 0;
    if (IsSlingshotGame()) {
        currentVideoMultiplier = Engine::Random::Range(4, 7);
        if (!won) {
            totalReward = Engine::Math::RoundToInt(static_cast<float>(totalReward) * kLostShare);
            SetFailTitle();
        }
    }
    const float m = CoinMultiplier();
    totalBonus = Engine::Math::RoundToInt(m * static_cast<float>(totalReward));
    totalGetReward = totalReward + totalBonus;
    totalVideoReward = currentVideoMultiplier * totalGetReward;
    needToAddResultCoins = true;
    SetText(videoRewardTxt, N0(totalVideoReward));
    SetText(videoMultiplierTxt, "x" + std::to_string(currentVideoMultiplier));
    for (const auto& text : getButtonTxt) {
        SetText(text, N0(totalGetReward));
    }
    Utils::Localizations::SetTextParameter::SetValueTxt(earnedVideoRewardTxt.Get(), totalVideoReward, "EARNED: ", "");
    // A lost mission is not the variant's last one done: only a won last mission shows the completed board and
    // asks for a rating.
    const bool lastMission = manager && manager->currentMissionIndex + 1 >= manager->MissionCount();
    if (lastMission && won) {
        if (auto* rateMe = RateMeController::Instance()) {
            rateMe->TryForceRateMeOnNextAttempt();
        }
        if (missionsCompletedObject) {
            missionsCompletedObject->SetActive(true);
        }
        if (nextRewardObject) {
            nextRewardObject->SetActive(false);
        }
        return;
    }
    if (nextRewardObject) {
        nextRewardObject->SetActive(true);
    }
    if (missionsCompletedObject) {
        missionsCompletedObject->SetActive(false);
    }
    int next = 0;
    if (manager && !manager->missionsParameters.empty()) {
        const int index = won ? manager->currentMissionIndex + 1 : manager->currentMissionIndex;
        next = manager->missionsParameters[std::clamp(index, 0, manager->MissionCount() - 1)].rewardValue;
    }
    SetText(nextRewardTxt, N0(next + Engine::Math::RoundToInt(m * static_cast<float>(next))));
}

void LiveOpsResultScreenController::HideResultPage() { Panels::Slide(boardAnim, false); }

void LiveOpsResultScreenController::SetFailTitle() {
    if (!congratulationsText || failGameTitleKeys.empty()) {
        return;
    }
    int index = 0;
    if (failGameTitleKeys.size() > 1) {
        do {
            index = Engine::Random::Range(0, static_cast<int>(failGameTitleKeys.size()));
        } while (index == lastFailTitleIndex);
    }
    lastFailTitleIndex = index;
    // A label is handed the key, so that it translates, orders right-to-left text and keeps the title when the
    // language changes; written over it as plain text, the words came out unjoined and back to front in Arabic.
    const std::string& key = failGameTitleKeys[index];
    ResultTexts::SetKey(congratulationsText.Get(), key, Utils::Localizations::LocalizeString::GetLocalize(key, key));
}

void LiveOpsResultScreenController::PayOnce(int amount, EventManager::EventType type, int multiplier,
                                            bool withCoinsAnim) {
    if (!needToAddResultCoins) {
        return;
    }
    needToAddResultCoins = false;
    if (auto* coins = CoinsManager::Instance()) {
        coins->AddCoins(amount, true, withCoinsAnim);
    }
    EventManager::LogGetCoinsEvent(type, amount, multiplier);
}

void LiveOpsResultScreenController::AddResultCoins(EventManager::EventType type, bool withCoinsAnim) {
    PayOnce(totalGetReward, type, 1, withCoinsAnim);
}

void LiveOpsResultScreenController::AddCoinsForVideo(EventManager::EventType type, bool withCoinsAnim) {
    PayOnce(totalVideoReward, type, currentVideoMultiplier, withCoinsAnim);
}

void LiveOpsResultScreenController::LeaveOrRestart() {
    auto* manager = LiveOpsManager::Instance();
    if (manager && manager->allMissionsDone) {
        manager->DisableLiveOps();
    } else if (auto* game = GameManager::Instance()) {
        game->RestartLevel();
    }
}

void LiveOpsResultScreenController::ButtonGet() {
    Play(Clip::buttonDown);
    AddResultCoins(EventManager::EventType::LIVE_OPS_RESULT_GET, false);
    if (auto* game = GameManager::Instance()) {
        game->PrepareRateMeOrInterstitial();
    }
    LeaveOrRestart();
}

void LiveOpsResultScreenController::ButtonVideoAd() {
    Play(Clip::buttonDown);
    videoAdWasUsed = true;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::live_ops_result);
    }
}

void LiveOpsResultScreenController::AddVideoReward() {
    Panels::Slide(videoButtonAnim, false);
    AddCoinsForVideo(EventManager::EventType::LIVE_OPS_RESULT_MULTIPLIER, true);
}

void LiveOpsResultScreenController::VideoAdCancelOrFail() {
    videoAdWasUsed = false;
    if (auto* boards = BoardManager::Instance(); boards && boards->CurrentBoardIs(Board::resultPage)) {
        Panels::Slide(videoButtonAnim, true);
    }
}

void LiveOpsResultScreenController::ButtonContinue() {
    Play(Clip::buttonDown);
    QSPluginsBinding::showInterstitialAd = false;
    LeaveOrRestart();
}
