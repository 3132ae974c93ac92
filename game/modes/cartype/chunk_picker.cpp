/*
 * Runs the row of car type buttons shown before a race: re-rolls the level for coins or a video,
 * and spins the pictures until they settle on the level's own. Board events open and close it
 * through ShowBoard and HideBoard. A re-roll goes through PickNewLevels, which has the race
 * controller build a level before ShowPickerAnimation restarts the spin. Spin and Settle are
 * routines that share isPickingAnim_, the target pictures and the rising pitch, and StopSpin ends
 * both before a new spin begins. StartUp has to gather the buttons first, because ShowBoard
 * decides by their number.
 */
#include "game/modes/chunk_picker.hpp"

#include <algorithm>
#include <cmath>

#include "engine/core/format.hpp"
#include "engine/core/random.hpp"
#include "engine/core/time.hpp"
#include "engine/core/type.hpp"
#include "engine/scene/scene_object.hpp"
#include "engine/scene/transform.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/rect_transform.hpp"
#include "engine/ui/text.hpp"
#include "game/bindings/qs_plugins_binding.hpp"
#include "game/economy/sounds.hpp"
#include "game/economy/wallet/coins_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/remote_value.hpp"
#include "game/flow/vibration.hpp"
#include "game/modes/car_type_controller.hpp"
#include "game/modes/cartype/car_type_button.hpp"
#include "game/screens/animated_object.hpp"
#include "game/screens/board_anim.hpp"
#include "game/screens/gui_rect_anim.hpp"

ENGINE_TYPE(ChunkPicker, Engine::Component,
            FIELDS(COINS_BUTTON_STATE_VALUE, showOnMenu, coinsButtonParent, videoButtonParent, buttonsParent, blinkAnim,
                   priceTexts, panelAnims, gameplayAnims, startPrice, buttonsAnimTime, buttonsAnimDeltaTime, pitch,
                   pitchDelta),
            METHODS(ButtonCoins, ButtonVideo, ButtonLegendaryVideo, ButtonPlay));

namespace {

using Board = BoardManager::Board;
using Clip = SfxManager::ClipType;

constexpr const char* kCoinsButtonRemoteKey = "_GAME_PICKER_BUTTON_COINS_STATE";
constexpr float kPriceGrowth = 0.125f;
constexpr double kSpinLead = 0.33;  ///< Seconds before the buttons start to turn.

using Panels::HideAll;
using Panels::ShowAll;

}  // namespace

// The extra grows with the square of the re-rolls already paid for. From a start price of 100 the
// price is 100 at first, 150 after two and 300 after four.
int ChunkPicker::CoinsPrice() const {
    const float extra = static_cast<float>(startPrice) * kPriceGrowth * static_cast<float>(usedPrice * usedPrice);
    return startPrice + Engine::Math::RoundToInt(extra);
}

// Creation

void ChunkPicker::OnCreate() {
    SceneSingleton::OnCreate();
    ForceShowPickerAnimation = false;
    HideAll(panelAnims, true);
    HideAll(gameplayAnims, true);
    if (!showOnMenu) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &ChunkPicker::HandleBoardShow);
            boards->OnBoardHide.Add(*this, &ChunkPicker::HandleBoardHide);
        }
    }
}

void ChunkPicker::OnStart() {
    StartRoutine(StartUp(), "StartUp");
}

Engine::Routine ChunkPicker::StartUp() {
    if (coinsButtonParent) {
        coinsButtonRect_ = coinsButtonParent->GetComponent<Engine::RectTransform>();
        if (coinsButtonRect_) {
            coinsButtonSize_ = coinsButtonRect_->sizeDelta;
        }
    }
    if (videoButtonParent) {
        videoButtonRect_ = videoButtonParent->GetComponent<Engine::RectTransform>();
    }
    if (QSPluginsBinding::isInReview) {
        auto* boards = BoardManager::Instance();
        menuBoard_ = boards ? boards->GetBoard(Board::playMenu) : nullptr;
        if (menuBoard_) {
            menuBoard_->AllVideoOnBoardAreCached.Add(*this, &ChunkPicker::AllVideoOnMenuPlayAreCached);
        }
    }
    if (blinkAnim) {
        blinkAnim->object().SetActive(false);
    }
    // The buttons are gathered one frame later, and until then ShowBoard sees an empty list and
    // acts as it does for fewer than three types.
    co_await Engine::NextFrame{};
    ForceShowPickerAnimation = false;
    buttons_.clear();
    if (buttonsParent) {
        std::vector<CarTypeButton*> found;
        buttonsParent->object().FindAllInChildren(found, false);  // Not the row's inactive template.
        buttons_.assign(found.begin(), found.end());
    }
    buttonsSprites_.assign(buttons_.size(), {});
    buttonsAnims_.clear();
    for (const auto& button : buttons_) {
        auto* image = button->ButtonImage();
        // An entry is added even without an animation, so that buttonsAnims_ and buttons_ share
        // one index.
        buttonsAnims_.emplace_back(image ? image->GetComponent<AnimatedObject>() : nullptr);
    }
    if (showOnMenu) {
        if (auto* boards = BoardManager::Instance()) {
            boards->OnBoardShow.Add(*this, &ChunkPicker::HandleBoardShow);
            boards->OnBoardHide.Add(*this, &ChunkPicker::HandleBoardHide);
            // The board may already be up by now, with its show event gone by, so the current one
            // is handled by hand.
            HandleBoardShow(boards->CurrentBoard());
        }
    }
}

void ChunkPicker::AllVideoOnMenuPlayAreCached() {
    if (menuBoard_) {
        // The handler drops its own subscription, so it refreshes the buttons once.
        menuBoard_->AllVideoOnBoardAreCached.RemoveAllOf(*this);
    }
    RefreshButtons();
}

void ChunkPicker::OnDestroy() {
    if (menuBoard_) {
        menuBoard_->AllVideoOnBoardAreCached.RemoveAllOf(*this);
    }
    if (auto* boards = BoardManager::Instance()) {
        boards->OnBoardShow.RemoveAllOf(*this);
        boards->OnBoardHide.RemoveAllOf(*this);
    }
}

// Screens

void ChunkPicker::HandleBoardShow(Board board) {
    if ((board == Board::playMenu && showOnMenu) || board == Board::levelSelect) {
        ShowBoard();
    } else if (board == Board::gamePlay) {
        ShowAll(gameplayAnims);
    }
    // Set last, because ShowBoard reads lastBoard_ as the board before this one to choose between
    // the full and the short spin.
    lastBoard_ = board;
}

void ChunkPicker::HandleBoardHide(Board board) {
    if (isShowed_ && ((board == Board::playMenu && showOnMenu) || board == Board::levelSelect)) {
        HideBoard();
    }
}

void ChunkPicker::ShowBoard() {
    if (isShowed_) {
        return;
    }
    isShowed_ = true;
    if (showOnMenu) {
        shortAnim_ = lastBoard_ != Board::none;  // Only the first showing of a scene spins fully.
        if (buttons_.size() < 3) {
            HideAll(panelAnims, false);
            HideAll(gameplayAnims, false);
            return;
        }
    } else if (buttons_.size() < 3) {
        StartRoutine(DelayedPlay(), "DelayedPlay");  // Too few types to pick from: the race starts by itself.
        return;
    }
    ShowAll(gameplayAnims);
    ShowAll(panelAnims);
    RefreshButtons();
    RefreshPrices();
    // A pending request asks for new levels with a full spin, and is cleared first so that it is
    // used once. PickNewLevels starts the animation itself.
    if (ForceShowPickerAnimation) {
        ForceShowPickerAnimation = false;
        PickNewLevels();
    } else {
        ShowPickerAnimation();
    }
}

Engine::Routine ChunkPicker::DelayedPlay() {
    co_await Engine::GameSeconds{1.0 / 60};
    ButtonPlay();
}

void ChunkPicker::HideBoard() {
    if (!isShowed_) {
        return;
    }
    isShowed_ = false;
    HideAll(panelAnims, false);
    HideAll(gameplayAnims, false);
}

// Buttons and prices

void ChunkPicker::RefreshButtons() {
    if (!coinsButtonParent && !videoButtonParent) {
        return;
    }
    // In this mode the coins button takes the video button's size and stands alone.
    // coinsButtonSize_ keeps its own size for the normal case below.
    if (QSPluginsBinding::isInReview) {
        if (!coinsButtonParent) {
            return;
        }
        if (coinsButtonRect_ && videoButtonRect_) {
            coinsButtonRect_->sizeDelta = videoButtonRect_->sizeDelta;
        }
        if (videoButtonParent) {
            videoButtonParent->SetActive(false);
        }
        coinsButtonParent->SetActive(true);
        return;
    }
    if (coinsButtonParent) {
        if (coinsButtonRect_) {
            coinsButtonRect_->sizeDelta = coinsButtonSize_;
        }
        coinsButtonParent->SetActive(Utils::RemoteValue::GetParameter(kCoinsButtonRemoteKey, COINS_BUTTON_STATE_VALUE));
    }
    if (videoButtonParent) {
        videoButtonParent->SetActive(true);
    }
}

void ChunkPicker::RefreshPrices() {
    const auto text = Engine::Format("{0:N0}", CoinsPrice());
    for (const auto& label : priceTexts) {
        if (label) {
            label->SetText(text);
        }
    }
}

// Re-rolls

void ChunkPicker::ButtonCoins() {
    auto* wallet = CoinsManager::Instance();
    const int price = CoinsPrice();
    if (!wallet || !wallet->HasCoins(price, true, true)) {
        EconomySounds::Play(Clip::buttonInactive);
        return;
    }
    // The price was read before usedPrice rises, so the wallet is charged the amount that was
    // checked; only the next re-roll costs more.
    PickNewLevels();
    wallet->SpendCoins(price);
    ++usedPrice;
    RefreshPrices();
}

void ChunkPicker::ShowVideo(bool legendary) {
    // The answer arrives later through VideoSucces or VideoFail, so the kind of video is kept here
    // for PickNewLevels to pass to CreateLevel.
    itsLegendaryVideo_ = legendary;
    if (auto* binding = QSPluginsBinding::Instance()) {
        binding->ShowVideo(QSPluginsBinding::BonusType::chunk_picker);
    }
}

void ChunkPicker::VideoSucces() {
    shortAnim_ = false;
    PickNewLevels();
}

void ChunkPicker::VideoFail() {
    shortAnim_ = true;
    // A failed or cancelled legendary video must not make the next coins re-roll legendary.
    itsLegendaryVideo_ = false;
}

void ChunkPicker::PickNewLevels() {
    if (blinkAnim) {
        blinkAnim->SetStartPosition();
        blinkAnim->Enable();
        blinkAnim->object().SetActive(true);
    }
    shortAnim_ = false;
    if (auto* race = CarTypeController::Instance()) {
        // The level must be made before the spin starts, as Spin copies the controller's
        // AvailableCarSprites as its target pictures.
        race->CreateLevel(itsLegendaryVideo_);
    }
    ShowPickerAnimation();
}

void ChunkPicker::StopSpin() {
    StopRoutine(spin_);
    StopRoutine(settle_);
}

void ChunkPicker::ShowPickerAnimation() {
    StopSpin();
    spin_ = StartRoutine(Spin(), "Spin");
}

void ChunkPicker::ButtonPlay() {
    // Playing during a spin cuts it short and settles at once on the true pictures. StopSpin
    // leaves isPickingAnim_ set, and Settle relies on that: it returns immediately when the flag
    // is clear.
    if (isPickingAnim_) {
        StopSpin();
        settle_ = StartRoutine(Settle(), "Settle");
    }
    if (auto* game = GameManager::Instance()) {
        game->StartGameplay();
    }
}

// The spin

void ChunkPicker::CreateSpritesPool() {
    spritePool_.clear();
    auto* race = CarTypeController::Instance();
    if (!race) {
        return;
    }
    for (const auto& entry : race->CarParams()) {
        if (race->IsCarUnlocked(entry.carType)) {
            spritePool_.push_back(entry.Picture());
        }
    }
}

// Picks a picture unlike both the shown and the final one, so that a tick is a visible change and
// does not give the result away early. With five different pictures in the pool, and both of those
// among them, the draw is between the other three. An empty pool gives the target.
Engine::Sprite ChunkPicker::PoolPictureFor(const Engine::Sprite& current, const Engine::Sprite& target) const {
    if (spritePool_.empty()) {
        return target;
    }
    std::vector<size_t> differing;
    for (size_t i = 0; i < spritePool_.size(); ++i) {
        if (!(spritePool_[i] == current) && !(spritePool_[i] == target)) {
            differing.push_back(i);
        }
    }
    // With no picture unlike both, any pool picture will do.
    if (differing.empty()) {
        return spritePool_[Engine::Random::Range(0, static_cast<int>(spritePool_.size()))];
    }
    return spritePool_[differing[Engine::Random::Range(0, static_cast<int>(differing.size()))]];
}

void ChunkPicker::SetButtonPicture(int index, const Engine::Sprite& sprite) {
    const auto& anim = buttonsAnims_[index];
    if (anim) {
        anim->SetStartPosition();
    }
    if (buttons_[index]) {
        buttons_[index]->SetButtonSprite(sprite);
    }
    if (anim) {
        anim->Enable();
    }
    Vibration::PlayMediumVibe();
    EconomySounds::Play(tickToggle_ ? Clip::resultPageTick : Clip::resultPageTick2, 1, pitch, 0, 0, false);
    tickToggle_ = !tickToggle_;
    // With a positive pitchDelta the ticks climb through the whole spin and on into Settle, until
    // the next spin puts pitch back to 1.
    pitch += pitchDelta;
}

Engine::Routine ChunkPicker::Spin() {
    isPickingAnim_ = true;
    if (auto* race = CarTypeController::Instance()) {
        buttonsSprites_ = race->AvailableCarSprites;
    }
    co_await Engine::GameSeconds{kSpinLead};
    const int n = static_cast<int>(buttons_.size());
    if (n == 0) {
        // No Settle follows on this path, so the flag is cleared here.
        isPickingAnim_ = false;
        co_return;
    }
    if (shortAnim_) {
        pitch = 1;
        // The flag stays set here, because the Settle started now needs it and clears it at its
        // end.
        settle_ = StartRoutine(Settle(), "Settle");
        co_return;
    }
    CreateSpritesPool();
    for (const auto& anim : buttonsAnims_) {
        if (anim) {
            anim->SetStartPosition();
        }
    }
    const double now = Engine::Time::GameTime();
    // Sweeps stop starting n steps before the full time, which leaves room for settling: with 2 s,
    // a step of 0.1 s and 3 buttons, that is 1.7 s from now. The time is checked between sweeps
    // only, so one already begun runs to its end.
    const double endTime = std::clamp(now + buttonsAnimTime - buttonsAnimDeltaTime * n, 0.5, now + buttonsAnimTime);
    pitch = 1;
    tickToggle_ = false;
    while (Engine::Time::GameTime() < endTime) {
        for (int i = 0; i < n; ++i) {
            const auto current = buttons_[i] ? buttons_[i]->ButtonSprite() : Engine::Sprite{};
            const auto target = i < static_cast<int>(buttonsSprites_.size()) ? buttonsSprites_[i] : Engine::Sprite{};
            SetButtonPicture(i, PoolPictureFor(current, target));
            // The wait grows along the row: with 3 buttons and a step of 0.3 s it is 0, 0.1 and
            // 0.2 s, so a whole sweep with the closing wait takes 0.6 s.
            co_await Engine::GameSeconds{buttonsAnimDeltaTime / n * i};
        }
        co_await Engine::GameSeconds{buttonsAnimDeltaTime};
    }
    co_await Settle();
    isPickingAnim_ = false;
}

Engine::Routine ChunkPicker::Settle() {
    if (!isPickingAnim_) {
        co_return;
    }
    auto* race = CarTypeController::Instance();
    // The copy taken when the spin began may be empty or lack a texture; the controller is then
    // asked again.
    if ((buttonsSprites_.empty() || !buttonsSprites_[0].texture) && race) {
        buttonsSprites_ = race->AvailableCarSprites;
    }
    const int n = static_cast<int>(buttons_.size());
    for (int i = 0; i < n; ++i) {
        SetButtonPicture(i, i < static_cast<int>(buttonsSprites_.size()) ? buttonsSprites_[i] : Engine::Sprite{});
        co_await Engine::GameSeconds{buttonsAnimDeltaTime / n * i};
    }
    isPickingAnim_ = false;
}
